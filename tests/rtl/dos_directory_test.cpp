#include "rtl/dos_directory.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "rtl/dos_attributes.h"
#include "tests/support/scratch_drive.h"

namespace {

using testing_support::DosDriveTest;

// The drive variables that a test sets go with its DriveEnvironment.
class DosDirectoryTest : public DosDriveTest {
 protected:
  // The host directory that an open directory is, by device and inode.
  bool Is(const rtl::DosDirectory& dir, const std::string& relative) const {
    struct stat a, b;
    return fstat(dir.Fd(), &a) == 0 && stat(Host(relative).c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
  }
};

TEST_F(DosDirectoryTest, LookUpPrefersTheExactNameThenTheFirstCaseBlindOne) {
  MakeFile("Foo");
  MakeFile("fOO");
  MakeFile("bar");
  rtl::DosDirectory dir;
  ASSERT_EQ(dir.Open("C:\\"), 0);
  EXPECT_EQ(dir.LookUpName("fOO"), "fOO");
  EXPECT_EQ(dir.LookUpName("FOO"), "Foo");  // "Foo" < "fOO" in byte order
  EXPECT_EQ(dir.LookUpName("BAR"), "bar");
  EXPECT_EQ(dir.LookUpName("baz"), std::nullopt);
  rtl::DosEntry entry;
  ASSERT_EQ(dir.LookUpEntry("BAR", entry), 0);
  EXPECT_EQ(entry.Name, "bar");
  EXPECT_EQ(entry.Attr, rtl::faArchive);
  EXPECT_EQ(dir.LookUpEntry("baz", entry), 2);
}

TEST_F(DosDirectoryTest, OpensEveryNameOfAPathIgnoringCase) {
  MakeDir("Dir/Sub");
  MakeDir("Dir/sub2");
  MakeFile("Dir/file");
  struct Case {
    std::string Path;
    int Code;
    std::string Host;  // what opened, when it did
  };
  const std::vector<Case> cases = {
      {"C:\\dir\\SUB", 0, "Dir/Sub"},
      {"dir/sub", 0, "Dir/Sub"},  // relative, from the working directory
      {"C:\\DIR\\Sub2\\", 0, "Dir/sub2"},
      {"C:\\", 0, "."},
      {"C:\\..\\..\\dir", 0, "Dir"},  // ".." never climbs above the drive's root
      {"C:\\DIR\\missing\\x", 3, ""},
      {"C:\\dir\\file", 3, ""},
      {"Q:\\x", 15, ""},
  };
  for (const Case& c : cases) {
    rtl::DosDirectory dir;
    EXPECT_EQ(dir.Open(c.Path), c.Code) << c.Path;
    EXPECT_EQ(dir.IsOpen(), c.Code == 0) << c.Path;
    if (c.Code == 0) {
      EXPECT_TRUE(Is(dir, c.Host)) << c.Path;
      EXPECT_EQ(dir.IsDriveRoot(), c.Host == ".") << c.Path;
    }
  }
  // Only the names below the drive are matched: its host directory is taken as it stands.
  MakeDir("drive/Sub");
  ASSERT_EQ(setenv("DOSDRIVE_D", Host("DRIVE").c_str(), 1), 0);
  rtl::DosDirectory d;
  EXPECT_EQ(d.Open("D:\\sub"), 3);
  ASSERT_EQ(setenv("DOSDRIVE_D", Host("drive").c_str(), 1), 0);
  ASSERT_EQ(d.Open("D:\\sub"), 0);
  EXPECT_TRUE(Is(d, "drive/Sub"));
}

// Below the drive's root no link is followed, wherever it stands in the path; the drive's own
// host directory may be reached through one.
TEST_F(DosDirectoryTest, NoLinkIsFollowedBelowTheDrivesRoot) {
  MakeDir("outside/inner");
  MakeDir("d");
  ASSERT_EQ(symlink(Host("outside").c_str(), Host("d/link").c_str()), 0);
  ASSERT_EQ(symlink(Host("outside").c_str(), Host("tolink").c_str()), 0);
  for (const char* path : {"C:\\d\\link", "C:\\d\\link\\inner", "C:\\D\\LINK\\inner", "C:\\tolink"}) {
    rtl::DosDirectory dir;
    EXPECT_EQ(dir.Open(path), 3) << path;
    EXPECT_FALSE(dir.IsOpen()) << path;
  }
  rtl::DosDirectory d, sub;
  ASSERT_EQ(d.Open("C:\\d"), 0);
  EXPECT_EQ(sub.OpenSubdirectory(d, "link"), 3);
  EXPECT_EQ(sub.OpenSubdirectory(d, "gone"), 2);
  ASSERT_EQ(setenv("DOSDRIVE_D", Host("tolink").c_str(), 1), 0);
  ASSERT_EQ(d.Open("D:\\inner"), 0);
  EXPECT_TRUE(Is(d, "outside/inner"));
}

// An open directory stays the one that was opened when its name is given to another.
TEST_F(DosDirectoryTest, AnOpenDirectoryStaysTheOneOpened) {
  MakeDir("d/sub");
  MakeFile("d/sub/f");
  MakeDir("outside");
  MakeFile("outside/f");
  rtl::DosDirectory d, sub;
  ASSERT_EQ(d.Open("C:\\d"), 0);
  ASSERT_EQ(sub.OpenSubdirectory(d, "sub"), 0);
  ASSERT_EQ(rename(Host("d/sub").c_str(), Host("d/moved").c_str()), 0);
  ASSERT_EQ(symlink(Host("outside").c_str(), Host("d/sub").c_str()), 0);
  rtl::DosEntry entry;
  ASSERT_EQ(sub.LookUpEntry("f", entry), 0);
  ASSERT_EQ(unlinkat(sub.Fd(), entry.Name.c_str(), 0), 0);
  EXPECT_FALSE(Exists("d/moved/f"));
  EXPECT_TRUE(Exists("outside/f"));
}

TEST_F(DosDirectoryTest, ListsNamesInByteOrderWithTheirTypesWithoutDotsOrBackslashNames) {
  MakeFile("b");
  MakeFile("B");
  MakeFile("-a");
  MakeFile(".h");
  MakeFile("back\\slash");
  MakeDir("sub");
  ASSERT_EQ(symlink("sub", Host("link").c_str()), 0);
  rtl::DosDirectory dir;
  ASSERT_EQ(dir.Open("C:\\"), 0);
  std::vector<rtl::DosDirectory::Listed> listed;
  ASSERT_EQ(dir.List(listed), 0);
  std::vector<std::string> names;
  for (const auto& l : listed) {
    names.push_back(l.Name);
    // A listing that gives no type leaves it unknown; one that gives it gives it right.
    if (l.Type != DT_UNKNOWN && l.Name == "sub") {
      EXPECT_EQ(l.Type, DT_DIR);
    }
    if (l.Type != DT_UNKNOWN && l.Name == "link") {
      EXPECT_EQ(l.Type, DT_LNK);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"-a", ".h", "B", "b", "link", "sub"}));
  // The same again: a second listing starts from the beginning.
  ASSERT_EQ(dir.List(listed), 0);
  EXPECT_EQ(listed.size(), 6u);
}

// Through a drive's mapping, links included; a link below a drive's root leads nowhere.
TEST_F(DosDirectoryTest, KnowsTheHostRootHoweverADriveReachesIt) {
  MakeDir("sub");
  ASSERT_EQ(symlink("/", Host("toroot").c_str()), 0);
  struct Case {
    std::string Drive;  // DOSDRIVE_D; empty: unset
    std::string Path;
    bool HostRoot;
  };
  const std::vector<Case> cases = {
      {"", "C:\\", false},  // drive C: is the scratch directory here
      {"", "C:\\sub", false},
      {"/", "D:\\", true},
      {Host("toroot"), "D:\\", true},
      {Host("sub") + "/..", "D:\\", false},
      {"/", "D:\\tmp\\..", true},
  };
  for (const Case& c : cases) {
    if (c.Drive.empty()) {
      unsetenv("DOSDRIVE_D");
    } else {
      ASSERT_EQ(setenv("DOSDRIVE_D", c.Drive.c_str(), 1), 0);
    }
    rtl::DosDirectory dir;
    ASSERT_EQ(dir.Open(c.Path), 0) << c.Path;
    EXPECT_EQ(dir.IsHostRoot(), c.HostRoot) << c.Drive << " " << c.Path;
  }
  rtl::DosDirectory dir;
  EXPECT_EQ(dir.Open("C:\\toroot"), 3);
}

}  // namespace
