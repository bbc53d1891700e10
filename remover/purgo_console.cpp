/*
 * Sends text straight to one descriptor, looping until it is all out, and turns a failure into a
 * run-time error except in the quiet variant.
 */
#include "remover/purgo_console.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "rtl/dos_errors.h"
#include "rtl/program.h"

namespace {

int consoleFd = STDOUT_FILENO;

bool WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(consoleFd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, since retrying without progress could loop forever.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

void SetConsoleOutput(int fd) { consoleFd = fd; }

void ConsoleWrite(std::string_view text) {
  if (!WriteAll(text)) rtl::RunError(rtl::kDosDiskWriteError);
}

void ConsoleWriteLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  line += text;
  line += "\r\n";
  ConsoleWrite(line);
}

void ConsoleWriteQuietly(std::string_view text) { WriteAll(text); }
