/*
 * Points the DOSDRIVE_ variables and the working directory at scratch directories and puts them
 * back afterwards. Both belong to the whole process, so a DriveEnvironment must exist before
 * SetDrive or ChangeDirectory is called; DosDriveTest holds one as a member, built before SetUp
 * runs.
 */
#include "tests/support/scratch_drive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/support/process.h"

namespace testing_support {

namespace {

// Index 0 is A, so 2 gives "DOSDRIVE_C".
std::string DriveVariable(int index) { return std::string("DOSDRIVE_") + static_cast<char>('A' + index); }

}  // namespace

DriveEnvironment::DriveEnvironment() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) throw std::runtime_error("getcwd failed");
  cwd_ = buffer;
  for (int i = 0; i < 26; ++i) {
    // An unset variable stays nullopt and one set to nothing is saved as an empty string, so the
    // destructor can tell them apart.
    if (const char* value = std::getenv(DriveVariable(i).c_str())) saved_[i] = value;
    unsetenv(DriveVariable(i).c_str());
  }
}

DriveEnvironment::~DriveEnvironment() {
  for (int i = 0; i < 26; ++i) {
    if (saved_[i]) {
      setenv(DriveVariable(i).c_str(), saved_[i]->c_str(), 1);
    } else {
      unsetenv(DriveVariable(i).c_str());
    }
  }
  if (chdir(cwd_.c_str()) != 0) std::abort();  // later tests would run in a removed directory
}

void DriveEnvironment::SetDrive(char letter, const std::string& hostDir) {
  setenv((std::string("DOSDRIVE_") + letter).c_str(), hostDir.c_str(), 1);
}

void DriveEnvironment::ChangeDirectory(const std::string& hostDir) {
  if (chdir(hostDir.c_str()) != 0) throw std::runtime_error("chdir failed: " + hostDir);
}

void ScratchDriveTest::MakeFile(const std::string& relative, mode_t mode) const {
  std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
  WriteFileBytes(Host(relative), "x");
  // Set afterwards, because the umask cuts the permissions a new file gets.
  chmod(Host(relative).c_str(), mode);
}

void ScratchDriveTest::MakeDir(const std::string& relative) const {
  std::filesystem::create_directories(Host(relative));
}

bool ScratchDriveTest::Exists(const std::string& relative) const {
  struct stat st;
  // lstat does not follow links, so a dangling one exists too.
  return lstat(Host(relative).c_str(), &st) == 0;
}

mode_t ScratchDriveTest::ModeOf(const std::string& relative) const {
  // Zeroed, so a missing entry gives mode 0.
  struct stat st {};
  lstat(Host(relative).c_str(), &st);
  return st.st_mode & 07777;
}

void DosDriveTest::SetUp() {
  DriveEnvironment::SetDrive('C', scratch_.Path());
  DriveEnvironment::ChangeDirectory(scratch_.Path());
}

}  // namespace testing_support
