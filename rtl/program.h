#pragma once
// Program frame of the run-time: ends the program with a code on request (Pascal's Halt) and
// reports an exception that nobody caught.

#include <functional>

namespace rtl {

// Thrown by Halt; caught only by RunProgram, so guarded blocks on the way out release what
// they hold. Deliberately not derived from Exception.
struct HaltRequest {
  int ExitCode;
};

// Ends the program with the given exit code after unwinding.
[[noreturn]] void Halt(int exitCode);

// Runs the program body: ignores SIGPIPE (a closed pipe then arrives as a failed write),
// returns the body's exit code, or the Halt code. An exception that escapes the body is
// reported on standard output as
//   "An unhandled exception occurred at $XXXXXXXX:" CR LF
//   ClassName ": " Message CR LF
// and gives 217. Standard output and standard error are flushed before returning.
int RunProgram(const std::function<int()>& body);

}  // namespace rtl
