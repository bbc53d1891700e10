#pragma once
// Runs a built program as a child process and captures what it writes, for end-to-end tests.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct ProcessResult {
  std::string Stdout;
  std::string Stderr;
  int ExitCode = -1;  // -1 when the child did not exit normally
  int Signal = 0;     // the signal that ended it, or 0
  long PeakMemoryKb = 0;  // the child's peak resident memory, for tests that bound it
  std::string SetupError;  // why the child could not be set up as asked; empty when it started
};

struct ProcessOptions {
  std::string WorkingDirectory;            // empty: the test's own
  std::optional<std::string> Stdin;        // nothing: /dev/null
  std::map<std::string, std::string> Env;  // set on top of the test's environment
  std::vector<std::string> Unset;          // removed from the environment
  bool CloseStdout = false;                // start the child with standard output closed
  bool StdoutToFullDevice = false;         // standard output on /dev/full
  // The user (as uid and gid, no other groups) the child runs as; taking it needs root.
  std::optional<uid_t> User;
  // The most descriptors the child may hold open (its soft and hard limit), as a shell's
  // "ulimit -n" sets it; nothing: the test's own limit.
  std::optional<unsigned> OpenFileLimit;
  // A directory that becomes the child's "/": the child gets a private mount namespace with a
  // /proc of its own below that directory, and is checked to stand in it before the program
  // starts; WorkingDirectory and the program's path are then inside it. Needs root.
  std::string ChangeRoot;
};

// Runs the program to its end, with options.Stdin written in full first.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options = {});

// A running child whose standard input the test writes while it reads its output, for
// dialogues with a program that asks questions. options.Stdin is not used.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const ProcessOptions& options = {});
  ~ChildProcess();  // a child still running is killed
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads standard output until text appears after what earlier waits took; true then, with
  // everything up to the end of text taken. False when the output ends or the time runs out.
  bool WaitForOutput(std::string_view text, std::chrono::milliseconds timeout);
  // What standard output held at the end of the last wait that succeeded, since the one before.
  const std::string& LastTaken() const { return lastTaken_; }
  void Send(std::string_view input);
  // Closes standard input, reads what is left and waits for the end.
  ProcessResult Finish();

 private:
  bool ReadSome(std::chrono::milliseconds timeout);

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  ProcessResult result_;
  size_t taken_ = 0;
  std::string lastTaken_;
};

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
