// Below a directory that its user may search but not read, as a home directory of mode 0711 is
// for everyone but its owner: names there are found, and removed where the user may write,
// both from a working directory below it and by their full paths. Only a listing of that
// directory needs to read it, and one that is refused reads as a refusal.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/remover/purgo_runner.h"

namespace {

class PurgoSearchOnlyTest : public PurgoRunnerTest {};

TEST_F(PurgoSearchOnlyTest, NamesBelowADirectoryThatMayNotBeReadAreFound) {
  for (const char* name : {"b/w/g", "b/w/g2", "b/w/d/f", "b/w/t/s/x", "b/w/t/y"}) MakeFile(name);
  TakeUnprivilegedUser();
  if (HasFatalFailure() || IsSkipped()) return;
  // As root, b is root's own with mode 0711; otherwise the user's own without its read bit,
  // which it gets back at the end, so that the scratch directory can be listed to go.
  struct ReadableAgain {
    std::string Path;
    ~ReadableAgain() { chmod(Path.c_str(), 0755); }
  } readableAgain{Host("b")};
  if (geteuid() == 0) {
    ASSERT_EQ(chown(Host("b").c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(Host("b").c_str(), 0711), 0);
  } else {
    ASSERT_EQ(chmod(Host("b").c_str(), 0311), 0);
  }
  ASSERT_EQ(chmod(Host("b/w/d").c_str(), 0555), 0);  // the user may not remove f
  struct Case {
    std::vector<std::string> Args;
    std::string Expected;
    std::string Gone;  // empty: nothing goes
  };
  const std::vector<Case> cases = {
      {{"g"}, "", "b/w/g"},
      {{"d\\f"}, UnprivilegedErrorLine("C:\\b\\w\\d\\f: Permission denied"), ""},
      {{"C:\\b\\w\\g2"}, "", "b/w/g2"},
      {{"C:\\b\\w\\d\\f"}, UnprivilegedErrorLine("C:\\b\\w\\d\\f: Permission denied"), ""},
      {{"-r", "t"}, "", "b/w/t"},
      // A pattern, and a name that only a case-blind match would find, need b's listing.
      {{"..\\*"}, UnprivilegedErrorLine("C:\\b\\*: Permission denied"), ""},
      {{"C:\\b\\W\\g"}, UnprivilegedErrorLine("C:\\b\\W\\g: Permission denied"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.back());
    const auto result = PurgoUnprivileged(Run{c.Args, {}, {}, "b/w"});
    ASSERT_EQ(result.SetupError, "");
    EXPECT_EQ(result.Stdout, c.Expected);
    EXPECT_EQ(result.ExitCode, 0);
    if (!c.Gone.empty()) {
      EXPECT_FALSE(Exists(c.Gone));
    }
    EXPECT_TRUE(Exists("b/w/d/f"));
    EXPECT_TRUE(std::filesystem::is_directory(Host("b/w")));
  }
}

}  // namespace
