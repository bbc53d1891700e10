// End-to-end tests of tarvik's command line and of the XML class tree it writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/classchart/tarvik_test_support.h"

namespace {

using tarvik_test::Banner;
using tarvik_test::RunTarvik;
using tarvik_test::Usage;
using testing_support::Crlf;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

struct UsageCase {
  std::vector<std::string> Args;
  std::string Stderr;  // LF line ends; CR LF is added
  int ExitCode;
};

// Shown in test names and failures: the arguments as given.
std::string JoinArgs(const std::vector<std::string>& args) {
  std::string joined;
  for (const auto& a : args) joined += (joined.empty() ? "" : " ") + a;
  return joined.empty() ? "(none)" : joined;
}
void PrintTo(const UsageCase& c, std::ostream* os) { *os << JoinArgs(c.Args); }

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, ShowsBannerAndUsage) {
  const UsageCase& c = GetParam();
  ScratchDir dir;
  auto r = RunTarvik(dir, c.Args);
  EXPECT_EQ(r.Stdout, Banner() + Usage());
  EXPECT_EQ(r.Stderr, Crlf(c.Stderr));
  EXPECT_EQ(r.ExitCode, c.ExitCode);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageTest,
    ::testing::Values(
        UsageCase{{}, "", 0},
        UsageCase{{"-h"}, "", 0},
        UsageCase{{"--help"}, "", 0},
        // Help ends the run at once, after the messages of the arguments before it.
        UsageCase{{"--merge=absent.xml", "-h", "--bogus"}, "Merge file absent.xml does not exist.\n", 0},
        UsageCase{{"--help=1"}, "Ignoring unknown option \"--help=1\"\n", 1},
        UsageCase{{"foo.pp"}, "Ignoring unknown option \"foo.pp\"\n", 1},
        UsageCase{{"-x=1"}, "Ignoring unknown option \"-x=1\"\n", 1},
        // Option words are compared exactly, case included.
        UsageCase{{"--Output=x.xml"}, "Ignoring unknown option \"--Output=x.xml\"\n", 1},
        UsageCase{{"-I=a.pp"}, "Ignoring unknown option \"-I=a.pp\"\n", 1},
        // A kind or format that names nothing is refused before anything is read or written.
        UsageCase{{"--output=x.xml", "--kind=record"}, "Ignoring unknown option \"--kind=record\"\n", 1},
        UsageCase{{"-k"}, "Ignoring unknown option \"-k\"\n", 1},
        UsageCase{{"--format=svg", "--output=x.xml"}, "Ignoring unknown option \"--format=svg\"\n", 1},
        UsageCase{{"-f=ofXML"}, "Ignoring unknown option \"-f=ofXML\"\n", 1}));

TEST(UsageTest, RefusedFormatWritesNoFile) {
  ScratchDir dir;
  auto r = RunTarvik(dir, {"--output=x.xml", "--format=svg"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "x.xml"));
}

struct TreeCase {
  std::vector<std::string> Args;
  std::string Root;
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << JoinArgs(c.Args); }

class EmptyTreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(EmptyTreeTest, WritesTwoLineTree) {
  const TreeCase& c = GetParam();
  ScratchDir dir;
  auto r = RunTarvik(dir, c.Args);
  EXPECT_EQ(r.Stdout, Banner() + "\r\n");
  EXPECT_EQ(r.Stderr, Crlf("Added 0 classes from 0 files.\nDone.\n"));
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir / "x.xml"), kDeclaration + "<" + c.Root + "/>\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EmptyTreeTest,
    ::testing::Values(TreeCase{{"--output=x.xml"}, "Classes"},
                      TreeCase{{"-o=x.xml", "-k=class"}, "Classes"},
                      TreeCase{{"--kind=Interface", "--output=x.xml"}, "Interfaces"},
                      TreeCase{{"--output=x.xml", "--kind=OBJECT"}, "Objects"},
                      // A later kind or format replaces the earlier one.
                      TreeCase{{"-k=object", "-o=x.xml", "-k=interface", "-f=PostScript", "--format=xml"},
                               "Interfaces"}));

TEST(OutputTest, LaterOutputReplacesEarlier) {
  ScratchDir dir;
  auto r = RunTarvik(dir, {"-o=first.xml", "--output=second.xml"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "first.xml"));
  EXPECT_EQ(ReadFileBytes(dir / "second.xml"), kDeclaration + "<Classes/>\r\n");
}

TEST(OutputTest, DosPathWithBackslashesReachesHostDirectory) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "out");
  auto r = RunTarvik(dir, {"--output=out\\tree.xml"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_EQ(ReadFileBytes(dir / "out/tree.xml"), kDeclaration + "<Classes/>\r\n");
}

TEST(OutputTest, XmlWithoutOutputFileEndsWithReport) {
  ScratchDir dir;
  auto r = RunTarvik(dir, {"--kind=class"});
  EXPECT_EQ(r.ExitCode, 217);
  ASSERT_EQ(r.Stdout.substr(0, Banner().size() + 2), Banner() + "\r\n");
  tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size() + 2), "EInOutError", "");
  EXPECT_EQ(r.Stderr, "");
}

TEST(OutputTest, UnwritableOutputEndsWithReport) {
  ScratchDir dir;
  auto r = RunTarvik(dir, {"--output=no/such/dir/x.xml"});
  EXPECT_EQ(r.ExitCode, 217);
  tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size() + 2), "EInOutError", "");
}

// A read-only output file is not replaced, whoever runs tarvik (root included): the run ends
// with the report of access denied, and the file keeps what it held.
TEST(OutputTest, ReadOnlyOutputIsLeftAloneAndEndsWithReport) {
  for (const std::string format : {"xml", "postscript", "graphviz"}) {
    SCOPED_TRACE(format);
    ScratchDir dir;
    WriteFileBytes(dir / "tree.out", "kept\r\n");
    std::filesystem::permissions(dir / "tree.out", std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
    auto r = RunTarvik(dir, {"--format=" + format, "--output=tree.out"});
    EXPECT_EQ(r.ExitCode, 217);
    tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size() + 2), "EInOutError", "Access denied");
    EXPECT_EQ(ReadFileBytes(dir / "tree.out"), "kept\r\n");
  }
}

TEST(MergeTest, MissingMergeFileIsReportedAndSkipped) {
  ScratchDir dir;
  auto r = RunTarvik(dir, {"--merge=gone.xml", "--output=x.xml"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Stderr, Crlf("Merge file gone.xml does not exist.\nAdded 0 classes from 0 files.\nDone.\n"));
  EXPECT_EQ(ReadFileBytes(dir / "x.xml"), kDeclaration + "<Classes/>\r\n");
}

TEST(InputListTest, MissingListFileEndsWithReport) {
  ScratchDir dir;
  auto r = RunTarvik(dir, {"--input=@absent.lst", "--output=x.xml"});
  EXPECT_EQ(r.ExitCode, 217);
  // The list is read while the arguments are handled: the report follows the banner directly.
  ASSERT_EQ(r.Stdout.substr(0, Banner().size()), Banner());
  tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size()), "EInOutError", "File not found");
  EXPECT_FALSE(std::filesystem::exists(dir / "x.xml"));
}

TEST(InputListTest, DirectoryAsListFileEndsWithReport) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "lists");
  auto r = RunTarvik(dir, {"-i=@lists"});
  EXPECT_EQ(r.ExitCode, 217);
  tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size()), "EInOutError", "");
}

}  // namespace

namespace {

// List lines arrive whole and in order: the first one, with its symbol, charts; the empty
// second one ends the run before the third is read.
TEST(InputListTest, ListLinesBecomeInputsInOrder) {
  ScratchDir dir;
  // The first line charts; the second, empty, names no source file and ends the run before
  // the third is read.
  WriteFileBytes(dir / "first.pp",
                 "unit First; interface\r\n{$IFDEF FOO} type TFirst = class end; {$ENDIF}\r\n"
                 "implementation end.\r\n");
  WriteFileBytes(dir / "inputs.lst", "-dFOO first.pp\r\n\r\nthird.pp\r\n");
  auto r = RunTarvik(dir, {"--input=@inputs.lst", "--output=x.xml"});
  EXPECT_EQ(r.ExitCode, 217);
  ASSERT_EQ(r.Stdout.substr(0, Banner().size() + 2), Banner() + "\r\n");
  tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size() + 2), "Exception",
                                     "No source file specified");
  EXPECT_EQ(r.Stderr, "");
  EXPECT_FALSE(std::filesystem::exists(dir / "x.xml"));
}

}  // namespace
