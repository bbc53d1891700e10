#pragma once
// Scratch drives for the tests of the DOS services and of purgo: a fixture with a scratch
// directory and the files below it, the guard that puts the drive mapping and the working
// directory back, and the fixture that makes its scratch directory drive C: and the working
// directory of the test process itself.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <optional>
#include <string>

#include "tests/support/scratch_dir.h"

namespace testing_support {

// Clears every DOSDRIVE_x variable and remembers the working directory; puts both back when
// it goes.
class DriveEnvironment {
 public:
  DriveEnvironment();
  ~DriveEnvironment();
  DriveEnvironment(const DriveEnvironment&) = delete;
  DriveEnvironment& operator=(const DriveEnvironment&) = delete;

  static void SetDrive(char letter, const std::string& hostDir);
  static void ChangeDirectory(const std::string& hostDir);

 private:
  std::string cwd_;
  std::optional<std::string> saved_[26];
};

// A scratch directory and the entries below it, named relative to it.
class ScratchDriveTest : public ::testing::Test {
 protected:
  std::string Host(const std::string& relative) const { return scratch_ / relative; }
  // A file holding "x" with the given permissions; missing parent directories are made.
  void MakeFile(const std::string& relative, mode_t mode = 0644) const;
  void MakeDir(const std::string& relative) const;
  // The entry itself exists (a link counts, whatever it points to).
  bool Exists(const std::string& relative) const;
  mode_t ModeOf(const std::string& relative) const;

  ScratchDir scratch_;
};

// The scratch directory as drive C: and as the working directory of this process, every
// other drive unset, for tests that call the DOS services in process.
class DosDriveTest : public ScratchDriveTest {
 protected:
  void SetUp() override;

  DriveEnvironment environment_;  // goes before scratch_, so the test leaves its directory first
};

}  // namespace testing_support
