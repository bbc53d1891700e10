#pragma once
// The program frame of purgo as its run-time gives it: the exit procedure chain, run-time
// error stops, and unbuffered writes to standard output whose failure is run-time error 101.

#include <functional>
#include <string_view>

using ExitProcedure = void (*)();

// The exit procedure in force; the frame calls it, and whatever it leaves in force, at the end.
extern ExitProcedure ExitProc;
// The exit code the program will end with.
extern int ExitCode;
// Set by a run-time error stop until an exit procedure clears it; while set at the very end,
// the run-time writes its own report.
extern bool RunErrorPending;

// Thrown by RunError and caught only by PurgoRunProgram, so that the stop unwinds the walk.
struct RunErrorStop {
  int Number;
};

// Ends the program with run-time error number.
[[noreturn]] void RunError(int number);

// Runs the program body, then the exit procedures: the exit code of Halt, of a run-time error
// stop, or 0 after a normal end. An EInOutError that escapes the body stops with its code;
// running out of memory is run-time error 203; anything else 217.
int PurgoRunProgram(const std::function<void()>& body);

// Standard output, or another descriptor for tests.
void SetConsoleOutput(int fd);
// Writes text at once; a failed write is run-time error 101.
void ConsoleWrite(std::string_view text);
// text + CR LF, in one write.
void ConsoleWriteLine(std::string_view text = {});
// For the exit procedure: a write that fails is given up.
void ConsoleWriteQuietly(std::string_view text);
