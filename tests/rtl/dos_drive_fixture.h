#pragma once
// A scratch directory serving as drive C: and as the working directory, for tests of the DOS
// file services; both are put back afterwards.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

class DosDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("DOSDRIVE_C");
    if (old != nullptr) savedDrive_ = old;
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    savedCwd_ = cwd;
    ASSERT_EQ(setenv("DOSDRIVE_C", scratch_.Path().c_str(), 1), 0);
    ASSERT_EQ(chdir(scratch_.Path().c_str()), 0);
  }
  void TearDown() override {
    if (chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << savedCwd_;
    if (savedDrive_) {
      setenv("DOSDRIVE_C", savedDrive_->c_str(), 1);
    } else {
      unsetenv("DOSDRIVE_C");
    }
  }

  // The host path of a name below the scratch drive.
  std::string Host(const std::string& relative) const { return scratch_ / relative; }
  void MakeFile(const std::string& relative, mode_t mode = 0644) const {
    testing_support::WriteFileBytes(Host(relative), "x");
    chmod(Host(relative).c_str(), mode);
  }
  void MakeDir(const std::string& relative) const { std::filesystem::create_directories(Host(relative)); }
  bool Exists(const std::string& relative) const {
    struct stat st;
    return lstat(Host(relative).c_str(), &st) == 0;
  }

  testing_support::ScratchDir scratch_;

 private:
  std::optional<std::string> savedDrive_;
  std::string savedCwd_;
};
