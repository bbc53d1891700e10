// Merging saved class-tree files into the current tree: what is copied, what is matched,
// what is ignored, and the refusal of a tree of another kind.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "classchart/merge_saved_tree.h"
#include "classchart/tarvik_messages.h"
#include "rtl/resource_string.h"
#include "tests/support/class_tree_text.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing_support::BuildTree;
using testing_support::DumpTree;
using rtl::xml::Document;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// The saved file as tarvik writes it, or any XML file of that shape.
std::unique_ptr<Document> ReadSaved(const std::string& xml, bool keepWhitespace = false) {
  ScratchDir dir;
  const std::string fileName = dir / "saved.xml";
  WriteFileBytes(fileName, xml);
  return Document::ReadFile(fileName, keepWhitespace);
}

struct MergeCase {
  std::string Name;
  std::string Tree;
  std::string Saved;  // XML text
  int32_t Added;
  std::string Merged;  // the tree afterwards
  std::string Stderr = "";
};

std::ostream& operator<<(std::ostream& os, const MergeCase& c) { return os << c.Name; }

const char* const kSavedTree =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<Classes>\r\n"
    "  <TObject>\r\n"
    "    <TPersistent unit=\"classes\">\r\n"
    "      <TComponent unit=\"classes\"/>\r\n"
    "    </TPersistent>\r\n"
    "    <TShape unit=\"shapes\"/>\r\n"
    "  </TObject>\r\n"
    "  <IUnknown/>\r\n"
    "</Classes>\r\n";

std::vector<MergeCase> MergeCases() {
  return {
      {"fresh tree takes the whole saved tree", "Classes:", kSavedTree, 5,
       "Classes: TObject(TPersistent[classes](TComponent[classes]) TShape[shapes]) IUnknown"},
      {"existing classes are matched level by level",
       "Classes: TObject(TShape[shapes] TPen[graphics])", kSavedTree, 3,
       "Classes: TObject(TShape[shapes] TPen[graphics] TPersistent[classes](TComponent[classes])) "
       "IUnknown"},
      {"a found element keeps its own unit", "Classes: TObject(TShape[mine] TPersistent)",
       kSavedTree, 2,
       "Classes: TObject(TShape[mine] TPersistent(TComponent[classes])) IUnknown"},
      {"names differing in case are further elements",
       "Classes: TObject(tshape)", "<Classes><TObject><TShape/></TObject><tobject/></Classes>", 2,
       "Classes: TObject(tshape TShape) tobject"},
      {"a class under another ancestor gets a second element",
       "Classes: TObject(TA)", "<Classes><TObject><TB><TA unit=\"u\"/></TB></TObject></Classes>",
       2, "Classes: TObject(TA TB(TA[u]))"},
      {"saved siblings of one name merge into one element",
       "Classes:", "<Classes><TA><TX/></TA><TA><TY/><TX/></TA></Classes>", 3,
       "Classes: TA(TX TY)"},
      {"the first of two tree elements of one name takes the saved children",
       "Classes: TA(TX) TA", "<Classes><TA><TY/></TA></Classes>", 1, "Classes: TA(TX TY) TA"},
      {"empty or absent unit gives no attribute", "Classes:",
       "<Classes><TA unit=\"\"/><TB/><TC unit=\"c\" /></Classes>", 3, "Classes: TA TB TC[c]"},
      {"comments, instructions, text and other attributes stay out",
       "Classes:",
       "<?xml version=\"1.0\"?>\n<!-- saved by hand -->\n<Classes kind=\"x\">\n"
       "  <?chart skip?>\n  text between\n  <TObject unit=\"system\" color=\"red\">\n"
       "    <!-- a comment -->\n    <![CDATA[<TFake/>]]>\n    <TA unit=\"a\" unitname=\"b\"/>\n"
       "  </TObject>\n</Classes>\n",
       2, "Classes: TObject[system](TA[a])"},
      {"root names are compared exactly", "Classes: TObject", "<classes><TA/></classes>", 0,
       "Classes: TObject", "Cannot merge classes into Classes tree.\r\n"},
      {"a saved Classes tree is refused by an Interfaces tree", "Interfaces: IInterface",
       kSavedTree, 0, "Interfaces: IInterface", "Cannot merge Classes into Interfaces tree.\r\n"},
      {"a saved tree with only its root adds nothing", "Classes: TObject", "<Classes/>", 0,
       "Classes: TObject"},
  };
}

class MergeSavedTreeTest : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeSavedTreeTest, MergesIntoTheTree) {
  const MergeCase& c = GetParam();
  for (bool keepWhitespace : {false, true}) {
    auto tree = BuildTree(c.Tree);
    auto saved = ReadSaved(c.Saved, keepWhitespace);
    testing::internal::CaptureStderr();
    const int32_t added = MergeSavedTree(*tree, *saved);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(added, c.Added) << "keepWhitespace " << keepWhitespace;
    EXPECT_EQ(DumpTree(*tree), c.Merged) << "keepWhitespace " << keepWhitespace;
    EXPECT_EQ(written, c.Stderr);
  }
}

INSTANTIATE_TEST_SUITE_P(SavedTrees, MergeSavedTreeTest, testing::ValuesIn(MergeCases()));

TEST(MergeSavedTree, SameFileTwiceAddsNothingTheSecondTime) {
  auto tree = BuildTree("Classes:");
  auto saved = ReadSaved(kSavedTree);
  EXPECT_EQ(MergeSavedTree(*tree, *saved), 5);
  const std::string once = DumpTree(*tree);
  EXPECT_EQ(MergeSavedTree(*tree, *saved), 0);
  EXPECT_EQ(DumpTree(*tree), once);
}

TEST(MergeSavedTree, SavedDocumentIsLeftAsItWas) {
  auto tree = BuildTree("Classes: TObject(TShape)");
  auto saved = ReadSaved(kSavedTree);
  const std::string before = DumpTree(*saved);
  MergeSavedTree(*tree, *saved);
  EXPECT_EQ(DumpTree(*saved), before);
}

TEST(MergeSavedTree, RefusalUsesTheCurrentTextOfItsMessage) {
  tarvik::SSkipMerge.SetText("Baum %s passt nicht zu %s.");
  auto tree = BuildTree("Objects:");
  auto saved = ReadSaved("<Classes/>");
  testing::internal::CaptureStderr();
  EXPECT_EQ(MergeSavedTree(*tree, *saved), 0);
  const std::string written = testing::internal::GetCapturedStderr();
  tarvik::SSkipMerge.Reset();
  EXPECT_EQ(written, "Baum Classes passt nicht zu Objects.\r\n");
}

TEST(MergeSavedTree, WideLevelsAreMergedByName) {
  // Many classes under one parent, half of them present already: each saved class must find
  // its own element, not a neighbour.
  auto tree = BuildTree("Classes: TObject(" + testing_support::NameRun("T", 3000) + ")");
  std::string xml = "<Classes><TObject>";
  for (int i = 1; i <= 6000; ++i) xml += "<T" + std::to_string(i) + "><X/></T" + std::to_string(i) + ">";
  xml += "</TObject></Classes>";
  auto saved = ReadSaved(xml);
  EXPECT_EQ(MergeSavedTree(*tree, *saved), 3000 + 6000);
  auto expected = BuildTree("Classes: TObject(" + [] {
    std::string run;
    for (int i = 1; i <= 6000; ++i) run += (i > 1 ? " T" : "T") + std::to_string(i) + "(X)";
    return run;
  }() + ")");
  EXPECT_EQ(DumpTree(*tree), DumpTree(*expected));
}

// A saved chain of 100,000 classes, each derived from the one before, read from its file and
// merged into a tree that holds the upper part of the chain already: the merge goes down the
// whole chain without a stack as deep as it, keeps the units of the elements it finds and
// copies those of the elements it adds.
TEST(MergeSavedTree, ChainDeeperThanAnyStackMerges) {
  const int kLength = 100000;
  const int kPresent = 40000;  // classes the tree holds before the merge
  std::string xml = "<Classes>";
  for (int i = 0; i < kLength; ++i) xml += "<C" + std::to_string(i) + " unit=\"saved\">";
  for (int i = kLength - 1; i >= 0; --i) xml += "</C" + std::to_string(i) + ">";
  xml += "</Classes>";
  auto saved = ReadSaved(xml);

  Document tree;
  rtl::xml::Node root = tree.CreateElement("Classes");
  tree.SetDocumentElement(root);
  std::vector<std::string> present;
  for (int i = 0; i < kPresent; ++i) present.push_back("C" + std::to_string(i));
  testing_support::AppendChain(tree, root, present);

  EXPECT_EQ(MergeSavedTree(tree, *saved), kLength - kPresent);
  int level = 0;
  std::string fault;
  for (rtl::xml::Node n = root.FirstChild(); n && fault.empty(); n = n.FirstChild(), ++level) {
    const std::string unit = level < kPresent ? "" : "saved";
    if (n.NodeName() != "C" + std::to_string(level) || n.GetAttribute("unit") != unit ||
        n.NextSibling())
      fault = "level " + std::to_string(level) + ": " + n.NodeName() + " unit=" + n.GetAttribute("unit");
  }
  EXPECT_EQ(fault, "");
  EXPECT_EQ(level, kLength);
  // Everything is there now.
  EXPECT_EQ(MergeSavedTree(tree, *saved), 0);
}

// Saved elements that repeat one name at a level all merge into one tree element, whose
// children then grow with every repetition. Each tree element's children are taken in by
// name once for the whole merge: indexed again for every saved element of that name, a
// 600 KB file of 40,000 repetitions ran for over two minutes.
TEST(MergeSavedTree, RepeatedSavedNamesIndexEachTreeElementOnce) {
  const int kRepeats = 20000;
  std::string xml = "<Classes>";
  for (int i = 0; i < kRepeats; ++i) xml += "<TA><X" + std::to_string(i) + "/></TA>";
  xml += "</Classes>";
  auto saved = ReadSaved(xml);
  auto tree = BuildTree("Classes: TB TA(X0)");

  MergeWork work;
  EXPECT_EQ(MergeElementLevel(*tree, tree->DocumentElement(), saved->DocumentElement(), &work),
            kRepeats - 1);
  rtl::xml::Node ta = tree->DocumentElement().FindChild("TA");
  int children = 0;
  for (rtl::xml::Node child = ta.FirstChild(); child; child = child.NextSibling()) {
    ASSERT_EQ(child.NodeName(), "X" + std::to_string(children));
    ++children;
  }
  EXPECT_EQ(children, kRepeats);
  // The root's two children and the one X that TA held before the merge; the indexing of
  // every saved repetition took in about kRepeats * kRepeats / 2.
  EXPECT_EQ(work.TreeChildrenIndexed, 3);
}

// The merge written as plainly as it can be: each saved child is looked for with a fresh
// search for the first direct child of its name. The merge under test must give the same
// tree and count, also when a level holds several elements of one name or when a level gets
// elements from the merge that later saved siblings then find.
int32_t MergeBySearch(Document& doc, rtl::xml::Node destination, rtl::xml::Node source) {
  int32_t count = 0;
  for (rtl::xml::Node saved = source.FirstChild(); saved; saved = saved.NextSibling()) {
    if (saved.Type() != rtl::xml::NodeType::Element) continue;
    rtl::xml::Node target = destination.FindChild(saved.NodeName());
    if (!target) {
      target = doc.CreateElement(saved.NodeName());
      const std::string unit = saved.GetAttribute("unit");
      if (!unit.empty()) target.SetAttribute("unit", unit);
      destination.AppendChild(target);
      ++count;
    }
    count += MergeBySearch(doc, target, saved);
  }
  return count;
}

// A tree text of few names, so that siblings of one name, names in other case and missing
// units are common.
std::string RandomTree(std::mt19937& random) {
  static const char* const names[] = {"TA", "TB", "ta", "TC"};
  std::string text = "Classes:";
  std::function<void(int)> level = [&](int depth) {
    const int children = static_cast<int>(random() % (depth == 0 ? 5 : 4));
    for (int i = 0; i < children; ++i) {
      text += ' ';
      text += names[random() % 4];
      if (random() % 3 == 0) text += "[u" + std::to_string(random() % 2) + "]";
      if (depth < 3 && random() % 2 == 0) {
        text += '(';
        level(depth + 1);
        text += ')';
      }
    }
  };
  level(0);
  return text;
}

TEST(MergeSavedTree, SameAsASearchPerSavedChild) {
  std::mt19937 random(20261219);
  for (int round = 0; round < 300; ++round) {
    const std::string treeText = RandomTree(random);
    const std::string savedText = RandomTree(random);
    auto saved = BuildTree(savedText);
    auto merged = BuildTree(treeText);
    auto expected = BuildTree(treeText);
    for (int pass = 0; pass < 2; ++pass) {
      const int32_t expectedCount =
          MergeBySearch(*expected, expected->DocumentElement(), saved->DocumentElement());
      EXPECT_EQ(MergeSavedTree(*merged, *saved), expectedCount)
          << treeText << " <- " << savedText << " pass " << pass;
      ASSERT_EQ(DumpTree(*merged), DumpTree(*expected))
          << treeText << " <- " << savedText << " pass " << pass;
    }
  }
}

TEST(TarvikMessages, AllRegisteredWithTheirBuiltInTexts) {
  const std::vector<std::pair<std::string, std::string>> messages = {
      {"tarvik.stitle", "Norvale - Create class tree from pascal sources"},
      {"tarvik.sversion", "Version %s [%s]"},
      {"tarvik.snotice", "Norvale comes with no warranty; use it at your own risk."},
      {"tarvik.scmdlineinvalidoption", "Ignoring unknown option \"%s\""},
      {"tarvik.sdone", "Done."},
      {"tarvik.sskipmerge", "Cannot merge %s into %s tree."},
      {"tarvik.serrnosuchmergefile", "Merge file %s does not exist."},
      {"tarvik.smergedfile", "Merged %d classes from file %s."},
      {"tarvik.sclassesadded", "Added %d classes from %d files."},
  };
  for (const auto& [identifier, text] : messages) {
    const rtl::ResourceString* message = rtl::FindResourceString(identifier);
    ASSERT_NE(message, nullptr) << identifier;
    EXPECT_EQ(message->BuiltIn(), text) << identifier;
  }
}

}  // namespace
