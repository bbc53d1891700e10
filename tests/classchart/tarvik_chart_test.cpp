// End-to-end tests of tarvik's merging of saved class trees and of its chart output.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/classchart/tarvik_test_support.h"

namespace {

using tarvik_test::Banner;
using tarvik_test::RunTarvik;
using testing_support::Crlf;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// A saved tree as an earlier run wrote it.
const std::string kSaved = Crlf(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Classes>\n"
    "  <TObject>\n"
    "    <TShape unit=\"shapes\"/>\n"
    "    <TPen/>\n"
    "  </TObject>\n"
    "</Classes>\n");

TEST(TarvikChartTest, GraphVizOfMergedTreeOnStandardOutput) {
  ScratchDir dir;
  WriteFileBytes(dir / "saved.xml", kSaved);
  auto r = RunTarvik(dir, {"--merge=saved.xml", "--format=graphviz"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Stdout, Banner() + Crlf("\n"
                                      "digraph G {\n"
                                      "Classes -> TObject\n"
                                      "  TObject -> TShape\n"
                                      "  TObject -> TPen\n"
                                      "}\n"));
  EXPECT_EQ(r.Stderr,
            Crlf("Merged 3 classes from file saved.xml.\nAdded 0 classes from 0 files.\nDone.\n"));
}

TEST(TarvikChartTest, PostScriptToStandardOutputWithoutOutputOption) {
  ScratchDir dir;
  WriteFileBytes(dir / "saved.xml", kSaved);
  auto r = RunTarvik(dir, {"--format=PostScript", "--merge=saved.xml"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Stdout, Banner() + Crlf("\n"
                                      "(TObject) Ready drawlargebox\n"
                                      "  (TShape) Ready newchildclass\n"
                                      "  (TPen) Ready newclass\n"
                                      "  onelevelbackempty\n"));
}

TEST(TarvikChartTest, EmptyTreeCharts) {
  ScratchDir dir;
  auto ps = RunTarvik(dir, {"-f=postscript", "-o=tree.ps"});
  EXPECT_EQ(ps.ExitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir / "tree.ps"), "");
  auto dot = RunTarvik(dir, {"-f=GRAPHVIZ", "-o=tree.dot"});
  EXPECT_EQ(dot.ExitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir / "tree.dot"), Crlf("digraph G {\n}\n"));
}

TEST(TarvikChartTest, MergingTheSameFileTwiceAddsNothingTheSecondTime) {
  ScratchDir dir;
  WriteFileBytes(dir / "saved.xml", kSaved);
  auto r = RunTarvik(dir, {"--merge=saved.xml", "--merge=saved.xml", "--output=tree.xml"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Stderr, Crlf("Merged 3 classes from file saved.xml.\n"
                           "Merged 0 classes from file saved.xml.\n"
                           "Added 0 classes from 0 files.\nDone.\n"));
  // The merged tree is written back in the very form it was saved in.
  EXPECT_EQ(ReadFileBytes(dir / "tree.xml"), kSaved);
}

TEST(TarvikChartTest, RefusedMergeReportsBothRootsAndZero) {
  ScratchDir dir;
  WriteFileBytes(dir / "saved.xml", kSaved);
  auto r = RunTarvik(dir, {"--merge=saved.xml", "--kind=interface", "--output=tree.xml"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Stderr, Crlf("Cannot merge Classes into Interfaces tree.\n"
                           "Merged 0 classes from file saved.xml.\n"
                           "Added 0 classes from 0 files.\nDone.\n"));
  EXPECT_EQ(ReadFileBytes(dir / "tree.xml"),
            Crlf("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Interfaces/>\n"));
}

TEST(TarvikChartTest, MalformedMergeFileEndsWithReport) {
  ScratchDir dir;
  WriteFileBytes(dir / "broken.xml", "<Classes><TObject></Classes>\n");
  auto r = RunTarvik(dir, {"--merge=broken.xml", "--output=tree.xml"});
  EXPECT_EQ(r.ExitCode, 217);
  ASSERT_EQ(r.Stdout.substr(0, Banner().size() + 2), Banner() + "\r\n");
  tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size() + 2), "EXMLReadError", "broken.xml");
  EXPECT_EQ(r.Stderr, "");
  EXPECT_FALSE(std::filesystem::exists(dir / "tree.xml"));
}

// Every character that the file form escapes in a "unit" value, and a Latin-1 letter, come
// back through reading, merging and writing as they were.
TEST(TarvikChartTest, EscapedUnitValuesSurviveMergeAndWrite) {
  ScratchDir dir;
  const std::string saved = Crlf(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<Classes>\n"
      "  <TObject>\n"
      "    <TQuote unit=\"q&quot;a&amp;l&lt;g&gt;t&#x9;n&#xA;r&#xD;\xc3\xa9\"/>\n"
      "    <TPlain unit=\"it's plain\"/>\n"
      "  </TObject>\n"
      "</Classes>\n");
  WriteFileBytes(dir / "saved.xml", saved);
  auto r = RunTarvik(dir, {"--merge=saved.xml", "--output=tree.xml"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_EQ(ReadFileBytes(dir / "tree.xml"), saved);
}

// Names are matched as DOS matches them: a saved tree named in other letter case is found.
TEST(TarvikChartTest, MergeFileNamedInOtherCaseIsFound) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "Trees");
  WriteFileBytes(dir / "Trees/saved.xml", kSaved);
  auto r = RunTarvik(dir, {"--merge=TREES\\Saved.XML", "--output=tree.xml"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_EQ(r.Stderr, Crlf("Merged 3 classes from file TREES\\Saved.XML.\n"
                           "Added 0 classes from 0 files.\nDone.\n"));
  EXPECT_EQ(ReadFileBytes(dir / "tree.xml"), kSaved);
}

// A saved tree of one ancestor chain depth levels deep, in the form tarvik writes.
std::string SavedChain(int depth) {
  std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Classes>";
  std::string tail = "\r\n</Classes>\r\n";
  for (int level = 1; level < depth; ++level) {
    const std::string indent(static_cast<size_t>(level) * 2, ' ');
    const std::string name = "T" + std::to_string(level);
    if (level + 1 < depth) {
      head += "\r\n" + indent + "<" + name + " unit=\"u\">";
      tail = "\r\n" + indent + "</" + name + ">" + tail;
    } else {
      head += "\r\n" + indent + "<" + name + " unit=\"u\"/>";
    }
  }
  return head + tail;
}

TEST(TarvikChartTest, DeepSavedTreeMergesBackByteForByte) {
  ScratchDir dir;
  const std::string saved = SavedChain(1000);
  WriteFileBytes(dir / "deep.xml", saved);
  auto r = RunTarvik(dir, {"--merge=deep.xml", "--output=tree.xml"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout.substr(0, 2000);
  EXPECT_EQ(r.Stderr, Crlf("Merged 999 classes from file deep.xml.\nAdded 0 classes from 0 files.\nDone.\n"));
  EXPECT_TRUE(ReadFileBytes(dir / "tree.xml") == saved);
}

// A saved tree nested depth levels below its root, compact: no line breaks or indentation,
// which would grow with the square of the depth.
std::string CompactChain(int depth) {
  std::string text = "<Classes>";
  text.reserve(static_cast<size_t>(depth) * 7 + 32);
  for (int i = 0; i < depth; ++i) text += "<T>";
  for (int i = 0; i < depth; ++i) text += "</T>";
  return text + "</Classes>\r\n";
}

// A chain of 100,000 classes, each derived from the one before, merges whole. Its chart in
// any format would run to gigabytes of indentation, so the output is a directory that
// cannot be opened: the run gets through the merge and ends with the report of the output.
TEST(TarvikChartTest, SavedChainOf100000ClassesMerges) {
  ScratchDir dir;
  WriteFileBytes(dir / "deep.xml", CompactChain(100000));
  std::filesystem::create_directory(dir / "out");
  for (const char* format : {"--format=xml", "--format=graphviz", "--format=postscript"}) {
    SCOPED_TRACE(format);
    auto r = RunTarvik(dir, {"--merge=deep.xml", format, "--output=out"});
    EXPECT_EQ(r.Signal, 0);
    EXPECT_EQ(r.ExitCode, 217);
    EXPECT_EQ(r.Stderr, Crlf("Merged 100000 classes from file deep.xml.\n"));
    ASSERT_EQ(r.Stdout.substr(0, Banner().size() + 2), Banner() + "\r\n");
    tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size() + 2), "EInOutError",
                                       "Access denied");
  }
}

// Past the reader's nesting limit a saved tree is refused with a report, never a crash.
TEST(TarvikChartTest, TooDeepSavedTreeEndsWithReport) {
  ScratchDir dir;
  WriteFileBytes(dir / "deep.xml", CompactChain(250000));
  for (const char* format : {"--format=xml", "--format=graphviz"}) {
    SCOPED_TRACE(format);
    auto r = RunTarvik(dir, {"--merge=deep.xml", format, "--output=tree.out"});
    EXPECT_EQ(r.Signal, 0);
    EXPECT_EQ(r.ExitCode, 217);
    ASSERT_EQ(r.Stdout.substr(0, Banner().size() + 2), Banner() + "\r\n");
    tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size() + 2), "EXMLReadError",
                                       "\"deep.xml\" at line 1: elements nested deeper than 200000 levels");
    EXPECT_EQ(r.Stderr, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "tree.out"));
  }
}

TEST(TarvikChartTest, GraphVizFileOfExampleTreeIsRenderedByDot) {
  const std::string dot = testing_support::FindOnPath("dot");
  if (dot.empty()) GTEST_SKIP() << "GraphViz's dot is not installed";
  ScratchDir dir;
  std::filesystem::copy_file(std::filesystem::path(EXAMPLES_DIR) / "saved-classes.xml",
                             dir / "saved.xml");
  auto r = RunTarvik(dir, {"--merge=saved.xml", "--format=graphviz", "--output=tree.dot"});
  ASSERT_EQ(r.ExitCode, 0) << r.Stdout;
  auto svg = testing_support::RunProcess(dot, {"-Tsvg", "-o", dir / "tree.svg", dir / "tree.dot"});
  EXPECT_EQ(svg.ExitCode, 0) << svg.Stderr;
  EXPECT_EQ(svg.Stderr, "");
  EXPECT_NE(ReadFileBytes(dir / "tree.svg").find("TLayeredCanvas"), std::string::npos);
}

}  // namespace
