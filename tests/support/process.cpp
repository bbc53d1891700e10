/*
 * Starts a program with fork and execve and gathers its output through pipes. Spawn prepares the
 * child and returns the parent's pipe ends, Collect polls and reads both output streams, and Reap
 * waits for the child and notes how it ended. RunProcess takes these steps in one go; ChildProcess
 * spreads them over a dialogue and keeps descriptors and result between calls. Unless the child is
 * killed, its output is drained before Reap, since a child blocked on a full pipe would not exit.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace testing_support {

namespace {

// SIGPIPE is ignored meanwhile, so a child that closed its input shows up as a failed write
// instead of ending the test process. A partial write goes on from where it stopped.
void WriteAll(int fd, std::string_view bytes) {
  void (*old)(int) = signal(SIGPIPE, SIG_IGN);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;  // the child stopped reading; what it read is what the test meant to give
    }
    done += static_cast<size_t>(n);
  }
  signal(SIGPIPE, old);
}

// Tells the parent why the child could not be set up, then ends the child. Only system calls
// run after fork, so the number is written out by hand.
[[noreturn]] void SetupFailed(int fd, const char* what) {
  // Saved first, because the writes below may change errno.
  const int err = errno;
  char digits[16];
  int n = 0;
  // The digits come out last first: 13 gives '3' then '1', and the loop below writes them from the
  // back. Testing n == 0 gives a zero its one digit.
  for (int v = err; n == 0 || v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
  const ssize_t ignored = write(fd, what, strlen(what)) + write(fd, " failed, errno ", 15);
  (void)ignored;
  while (n > 0) {
    const ssize_t one = write(fd, &digits[--n], 1);
    (void)one;
  }
  _exit(125);
}

// The parent's side of a started child. Whoever receives it must close the descriptors that are
// not -1 and reap Pid.
struct Spawned {
  pid_t Pid = -1;
  int In = -1;  // -1 when standard input is not a pipe
  int Out = -1;
  int Err = -1;
  std::string SetupError;
};

Spawned Spawn(const std::string& program, const std::vector<std::string>& args, const ProcessOptions& options,
              bool stdinPipe) {
  int outPipe[2], errPipe[2], inPipe[2], setupPipe[2];
  // The setup pipe is close-on-exec: a successful execve closes the child's write end, and the
  // parent reads an end without text.
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0 || pipe(inPipe) != 0 || pipe2(setupPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");

  // Everything the child needs is made here: after fork only system calls run.
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string key = entry.substr(0, entry.find('='));
    // An inherited entry goes when Env sets the same key, so the key does not stand there twice.
    bool drop = options.Env.count(key) > 0;
    for (const auto& u : options.Unset) drop = drop || u == key;
    if (!drop) envStrings.push_back(entry);
  }
  for (const auto& [k, v] : options.Env) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp;
  // These pointers lead into the strings themselves, so envStrings must not change from here on.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const std::string procDir = options.ChangeRoot + "/proc";
  if (!options.ChangeRoot.empty()) mkdir(procDir.c_str(), 0555);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // An ignored signal stays ignored across execve, so the default is put back for the program.
    signal(SIGPIPE, SIG_DFL);
    if (stdinPipe) {
      dup2(inPipe[0], 0);
    } else {
      int devnull = open("/dev/null", O_RDONLY);
      dup2(devnull, 0);
    }
    if (options.StdoutToFullDevice) {
      int full = open("/dev/full", O_WRONLY);
      dup2(full, 1);
    } else {
      dup2(outPipe[1], 1);
    }
    dup2(errPipe[1], 2);
    // The copies on 0 to 2 stay open. With inPipe[1] still held, the child would never see the end
    // of its own input.
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], inPipe[0], inPipe[1], setupPipe[0]}) close(fd);
    if (options.CloseStdout) close(1);
    const int setup = setupPipe[1];
    if (!options.ChangeRoot.empty()) {
      struct stat wanted, now;
      if (stat(options.ChangeRoot.c_str(), &wanted) != 0) SetupFailed(setup, "finding the new root");
      if (unshare(CLONE_NEWNS) != 0) SetupFailed(setup, "unshare(CLONE_NEWNS)");
      // Without this, the mount of /proc could spread to the namespace the test runs in.
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) SetupFailed(setup, "making / private");
      if (mount("proc", procDir.c_str(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
        SetupFailed(setup, "mounting /proc");
      // By path, now: a descriptor from before the new namespace would not see its mounts.
      if (chdir(options.ChangeRoot.c_str()) != 0 || chroot(".") != 0) SetupFailed(setup, "chroot");
      // Whatever the program does next, it does inside the directory the test made for it.
      if (stat("/", &now) != 0 || now.st_dev != wanted.st_dev || now.st_ino != wanted.st_ino) {
        errno = 0;
        SetupFailed(setup, "checking that / is the new root");
      }
    }
    if (!options.WorkingDirectory.empty() && chdir(options.WorkingDirectory.c_str()) != 0) _exit(126);
    if (options.User) {
      // The user goes last: after setuid to an ordinary user the process may no longer change its
      // groups.
      if (setgroups(0, nullptr) != 0 || setgid(*options.User) != 0 || setuid(*options.User) != 0)
        SetupFailed(setup, "taking the user");
    }
    if (options.OpenFileLimit) {
      const rlimit limit{*options.OpenFileLimit, *options.OpenFileLimit};
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) SetupFailed(setup, "setting the open file limit");
    }
    execve(program.c_str(), argv.data(), envp.data());
    // Reached only when execve failed. Nothing goes to the setup pipe, so SetupError stays empty
    // and exit code 127 is the only sign.
    _exit(127);
  }
  // As long as the parent held a write end itself, reading that pipe would never reach its end.
  close(outPipe[1]);
  close(errPipe[1]);
  close(inPipe[0]);
  close(setupPipe[1]);
  Spawned spawned;
  spawned.Pid = pid;
  spawned.Out = outPipe[0];
  spawned.Err = errPipe[0];
  if (stdinPipe) {
    spawned.In = inPipe[1];
  } else {
    close(inPipe[1]);
  }
  // The end of this pipe comes with the exec (or the child's end): what came first is why it failed.
  char buffer[256];
  for (ssize_t n; (n = read(setupPipe[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    spawned.SetupError.append(buffer, static_cast<size_t>(n));
  }
  close(setupPipe[0]);
  return spawned;
}

// Reads what standard output and standard error have, waiting at most timeout (-1: until both
// end); closes each at its end. False when nothing more can come or the time ran out.
bool Collect(int& out, int& err, ProcessResult& result, int timeoutMs) {
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* sinks[2] = {&result.Stdout, &result.Stderr};
  int* owners[2] = {&out, &err};
  if (out < 0 && err < 0) return false;
  int ready = poll(fds, 2, timeoutMs);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return false;
  char buffer[65536];
  for (int i = 0; i < 2; ++i) {
    // A hang-up is read too: bytes may still be waiting, and the read that returns 0 is what
    // closes the stream.
    if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      sinks[i]->append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      close(fds[i].fd);
      *owners[i] = -1;
    }
  }
  return true;
}

// wait4 reports the usage of this child; Linux gives ru_maxrss in kilobytes. A child ended by a
// signal keeps ExitCode at -1.
void Reap(pid_t pid, ProcessResult& result) {
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.PeakMemoryKb = usage.ru_maxrss;
  if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options) {
  // An empty Stdin string still makes a pipe, closed without a byte; only an absent one leads to
  // /dev/null.
  Spawned child = Spawn(program, args, options, options.Stdin.has_value());
  // Feed standard input first in full; the tests' inputs are small enough for the pipe.
  if (child.In >= 0) {
    WriteAll(child.In, *options.Stdin);
    close(child.In);
  }
  ProcessResult result;
  result.SetupError = std::move(child.SetupError);
  while (child.Out >= 0 || child.Err >= 0) Collect(child.Out, child.Err, result, -1);
  Reap(child.Pid, result);
  return result;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const ProcessOptions& options) {
  Spawned child = Spawn(program, args, options, true);
  pid_ = child.Pid;
  in_ = child.In;
  out_ = child.Out;
  err_ = child.Err;
  result_.SetupError = std::move(child.SetupError);
}

// After Finish the descriptors and pid_ are -1, so nothing is closed twice and no reused process
// number is killed. Reaping after the kill leaves no zombie.
ChildProcess::~ChildProcess() {
  for (int fd : {in_, out_, err_})
    if (fd >= 0) close(fd);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    ProcessResult ignored;
    Reap(pid_, ignored);
  }
}

// The search starts at taken_, so text is not matched twice. With "Name? Age?" in Stdout, waiting
// for "Name?" moves taken_ to 5; waiting for "Age?" then finds it at 6, moves taken_ to 10 and
// leaves " Age?" in lastTaken_.
bool ChildProcess::WaitForOutput(std::string_view text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const size_t at = result_.Stdout.find(text, taken_);
    if (at != std::string::npos) {
      const size_t end = at + text.size();
      lastTaken_ = result_.Stdout.substr(taken_, end - taken_);
      taken_ = end;
      return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The clock is looked at after the search, so text already read is found even with a timeout
    // of 0. Less than a millisecond left counts as none.
    if (left.count() <= 0 || !Collect(out_, err_, result_, static_cast<int>(left.count()))) return false;
  }
}

void ChildProcess::Send(std::string_view input) {
  if (in_ >= 0) WriteAll(in_, input);
}

// Input is closed before the draining, as a child that reads to the end of its input would
// otherwise not finish.
ProcessResult ChildProcess::Finish() {
  if (in_ >= 0) close(in_);
  in_ = -1;
  while (out_ >= 0 || err_ >= 0) Collect(out_, err_, result_, -1);
  Reap(pid_, result_);
  pid_ = -1;
  return result_;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string Crlf(const std::string& lfText) {
  std::string out;
  out.reserve(lfText.size() + lfText.size() / 8);
  for (char c : lfText) {
    // Each "\n" gets a "\r" whatever stands before it, so the input must not hold "\r\n" already.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Directories are tried in the order of PATH and the first hit wins; empty entries are skipped.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Without msgfmt it returns before poPath is written.
bool CompileCatalogue(const std::string& poText, const std::string& poPath, const std::string& moPath) {
  const std::string msgfmt = FindOnPath("msgfmt");
  if (msgfmt.empty()) return false;
  WriteFileBytes(poPath, poText);
  return RunProcess(msgfmt, {"-o", moPath, poPath}).ExitCode == 0;
}

}  // namespace testing_support
