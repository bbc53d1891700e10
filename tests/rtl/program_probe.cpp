// A program whose body the first argument chooses, so that tests see RunProgram from outside:
// its reports on standard output, the exit procedures, the flush at the end and the exit
// code. A second argument "runerror" runs the body in the frame that turns an uncaught
// exception into a run-time error stop.

#include <unistd.h>

#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <string>

#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/program.h"
#include "rtl/text_file.h"

namespace {

// Says on standard error that unwinding reached it.
struct Guard {
  ~Guard() { rtl::StdErr().WriteLine("released"); }
};

void HaltFromDeep(int code) {
  const Guard guard;
  rtl::Halt(code);
}

// Two exit procedures, each putting back the one it replaced; the second also takes a
// run-time error stop over, as a program reporting its own stops does.
rtl::ExitProcedure savedByFirst = nullptr;
rtl::ExitProcedure savedBySecond = nullptr;
void FirstExitProcedure() {
  rtl::ExitProc = savedByFirst;
  rtl::StdOut().WriteLine("first installed, run last, exit code " + std::to_string(rtl::ExitCode));
}
void SecondExitProcedure() {
  rtl::ExitProc = savedBySecond;
  rtl::StdOut().WriteLine("second installed, run first");
  if (rtl::RunErrorPending) {
    rtl::RunErrorPending = false;
    rtl::ExitCode = 40 + rtl::ExitCode % 10;
  }
}
void InstallExitProcedures() {
  savedByFirst = rtl::ExitProc;
  rtl::ExitProc = FirstExitProcedure;
  savedBySecond = rtl::ExitProc;
  rtl::ExitProc = SecondExitProcedure;
}

int Body(const std::string& mode) {
  rtl::TextOutput& out = rtl::StdOut();
  const std::map<std::string, std::function<int()>> bodies = {
      {"ok", [&] { out.WriteLine("hello"); return 0; }},
      {"code", [&] { out.WriteLine("three"); return 3; }},
      {"halt", [&] { out.WriteLine("before"); HaltFromDeep(4); return 0; }},
      {"inout", [&] { out.WriteLine("partial"); throw EInOutError(101); return 0; }},
      {"convert", [&] { return static_cast<int>(rtl::Format("%d", {"text"}).size()); }},
      {"cast", [&] { throw EInvalidCast(); return 0; }},
      {"badalloc", [&] { throw std::bad_alloc(); return 0; }},
      {"std", [&] { throw std::runtime_error("boom"); return 0; }},
      {"other", [&] { throw 42; return 0; }},
      {"runerror", [&] { out.WriteLine("partial"); rtl::RunError(150); return 0; }},
      {"exitprocs", [&] { InstallExitProcedures(); out.WriteLine("body"); HaltFromDeep(6); return 0; }},
      {"exitprocs-runerror", [&] { InstallExitProcedures(); rtl::RunError(152); return 0; }},
      {"big", [&] { for (int i = 0; i < 20000; ++i) out.WriteLine("a line of output"); return 0; }},
      {"stderr", [&] { rtl::StdErr().WriteLine("to error"); out.WriteLine("to output"); return 0; }},
      {"interleave", [&] {
         out.WriteLine("out 1");
         rtl::StdErr().WriteLine("err 2");
         out.Write("out ");
         out.WriteLine("3");
         rtl::StdErr().WriteLine("err 4");
         out.WriteLine("out 5");
         return 0;
       }},
      {"pipe", [&] {
         int fds[2];
         if (pipe(fds) != 0) return 2;
         close(fds[0]);
         rtl::TextOutput closed(fds[1], true);
         closed.WriteLine("into a pipe nobody reads");
         return 0;
       }},
  };
  const auto it = bodies.find(mode);
  if (it == bodies.end()) return 99;
  return it->second();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool runError = argc > 2 && std::string(argv[2]) == "runerror";
  return rtl::RunProgram([&] { return Body(mode); },
                         runError ? rtl::UncaughtException::RunError : rtl::UncaughtException::Report);
}
