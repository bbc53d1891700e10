// PostScript and GraphViz charts, byte for byte: the lines of each hook, their indentation,
// the output bound to FileName (cut at 255 characters, standard output when empty) and
// failures to create or write it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classchart/graphviz_chart.h"
#include "classchart/postscript_chart.h"
#include "rtl/exceptions.h"
#include "tests/classchart/chart_lines.h"
#include "tests/support/class_tree_text.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing_support::BuildTree;
using testing_support::Crlf;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;

const TClassChartFormatterClass& PostScript() { return TPostScriptClassChartFormatter::ClassInfo; }
const TClassChartFormatterClass& GraphViz() { return TGraphVizClassChartFormatter::ClassInfo; }

// Renders through the class reference, as tarvik does, into a file of the scratch directory.
std::string RenderToFile(const TClassChartFormatterClass& formatterClass,
                         const rtl::xml::Document& doc, int32_t maxObjectsPerColumn = 60) {
  ScratchDir dir;
  const std::string fileName = dir / "chart.out";
  // The formatter is still alive when the file is read back, so RenderChart must have written out
  // the last byte itself and cannot leave that to the destructor.
  std::unique_ptr<TClassChartFormatter> formatter = formatterClass.Create(doc);
  formatter->SetStrProp("FileName", fileName);
  formatter->SetOrdProp("MaxObjectsPerColumn", maxObjectsPerColumn);
  formatter->RenderChart();
  return ReadFileBytes(fileName);
}

struct ChartCase {
  std::string Name;
  std::string Tree;
  int32_t MaxObjectsPerColumn;
  std::string PostScript;  // LF line ends here; the files have CR LF
  std::string GraphViz;
};

std::ostream& operator<<(std::ostream& os, const ChartCase& c) { return os << c.Name; }

std::vector<ChartCase> ChartCases() {
  // A closing line is onelevelback when the class being closed has a next sibling, else
  // onelevelbackempty; a large head closes as if it had none, as TPersistent before TRoster shows.
  // With a threshold of 1, TA1 and TA are both done when TB comes, so the fill is 2 and TB starts
  // a column. TC follows TB without a break, as the fill is 1 and the held-back TPersistent adds
  // nothing. TC2, TC1 and TC then raise it to 4, which puts TD in a new column.
  return {
      {"empty tree", "Classes:", 60, "", "digraph G {\n}\n"},
      {"worked example", "Classes: TObject(TShape TPen)", 60,
       "(TObject) Ready drawlargebox\n"
       "  (TShape) Ready newchildclass\n"
       "  (TPen) Ready newclass\n"
       "  onelevelbackempty\n",
       "digraph G {\n"
       "Classes -> TObject\n"
       "  TObject -> TShape\n"
       "  TObject -> TPen\n"
       "}\n"},
      {"two roots, the first childless", "Interfaces: IInterface IUnknown", 60,
       "(IInterface) Ready drawlargebox\n"
       "(IUnknown) Ready drawlargebox\n",
       "digraph G {\n"
       "Interfaces -> IInterface\n"
       "Interfaces -> IUnknown\n"
       "}\n"},
      {"two roots, the first with children", "Objects: TA(TA1) TB", 60,
       "(TA) Ready drawlargebox\n"
       "  (TA1) Ready newchildclass\n"
       "  onelevelback\n"
       "(TB) Ready newclass\n",
       "digraph G {\n"
       "Objects -> TA\n"
       "  TA -> TA1\n"
       "Objects -> TB\n"
       "}\n"},
      // Column breaks reset the indentation in mid-subtree, so the rest of TObject's subtree
      // and its closing line stand further left; the large head comes last in its own column.
      {"large head and column breaks",
       "Classes: TObject(TA(TA1) TB TPersistent(TComponent) TC(TC1(TC2)) TD)", 1,
       "(TObject) Ready drawlargebox\n"
       "  (TA) Ready newchildclass\n"
       "    (TA1) Ready newchildclass\n"
       "    onelevelback\n"
       "newcolumn\n"
       "(TB) Ready newclass\n"
       "(TC) Ready newclass\n"
       "  (TC1) Ready newchildclass\n"
       "    (TC2) Ready newchildclass\n"
       "    onelevelbackempty\n"
       "  onelevelback\n"
       "newcolumn\n"
       "(TD) Ready newclass\n"
       "onelevelbackempty\n"
       "newcolumn\n"
       "(TPersistent) Ready newlargeheadclass\n"
       "  (TComponent) Ready newchildclass\n"
       "  onelevelbackempty\n",
       "digraph G {\n"
       "Classes -> TObject\n"
       "  TObject -> TA\n"
       "    TA -> TA1\n"
       "TObject -> TB\n"
       "TObject -> TC\n"
       "  TC -> TC1\n"
       "    TC1 -> TC2\n"
       "TObject -> TD\n"
       "TObject -> TPersistent\n"
       "  TPersistent -> TComponent\n"
       "}\n"},
      {"large head under the defaults", "Classes: TObject(TPersistent(TComponent) TRoster)", 60,
       "(TObject) Ready drawlargebox\n"
       "  (TRoster) Ready newclass\n"
       "  onelevelbackempty\n"
       "newcolumn\n"
       "(TPersistent) Ready newlargeheadclass\n"
       "  (TComponent) Ready newchildclass\n"
       "  onelevelbackempty\n",
       "digraph G {\n"
       "Classes -> TObject\n"
       "  TObject -> TRoster\n"
       "TObject -> TPersistent\n"
       "  TPersistent -> TComponent\n"
       "}\n"},
      {"qualified and reserved names are quoted for GraphViz only",
       "Classes: Shapes.EShapeError(Node EMine) TObject(TGraph)", 60,
       "(Shapes.EShapeError) Ready drawlargebox\n"
       "  (Node) Ready newchildclass\n"
       "  (EMine) Ready newclass\n"
       "  onelevelback\n"
       "(TObject) Ready newclass\n"
       "  (TGraph) Ready newchildclass\n"
       "  onelevelbackempty\n",
       "digraph G {\n"
       "Classes -> \"Shapes.EShapeError\"\n"
       "  \"Shapes.EShapeError\" -> \"Node\"\n"
       "  \"Shapes.EShapeError\" -> EMine\n"
       "Classes -> TObject\n"
       "  TObject -> TGraph\n"
       "}\n"},
  };
}

class ChartOutputTest : public testing::TestWithParam<ChartCase> {};

TEST_P(ChartOutputTest, PostScriptFile) {
  const ChartCase& c = GetParam();
  auto doc = BuildTree(c.Tree);
  EXPECT_EQ(RenderToFile(PostScript(), *doc, c.MaxObjectsPerColumn), Crlf(c.PostScript));
}

TEST_P(ChartOutputTest, GraphVizFile) {
  const ChartCase& c = GetParam();
  auto doc = BuildTree(c.Tree);
  EXPECT_EQ(RenderToFile(GraphViz(), *doc, c.MaxObjectsPerColumn), Crlf(c.GraphViz));
}

INSTANTIATE_TEST_SUITE_P(Trees, ChartOutputTest, testing::ValuesIn(ChartCases()));

// A chain of 100,000 classes, each derived from the one before, in both formats. Every 400th
// class bears a name that starts a column, which sets the indentation back to the left
// margin; without that the text would grow with the square of the depth. The expected lines are
// built here from the rules of the chart: a descent indents the next class, a column break
// starts again at the margin, and each level closes at its children's indentation, never
// left of the margin.
class ChartOutputChainTest : public testing::TestWithParam<bool> {};  // true: PostScript

TEST_P(ChartOutputChainTest, ChainDeeperThanAnyStack) {
  const bool postScript = GetParam();
  const int kLength = 100000;
  // Indentation grows to at most 399 levels, or 798 blanks, which keeps the blanks before the
  // class lines near 40 MB; a chain without breaks would need about 10 GB.
  const int kColumn = 400;
  std::vector<std::string> names;
  // Index 0 is left out, so C0 opens the chart without a break. The classes at 400, 800 and so on
  // up to 99,600 share one name, so a single entry in StartColumnObjects covers these 249.
  for (int i = 0; i < kLength; ++i)
    names.push_back(i > 0 && i % kColumn == 0 ? "TColumn" : "C" + std::to_string(i));
  rtl::xml::Document doc;
  rtl::xml::Node root = doc.CreateElement("Classes");
  doc.SetDocumentElement(root);
  testing_support::AppendChain(doc, root, names);

  std::string expected;
  // Counted so that the expected text is itself checked before use: 100,000 classes, 99,999
  // closing lines and 249 breaks make 200,248 lines for PostScript; GraphViz has 100,000 edges and
  // the two lines with its braces, 100,002.
  size_t lineCount = 0;
  size_t indent = 0;
  auto line = [&](const std::string& text) {
    expected.append(2 * indent, ' ');
    expected += text;
    expected += "\r\n";
    ++lineCount;
  };
  if (!postScript) line("digraph G {");
  for (int i = 0; i < kLength; ++i) {
    // The reset comes before the class is written, so newcolumn and the class after it both stand
    // at the margin. GraphViz has no line for the break but is reset all the same.
    if (i > 0 && i % kColumn == 0) {
      indent = 0;
      if (postScript) line("newcolumn");
    }
    if (postScript) {
      line("(" + names[i] + ") Ready " + (i == 0 ? "drawlargebox" : "newchildclass"));
    } else {
      line((i == 0 ? std::string("Classes") : names[i - 1]) + " -> " + names[i]);
    }
    // The last class has no child, so nothing descends from it. At index 99,999 the indent is 399,
    // and the first closing line has to stand at 399, not at 400.
    if (i + 1 < kLength) ++indent;
  }
  // One level closes for each class that has a child, from the deepest up. The indent falls from
  // 399 to 0 and stays there for the levels left over; GraphViz writes nothing here, yet needs the
  // countdown so that its brace stands at the margin.
  for (int i = kLength - 2; i >= 0; --i) {
    if (postScript) line("onelevelbackempty");
    if (indent > 0) --indent;
  }
  if (!postScript) line("}");
  // One line per class, a column break per kColumn classes and a closing line per level.
  ASSERT_EQ(lineCount, postScript ? 2u * kLength - 1 + (kLength - 1) / kColumn : kLength + 2u);

  ScratchDir dir;
  const std::string fileName = dir / "chart.out";
  std::unique_ptr<TClassChartFormatter> formatter = (postScript ? PostScript() : GraphViz()).Create(doc);
  formatter->SetStrProp("FileName", fileName);
  // Only the name causes breaks here. No class is finished before the walk reaches the bottom, so
  // the column count stays at 0 on the way down and the default threshold is not reached.
  formatter->GetStartColumnObjects().Add("TColumn");
  formatter->RenderChart();
  const std::string text = ReadFileBytes(fileName);
  EXPECT_TRUE(text.starts_with(postScript ? "(C0) Ready drawlargebox\r\n" : "digraph G {\r\nClasses -> C0\r\n"));
  EXPECT_TRUE(text.ends_with(postScript ? "\r\nonelevelbackempty\r\n" : "\r\n}\r\n"));
  // Compared with a plain if, because EXPECT_EQ would try to print both texts, tens of megabytes
  // each, on a failure. The split into lines is paid for only when they differ.
  if (text != expected) {
    ADD_FAILURE() << chart_tests::FirstDifference(chart_tests::CrlfLines(text),
                                                  chart_tests::CrlfLines(expected));
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ChartOutputChainTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& format) {
                           return format.param ? "PostScript" : "GraphViz";
                         });

struct NameCase {
  std::string Name;
  std::string Expected;  // as written in a GraphViz edge
};

std::ostream& operator<<(std::ostream& os, const NameCase& c) { return os << c.Name; }

TEST(ChartGraphVizNames, QuotedUnlessPlainIdentifiers) {
  const std::vector<NameCase> cases = {
      {"TObject", "TObject"},
      {"_T1", "_T1"},
      {"nodes", "nodes"},
      {"TNode", "TNode"},
      {"Shapes.EShapeError", "\"Shapes.EShapeError\""},
      {"node", "\"node\""},
      {"Edge", "\"Edge\""},
      {"GRAPH", "\"GRAPH\""},
      {"DiGraph", "\"DiGraph\""},
      {"subgraph", "\"subgraph\""},
      {"Strict", "\"Strict\""},
      {"1st", "\"1st\""},
      {"T-x", "\"T-x\""},
      {"a\"b", "\"a\\\"b\""},
      {"T\\", "\"T\\\\\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"T\xe4", "T\xe4"},
      {"\xc4pfel_2", "\xc4pfel_2"},
      {"T\xe4.x", "\"T\xe4.x\""},
  };
  for (const NameCase& c : cases) {
    rtl::xml::Document doc;
    doc.SetDocumentElement(doc.CreateElement("Classes"));
    doc.DocumentElement().AppendChild(doc.CreateElement(c.Name));
    EXPECT_EQ(RenderToFile(GraphViz(), doc),
              Crlf("digraph G {\nClasses -> " + c.Expected + "\n}\n"))
        << c;
  }
}

TEST(ChartOutput, EmptyFileNameWritesToStandardOutput) {
  auto doc = BuildTree("Classes: TObject(TShape TPen)");
  for (const TClassChartFormatterClass* formatterClass : {&PostScript(), &GraphViz()}) {
    std::unique_ptr<TClassChartFormatter> formatter = formatterClass->Create(*doc);
    // An ASSERT leaves the test at once, so this check stands before the capture starts:
    // GoogleTest allows one capture of standard output at a time, and one left open would break
    // the next.
    ASSERT_EQ(formatter->GetStrProp("FileName"), "");
    testing::internal::CaptureStdout();
    formatter->RenderChart();
    const std::string written = testing::internal::GetCapturedStdout();
    const std::string expected =
        formatterClass == &PostScript()
            ? "(TObject) Ready drawlargebox\n  (TShape) Ready newchildclass\n"
              "  (TPen) Ready newclass\n  onelevelbackempty\n"
            : "digraph G {\nClasses -> TObject\n  TObject -> TShape\n  TObject -> TPen\n}\n";
    EXPECT_EQ(written, Crlf(expected)) << formatterClass->ClassName();
  }
}

TEST(ChartOutput, FileNameIsCutAt255Characters) {
  ScratchDir dir;
  const std::string base = dir.Path() + "/";
  // Keeps the unsigned subtraction 255 - base.size() from wrapping round, and leaves at least 56
  // characters for the file name.
  ASSERT_LT(base.size(), 200u);
  // With a base of 20 characters this adds 235 times c, which makes a path of exactly 255; full is
  // 17 characters longer, 272 in all.
  const std::string cut = base + std::string(255 - base.size(), 'c');
  const std::string full = cut + "-beyond-the-limit";
  auto doc = BuildTree("Classes: TObject");
  for (const TClassChartFormatterClass* formatterClass : {&PostScript(), &GraphViz()}) {
    std::unique_ptr<TClassChartFormatter> formatter = formatterClass->Create(*doc);
    formatter->SetFileName(full);
    formatter->RenderChart();
    const std::string expected = formatterClass == &PostScript()
                                     ? "(TObject) Ready drawlargebox\n"
                                     : "digraph G {\nClasses -> TObject\n}\n";
    // Reads the shortened path, not the one that was set. Both formats write to this same path, so
    // the second round also relies on the new chart replacing the old one.
    EXPECT_EQ(ReadFileBytes(cut), Crlf(expected)) << formatterClass->ClassName();
  }
}

TEST(ChartOutput, OutputThatCannotBeCreatedOrWrittenRaises) {
  ScratchDir dir;
  auto doc = BuildTree("Classes: TObject(TShape TPen)");
  // Two ways to fail: the first path lies in a directory that does not exist, so the file cannot
  // be created; /dev/full on Linux opens normally but refuses writes for lack of space. Buffered
  // text may fail only when flushed, so RenderChart has to report that error too.
  for (const std::string& fileName : {dir / "no-such-dir/chart.out", std::string("/dev/full")}) {
    for (const TClassChartFormatterClass* formatterClass : {&PostScript(), &GraphViz()}) {
      std::unique_ptr<TClassChartFormatter> formatter = formatterClass->Create(*doc);
      formatter->SetFileName(fileName);
      EXPECT_THROW(formatter->RenderChart(), EInOutError)
          << formatterClass->ClassName() << " " << fileName;
    }
  }
}

TEST(ChartOutput, ExistingFileIsTruncated) {
  ScratchDir dir;
  const std::string fileName = dir / "chart.ps";
  testing_support::WriteFileBytes(fileName, std::string(1000, 'x'));
  // A PostScript chart of an empty tree writes no bytes, so the 1000 old ones can disappear only
  // through truncation; a GraphViz chart would at least write its braces.
  auto doc = BuildTree("Classes:");
  std::unique_ptr<TClassChartFormatter> formatter = PostScript().Create(*doc);
  formatter->SetFileName(fileName);
  formatter->RenderChart();
  EXPECT_EQ(ReadFileBytes(fileName), "");
}

TEST(ChartClassReference, CreatesTheChosenClass) {
  rtl::xml::Document doc;
  doc.SetDocumentElement(doc.CreateElement("Classes"));
  for (const TClassChartFormatterClass* formatterClass :
       {&TClassChartFormatter::ClassInfo, &PostScript(), &GraphViz()}) {
    std::unique_ptr<TClassChartFormatter> formatter = formatterClass->Create(doc);
    // ClassType must give back the very object that created the formatter, hence the comparison of
    // addresses. The loop starts with the base class, so the next check also holds that a class
    // inherits from itself.
    EXPECT_EQ(&formatter->ClassType(), formatterClass);
    EXPECT_TRUE(formatterClass->InheritsFrom(TClassChartFormatter::ClassInfo));
  }
  EXPECT_FALSE(TClassChartFormatter::ClassInfo.InheritsFrom(PostScript()));
  EXPECT_FALSE(GraphViz().InheritsFrom(PostScript()));
  EXPECT_EQ(PostScript().ClassName(), "TPostScriptClassChartFormatter");
  EXPECT_EQ(GraphViz().ClassName(), "TGraphVizClassChartFormatter");
}

}  // namespace
