#pragma once
// Runs a built program as a child process and captures what it writes, for end-to-end tests.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
  std::string Stdout;
  std::string Stderr;
  int ExitCode = -1;  // -1 when the child did not exit normally
  int Signal = 0;     // the signal that ended it, or 0
  long PeakMemoryKb = 0;  // the child's peak resident memory, for tests that bound it
};

struct ProcessOptions {
  std::string WorkingDirectory;            // empty: the test's own
  std::optional<std::string> Stdin;        // nothing: /dev/null
  std::map<std::string, std::string> Env;  // set on top of the test's environment
  std::vector<std::string> Unset;          // removed from the environment
  bool CloseStdout = false;                // start the child with standard output closed
  bool StdoutToFullDevice = false;         // standard output on /dev/full
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options = {});

// Reads a whole file into a byte string (empty when it cannot be read) / writes one.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// Turns "a\nb\n" into "a\r\nb\r\n": expected output written readably in the tests.
std::string Crlf(const std::string& lfText);

// The full path of a program found on PATH, or empty.
std::string FindOnPath(const std::string& name);

// Writes a .po file and compiles it with msgfmt into moPath; false when msgfmt is missing or
// fails.
bool CompileCatalogue(const std::string& poText, const std::string& poPath, const std::string& moPath);

}  // namespace testing_support
