// The class-tree file form, byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/exceptions.h"
#include "rtl/xml_document.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using rtl::xml::Document;
using rtl::xml::Node;
using testing_support::Crlf;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Line ends in the expected texts are plain \n; each expectation passes through Crlf before it is
// compared with the bytes on disk.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

class XmlWriterTest : public testing::Test {
 protected:
  // Goes through a real file, so a compare covers encoding and line ends as well as markup. The
  // name is fixed: a second call in one test writes over the first result, and a test may reopen
  // out.xml after the call.
  std::string Written(const Document& doc) {
    const std::string path = scratch_ / "out.xml";
    rtl::xml::WriteXmlFile(doc, path);
    return ReadFileBytes(path);
  }

  // gtest builds a new fixture for each test, so file names can repeat between tests without
  // clashing.
  ScratchDir scratch_;
};

TEST_F(XmlWriterTest, EmptyTreeOfEachRootNameIsTwoLines) {
  // The list holds C strings; taking each as std::string is what lets "<" + root concatenate.
  for (const std::string root : {"Objects", "Classes", "Interfaces"}) {
    SCOPED_TRACE(root);
    Document doc;
    doc.SetDocumentElement(doc.CreateElement(root));
    EXPECT_EQ(Written(doc), Crlf(kDeclaration + "<" + root + "/>\n"));
  }
}

TEST_F(XmlWriterTest, SmallClassTreeIsSixLines) {
  Document doc;
  Node classes = doc.CreateElement("Classes");
  doc.SetDocumentElement(classes);
  Node object = doc.CreateElement("TObject");
  classes.AppendChild(object);
  Node shape = doc.CreateElement("TShape");
  shape.SetAttribute("unit", "shapes");
  object.AppendChild(shape);
  EXPECT_EQ(Written(doc), Crlf(kDeclaration +
                               "<Classes>\n"
                               "  <TObject>\n"
                               "    <TShape unit=\"shapes\"/>\n"
                               "  </TObject>\n"
                               "</Classes>\n"));
}

TEST_F(XmlWriterTest, SiblingsKeepTheirOrderAndIndentation) {
  Document doc;
  Node root = doc.CreateElement("Classes");
  doc.SetDocumentElement(root);
  Node a = doc.CreateElement("TA");
  Node b = doc.CreateElement("TB");
  Node c = doc.CreateElement("TC");
  Node d = doc.CreateElement("TD");
  root.AppendChild(a);
  root.AppendChild(b);
  // TC joins TA only after TB has joined the root, yet it is expected before TB: output follows
  // the tree's document order, not the order of the AppendChild calls. Attributes, in contrast,
  // come out in the order they were set.
  a.AppendChild(c);
  c.AppendChild(d);
  b.SetAttribute("unit", "ub");
  b.SetAttribute("other", "x");
  EXPECT_EQ(Written(doc), Crlf(kDeclaration +
                               "<Classes>\n"
                               "  <TA>\n"
                               "    <TC>\n"
                               "      <TD/>\n"
                               "    </TC>\n"
                               "  </TA>\n"
                               "  <TB unit=\"ub\" other=\"x\"/>\n"
                               "</Classes>\n"));
}

TEST_F(XmlWriterTest, AttributeValuesAreEscapedAndNamesAreNot) {
  struct Case {
    std::string value;
    std::string written;
  };
  // An apostrophe stays as it is because values are delimited by double quotes. An empty value
  // still yields unit="". The last row shows that text which already looks like an entity is
  // escaped again, so &amp; becomes &amp;amp; and reads back as the five characters that were set.
  const std::vector<Case> cases = {
      {"\"", "&quot;"},
      {"&", "&amp;"},
      {"<", "&lt;"},
      {">", "&gt;"},
      {"\t", "&#x9;"},
      {"\n", "&#xA;"},
      {"\r", "&#xD;"},
      {"'", "'"},
      {"", ""},
      {"a\"b&c<d>e\tf\ng\rh", "a&quot;b&amp;c&lt;d&gt;e&#x9;f&#xA;g&#xD;h"},
      {"&amp;", "&amp;amp;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("value: " + c.value);
    Document doc;
    Node root = doc.CreateElement("Classes");
    doc.SetDocumentElement(root);
    // The element name carries the same special characters as the values and is expected
    // unchanged, so one compare checks both halves of the rule.
    Node shape = doc.CreateElement("T<&>\"");
    shape.SetAttribute("unit", c.value);
    root.AppendChild(shape);
    EXPECT_EQ(Written(doc), Crlf(kDeclaration + "<Classes>\n  <T<&>\" unit=\"" + c.written +
                                 "\"/>\n</Classes>\n"));
  }
}

TEST_F(XmlWriterTest, EscapedValuesReadBackUnchanged) {
  // A reader normalises a literal tab or line end in a value to a blank; the character
  // references keep them.
  const std::string value = "a\"b&c<d>e\tf\ng\rh\r\n'";
  Document doc;
  Node root = doc.CreateElement("Classes");
  doc.SetDocumentElement(root);
  root.SetAttribute("unit", value);
  rtl::xml::WriteXmlFile(doc, scratch_ / "t.xml");
  auto read = Document::ReadFile(scratch_ / "t.xml");
  EXPECT_EQ(read->DocumentElement().GetAttribute("unit"), value);
}

TEST_F(XmlWriterTest, Latin1BytesAreWrittenAsUtf8AndReadBack) {
  std::string allHigh;
  // The counter is an int because an unsigned char could never exceed 0xFF and the loop would not
  // end. The result has 128 characters, one byte each.
  for (int byte = 0x80; byte <= 0xFF; ++byte) allHigh += static_cast<char>(byte);
  Document doc;
  Node root = doc.CreateElement("Classes");
  doc.SetDocumentElement(root);
  Node shape = doc.CreateElement("T\xC4\xE9\xFF");  // Latin-1 "TÄéÿ"
  shape.SetAttribute("unit", allHigh);
  root.AppendChild(shape);

  const std::string bytes = Written(doc);
  // Strings in the tree hold one byte per character, while the file holds two for anything from
  // 0x80 up. For example 0xC4 is binary 11 000100, which gives 0xC0+3 and 0x80+4, so C3 84. This
  // checks the name and the start of the value; the next check covers its end, where 0xFE and 0xFF
  // become C3 BE and C3 BF.
  EXPECT_NE(bytes.find("<T\xC3\x84\xC3\xA9\xC3\xBF unit=\"\xC2\x80\xC2\x81"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\xC3\xBE\xC3\xBF\"/>"), std::string::npos) << bytes;
  EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");  // no byte-order mark

  // Reads the file that Written left behind, so this must come after that call and use the same
  // name.
  auto read = Document::ReadFile(scratch_ / "out.xml");
  Node back = read->DocumentElement().FirstChild();
  EXPECT_EQ(back.NodeName(), "T\xC4\xE9\xFF");
  EXPECT_EQ(back.GetAttribute("unit"), allHigh);
}

TEST_F(XmlWriterTest, OnlyElementsAreWritten) {
  // Text and comments of a document read from a file are left out; an element whose only
  // children are such nodes counts as empty.
  const std::string path = scratch_ / "in.xml";
  // The input mixes in comments before and inside the root, loose text, a processing instruction,
  // a CDATA section and an element holding only blanks. TObject and TB contain no elements, so
  // both are expected in the self-closed form.
  WriteFileBytes(path,
                 "<?xml version=\"1.0\"?>\n<!-- head -->\n<Classes><!-- c -->text<TObject>more<?pi x?>"
                 "</TObject><![CDATA[cd]]><TB>  </TB></Classes>\n");
  auto doc = Document::ReadFile(path, true);
  EXPECT_EQ(Written(*doc), Crlf(kDeclaration +
                                "<Classes>\n"
                                "  <TObject/>\n"
                                "  <TB/>\n"
                                "</Classes>\n"));
}

TEST_F(XmlWriterTest, DocumentWithoutRootIsTheDeclarationAlone) {
  Document doc;
  // CreateElement alone does not place a node in the tree, so the writer, which starts at the
  // document element, never meets this one.
  doc.CreateElement("Unplaced");
  EXPECT_EQ(Written(doc), Crlf(kDeclaration));
}

TEST_F(XmlWriterTest, NamespacesOfAReadDocumentAreKept) {
  const std::string path = scratch_ / "ns.xml";
  // The input is a single line without a declaration. The output gains the declaration and
  // indentation, while prefixes and both xmlns attributes keep their spelling and order.
  WriteFileBytes(path, "<a:Classes xmlns:a=\"urn:a\" xmlns=\"urn:d\"><a:T a:unit=\"u\" b=\"v\"/></a:Classes>");
  auto doc = Document::ReadFile(path);
  EXPECT_EQ(Written(*doc), Crlf(kDeclaration +
                                "<a:Classes xmlns:a=\"urn:a\" xmlns=\"urn:d\">\n"
                                "  <a:T a:unit=\"u\" b=\"v\"/>\n"
                                "</a:Classes>\n"));
}

TEST_F(XmlWriterTest, VersionOfAReadDocumentIsWritten) {
  const std::string path = scratch_ / "v.xml";
  // Neither the source encoding nor the standalone flag carries over: the output is declared
  // utf-8, with no standalone part.
  WriteFileBytes(path, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><R/>");
  auto doc = Document::ReadFile(path);
  EXPECT_EQ(Written(*doc), Crlf(kDeclaration + "<R/>\n"));
}

// Builds a large tree (wide and deep, beyond one output chunk) and checks the whole text
// against an independently built expectation.
TEST_F(XmlWriterTest, LargeTreeIsWrittenWhole) {
  Document doc;
  Node root = doc.CreateElement("Classes");
  doc.SetDocumentElement(root);
  std::string expected = kDeclaration + "<Classes>\n";
  const int kWide = 30000;
  // Each child adds one line to the expectation; for i = 7 it is <TClass7 unit="unit&amp;7"/>,
  // indented by two blanks.
  for (int i = 0; i < kWide; ++i) {
    Node child = doc.CreateElement("TClass" + std::to_string(i));
    child.SetAttribute("unit", "unit&" + std::to_string(i));
    root.AppendChild(child);
    expected += "  <TClass" + std::to_string(i) + " unit=\"unit&amp;" + std::to_string(i) + "\"/>\n";
  }
  const int kDeep = 1000;
  // The chain starts at the root, so its first D is the last sibling after the wide run.
  Node parent = root;
  std::vector<std::string> closing;
  for (int level = 1; level <= kDeep; ++level) {
    Node child = doc.CreateElement("D");
    parent.AppendChild(child);
    parent = child;
    const std::string indent(static_cast<size_t>(level) * 2, ' ');
    // The innermost D has no children and is self-closed, so it needs no closing line. That leaves
    // 999 entries in closing, added in reverse below so that the deepest element closes first.
    if (level < kDeep) {
      expected += indent + "<D>\n";
      closing.push_back(indent + "</D>\n");
    } else {
      expected += indent + "<D/>\n";
    }
  }
  for (auto line = closing.rbegin(); line != closing.rend(); ++line) expected += *line;
  expected += "</Classes>\n";
  // A plain == inside EXPECT_TRUE keeps gtest from printing and diffing some 3 MB of text on a
  // mismatch.
  EXPECT_TRUE(Written(doc) == Crlf(expected));
}

TEST_F(XmlWriterTest, FailedCreateOrWriteRaisesInOutError) {
  Document doc;
  doc.SetDocumentElement(doc.CreateElement("Classes"));
  try {
    // The directory is missing, so creating the file fails. The code then comes from the system,
    // and the test asks only that it is not zero.
    rtl::xml::WriteXmlFile(doc, scratch_ / "no-such-dir/out.xml");
    ADD_FAILURE() << "no exception for a missing directory";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.ErrorCode, 0);
  }
  try {
    // On Linux /dev/full can be opened, but writes to it fail for lack of space. The text is just
    // two lines, so the error must be reported even if all output is sent once, at the end.
    rtl::xml::WriteXmlFile(doc, "/dev/full");
    ADD_FAILURE() << "no exception for a full device";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 101);
  }
}

// The writer hands its text on while it walks the tree, so a write that fails on the way
// must end the walk with the I/O error, not be lost among the writes that follow.
TEST_F(XmlWriterTest, WriteFailingInTheMiddleOfADeepTreeRaisesInOutError) {
  Document doc;
  Node parent = doc.CreateElement("Classes");
  doc.SetDocumentElement(parent);
  // Level n is indented by 2n blanks, so the opening lines alone hold 2*(1+...+1999) = 3,998,000
  // blanks, and the closing lines nearly as many again.
  for (int level = 1; level < 2000; ++level) {  // some 8 MB of text, most of it indentation
    Node child = doc.CreateElement("T" + std::to_string(level));
    parent.AppendChild(child);
    parent = child;
  }
  try {
    rtl::xml::WriteXmlFile(doc, "/dev/full");
    ADD_FAILURE() << "no exception for a full device";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 101);
  }
}

}  // namespace
