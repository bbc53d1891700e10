#pragma once
// Test guard for the DOS drive mapping: clears every DOSDRIVE_x variable and remembers the
// working directory, and puts both back when the test ends.

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace rtl_test {

class DriveEnvironment {
 public:
  DriveEnvironment() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) throw std::runtime_error("getcwd failed");
    cwd_ = buffer;
    for (int i = 0; i < 26; ++i) {
      const char* value = std::getenv(Name(i).c_str());
      if (value) saved_[i] = value;
      unsetenv(Name(i).c_str());
    }
  }
  ~DriveEnvironment() {
    for (int i = 0; i < 26; ++i) {
      if (saved_[i])
        setenv(Name(i).c_str(), saved_[i]->c_str(), 1);
      else
        unsetenv(Name(i).c_str());
    }
    if (chdir(cwd_.c_str()) != 0) std::abort();  // later tests would run in a removed directory
  }
  DriveEnvironment(const DriveEnvironment&) = delete;
  DriveEnvironment& operator=(const DriveEnvironment&) = delete;

  static void SetDrive(char letter, const std::string& hostDir) {
    setenv((std::string("DOSDRIVE_") + letter).c_str(), hostDir.c_str(), 1);
  }
  static void ChangeDirectory(const std::string& hostDir) {
    if (chdir(hostDir.c_str()) != 0) throw std::runtime_error("chdir failed: " + hostDir);
  }

 private:
  static std::string Name(int i) { return std::string("DOSDRIVE_") + static_cast<char>('A' + i); }
  std::string cwd_;
  std::optional<std::string> saved_[26];
};

}  // namespace rtl_test
