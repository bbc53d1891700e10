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

TEST(TarvikChartTest, GraphVizFileOfExampleTreeIsRenderedByDot) {
  const std::string dot = tarvik_test::FindOnPath("dot");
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
