#pragma once
// The program frame of the run-time, one for both programs: ends the program with a code on
// request (Pascal's Halt) or with a run-time error stop, runs the chain of exit procedures at
// the end, and deals with an exception that nobody caught.

#include <functional>

namespace rtl {

using ExitProcedure = void (*)();

// The exit procedure in force. At the end the frame calls it, then whatever it left in
// force, until none is left; a procedure installs itself by keeping the one it replaces and
// putting that back when it runs.
extern ExitProcedure ExitProc;
// The exit code the program will end with; exit procedures may read and change it.
extern int ExitCode;
// Set by a run-time error stop. An exit procedure that reports the stop itself clears it;
// while it is still set at the very end, the frame writes "Runtime error N at $00000000".
extern bool RunErrorPending;

// Thrown by Halt and RunError; caught only by RunProgram, so guarded blocks on the way out
// release what they hold. Deliberately not derived from Exception.
struct HaltRequest {
  int ExitCode;
};
struct RunErrorStop {
  int Number;
};

// Ends the program with the given exit code after unwinding.
[[noreturn]] void Halt(int exitCode);
// Ends the program with run-time error number after unwinding.
[[noreturn]] void RunError(int number);

// What the frame makes of an exception that escapes the program body.
enum class UncaughtException {
  // Reported on standard output as
  //   "An unhandled exception occurred at $XXXXXXXX:" CR LF
  //   ClassName ": " Message CR LF
  // with exit code 217: a program that raises exceptions for its failures.
  Report,
  // A run-time error stop: an EInOutError with its code, running out of memory 203,
  // anything else 217: a program that reports by run-time error numbers.
  RunError,
};

// Runs the program body and returns the exit code: the body's result, the Halt code or the
// run-time error number. SIGPIPE is ignored, so a closed pipe arrives as a failed write. After
// the body the exit procedures run; then standard output and standard error are flushed, and
// a failure there ends the program as a failure of the body would.
int RunProgram(const std::function<int()>& body, UncaughtException uncaught = UncaughtException::Report);

}  // namespace rtl
