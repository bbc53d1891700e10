#include "rtl/program.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/process.h"

namespace {

using testing_support::Crlf;
using testing_support::ProcessOptions;
using testing_support::RunProcess;

const std::string kReport = "An unhandled exception occurred at $00000000:\n";

struct ProbeCase {
  const char* Mode;
  std::string Stdout;  // LF written, CR LF expected
  std::string Stderr;
  int ExitCode;
  bool RunErrorFrame = false;  // uncaught exceptions become run-time error stops
};

std::string RunTimeError(int number) { return "Runtime error " + std::to_string(number) + " at $00000000\n"; }

TEST(RunProgram, ExitCodesAndReports) {
  const std::string exitLines = "second installed, run first\nfirst installed, run last, exit code ";
  const std::vector<ProbeCase> cases = {
      {"ok", "hello\n", "", 0},
      {"code", "three\n", "", 3},
      {"halt", "before\n", "released\n", 4},
      {"inout", "partial\n" + kReport + "EInOutError: Disk write error\n", "", 217},
      {"convert", kReport + "EConvertError: Format \"%d\" invalid or incompatible with argument\n", "", 217},
      {"cast", kReport + "EInvalidCast: Invalid type cast\n", "", 217},
      {"badalloc", kReport + "EOutOfMemory: Out of memory\n", "", 217},
      {"std", kReport + "Exception: boom\n", "", 217},
      {"other", kReport + "Exception: Unknown exception\n", "", 217},
      {"stderr", "to output\n", "to error\n", 0},
      // SIGPIPE is ignored: the closed pipe is a failed write, not a killed program.
      {"pipe", kReport + "EInOutError: Disk write error\n", "", 217},
      // A run-time error stop that no exit procedure takes over gets the run-time's line.
      {"runerror", "partial\n" + RunTimeError(150), "", 150},
      // Exit procedures run last installed first, after the body's output and before the
      // final flush; one that takes the stop over leaves no run-time line.
      {"exitprocs", "body\n" + exitLines + "6\n", "released\n", 6},
      {"exitprocs-runerror", exitLines + "42\n", "", 42},
      // The frame of a program that reports by run-time error numbers.
      {"inout", "partial\n" + RunTimeError(101), "", 101, true},
      {"badalloc", RunTimeError(203), "", 203, true},
      {"cast", RunTimeError(217), "", 217, true},
      {"other", RunTimeError(217), "", 217, true},
      {"runerror", "partial\n" + RunTimeError(150), "", 150, true},
      {"halt", "before\n", "released\n", 4, true},
      {"exitprocs-runerror", exitLines + "42\n", "", 42, true},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(std::string(c.Mode) + (c.RunErrorFrame ? " (run-time error frame)" : ""));
    std::vector<std::string> args = {c.Mode};
    if (c.RunErrorFrame) args.push_back("runerror");
    const auto r = RunProcess(PROGRAM_PROBE_PATH, args);
    EXPECT_EQ(r.Signal, 0);
    EXPECT_EQ(r.ExitCode, c.ExitCode);
    EXPECT_EQ(r.Stdout, Crlf(c.Stdout));
    EXPECT_EQ(r.Stderr, Crlf(c.Stderr));
  }
}

TEST(RunProgram, BufferedOutputReachesAPipeWhole) {
  const auto r = RunProcess(PROGRAM_PROBE_PATH, {"big"});
  EXPECT_EQ(r.ExitCode, 0);
  std::string expected;
  for (int i = 0; i < 20000; ++i) expected += "a line of output\r\n";
  EXPECT_TRUE(r.Stdout == expected) << "got " << r.Stdout.size() << " bytes";
}

TEST(RunProgram, OutputThatCannotBeWrittenIsNoSuccess) {
  // Whether the failure shows while running (a full buffer) or only at the final flush, the
  // program ends with 217; the report itself cannot be written there, and that ends it too.
  struct Case {
    const char* Name;
    const char* Mode;
    ProcessOptions Options;
  };
  ProcessOptions full;
  full.StdoutToFullDevice = true;
  ProcessOptions closed;
  closed.CloseStdout = true;
  const std::vector<Case> cases = {
      {"full device, final flush", "ok", full},
      {"full device, while running", "big", full},
      {"closed, final flush", "ok", closed},
      {"closed, while running", "big", closed},
      {"full device, after Halt", "halt", full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto r = RunProcess(PROGRAM_PROBE_PATH, {c.Mode}, c.Options);
    EXPECT_EQ(r.Signal, 0);
    EXPECT_EQ(r.ExitCode, 217);
  }
}

// Where both streams go to one pipe, the lines arrive in the order the program wrote them,
// while standard output on its own is still written in large pieces.
TEST(RunProgram, StandardOutputAndErrorKeepTheirOrderInOnePipe) {
  const auto merged = RunProcess("/bin/sh", {"-c", "exec \"$0\" interleave 2>&1", PROGRAM_PROBE_PATH});
  EXPECT_EQ(merged.ExitCode, 0);
  EXPECT_EQ(merged.Stdout, Crlf("out 1\nerr 2\nout 3\nerr 4\nout 5\n"));

  const auto apart = RunProcess(PROGRAM_PROBE_PATH, {"interleave"});
  EXPECT_EQ(apart.ExitCode, 0);
  EXPECT_EQ(apart.Stdout, Crlf("out 1\nout 3\nout 5\n"));
  EXPECT_EQ(apart.Stderr, Crlf("err 2\nerr 4\n"));
}

// Standard output that fails while standard error is written still ends the run with 217,
// and standard error gets all of its lines.
TEST(RunProgram, StandardOutputFailingBeforeStandardErrorIsStillNoSuccess) {
  ProcessOptions full;
  full.StdoutToFullDevice = true;
  const auto r = RunProcess(PROGRAM_PROBE_PATH, {"interleave"}, full);
  EXPECT_EQ(r.Signal, 0);
  EXPECT_EQ(r.ExitCode, 217);
  EXPECT_EQ(r.Stderr, Crlf("err 2\nerr 4\n"));
}

TEST(RunProgram, NothingToWriteIsNoFailure) {
  ProcessOptions full;
  full.StdoutToFullDevice = true;
  const auto r = RunProcess(PROGRAM_PROBE_PATH, {"unknown mode"}, full);
  EXPECT_EQ(r.ExitCode, 99);
}

}  // namespace
