/*
 * Runs the program body, turns whatever it throws into an exit code, then works through the exit
 * procedures and reports a run-time error that none of them cleared. RunError, and ConsoleWrite
 * through it, stop the body by throwing, so its stack is unwound before any exit procedure runs.
 * The exit code, the pending flag and the procedure in force are globals shared with those
 * procedures.
 */
#include "remover/purgo_runtime.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <new>
#include <string>

#include "rtl/exceptions.h"
#include "rtl/program.h"

ExitProcedure ExitProc = nullptr;
int ExitCode = 0;
bool RunErrorPending = false;

namespace {

constexpr int kDiskWriteError = 101;
constexpr int kHeapOverflow = 203;
constexpr int kInternalError = 217;

int consoleFd = STDOUT_FILENO;

bool WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(consoleFd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void Stop(int number) {
  ExitCode = number;
  RunErrorPending = true;
}

}  // namespace

void RunError(int number) { throw RunErrorStop{number}; }

int PurgoRunProgram(const std::function<void()>& body) {
  // A closed pipe then arrives as a failed write, which is run-time error 101.
  std::signal(SIGPIPE, SIG_IGN);
  // Reset so that a second run in one process does not inherit the last result.
  ExitCode = 0;
  RunErrorPending = false;
  try {
    body();
  } catch (const rtl::HaltRequest& halt) {
    ExitCode = halt.ExitCode;
  } catch (const RunErrorStop& stop) {
    Stop(stop.Number);
  } catch (const EInOutError& e) {
    Stop(e.ErrorCode);
  } catch (const std::bad_alloc&) {
    Stop(kHeapOverflow);
  } catch (...) {
    Stop(kInternalError);
  }
  while (ExitProc != nullptr) {
    const ExitProcedure procedure = ExitProc;
    // Cleared before the call: a procedure keeps the chain going by setting ExitProc itself, and
    // the loop ends when none does.
    ExitProc = nullptr;
    try {
      procedure();
    } catch (const rtl::HaltRequest& halt) {
      // A halt here replaces the exit code but leaves a pending error pending.
      ExitCode = halt.ExitCode;
    } catch (...) {
      // An exit procedure that fails ends only itself; the next one still runs.
    }
  }
  if (RunErrorPending) {
    RunErrorPending = false;
    ConsoleWriteQuietly("Runtime error " + std::to_string(ExitCode) + " at $00000000\r\n");
  }
  return ExitCode;
}

void SetConsoleOutput(int fd) { consoleFd = fd; }

void ConsoleWrite(std::string_view text) {
  if (!WriteAll(text)) RunError(kDiskWriteError);
}

void ConsoleWriteLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line += text;
  line += "\r\n";
  ConsoleWrite(line);
}

void ConsoleWriteQuietly(std::string_view text) { WriteAll(text); }
