/*
 * Checks the two wildcard helpers on strings alone, without a scratch drive. A table of names and
 * patterns goes through MatchesPattern, and a few direct calls check HasWildcards.
 */
#include "rtl/dos_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PatternCase {
  std::string Name;
  std::string Pattern;
  bool Matches;
};

TEST(MatchesPatternTest, MatchesAsDosDoes) {
  // The whole name has to match, so "x.bak.old" fails "*.bak". For "abcabd" and "*abd", a first
  // try at the start fails where "c" meets "d"; the star must then take "abc" to leave "abd".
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
    // The quotes keep an empty name visible in the failure message.
    EXPECT_EQ(rtl::MatchesPattern(c.Name, c.Pattern), c.Matches) << "name '" << c.Name << "' pattern '" << c.Pattern << "'";
  }
}

TEST(HasWildcardsTest, SeesStarAndQuestionMark) {
  EXPECT_TRUE(rtl::HasWildcards("C:\\a\\*.x"));
  EXPECT_TRUE(rtl::HasWildcards("a?"));
  EXPECT_FALSE(rtl::HasWildcards("C:\\a\\b.x"));
}

}  // namespace
