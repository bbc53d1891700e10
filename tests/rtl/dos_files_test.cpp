#include "rtl/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "rtl/dos_attributes.h"
#include "tests/support/scratch_drive.h"

namespace {

using testing_support::DosDriveTest;

class DosFilesTest : public DosDriveTest {
 protected:
  void SetUp() override {
    DosDriveTest::SetUp();
    MakeDir("d/empty");
    MakeDir("d/full");
    MakeFile("d/full/f");
    MakeDir("d/rodir");
    chmod(Host("d/rodir").c_str(), 0555);
    MakeFile("d/file");
    MakeFile("d/ro", 0444);
    MakeDir("outside");
    MakeFile("outside/target", 0444);
    ASSERT_EQ(symlink(Host("outside/target").c_str(), Host("d/filelink").c_str()), 0);
    ASSERT_EQ(symlink(Host("outside").c_str(), Host("d/dirlink").c_str()), 0);
  }
};

TEST_F(DosFilesTest, EraseGivesDosCodes) {
  struct Case {
    std::string Path;
    int Code;
    std::string GoneOnHost;  // empty: nothing goes
  };
  const std::vector<Case> cases = {
      {"C:\\d\\FILE", 0, "d/file"},
      {"C:\\d\\file", 2, ""},
      {"C:\\d\\nodir\\file", 3, ""},
      {"C:\\d\\ro", 5, ""},  // read-only is refused to root as well
      {"C:\\d\\empty", 5, ""},
      {"C:\\d\\filelink", 0, "d/filelink"},  // the link goes, its read-only target stays
      {"C:\\d\\dirlink", 0, "d/dirlink"},
      {"Q:\\x", rtl::kDosInvalidDrive, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rtl::EraseFile(c.Path), c.Code) << c.Path;
    if (!c.GoneOnHost.empty()) {
      EXPECT_FALSE(Exists(c.GoneOnHost)) << c.Path;
    }
  }
  EXPECT_TRUE(Exists("d/ro"));
  EXPECT_TRUE(Exists("outside/target"));
  EXPECT_TRUE(Exists("d/empty"));
}

TEST_F(DosFilesTest, RemoveDirectoryGivesDosCodes) {
  MakeDir("d/cwd");
  ASSERT_EQ(chdir(Host("d/cwd").c_str()), 0);
  struct Case {
    std::string Path;
    int Code;
  };
  const std::vector<Case> cases = {
      {"C:\\d\\Empty", 0},  {"C:\\d\\empty", 2},  {"C:\\d\\full", 5},   {"C:\\d\\rodir", 5},
      {"C:\\d\\cwd", 16},   {"C:\\d\\file", 3},   {"C:\\d\\dirlink", 3}, {"C:\\", 5},
      {"C:\\x\\y", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(rtl::RemoveDirectory(c.Path), c.Code) << c.Path;
  EXPECT_FALSE(Exists("d/empty"));
  EXPECT_TRUE(Exists("d/full/f"));
  EXPECT_TRUE(Exists("d/rodir"));
  EXPECT_TRUE(Exists("outside/target"));
}

TEST_F(DosFilesTest, AttributesFollowTheOwnerWriteBitAndNeverALinksTarget) {
  uint16_t attr = 0;
  ASSERT_EQ(rtl::GetFileAttributes("C:\\d\\ro", attr), 0);
  EXPECT_EQ(attr, rtl::faReadOnly | rtl::faArchive);
  ASSERT_EQ(rtl::GetFileAttributes("C:\\d\\rodir", attr), 0);
  EXPECT_EQ(attr, rtl::faReadOnly | rtl::faDirectory);
  ASSERT_EQ(rtl::GetFileAttributes("C:\\d\\dirlink", attr), 0);
  EXPECT_EQ(attr, rtl::faArchive);
  EXPECT_EQ(rtl::GetFileAttributes("C:\\d\\none", attr), 2);

  EXPECT_EQ(rtl::SetFileAttributes("C:\\d\\ro", rtl::faArchive | rtl::faHidden), 0);
  EXPECT_EQ(ModeOf("d/ro"), 0644);
  EXPECT_EQ(rtl::SetFileAttributes("C:\\d\\file", rtl::faReadOnly), 0);
  EXPECT_EQ(ModeOf("d/file"), 0444);
  EXPECT_EQ(rtl::EraseFile("C:\\d\\file"), 5);
  EXPECT_EQ(rtl::SetFileAttributes("C:\\d\\rodir", rtl::faDirectory), 0);
  EXPECT_EQ(rtl::RemoveDirectory("C:\\d\\rodir"), 0);

  // Through a link nothing changes: the target outside keeps its read-only mode.
  EXPECT_EQ(rtl::SetFileAttributes("C:\\d\\filelink", 0), 0);
  EXPECT_EQ(ModeOf("outside/target"), 0444);
  EXPECT_EQ(rtl::SetFileAttributes("C:\\d\\none", 0), 2);
}

}  // namespace
