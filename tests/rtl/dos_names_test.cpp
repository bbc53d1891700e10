#include "rtl/dos_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_drive.h"

namespace {

using testing_support::DosDriveTest;

struct PatternCase {
  std::string Name;
  std::string Pattern;
  bool Matches;
};

TEST(MatchesPatternTest, MatchesAsDosDoes) {
  const std::vector<PatternCase> cases = {
      {"a.txt", "*", true},
      {"", "*", true},
      {"a.txt", "*.*", true},
      {"noext", "*.*", true},  // "*.*" takes names without a dot too
      {".hidden", "*.*", true},
      {"a.b.c", "*.*", true},
      {"noext", "noext.*", true},
      {"noext", "*.txt", false},
      {"a.TXT", "*.txt", true},  // ASCII case does not count
      {"README", "readme", true},
      {"a.txt", "?.txt", true},
      {"ab.txt", "?.txt", false},
      {".txt", "?.txt", false},  // "?" takes exactly one character
      {"a.txt", "a.txt?", false},
      {"abcabd", "*abd", true},  // the star has to give characters back
      {"abcab", "*abd", false},
      {"aXbXc", "a*b*c", true},
      {"ac", "a*b*c", false},
      {"x.bak", "*.BAK", true},
      {"x.bak.old", "*.bak", false},
      {"-file", "-*", true},
      {"\xe9t\xe9", "\xc9T\xc9", false},  // only ASCII letters fold
      {"abc", "a**c", true},
      {"abc", "abc*", true},
      {"ab", "abc*", false},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(rtl::MatchesPattern(c.Name, c.Pattern), c.Matches) << "name '" << c.Name << "' pattern '" << c.Pattern << "'";
  }
}

TEST(HasWildcardsTest, SeesStarAndQuestionMark) {
  EXPECT_TRUE(rtl::HasWildcards("C:\\a\\*.x"));
  EXPECT_TRUE(rtl::HasWildcards("a?"));
  EXPECT_FALSE(rtl::HasWildcards("C:\\a\\b.x"));
}

using DosNamesTest = DosDriveTest;

TEST_F(DosNamesTest, LookUpPrefersTheExactNameThenTheFirstCaseBlindOne) {
  MakeFile("Foo");
  MakeFile("fOO");
  MakeFile("bar");
  EXPECT_EQ(rtl::LookUpName(scratch_.Path(), "fOO"), "fOO");
  EXPECT_EQ(rtl::LookUpName(scratch_.Path(), "FOO"), "Foo");  // "Foo" < "fOO" in byte order
  EXPECT_EQ(rtl::LookUpName(scratch_.Path(), "BAR"), "bar");
  EXPECT_EQ(rtl::LookUpName(scratch_.Path(), "baz"), std::nullopt);
}

TEST_F(DosNamesTest, ResolvesEveryNameOfAPathIgnoringCase) {
  MakeDir("Dir/Sub");
  MakeFile("Dir/Sub/File.txt");
  EXPECT_EQ(rtl::ResolveHostPath("C:\\dir\\SUB\\file.TXT"), Host("Dir/Sub/File.txt"));
  EXPECT_EQ(rtl::ResolveHostPath("dir/sub"), Host("Dir/Sub"));  // relative, from the working directory
  EXPECT_EQ(rtl::ResolveHostPath("C:\\"), scratch_.Path());
  // A name that finds nothing is kept, so the call using it fails for that name.
  EXPECT_EQ(rtl::ResolveHostPath("C:\\DIR\\missing\\x"), Host("Dir/missing/x"));
  // ".." never climbs above the drive's root.
  EXPECT_EQ(rtl::ResolveHostPath("C:\\..\\..\\dir"), Host("Dir"));
  EXPECT_EQ(rtl::ResolveHostPath("Q:\\x"), std::nullopt);
  // Only the names below the drive are matched: its host directory is taken as it stands.
  MakeDir("drive/Sub");
  ASSERT_EQ(setenv("DOSDRIVE_D", Host("DRIVE").c_str(), 1), 0);
  EXPECT_EQ(rtl::ResolveHostPath("D:\\sub"), Host("DRIVE/sub"));
  ASSERT_EQ(setenv("DOSDRIVE_D", Host("drive").c_str(), 1), 0);
  EXPECT_EQ(rtl::ResolveHostPath("D:\\sub"), Host("drive/Sub"));
}

TEST_F(DosNamesTest, ListsNamesInByteOrderWithoutDotsOrBackslashNames) {
  MakeFile("b");
  MakeFile("B");
  MakeFile("-a");
  MakeFile(".h");
  MakeFile("back\\slash");
  std::vector<std::string> names;
  ASSERT_TRUE(rtl::ListDirectory(scratch_.Path(), names));
  EXPECT_EQ(names, (std::vector<std::string>{"-a", ".h", "B", "b"}));
  EXPECT_FALSE(rtl::ListDirectory(Host("missing"), names));
}

}  // namespace
