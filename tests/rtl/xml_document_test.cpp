// The document model: building, navigating, attributes, and the Latin-1 conversion.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rtl/xml_document.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using rtl::xml::Document;
using rtl::xml::Node;
using rtl::xml::NodeType;

std::vector<std::string> ChildNames(Node parent) {
  std::vector<std::string> names;
  for (Node child = parent.FirstChild(); child; child = child.NextSibling()) names.push_back(child.NodeName());
  return names;
}

TEST(XmlDocumentTest, NewDocumentIsEmptyWithVersion10) {
  Document doc;
  EXPECT_EQ(doc.Version(), "1.0");
  EXPECT_FALSE(doc.DocumentElement());
}

TEST(XmlDocumentTest, NavigationFollowsTheTreeAsBuilt) {
  Document doc;
  Node root = doc.CreateElement("Classes");
  doc.SetDocumentElement(root);
  Node a = doc.CreateElement("TA");
  Node b = doc.CreateElement("TB");
  Node c = doc.CreateElement("TC");
  root.AppendChild(a);
  root.AppendChild(b);
  a.AppendChild(c);

  EXPECT_EQ(doc.DocumentElement(), root);
  EXPECT_EQ(root.Type(), NodeType::Element);
  EXPECT_EQ(root.NodeName(), "Classes");
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"TA", "TB"}));
  EXPECT_EQ(root.FirstChild(), a);
  EXPECT_EQ(a.NextSibling(), b);
  EXPECT_FALSE(b.NextSibling());
  EXPECT_EQ(a.FirstChild(), c);
  EXPECT_FALSE(c.FirstChild());
  EXPECT_EQ(c.Parent(), a);
  EXPECT_EQ(b.Parent(), root);

  // Above the root element is the document node, and nothing above that.
  Node top = root.Parent();
  ASSERT_TRUE(top);
  EXPECT_EQ(top.Type(), NodeType::Document);
  EXPECT_EQ(top.FirstChild(), root);
  EXPECT_FALSE(top.Parent());
  EXPECT_FALSE(root.NextSibling());
}

TEST(XmlDocumentTest, NullNodeFindsAndChangesNothing) {
  Node none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Type(), NodeType::None);
  EXPECT_EQ(none.NodeName(), "");
  EXPECT_EQ(none.TextContent(), "");
  EXPECT_FALSE(none.FirstChild());
  EXPECT_FALSE(none.NextSibling());
  EXPECT_FALSE(none.Parent());
  EXPECT_FALSE(none.HasAttribute("unit"));
  EXPECT_EQ(none.GetAttribute("unit"), "");
  EXPECT_FALSE(none.FindChild("x"));
  none.SetAttribute("unit", "x");
  none.AppendChild(Node());
}

TEST(XmlDocumentTest, AttributesReadAbsentAsEmptyAndKeepTheirValues) {
  Document doc;
  Node e = doc.CreateElement("T");
  EXPECT_FALSE(e.HasAttribute("unit"));
  EXPECT_EQ(e.GetAttribute("unit"), "");

  e.SetAttribute("unit", "shapes");
  e.SetAttribute("empty", "");
  EXPECT_TRUE(e.HasAttribute("unit"));
  EXPECT_EQ(e.GetAttribute("unit"), "shapes");
  EXPECT_TRUE(e.HasAttribute("empty"));
  EXPECT_EQ(e.GetAttribute("empty"), "");
  EXPECT_FALSE(e.HasAttribute("Unit"));  // names compare exactly

  e.SetAttribute("unit", "other & <more>");
  EXPECT_EQ(e.GetAttribute("unit"), "other & <more>");

  // Values are stored as given: nothing in them is taken for markup or an entity reference.
  e.SetAttribute("raw", "&amp;&#65;&undefined;");
  EXPECT_EQ(e.GetAttribute("raw"), "&amp;&#65;&undefined;");
}

TEST(XmlDocumentTest, ReplacedAttributeKeepsItsPlace) {
  testing_support::ScratchDir scratch;
  Document doc;
  Node e = doc.CreateElement("T");
  doc.SetDocumentElement(e);
  e.SetAttribute("a", "1");
  e.SetAttribute("unit", "old");
  e.SetAttribute("z", "2");
  e.SetAttribute("unit", "new");
  rtl::xml::WriteXmlFile(doc, scratch / "a.xml");
  EXPECT_EQ(testing_support::ReadFileBytes(scratch / "a.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<T a=\"1\" unit=\"new\" z=\"2\"/>\r\n");
}

TEST(XmlDocumentTest, FindChildMatchesDirectChildElementsExactly) {
  Document doc;
  Node root = doc.CreateElement("Classes");
  doc.SetDocumentElement(root);
  Node first = doc.CreateElement("TShape");
  Node second = doc.CreateElement("TShape");
  Node other = doc.CreateElement("TOther");
  Node grandChild = doc.CreateElement("TDeep");
  root.AppendChild(other);
  root.AppendChild(first);
  root.AppendChild(second);
  other.AppendChild(grandChild);

  struct Case {
    std::string name;
    Node expected;
  };
  const std::vector<Case> cases = {
      {"TShape", first},  {"TOther", other}, {"tshape", Node()}, {"TSHAPE", Node()},
      {"TShap", Node()},  {"TShapes", Node()}, {"TDeep", Node()},  {"", Node()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name: " + c.name);
    EXPECT_EQ(root.FindChild(c.name), c.expected);
  }
  EXPECT_EQ(other.FindChild("TDeep"), grandChild);
}

TEST(XmlDocumentTest, AppendChildMovesANodeAndRefusesCycles) {
  Document doc;
  Node root = doc.CreateElement("R");
  doc.SetDocumentElement(root);
  Node a = doc.CreateElement("A");
  Node b = doc.CreateElement("B");
  Node c = doc.CreateElement("C");
  root.AppendChild(a);
  root.AppendChild(b);
  a.AppendChild(c);

  // Moving: c leaves a and becomes b's last child.
  b.AppendChild(c);
  EXPECT_FALSE(a.FirstChild());
  EXPECT_EQ(c.Parent(), b);
  EXPECT_EQ(ChildNames(b), (std::vector<std::string>{"C"}));

  // A node cannot go under itself or its own descendant; the tree stays as it was.
  c.AppendChild(b);
  c.AppendChild(c);
  c.AppendChild(root);
  EXPECT_EQ(b.Parent(), root);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(c.FirstChild());

  // A node of another document is refused.
  Document otherDoc;
  Node stranger = otherDoc.CreateElement("X");
  root.AppendChild(stranger);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(stranger.Parent());

  // Appending the last child again leaves the order as it is; appending the first moves it to the end.
  root.AppendChild(b);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"A", "B"}));
  root.AppendChild(a);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"B", "A"}));
  EXPECT_FALSE(a.NextSibling());
}

TEST(XmlDocumentTest, UnplacedElementsHaveNoParentOrSiblings) {
  Document doc;
  Node a = doc.CreateElement("A");
  Node b = doc.CreateElement("B");
  Node c = doc.CreateElement("C");
  a.AppendChild(c);
  EXPECT_FALSE(a.Parent());
  EXPECT_FALSE(a.NextSibling());
  EXPECT_FALSE(b.Parent());
  EXPECT_EQ(c.Parent(), a);
  EXPECT_FALSE(doc.DocumentElement());
  // Freed with the document although never placed (the sanitizer build checks for leaks).
}

TEST(XmlDocumentTest, SetDocumentElementReplacesTheRootAndKeepsTheOldAlive) {
  Document doc;
  Node first = doc.CreateElement("Classes");
  Node child = doc.CreateElement("TObject");
  first.AppendChild(child);
  doc.SetDocumentElement(first);
  Node second = doc.CreateElement("Objects");
  doc.SetDocumentElement(second);
  EXPECT_EQ(doc.DocumentElement(), second);
  EXPECT_EQ(second.Parent().Type(), NodeType::Document);
  EXPECT_FALSE(first.Parent());
  EXPECT_EQ(first.NodeName(), "Classes");
  EXPECT_EQ(first.FirstChild(), child);
  EXPECT_EQ(ChildNames(second.Parent()), (std::vector<std::string>{"Objects"}));
}

// Chains of 100,000 elements, one in the tree, one in an old root that was replaced and one
// never placed: building them, climbing back up and freeing the document take no stack as
// deep as the chains (the sanitizer build checks that all of it is freed).
TEST(XmlDocumentTest, ChainsDeeperThanAnyStackAreBuiltAndFreed) {
  const int kLength = 100000;
  auto chain = [&](Document& doc, Node top) {
    Node bottom = top;
    for (int i = 0; i < kLength; ++i) {
      Node child = doc.CreateElement("T");
      child.SetAttribute("unit", "u");
      bottom.AppendChild(child);
      bottom = child;
    }
    return bottom;
  };
  auto doc = std::make_unique<Document>();
  Node old = doc->CreateElement("Objects");
  chain(*doc, old);
  doc->SetDocumentElement(old);
  Node root = doc->CreateElement("Classes");
  doc->SetDocumentElement(root);  // the old root and its chain are parked, still alive
  Node bottom = chain(*doc, root);
  chain(*doc, doc->CreateElement("Unplaced"));
  int levels = 0;
  for (Node n = bottom; n != root; n = n.Parent()) ++levels;
  EXPECT_EQ(levels, kLength);
  // Appending the top of the chain below its own bottom would make a cycle: refused.
  bottom.AppendChild(root);
  EXPECT_EQ(root.Parent().Type(), NodeType::Document);
  doc.reset();
}

TEST(XmlDocumentTest, ReplacedRootOfAReadDocumentKeepsItsPlaceAmongComments) {
  testing_support::ScratchDir scratch;
  testing_support::WriteFileBytes(scratch / "in.xml", "<!--a--><Classes><TObject/></Classes><!--b-->");
  auto doc = Document::ReadFile(scratch / "in.xml");
  Node old = doc->DocumentElement();
  Node fresh = doc->CreateElement("Objects");
  doc->SetDocumentElement(fresh);
  EXPECT_EQ(ChildNames(fresh.Parent()), (std::vector<std::string>{"#comment", "Objects", "#comment"}));
  EXPECT_EQ(old.FirstChild().NodeName(), "TObject");
  EXPECT_FALSE(old.Parent());
  // Putting the old root back sends the new one out in its turn.
  doc->SetDocumentElement(old);
  EXPECT_EQ(ChildNames(old.Parent()), (std::vector<std::string>{"#comment", "Classes", "#comment"}));
  EXPECT_FALSE(fresh.Parent());
}

TEST(XmlDocumentTest, NamesAndValuesCrossAsLatin1) {
  std::string allBytes;
  for (int byte = 1; byte <= 0xFF; ++byte) allBytes += static_cast<char>(byte);
  Document doc;
  Node e = doc.CreateElement("T\xE9");
  e.SetAttribute("n\xFF", allBytes);
  EXPECT_EQ(e.NodeName(), "T\xE9");
  EXPECT_EQ(e.GetAttribute("n\xFF"), allBytes);
  EXPECT_TRUE(e.HasAttribute("n\xFF"));
  EXPECT_FALSE(e.HasAttribute("n\xC3\xBF"));  // the UTF-8 bytes are another name
}

TEST(XmlDocumentTest, Latin1ToUtf8) {
  struct Case {
    std::string latin1;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"plain ASCII", "plain ASCII"},
      {"\x7F", "\x7F"},
      {"\x80", "\xC2\x80"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\xFF", "\xC3\xBF"},
      {"\xC3\xA9", "\xC3\x83\xC2\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("latin1: " + c.latin1);
    EXPECT_EQ(rtl::xml::Latin1ToUtf8(c.latin1), c.utf8);
    EXPECT_EQ(rtl::xml::Utf8ToLatin1(c.utf8), c.latin1);
  }
}

TEST(XmlDocumentTest, Utf8ToLatin1ReplacesWhatLatin1Lacks) {
  struct Case {
    std::string utf8;
    std::string latin1;
  };
  const std::vector<Case> cases = {
      {"\xC4\x80", "?"},                    // U+0100, the first code point beyond Latin-1
      {"a\xE2\x82\xAC" "b", "a?b"},          // the euro sign: one "?" for three bytes
      {"\xF0\x9F\x98\x80", "?"},            // a four-byte code point
      {"\xE2\x82\xAC\xE2\x82\xAC", "??"},
      {"\x80", "?"},                        // a continuation byte alone
      {"\xC3", "?"},                        // a sequence cut short at the end
      {"\xE2\x82" "x", "?x"},               // a sequence cut short before ASCII
      {"\xC0\x80", "??"},                   // overlong forms
      {"\xE0\x80\x80", "?"},
      {"\xE0\x83\xA9", "?"},
      {"\xF0\x80\x80\x80", "?"},
      {"\xF4\x90\x80\x80", "?"},            // beyond U+10FFFF
      {"\xFF" "a", "?a"},
      {"\xC3\xA9\xC4\x80\xC3\xBF", "\xE9?\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(rtl::xml::Utf8ToLatin1(c.utf8), c.latin1);
  }
}

}  // namespace
