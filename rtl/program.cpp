#include "rtl/program.h"

#include <csignal>
#include <new>
#include <string>

#include "rtl/exceptions.h"
#include "rtl/text_file.h"

namespace rtl {

ExitProcedure ExitProc = nullptr;
int ExitCode = 0;
bool RunErrorPending = false;

namespace {

constexpr int kUnhandledExitCode = 217;
constexpr int kHeapOverflow = 203;

// The reports name no real code address: a fixed one keeps the output the same from run to run.
constexpr const char* kReportAddress = "00000000";

// Writes lines to standard output; a report that cannot be written is given up, the exit
// code stays.
void WriteReport(const std::string& first, const std::string& second = {}) {
  try {
    TextOutput& out = StdOut();
    out.WriteLine(first);
    if (!second.empty()) out.WriteLine(second);
    out.Flush();
  } catch (...) {
  }
}

void Stop(int number) {
  ExitCode = number;
  RunErrorPending = true;
}

// The exception being handled: its class name and message, and the run-time error it stands for.
struct Uncaught {
  const char* ClassName;
  std::string Message;
  int RunErrorNumber;
};

Uncaught DescribeCurrentException() {
  try {
    throw;
  } catch (const EInOutError& e) {
    return {e.ClassName(), e.Message(), e.ErrorCode};
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message(), kUnhandledExitCode};
  } catch (const std::bad_alloc&) {
    const EOutOfMemory e;
    return {e.ClassName(), e.Message(), kHeapOverflow};
  } catch (const std::exception& e) {
    return {"Exception", e.what(), kUnhandledExitCode};
  } catch (...) {
    return {"Exception", "Unknown exception", kUnhandledExitCode};
  }
}

// Runs one step of the frame; whatever escapes it decides the exit code.
template <typename Step>
void Guarded(UncaughtException uncaught, const Step& step) {
  try {
    step();
  } catch (const HaltRequest& halt) {
    ExitCode = halt.ExitCode;
  } catch (const RunErrorStop& stop) {
    Stop(stop.Number);
  } catch (...) {
    const Uncaught e = DescribeCurrentException();
    if (uncaught == UncaughtException::RunError) {
      Stop(e.RunErrorNumber);
    } else {
      WriteReport(std::string("An unhandled exception occurred at $") + kReportAddress + ":",
                  std::string(e.ClassName) + ": " + e.Message);
      ExitCode = kUnhandledExitCode;
    }
  }
}

void RunExitProcedures() {
  while (ExitProc != nullptr) {
    const ExitProcedure procedure = ExitProc;
    ExitProc = nullptr;
    try {
      procedure();
    } catch (const HaltRequest& halt) {
      ExitCode = halt.ExitCode;
    } catch (...) {
      // An exit procedure that fails ends only itself; the next one still runs.
    }
  }
}

}  // namespace

void Halt(int exitCode) { throw HaltRequest{exitCode}; }

void RunError(int number) { throw RunErrorStop{number}; }

int RunProgram(const std::function<int()>& body, UncaughtException uncaught) {
  std::signal(SIGPIPE, SIG_IGN);
  ExitCode = 0;
  RunErrorPending = false;
  Guarded(uncaught, [&] { ExitCode = body(); });
  RunExitProcedures();
  // What is still buffered must reach its file: a failure there is a failed write like any other.
  Guarded(uncaught, [] {
    StdOut().Flush();
    StdErr().Flush();
  });
  if (RunErrorPending) {
    RunErrorPending = false;
    WriteReport("Runtime error " + std::to_string(ExitCode) + " at $" + kReportAddress);
  }
  return ExitCode;
}

}  // namespace rtl
