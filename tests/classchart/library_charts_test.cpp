// End-to-end runs of tarvik over the example units and the library fixtures, units written
// the way component, graphics, compression, cipher and network libraries are: include files
// found through include directories and in another letter case than on disk, conditional
// symbols of the command line and of the predefined set. Each run's class tree is compared
// byte for byte with the tree worked out by hand from the sources.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/classchart/tarvik_test_support.h"

namespace {

using tarvik_test::Banner;
using testing_support::Crlf;
using testing_support::ProcessOptions;
using testing_support::ProcessResult;
using testing_support::ReadFileBytes;
using testing_support::RunProcess;
using testing_support::ScratchDir;

const std::string kLibraries = LIBRARIES_DIR;

// tarvik run from the given directory, so that the inputs' relative names resolve.
ProcessResult RunIn(const std::string& directory, const std::vector<std::string>& args) {
  ProcessOptions options;
  options.WorkingDirectory = directory;
  return RunProcess(TARVIK_PATH, args, options);
}
ProcessResult RunInLibraries(const std::vector<std::string>& args) {
  return RunIn(kLibraries, args);
}

struct ExampleRun {
  std::string Kind;
  std::string ExpectedTree;  // file under fixtures/examples/
  std::string Stderr;        // LF line ends; CR LF is added
};
void PrintTo(const ExampleRun& run, std::ostream* os) { *os << run.Kind; }

class ExampleChartTest : public ::testing::TestWithParam<ExampleRun> {};

// The README's run command (scripts/chart-examples) charts the examples from the project's
// directory with the inputs of examples/inputs.lst, as this test does.
TEST_P(ExampleChartTest, WritesTheTreeOfTheExamples) {
  const ExampleRun& run = GetParam();
  ScratchDir out;
  ProcessResult r = RunIn(PROJECT_DIR, {"--input=@examples/inputs.lst", "--kind=" + run.Kind,
                                        "--output=" + out / "tree.xml"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_EQ(r.Stdout, Banner() + "\r\n");
  EXPECT_EQ(r.Stderr, Crlf(run.Stderr));
  EXPECT_EQ(ReadFileBytes(out / "tree.xml"), ReadFileBytes(EXAMPLE_TREES_DIR "/" + run.ExpectedTree));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleChartTest,
    ::testing::Values(ExampleRun{"class", "classes.xml", "Added 14 classes from 2 files.\nDone.\n"},
                      ExampleRun{"interface", "interfaces.xml",
                                 "Added 3 classes from 2 files.\nDone.\n"},
                      ExampleRun{"object", "objects.xml", "Added 2 classes from 2 files.\nDone.\n"}),
    [](const ::testing::TestParamInfo<ExampleRun>& param) { return param.param.Kind; });

std::string Expected(const std::string& name) {
  const std::string bytes = ReadFileBytes(kLibraries + "/expected/" + name);
  EXPECT_FALSE(bytes.empty()) << "missing expected tree " << name;
  return bytes;
}

struct LibraryRun {
  std::string Name;
  std::vector<std::string> Args;  // without --output, which the test adds
  std::string ExpectedTree;       // file under expected/
  std::string Stderr;             // LF line ends; CR LF is added
};
void PrintTo(const LibraryRun& run, std::ostream* os) { *os << run.Name; }

class LibraryChartTest : public ::testing::TestWithParam<LibraryRun> {};

TEST_P(LibraryChartTest, WritesTheTreeOfTheSources) {
  const LibraryRun& run = GetParam();
  ScratchDir out;
  std::vector<std::string> args = run.Args;
  args.push_back("--output=" + out / "tree.xml");
  ProcessResult r = RunInLibraries(args);
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_EQ(r.Stdout, Banner() + "\r\n");
  EXPECT_EQ(r.Stderr, Crlf(run.Stderr));
  EXPECT_EQ(ReadFileBytes(out / "tree.xml"), Expected(run.ExpectedTree));
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, LibraryChartTest,
    ::testing::Values(
        // All five units in one run, in the order of their uses clauses: a class whose
        // ancestor lives in a unit charted earlier hangs under that unit's element.
        LibraryRun{"AllUnitsClasses", {"--input=@inputs.lst"}, "classes.xml",
                   "Added 69 classes from 5 files.\nDone.\n"},
        LibraryRun{"AllUnitsInterfaces", {"--input=@inputs.lst", "--kind=interface"},
                   "interfaces.xml", "Added 12 classes from 5 files.\nDone.\n"},
        LibraryRun{"AllUnitsObjects", {"--kind=Object", "--input=@inputs.lst"}, "objects.xml",
                   "Added 10 classes from 5 files.\nDone.\n"},
        // A symbol of the command line reaches a conditional inside an include file.
        LibraryRun{"SymbolFromCommandLine",
                   {"--input=-dVEL_LEGACY -Icommon vellum/velbase.pas"}, "velbase-legacy.xml",
                   "Added 18 classes from 1 files.\nDone.\n"},
        // Without the unit that declares them, ancestors are placeholders under the root;
        // an alias type as ancestor keeps its unit.
        LibraryRun{"UsedUnitNotCharted", {"--input=-Icommon pixel/pixgraph.pas"},
                   "pixgraph-alone.xml", "Added 18 classes from 1 files.\nDone.\n"},
        // A saved tree of the same sources already holds every class: nothing is added and
        // the tree comes back unchanged.
        LibraryRun{"MergedTreeOfTheSameSources",
                   {"--merge=expected/classes.xml", "--input=@inputs.lst"}, "classes.xml",
                   "Merged 69 classes from file expected/classes.xml.\n"
                   "Added 0 classes from 5 files.\nDone.\n"}),
    [](const ::testing::TestParamInfo<LibraryRun>& param) { return param.param.Name; });

struct LibraryError {
  std::string Name;
  std::string Input;
  std::string MessagePart;  // of the EParserError report
};
void PrintTo(const LibraryError& error, std::ostream* os) { *os << error.Name; }

class LibraryChartErrorTest : public ::testing::TestWithParam<LibraryError> {};

// The usual mistakes with a library's command line end the run at that unit, with the
// front end's message, and no tree is written.
TEST_P(LibraryChartErrorTest, EndsTheRunWithTheParseError) {
  const LibraryError& error = GetParam();
  ScratchDir out;
  ProcessResult r = RunInLibraries({"--input=" + error.Input, "--output=" + out / "tree.xml"});
  EXPECT_EQ(r.ExitCode, 217);
  EXPECT_EQ(r.Stderr, "");
  const std::string head = Banner() + "\r\n";
  ASSERT_EQ(r.Stdout.substr(0, head.size()), head);
  tarvik_test::ExpectUnhandledReport(r.Stdout.substr(head.size()), "EParserError",
                                     error.MessagePart);
  EXPECT_FALSE(std::filesystem::exists(out / "tree.xml"));
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, LibraryChartErrorTest,
    ::testing::Values(
        // The shared settings file is found only through its include directory.
        LibraryError{"MissingIncludeDirectory", "vellum/velbase.pas",
                     "Could not find include file 'CoreVer.inc'"},
        // Without the Delphi mode the brace inside the unit's first comment opens another
        // level that never closes, and the comment runs to the end of the file.
        LibraryError{"DelphiUnitWithoutDelphiMode", "-Icommon cipher/cipherkit.pas",
                     "Expected \"unit\" at token \"EOF\" in file cipher/cipherkit.pas at line 321"}),
    [](const ::testing::TestParamInfo<LibraryError>& param) { return param.param.Name; });

}  // namespace
