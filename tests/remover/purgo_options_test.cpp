// Option words from the command line and PURGO_OPTS, seen through what purgo then does.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/remover/purgo_runner.h"

namespace {

// Runs purgo as a process with chosen option words and compares its output, exit code and the
// files left behind with what is expected. A table covers the words themselves: each row gets a
// directory of its own below drive C:, filled with the same four files, and its expected text is a
// template whose tokens are filled in just before the comparison. Two further tests look at single
// traits, namely the program path once a drive holds the executable and the column layout of the
// help screen. All of them go through the Purgo() helper of the fixture, which also sets up the
// environment.
struct OptionCase {
  std::string Name;
  std::vector<std::string> Args;
  // Unset and empty are different cases: without a value Purgo() removes PURGO_OPTS from the
  // environment, while "" sets it to an empty string.
  std::optional<std::string> Env;
  std::string Expected;  // LF lines; {HELP} the help screen, {P} the program, {W} the working directory
  // Names in Gone and Kept are relative to the row's own directory. Files listed in neither are
  // not checked.
  std::vector<std::string> Gone;
  std::vector<std::string> Kept;
};

// Replaces every occurrence of the token. The search resumes behind the inserted text, so a
// replacement that contains the token is not expanded again. The token must not be empty, since an
// empty one matches at every position and the loop would not end.
std::string Replace(std::string text, const std::string& token, const std::string& by) {
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
    text.replace(at, token.size(), by);
  return text;
}

const std::string kBad = "{P}: ";
// Printed between two attempts, so N refused attempts give N - 1 of these lines: "-vt007,0"
// expects six, and "-vt0" none.
const std::string kWait0 = "Removal attempt failed, waiting 0 seconds before trying again...\n";
// The file comes before its directory because a recursive removal empties the directory first.
const std::string kRemovedX = "removing '{W}\\x\\f'\nremoving '{W}\\x'\n";
// Holds just the verbose line, which appears once however many attempts follow. The rows append
// the waits and the final "Permission denied" themselves.
const std::string kRoDenied = "removing '{W}\\ro'\n";

// These strings are built from the constants above during dynamic initialization, which runs in
// order of definition within a file, so the constants must stay in front of the table.
const std::vector<OptionCase> kCases = {
    {"no argument", {}, {}, "{HELP}", {}, {"f"}},
    {"options alone", {"-v"}, {}, "{HELP}", {}, {"f"}},
    {"options and -- alone", {"-r", "--"}, {}, "{HELP}", {}, {"f"}},
    {"--help", {"--help", "f"}, {}, "{HELP}", {}, {"f"}},
    {"--HeLp", {"--HeLp", "f"}, {}, "{HELP}", {}, {"f"}},
    {"-h", {"-h", "f"}, {}, "{HELP}", {}, {"f"}},
    {"-?", {"-?", "f"}, {}, "{HELP}", {}, {"f"}},
    {"-H in a cluster", {"-vH", "f"}, {}, "{HELP}", {}, {"f"}},
    {"help ends before a bad option", {"-h", "-x", "f"}, {}, "{HELP}", {}, {"f"}},
    {"--version", {"--version", "f"}, {}, "purgo - version 20261219\n", {}, {"f"}},
    {"--VERSION", {"--VERSION", "-x"}, {}, "purgo - version 20261219\n", {}, {}},
    {"-x", {"-x", "f"}, {}, kBad + "invalid option -- x\n\n{HELP}", {}, {"f"}},
    {"-vX keeps the case", {"-vX", "f"}, {}, kBad + "invalid option -- X\n\n{HELP}", {}, {"f"}},
    {"bad option before help", {"-x", "-h"}, {}, kBad + "invalid option -- x\n\n{HELP}", {}, {}},
    {"--recur", {"--recur", "f"}, {}, kBad + "unrecognized option 'RECUR'\n\n{HELP}", {}, {"f"}},
    {"--try=4", {"--try=4", "f"}, {}, kBad + "unrecognized option 'TRY=4'\n\n{HELP}", {}, {"f"}},
    {"--try4,", {"--try4,", "f"}, {}, kBad + "unrecognized option 'TRY4,'\n\n{HELP}", {}, {"f"}},
    {"--try4,x", {"--try4,x", "f"}, {}, kBad + "unrecognized option 'TRY4,X'\n\n{HELP}", {}, {"f"}},
    {"--tryx", {"--tryx", "f"}, {}, kBad + "unrecognized option 'TRYX'\n\n{HELP}", {}, {"f"}},
    {"--v", {"--v", "f"}, {}, kBad + "unrecognized option 'V'\n\n{HELP}", {}, {"f"}},
    {"-t5,", {"-t5,", "f"}, {}, kBad + "invalid option -- ,\n\n{HELP}", {}, {"f"}},
    {"-t5,x", {"-t5,x", "f"}, {}, kBad + "invalid option -- x\n\n{HELP}", {}, {"f"}},
    {"-t,5", {"-t,5", "f"}, {}, kBad + "invalid option -- ,\n\n{HELP}", {}, {"f"}},
    {"-t99999999999", {"-t99999999999", "f"}, {}, kBad + "invalid value for retry attempts '99999999999'\n\n{HELP}", {}, {"f"}},
    {"-t2147483648", {"-t2147483648", "f"}, {}, kBad + "invalid value for retry attempts '2147483648'\n\n{HELP}", {}, {"f"}},
    {"--try99999999999", {"--try99999999999", "f"}, {}, kBad + "invalid value for retry attempts '99999999999'\n\n{HELP}", {}, {"f"}},
    {"-t1,2147483648", {"-t1,2147483648", "f"}, {}, kBad + "invalid value for retry wait time '2147483648'\n\n{HELP}", {}, {"f"}},
    {"--try1,99999999999", {"--try1,99999999999", "f"}, {}, kBad + "invalid value for retry wait time '99999999999'\n\n{HELP}", {}, {"f"}},
    {"-t2147483647 is a number", {"-t2147483647", "f"}, {}, "", {"f"}, {}},
    {"-t alone", {"-t", "f"}, {}, "", {"f"}, {}},
    {"--try alone", {"--try", "f"}, {}, "", {"f"}, {}},
    {"--try4,10", {"--try4,10", "f"}, {}, "", {"f"}, {}},
    {"-t007,0 is seven attempts", {"-vt007,0", "ro"}, {}, kRoDenied + kWait0 + kWait0 + kWait0 + kWait0 + kWait0 + kWait0 + "{P}: {W}\\ro: Permission denied\n", {}, {"ro"}},
    {"-t0 is one attempt", {"-vt0", "ro"}, {}, kRoDenied + "{P}: {W}\\ro: Permission denied\n", {}, {"ro"}},
    {"-t alone keeps the wait", {"-vt3,0", "-t", "ro"}, {}, kRoDenied + kWait0 + kWait0 + "{P}: {W}\\ro: Permission denied\n", {}, {"ro"}},
    {"the cluster goes on behind the wait", {"-t2,0v", "ro"}, {}, kRoDenied + kWait0 + "{P}: {W}\\ro: Permission denied\n", {}, {"ro"}},
    {"--try3,0", {"-v", "--try3,0", "ro"}, {}, kRoDenied + kWait0 + kWait0 + "{P}: {W}\\ro: Permission denied\n", {}, {"ro"}},
    {"-rv", {"-rv", "x"}, {}, kRemovedX, {"x"}, {}},
    {"-R -V", {"-R", "-V", "x"}, {}, kRemovedX, {"x"}, {}},
    {"long words", {"--RECURSIVE", "--Verbose", "x"}, {}, kRemovedX, {"x"}, {}},
    {"PURGO_OPTS -rv", {"x"}, "-rv", kRemovedX, {"x"}, {}},
    {"PURGO_OPTS with blanks around", {"x"}, "   -r    -v  ", kRemovedX, {"x"}, {}},
    {"PURGO_OPTS -- ends the variable only", {"x"}, "-v -- -r", "{P}: {W}\\x: is a directory\n", {}, {"x"}},
    {"command line options after the variable's --", {"-r", "x"}, "-v -- -r", kRemovedX, {"x"}, {}},
    {"PURGO_OPTS of blanks", {"f"}, "    ", "", {"f"}, {}},
    {"PURGO_OPTS empty", {"f"}, "", "", {"f"}, {}},
    {"PURGO_OPTS holding a name", {"f"}, "-v x", "{HELP}", {}, {"f"}},
    {"PURGO_OPTS lone -", {"f"}, "- -v", "removing '{W}\\f'\n", {"f"}, {}},
    {"PURGO_OPTS bad option", {"f"}, "-x", kBad + "invalid option -- x\n\n{HELP}", {}, {"f"}},
    {"PURGO_OPTS --version", {"f"}, "--version", "purgo - version 20261219\n", {}, {"f"}},
    {"-- then -file", {"-v", "--", "-file"}, {}, "removing '{W}\\-file'\n", {"-file"}, {}},
    {"./-file", {"-v", "./-file"}, {}, "removing '{W}\\-file'\n", {"-file"}, {}},
    {"options only before the first name", {"f", "-v"}, {}, "{P}: -v: No such file or directory\n", {"f"}, {}},
    {"-- then -v is a name", {"--", "-v"}, {}, "{P}: -v: No such file or directory\n", {}, {}},
    {"lone - is a name", {"-"}, {}, "{P}: -: No such file or directory\n", {}, {}},
};

class PurgoOptionsTest : public PurgoRunnerTest {};

TEST_F(PurgoOptionsTest, OptionWordsAsATable) {
  for (size_t i = 0; i < kCases.size(); ++i) {
    const OptionCase& c = kCases[i];
    SCOPED_TRACE(c.Name);
    // The row index keeps rows apart within one scratch directory, so a removal in one row cannot
    // change what the next one finds. Row 0 runs in w0, which purgo sees as C:\w0.
    const std::string dir = "w" + std::to_string(i);
    MakeFile(dir + "/f");
    MakeFile(dir + "/x/f");
    MakeFile(dir + "/-file");
    // Read-only, and no row passes -f, so each attempt to remove it is refused. That is what makes
    // the number of attempts and the wait visible.
    MakeFile(dir + "/ro", 0444);
    const testing_support::ProcessResult result = Purgo(Run{c.Args, c.Env, {}, dir});
    // Line ends are converted before the tokens are filled in, because HelpScreen() already
    // returns CR LF text.
    std::string expected = testing_support::Crlf(c.Expected);
    expected = Replace(expected, "{HELP}", HelpScreen());
    expected = Replace(expected, "{P}", Program());
    expected = Replace(expected, "{W}", "C:\\" + dir);
    EXPECT_EQ(result.Stdout, expected);
    // Holds for every row, bad options and refused removals included: errors show in the output,
    // not in the exit code.
    EXPECT_EQ(result.ExitCode, 0);
    for (const std::string& name : c.Gone) EXPECT_FALSE(Exists(dir + "/" + name)) << name;
    for (const std::string& name : c.Kept) EXPECT_TRUE(Exists(dir + "/" + name)) << name;
  }
}

// The program's full path is the DOS form of its executable as soon as a drive holds it: the
// help screen's syntax line and every error line show it.
TEST_F(PurgoOptionsTest, ProgramPathTakesTheDriveThatHoldsIt) {
  const std::filesystem::path program = std::filesystem::canonical(PURGO_PATH);
  testing_support::ProcessOptions options;
  // Purgo() also lists DOSDRIVE_E among the variables to unset, so this test depends on RunProcess
  // letting an Env entry win over Unset.
  options.Env["DOSDRIVE_E"] = program.parent_path().string();
  // The executable's directory is the root of E:, so only the file name follows the drive.
  const std::string dos = "E:\\" + program.filename().string();

  const std::string help = Purgo(Run{{"--help"}}, options).Stdout;
  EXPECT_NE(help.find("\r\nSyntax:\r\n" + dos + " [<options>...] [<file specifications>...]\r\n"), std::string::npos)
      << help;
  EXPECT_EQ(help.find(Program()), std::string::npos) << help;
  EXPECT_EQ(Purgo(Run{{"missing"}}, options).Stdout, dos + ": missing: No such file or directory\r\n");
  // The help screen follows the error, so only the start is compared; 21 is the length of ":
  // invalid option -- x".
  EXPECT_EQ(Purgo(Run{{"-x"}}, options).Stdout.substr(0, dos.size() + 21), dos + ": invalid option -- x");
}

TEST_F(PurgoOptionsTest, HelpScreenHasItsColumns) {
  const std::string out = Purgo({"--help"}).Stdout;
  std::vector<std::string> lines;
  // Cuts the output at each CR LF and keeps blank lines as empty strings, so indexes match screen
  // lines. Text left over without a line end fails the test.
  for (size_t from = 0; from < out.size();) {
    const size_t end = out.find("\r\n", from);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(out.substr(from, end - from));
    from = end + 2;
  }
  ASSERT_EQ(lines.size(), 28u);
  // Option lines: a blank, the forms, and the description from the 34th character on.
  for (size_t i = 9; i <= 19; ++i) {
    // Guards the reads at indexes 32 and 33. The longest forms, those of -t and --try, end at
    // index 31 and leave exactly one blank before the description.
    ASSERT_GE(lines[i].size(), 34u) << lines[i];
    EXPECT_EQ(lines[i][32], ' ') << lines[i];
    EXPECT_NE(lines[i][33], ' ') << lines[i];
    if (i == 17 || i == 18) {
      EXPECT_EQ(lines[i].substr(0, 33), std::string(33, ' '));
    } else {
      EXPECT_EQ(lines[i][0], ' ');
      EXPECT_EQ(lines[i][1], '-');
    }
  }
}

}  // namespace
