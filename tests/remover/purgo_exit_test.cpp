// The exit procedure and run-time error stops: in process through the program frame, and end
// to end with a standard output that cannot be written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <new>
#include <string>
#include <vector>

#include "remover/purgo_console.h"
#include "remover/purgo_exit.h"
#include "remover/purgo_settings.h"
#include "rtl/exceptions.h"
#include "rtl/program.h"
#include "tests/remover/purgo_runner.h"

namespace {

TEST(PurgoExitMessageTest, ChoosesTheLineByNumber) {
  // The numbers do not split into plain ranges: 152 and 154 are I/O errors, but 153 between them
  // is an internal one. 4 and 202 have texts of their own without the number.
  const std::vector<std::pair<int, std::string>> cases = {
      {4, "Increase the FILES directive in CONFIG.SYS!!"},
      {5, "I/O error (5)!!"},
      {101, "I/O error (101)!!"},
      {150, "I/O error (150)!!"},
      {152, "I/O error (152)!!"},
      {154, "I/O error (154)!!"},
      {162, "I/O error (162)!!"},
      {153, "Internal error (153)!!"},
      {159, "Internal error (159)!!"},
      {202, "Directory tree too deep!!"},
      {203, "Internal error (203)!!"},
      {217, "Internal error (217)!!"},
  };
  for (const auto& [number, line] : cases) EXPECT_EQ(PurgoExitMessage(number), line) << number;
}

// Runs body in the program frame with the exit procedure installed as the road does, and
// gives what reached standard output.
struct FrameResult {
  int ExitCode;
  std::string Output;
};

// Lives outside RunFrame because an exit procedure takes no arguments; RunFrame clears it before
// each run.
bool previousRan = false;
void PreviousExitProcedure() { previousRan = true; }

FrameResult RunFrame(const std::function<void()>& body) {
  int fds[2];
  // Output is collected in a pipe that is read only after the program has ended, so a body must
  // write no more than the pipe holds or it would block.
  EXPECT_EQ(pipe(fds), 0);
  SetConsoleOutput(fds[1]);
  previousRan = false;
  // Stands for an exit procedure installed earlier, which the handler has to put back so that it
  // runs too.
  rtl::ExitProc = PreviousExitProcedure;
  const int code = rtl::RunProgram(
      [&] {
        // Saved before the handler is installed; the other way round the handler would save
        // itself.
        Purgo.SavedExitProc = rtl::ExitProc;
        rtl::ExitProc = PurgoExitHandler;
        body();
        return 0;
      },
      rtl::UncaughtException::RunError);
  // Console output leaves the pipe before its write end is closed.
  SetConsoleOutput(STDOUT_FILENO);
  // The read loop below ends only when no write end is open; without this close it would wait
  // forever.
  close(fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  EXPECT_TRUE(previousRan) << "the saved exit procedure was not put back";
  return {code, out};
}

TEST(PurgoExitHandlerTest, TurnsRunTimeErrorStopsIntoItsLines) {
  struct Case {
    std::string Name;
    std::function<void()> Body;
    int ExitCode;
    std::string Output;
  };
  // A stop writes its line and then an empty one, after whatever the body wrote, while a normal
  // end or a halt adds nothing. The two exceptions end as run-time errors: bad_alloc as 203,
  // EInOutError by its own number.
  const std::vector<Case> cases = {
      {"normal end", [] { ConsoleWriteLine("done"); }, 0, "done\r\n"},
      {"halt", [] { rtl::Halt(0); }, 0, ""},
      {"failed write", [] { rtl::RunError(101); }, 101, "I/O error (101)!!\r\n\r\n"},
      {"too many files", [] { rtl::RunError(4); }, 4, "Increase the FILES directive in CONFIG.SYS!!\r\n\r\n"},
      {"stack", [] { rtl::RunError(202); }, 202, "Directory tree too deep!!\r\n\r\n"},
      {"other", [] { rtl::RunError(217); }, 217, "Internal error (217)!!\r\n\r\n"},
      {"out of memory", [] { throw std::bad_alloc(); }, 203, "Internal error (203)!!\r\n\r\n"},
      {"I/O exception", [] { throw EInOutError(5); }, 5, "I/O error (5)!!\r\n\r\n"},
      {"stop after output", [] { ConsoleWriteLine("a"); rtl::RunError(150); }, 150, "a\r\nI/O error (150)!!\r\n\r\n"},
  };
  for (const Case& c : cases) {
    const FrameResult result = RunFrame(c.Body);
    EXPECT_EQ(result.ExitCode, c.ExitCode) << c.Name;
    EXPECT_EQ(result.Output, c.Output) << c.Name;
  }
}

class PurgoFailedOutputTest : public PurgoRunnerTest {};

TEST_F(PurgoFailedOutputTest, AFailedWriteToStandardOutputStopsWith101) {
  MakeFile("w/f");
  // One file serves both runs on the full device: the first must leave it and the second removes
  // it.
  testing_support::ProcessOptions closed;
  closed.CloseStdout = true;
  EXPECT_EQ(Purgo(Run{{"--version"}}, closed).ExitCode, 101);
  EXPECT_EQ(Purgo(Run{{}}, closed).ExitCode, 101);

  testing_support::ProcessOptions full;
  full.StdoutToFullDevice = true;
  // The verbose line comes before the erase: the stop leaves the file.
  EXPECT_EQ(Purgo(Run{{"-v", "f"}}, full).ExitCode, 101);
  EXPECT_TRUE(Exists("w/f"));
  // Nothing to write, nothing fails.
  EXPECT_EQ(Purgo(Run{{"f"}}, full).ExitCode, 0);
  EXPECT_FALSE(Exists("w/f"));
}

}  // namespace
