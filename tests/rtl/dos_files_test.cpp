#include "rtl/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "rtl/dos_attributes.h"
#include "rtl/dos_errors.h"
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
    MakeFile("outside/w");
    MakeDir("outside/sub");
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
      // A link is never followed below the drive's root: what lies beyond it is not found.
      {"C:\\d\\dirlink\\w", 3, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rtl::EraseFile(c.Path), c.Code) << c.Path;
    if (!c.GoneOnHost.empty()) {
      EXPECT_FALSE(Exists(c.GoneOnHost)) << c.Path;
    }
  }
  EXPECT_TRUE(Exists("d/ro"));
  EXPECT_TRUE(Exists("outside/target"));
  EXPECT_TRUE(Exists("outside/w"));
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
      {"C:\\x\\y", 3},          {"C:\\d\\dirlink\\sub", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(rtl::RemoveDirectory(c.Path), c.Code) << c.Path;
  EXPECT_FALSE(Exists("d/empty"));
  EXPECT_TRUE(Exists("d/full/f"));
  EXPECT_TRUE(Exists("d/rodir"));
  EXPECT_TRUE(Exists("outside/target"));
  EXPECT_TRUE(Exists("outside/sub"));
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
  EXPECT_EQ(rtl::SetFileAttributes("C:\\d\\dirlink\\target", 0), 3);
  EXPECT_EQ(rtl::GetFileAttributes("C:\\d\\dirlink\\target", attr), 3);
  EXPECT_EQ(ModeOf("outside/target"), 0444);
}

// The entry forms work from what the entry carries: a read-only bit cleared in it lets the
// erase go ahead while the host mode stays (another name of the file keeps it), and a read-only
// entry is looked at again, so a change since it was found counts.
TEST_F(DosFilesTest, EntryFormsActOnTheEntryAsFound) {
  ASSERT_EQ(link(Host("outside/target").c_str(), Host("d/hard").c_str()), 0);
  rtl::DosDirectory dir;
  ASSERT_EQ(dir.Open("C:\\d"), 0);
  rtl::DosEntry hard, ro, file, empty;
  ASSERT_EQ(dir.LookUpEntry("hard", hard), 0);
  ASSERT_EQ(dir.LookUpEntry("ro", ro), 0);
  ASSERT_EQ(dir.LookUpEntry("file", file), 0);
  ASSERT_EQ(dir.LookUpEntry("empty", empty), 0);
  EXPECT_EQ(rtl::EraseEntry(dir, hard), 5);
  hard.Attr &= static_cast<uint16_t>(~rtl::faReadOnly);
  EXPECT_EQ(rtl::EraseEntry(dir, hard), 0);
  EXPECT_FALSE(Exists("d/hard"));
  EXPECT_EQ(ModeOf("outside/target"), 0444);

  chmod(Host("d/ro").c_str(), 0644);
  EXPECT_EQ(rtl::EraseEntry(dir, ro), 0);
  // Something else took a name since it was found: a directory is not erased, a file is not
  // removed as a directory.
  ASSERT_EQ(unlink(Host("d/file").c_str()), 0);
  MakeDir("d/file");
  EXPECT_EQ(rtl::EraseEntry(dir, file), 5);
  ASSERT_EQ(rmdir(Host("d/empty").c_str()), 0);
  ASSERT_EQ(symlink(Host("outside/sub").c_str(), Host("d/empty").c_str()), 0);
  EXPECT_EQ(rtl::RemoveDirectoryEntry(dir, empty), 3);
  EXPECT_TRUE(Exists("outside/sub"));
  EXPECT_TRUE(Exists("d/file"));
}

}  // namespace
