#include "rtl/dos_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "rtl/exceptions.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scratch_drive.h"

namespace {

using testing_support::DriveEnvironment;
using testing_support::ScratchDir;

// Drive C: and D: on scratch directories, the working directory in D:\sub.
class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = scratch_ / "c";
    d_ = scratch_ / "d";
    for (const std::string& dir : {c_, d_, d_ + "/sub", d_ + "/sub/e", d_ + "/sub/e/x"})
      ASSERT_EQ(mkdir(dir.c_str(), 0755), 0) << dir;
    DriveEnvironment::SetDrive('C', c_);
    DriveEnvironment::SetDrive('D', d_);
    DriveEnvironment::ChangeDirectory(d_ + "/sub");
  }

  ScratchDir scratch_;
  DriveEnvironment environment_;
  std::string c_;
  std::string d_;
};

TEST_F(DosPathTest, CurrentDriveAndDirectory) {
  EXPECT_EQ(rtl::CurrentDrive(), 'D');
  EXPECT_EQ(rtl::CurrentDosDirectory(), "\\sub");

  DriveEnvironment::ChangeDirectory(d_);
  EXPECT_EQ(rtl::CurrentDrive(), 'D');
  EXPECT_EQ(rtl::CurrentDosDirectory(), "\\");

  // The longest match wins: E: lies inside D:.
  DriveEnvironment::SetDrive('E', d_ + "/sub/e");
  DriveEnvironment::ChangeDirectory(d_ + "/sub/e/x");
  EXPECT_EQ(rtl::CurrentDrive(), 'E');
  EXPECT_EQ(rtl::CurrentDosDirectory(), "\\x");

  // Outside every drive there is none: no drive's root stands in.
  DriveEnvironment::ChangeDirectory(scratch_.Path());
  EXPECT_EQ(rtl::CurrentDrive(), 0);
  EXPECT_EQ(rtl::CurrentDosDirectory(), "");
}

// A working directory that no DOS path can name is on no drive either: neither one whose host
// name holds a "\" (as a DOS directory it would be another one, here the drive's root) nor one
// that is gone (with C: the host's root, that root would stand in for it).
TEST_F(DosPathTest, AWorkingDirectoryWithoutADosNameIsOnNoDrive) {
  const std::string odd = d_ + "/sub/e\\..";
  ASSERT_EQ(mkdir(odd.c_str(), 0755), 0);
  DriveEnvironment::ChangeDirectory(odd);
  EXPECT_EQ(rtl::CurrentDrive(), 0);
  EXPECT_EQ(rtl::CurrentDosDirectory(), "");
  EXPECT_FALSE(rtl::HasDosMeaning("foo"));

  unsetenv("DOSDRIVE_C");
  const std::string gone = d_ + "/gone";
  ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
  DriveEnvironment::ChangeDirectory(gone);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  EXPECT_EQ(rtl::CurrentDrive(), 0);
  EXPECT_EQ(rtl::CurrentDosDirectory(), "");
  EXPECT_FALSE(rtl::HasDosMeaning("foo"));
  EXPECT_EQ(rtl::HostPathOf("foo"), std::nullopt);
  // A drive given relative to the working directory has nothing to start from.
  DriveEnvironment::SetDrive('E', "e");
  EXPECT_EQ(rtl::DriveHostDirectory('E'), std::nullopt);
}

// With the working directory on no drive, a name without a drive has no DOS meaning: it is
// refused, never taken from a drive's root. A name with a drive keeps its meaning.
TEST_F(DosPathTest, OffEveryDriveANameWithoutADriveHasNoMeaning) {
  DriveEnvironment::ChangeDirectory(scratch_.Path());
  for (const char* name : {"foo", ".", "..", "..\\foo", "\\foo", "/foo", ""}) {
    EXPECT_FALSE(rtl::HasDosMeaning(name)) << name;
    EXPECT_EQ(rtl::HostPathOf(name), std::nullopt) << name;
    if (*name == '\0') continue;  // the empty name expands to nothing at all
    try {
      rtl::ExpandFileName(name);
      ADD_FAILURE() << "expanded " << name;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, 3) << name;
    }
  }
  EXPECT_EQ(rtl::ExpandFileName(""), "");
  const std::vector<std::pair<std::string, std::string>> kept = {
      {"c:foo", "C:\\foo"}, {"C:", "C:\\"}, {"d:\\x\\..\\y", "D:\\y"}};
  for (const auto& [path, expected] : kept) {
    EXPECT_TRUE(rtl::HasDosMeaning(path)) << path;
    EXPECT_EQ(rtl::ExpandFileName(path), expected) << path;
  }
  EXPECT_EQ(rtl::HostPathOf("c:foo"), c_ + "/foo");
  EXPECT_EQ(rtl::HostPathOf("D:"), d_);
  // On a drive again, the same names mean what they meant.
  DriveEnvironment::ChangeDirectory(d_);
  EXPECT_TRUE(rtl::HasDosMeaning("foo"));
  EXPECT_EQ(rtl::ExpandFileName("foo"), "D:\\foo");
}

TEST_F(DosPathTest, DriveReachedThroughALinkStillHoldsTheWorkingDirectory) {
  const std::string link = scratch_ / "dlink";
  ASSERT_EQ(symlink(d_.c_str(), link.c_str()), 0);
  DriveEnvironment::SetDrive('D', link);
  EXPECT_EQ(rtl::CurrentDrive(), 'D');
  EXPECT_EQ(rtl::CurrentDosDirectory(), "\\sub");
}

TEST_F(DosPathTest, DriveHostDirectory) {
  EXPECT_EQ(rtl::DriveHostDirectory('C'), c_);
  EXPECT_EQ(rtl::DriveHostDirectory('d'), d_);
  EXPECT_EQ(rtl::DriveHostDirectory('E'), std::nullopt);
  EXPECT_EQ(rtl::DriveHostDirectory('1'), std::nullopt);
  EXPECT_EQ(rtl::DriveHostDirectory(':'), std::nullopt);
  DriveEnvironment::SetDrive('F', d_ + "///");
  EXPECT_EQ(rtl::DriveHostDirectory('F'), d_);
  unsetenv("DOSDRIVE_C");
  EXPECT_EQ(rtl::DriveHostDirectory('c'), "/");
  DriveEnvironment::SetDrive('G', "/");
  EXPECT_EQ(rtl::DriveHostDirectory('G'), "/");
}

TEST_F(DosPathTest, ExpandFileName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"foo.pp", "D:\\sub\\foo.pp"},
      {"Foo.PP", "D:\\sub\\Foo.PP"},
      {"..\\foo", "D:\\foo"},
      {"..\\..\\..\\foo", "D:\\foo"},
      {".\\a\\.\\b", "D:\\sub\\a\\b"},
      {"a/b\\c", "D:\\sub\\a\\b\\c"},
      {"a\\\\b", "D:\\sub\\a\\b"},
      {"a\\", "D:\\sub\\a\\"},
      {"a\\..", "D:\\sub"},
      {".", "D:\\sub"},
      {"..", "D:\\"},
      {"\\x\\y", "D:\\x\\y"},
      {"/x/y", "D:\\x\\y"},
      {"\\..\\x", "D:\\x"},
      {"c:foo", "C:\\foo"},
      {"d:foo", "D:\\sub\\foo"},
      {"c:\\A\\b\\..\\C", "C:\\A\\C"},
      {"C:", "C:\\"},
      {"D:", "D:\\sub"},
      {"C:\\", "C:\\"},
      {"e:\\x", "E:\\x"},
      {"z:x", "Z:\\x"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(rtl::ExpandFileName(path), expected) << "path " << path;
}

TEST_F(DosPathTest, HostPathOf) {
  struct Case {
    std::string Dos;
    std::optional<std::string> Host;
  };
  const std::vector<Case> cases = {
      {"a\\b.pp", "a/b.pp"},
      {"a/b.pp", "a/b.pp"},
      {"b.pp", "b.pp"},
      {"C:\\x", c_ + "/x"},
      {"c:\\x\\y.pp", c_ + "/x/y.pp"},
      {"C:\\", c_},
      {"C:\\dir\\", c_ + "/dir/"},
      {"\\x", d_ + "/x"},
      {"/x", d_ + "/x"},
      {"c:foo", c_ + "/foo"},
      {"d:foo", "foo"},
      {"D:", "."},
      {"C:\\..\\..\\etc", c_ + "/etc"},
      {"..\\x", d_ + "/x"},
      {"..\\..\\x", d_ + "/x"},
      {"E:\\x", std::nullopt},
      {"e:x", std::nullopt},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(rtl::HostPathOf(c.Dos), c.Host) << "path " << c.Dos;
}

TEST_F(DosPathTest, DriveCIsTheHostRootByDefault) {
  unsetenv("DOSDRIVE_C");
  EXPECT_EQ(rtl::HostPathOf("C:\\tmp\\x"), "/tmp/x");
  EXPECT_EQ(rtl::HostPathOf("c:\\"), "/");
  EXPECT_EQ(rtl::DosPathOfHost("/usr/bin/x"), "C:\\usr\\bin\\x");
  EXPECT_EQ(rtl::DosPathOfHost("/"), "C:\\");
}

TEST_F(DosPathTest, DosPathOfHost) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {d_ + "/sub/f.pp", "D:\\sub\\f.pp"},
      {d_, "D:\\"},
      {d_ + "/", "D:\\"},
      {c_ + "/a/b", "C:\\a\\b"},
      {d_ + "x/y", d_ + "x/y"},  // a sibling whose name begins like the drive's is no part of it
      {"/elsewhere/x", "/elsewhere/x"},
      {"f.pp", "D:\\sub\\f.pp"},
      {"../g.pp", "D:\\g.pp"},
  };
  for (const auto& [host, expected] : cases) EXPECT_EQ(rtl::DosPathOfHost(host), expected) << "host " << host;
}

TEST(DosPathSplit, ExtractParts) {
  struct Case {
    const char* Path;
    const char* FilePath;
    const char* FileDir;
    const char* FileName;
    const char* FileExt;
  };
  const std::vector<Case> cases = {
      {"C:\\a\\b.pp", "C:\\a\\", "C:\\a", "b.pp", ".pp"},
      {"b.pp", "", "", "b.pp", ".pp"},
      {"C:b.pp", "C:", "C:", "b.pp", ".pp"},
      {"\\b.pp", "\\", "\\", "b.pp", ".pp"},
      {"C:\\b", "C:\\", "C:\\", "b", ""},
      {"a/b.c/d", "a/b.c/", "a/b.c", "d", ""},
      {"a\\b.tar.gz", "a\\", "a", "b.tar.gz", ".gz"},
      {"dir\\", "dir\\", "dir", "", ""},
      {"a\\\\b", "a\\\\", "a\\\\", "b", ""},
      {"", "", "", "", ""},
      {".profile", "", "", ".profile", ".profile"},
      // Only a drive's ":" ends a directory part; elsewhere it belongs to a host name.
      {"C:\\a\\x:y", "C:\\a\\", "C:\\a", "x:y", ""},
      {"C:\\a:\\b:c.d", "C:\\a:\\", "C:\\a:", "b:c.d", ".d"},
      {"x:y", "x:", "x:", "y", ""},
      {"dir\\x.y:z", "dir\\", "dir", "x.y:z", ".y:z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("path ") + c.Path);
    EXPECT_EQ(rtl::ExtractFilePath(c.Path), c.FilePath);
    EXPECT_EQ(rtl::ExtractFileDir(c.Path), c.FileDir);
    EXPECT_EQ(rtl::ExtractFileName(c.Path), c.FileName);
    EXPECT_EQ(rtl::ExtractFileExt(c.Path), c.FileExt);
  }
}

TEST(DosPathSplit, IncludeTrailingPathDelimiterAndCut) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a", "a\\"}, {"a\\", "a\\"}, {"a/", "a/"}, {"", "\\"}, {"C:", "C:\\"}, {"intl", "intl\\"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(rtl::IncludeTrailingPathDelimiter(in), out) << in;

  const std::string longText(300, 'x');
  EXPECT_EQ(rtl::CutTo255(longText), std::string(255, 'x'));
  EXPECT_EQ(rtl::CutTo255("short"), "short");
  EXPECT_EQ(rtl::CutTo255(std::string(255, 'y')), std::string(255, 'y'));
  EXPECT_TRUE(rtl::IsPathDelimiter('\\'));
  EXPECT_TRUE(rtl::IsPathDelimiter('/'));
  EXPECT_FALSE(rtl::IsPathDelimiter(':'));
}

TEST(DosPathSplit, HasDrivePrefix) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"C:", true},   {"c:\\x", true}, {"Z:foo", true}, {"a:", true},  {"@:", false}, {"[:", false},
      {"`:", false},  {"{:", false},    {"1:", false},  {":", false},  {"C", false},  {"", false},
      {"\\C:", false}, {"CD:", false},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(rtl::HasDrivePrefix(path), expected) << path;
}

}  // namespace
