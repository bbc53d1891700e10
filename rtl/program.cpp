#include "rtl/program.h"

#include <csignal>
#include <new>

#include "rtl/exceptions.h"
#include "rtl/text_file.h"

namespace rtl {

namespace {

constexpr int kUnhandledExitCode = 217;

// The report names no real code address: a fixed one keeps the output the same from run to run.
constexpr const char* kReportAddress = "00000000";

// Writes the report; a report that cannot be written is given up, the exit code stays.
void ReportUnhandled(const char* className, const std::string& message) {
  try {
    TextOutput& out = StdOut();
    out.WriteLine(std::string("An unhandled exception occurred at $") + kReportAddress + ":");
    out.WriteLine(std::string(className) + ": " + message);
    out.Flush();
  } catch (...) {
  }
}

// Runs one step of the frame and turns whatever escapes it into the report and 217.
template <typename Step>
int Guarded(const Step& step) {
  try {
    return step();
  } catch (const HaltRequest& halt) {
    return halt.ExitCode;
  } catch (const Exception& e) {
    ReportUnhandled(e.ClassName(), e.Message());
  } catch (const std::bad_alloc&) {
    const EOutOfMemory e;
    ReportUnhandled(e.ClassName(), e.Message());
  } catch (const std::exception& e) {
    ReportUnhandled("Exception", e.what());
  } catch (...) {
    ReportUnhandled("Exception", "Unknown exception");
  }
  return kUnhandledExitCode;
}

}  // namespace

void Halt(int exitCode) { throw HaltRequest{exitCode}; }

int RunProgram(const std::function<int()>& body) {
  std::signal(SIGPIPE, SIG_IGN);
  const int code = Guarded(body);
  // What is still buffered must reach its file: a failure there is a failed write like any other.
  const int flushed = Guarded([] {
    StdOut().Flush();
    StdErr().Flush();
    return 0;
  });
  return flushed == kUnhandledExitCode ? kUnhandledExitCode : code;
}

}  // namespace rtl
