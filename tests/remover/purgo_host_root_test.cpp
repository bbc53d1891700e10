// The host's root is never walked with -r: as a drive's root, through a drive mapped there, or
// as the directory of a pattern, which would walk several of its trees; a name there walks the
// one tree it names. Nor does the host's root stand in for a working directory that is gone. purgo runs as root in a chroot of a scratch directory,
// where "/" is a copy of purgo, the libraries it loads and a few files to watch, so that a walk
// that is not refused removes only those.

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/scratch_drive.h"

namespace {

// The program interpreter that an executable names, or empty.
std::string InterpreterOf(const std::string& program) {
  const std::string bytes = testing_support::ReadFileBytes(program);
  Elf64_Ehdr header;
  if (bytes.size() < sizeof header) return {};
  std::memcpy(&header, bytes.data(), sizeof header);
  for (size_t i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    const size_t at = header.e_phoff + i * header.e_phentsize;
    if (at + sizeof segment > bytes.size()) break;
    std::memcpy(&segment, bytes.data() + at, sizeof segment);
    if (segment.p_type == PT_INTERP && segment.p_offset + segment.p_filesz <= bytes.size())
      return std::string(bytes.c_str() + segment.p_offset);
  }
  return {};
}

// The shared libraries this test process has loaded (purgo is built from the same ones and
// loads no others), each under its file's name and under the names beside it that link to it,
// which are those the loader asks for.
std::set<std::string> LoadedLibraries() {
  std::set<std::string> files;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (path.find(".so") != std::string::npos) files.insert(path);
  }
  std::set<std::string> names = files;
  for (const std::string& file : files) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path(), ec)) {
      if (entry.is_symlink(ec) && std::filesystem::canonical(entry.path(), ec) == file) names.insert(entry.path());
    }
  }
  return names;
}

class PurgoHostRootWalkTest : public testing_support::ScratchDriveTest {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root for a chroot in a private mount namespace";
    root_ = Host("root");
    // Copies, not links: whatever happens in the new root happens to files of the test's own.
    // The interpreter goes where purgo names it, the libraries where LD_LIBRARY_PATH shows them.
    const std::string interpreter = InterpreterOf(PURGO_PATH);
    ASSERT_FALSE(interpreter.empty());
    std::set<std::string> libraryDirs;
    const auto copy = [&](const std::string& from, const std::string& to) {
      std::filesystem::create_directories(std::filesystem::path(root_ + to).parent_path());
      std::filesystem::copy_file(from, root_ + to, std::filesystem::copy_options::overwrite_existing);
    };
    copy(interpreter, interpreter);
    for (const std::string& library : LoadedLibraries()) {
      copy(library, library);
      libraryDirs.insert(std::filesystem::path(library).parent_path().string());
    }
    for (const std::string& dir : libraryDirs) libraryPath_ += (libraryPath_.empty() ? "" : ":") + dir;
    copy(PURGO_PATH, "/purgo");
    for (const char* name : {"top/f", "top/sub/g", "x.tmp", "y.tmp", "keep.txt", ".hidden"})
      MakeFile("root/" + std::string(name));
    // Nothing below runs unless "/" is to be this scratch directory.
    struct stat scratch, real;
    ASSERT_EQ(stat(root_.c_str(), &scratch), 0);
    ASSERT_EQ(stat("/", &real), 0);
    ASSERT_FALSE(scratch.st_dev == real.st_dev && scratch.st_ino == real.st_ino);
    ASSERT_EQ(root_.rfind(scratch_.Path() + "/", 0), 0u);
  }

  // Every entry below the new root but its /proc.
  std::vector<std::string> Entries() const {
    std::vector<std::string> seen;
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
      const std::string relative = it->path().string().substr(root_.size());
      if (relative == "/proc") {
        it.disable_recursion_pending();
        continue;
      }
      seen.push_back(relative);
    }
    std::sort(seen.begin(), seen.end());
    return seen;
  }

  // The options that run purgo with "/" as the new root, every drive unset but those given.
  testing_support::ProcessOptions InRoot(const std::map<std::string, std::string>& drives) const {
    testing_support::ProcessOptions options;
    options.ChangeRoot = root_;
    options.WorkingDirectory = "/";
    options.Env = drives;
    options.Env["LD_LIBRARY_PATH"] = libraryPath_;
    options.Unset.push_back("PURGO_OPTS");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      const std::string name = std::string("DOSDRIVE_") + letter;
      if (drives.count(name) == 0) options.Unset.push_back(name);
    }
    return options;
  }
  testing_support::ProcessResult PurgoInRoot(const std::vector<std::string>& args,
                                             const std::map<std::string, std::string>& drives) {
    return testing_support::RunProcess("/purgo", args, InRoot(drives));
  }

  std::string root_;
  std::string libraryPath_;
};

TEST_F(PurgoHostRootWalkTest, RecursivePatternsInTheHostsRootAreRefusedButNamesAreWalked) {
  const std::string refused = ": refusing to remove the root of the host file system\r\n";
  struct Case {
    std::vector<std::string> Args;
    std::map<std::string, std::string> Drives;
    std::string Shown;  // the file specification as the refusal names it
  };
  const std::vector<Case> cases = {
      {{"-r", "C:\\*.*"}, {}, "C:\\*.*"},
      {{"-r", "\\*"}, {}, "C:\\*"},
      {{"-r", "/*"}, {}, "C:\\*"},
      {{"-rf", "C:\\*"}, {{"DOSDRIVE_C", "/"}}, "C:\\*"},
      {{"-rf", "D:\\*"}, {{"DOSDRIVE_D", "/"}}, "D:\\*"},
      {{"-r", "C:\\v*"}, {}, "C:\\v*"},
      {{"-r", "/t?p"}, {}, "C:\\t?p"},
      {{"-r", "C:\\"}, {}, "C:\\"},
  };
  for (const char* name : {"root/victim/f", "root/victim/sub/g", "root/victim.txt"}) MakeFile(name);
  const std::vector<std::string> before = Entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.back());
    const testing_support::ProcessResult result = PurgoInRoot(c.Args, c.Drives);
    if (!result.SetupError.empty()) GTEST_SKIP() << "cannot run purgo in a chroot: " << result.SetupError;
    // A walk that was not refused reports on all of /proc: a failure shows its beginning.
    EXPECT_EQ(result.Stdout.substr(0, 1000), "C:\\purgo: " + c.Shown + refused);
    EXPECT_EQ(result.Stderr, "");
    EXPECT_EQ(result.ExitCode, 0);
    ASSERT_EQ(Entries(), before);
  }
  // A name there is walked as anywhere else, a directory with all it holds.
  const testing_support::ProcessResult named = PurgoInRoot({"-rv", "C:\\victim", "\\victim.txt"}, {});
  EXPECT_EQ(named.Stdout, testing_support::Crlf("removing 'C:\\victim\\f'\n"
                                                "removing 'C:\\victim\\sub\\g'\n"
                                                "removing 'C:\\victim\\sub'\n"
                                                "removing 'C:\\victim'\n"
                                                "removing 'C:\\victim.txt'\n"));
  std::vector<std::string> expected = before;
  for (const char* name : {"/victim", "/victim/f", "/victim/sub", "/victim/sub/g", "/victim.txt"})
    std::erase(expected, name);
  EXPECT_EQ(Entries(), expected);
  // Without -r, files there are handled as anywhere else.
  const testing_support::ProcessResult result = PurgoInRoot({"C:\\*.tmp"}, {});
  EXPECT_EQ(result.Stdout, "");
  std::erase(expected, "/x.tmp");
  std::erase(expected, "/y.tmp");
  EXPECT_EQ(Entries(), expected);
}

// The working directory goes while purgo runs, here at its first prompt: C: is the host's root,
// but that root never stands in for the directory that is gone, so the names without a drive
// that follow are refused.
TEST_F(PurgoHostRootWalkTest, AWorkingDirectoryThatIsGoneIsOnNoDrive) {
  MakeDir("root/gone");
  testing_support::ProcessOptions options = InRoot({});
  options.WorkingDirectory = "/gone";
  const std::vector<std::string> before = Entries();
  testing_support::ChildProcess purgo("/purgo", {"-i", "C:\\x.tmp", "keep.txt", ".hidden"}, options);
  int prompts = 0;
  while (prompts < 5 && purgo.WaitForOutput("'? ", std::chrono::seconds(10))) {
    if (prompts++ == 0) {
      ASSERT_EQ(rmdir(Host("root/gone").c_str()), 0);
    }
    purgo.Send("y\n");
  }
  const testing_support::ProcessResult result = purgo.Finish();
  if (!result.SetupError.empty()) GTEST_SKIP() << "cannot run purgo in a chroot: " << result.SetupError;
  const std::string why = ": refusing a name without a drive: the working directory lies on no drive\r\n";
  EXPECT_EQ(result.Stdout, "C:\\purgo: remove 'C:\\x.tmp'? C:\\purgo: keep.txt" + why + "C:\\purgo: .hidden" + why);
  EXPECT_EQ(result.ExitCode, 0);
  std::vector<std::string> expected = before;
  std::erase(expected, "/gone");
  std::erase(expected, "/x.tmp");
  EXPECT_EQ(Entries(), expected);
}

}  // namespace
