// What -f's protection clearing may change: nothing but the entry it removes. A file with
// another name outside the tree, and a file or directory whose removal the system refuses,
// keep their modes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/remover/purgo_runner.h"

namespace {

class PurgoProtectionTest : public PurgoRunnerTest {};

TEST_F(PurgoProtectionTest, AHardLinkFromOutsideKeepsItsMode) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-f", "C:\\w\\tree\\ro_link"},
                                                {"-rf", "tree"}, {"-f", "tree\\*"}}) {
    SCOPED_TRACE(args.back());
    MakeFile("outside/ro.txt", 0444);
    MakeDir("w/tree");
    ASSERT_EQ(link(Host("outside/ro.txt").c_str(), Host("w/tree/ro_link").c_str()), 0);
    const auto result = Purgo(args);
    EXPECT_EQ(result.Stdout, "");
    EXPECT_FALSE(Exists("w/tree/ro_link"));
    EXPECT_EQ(ModeOf("outside/ro.txt"), 0444u);
    std::filesystem::remove_all(Host("w/tree"));
  }
}

// A removal that the host refuses (a directory that may not be written) leaves the file as it
// was, read-only bit and all, with or without -f. Root may write anywhere, so purgo runs as
// an unprivileged user then.
TEST_F(PurgoProtectionTest, ARefusedRemovalKeepsTheMode) {
  MakeFile("w/locked/ro", 0444);
  MakeDir("w/locked/rodir");
  chmod(Host("w/locked/rodir").c_str(), 0555);
  TakeUnprivilegedUser();
  if (HasFatalFailure() || IsSkipped()) return;
  chmod(Host("w/locked").c_str(), 0555);
  struct Case {
    std::vector<std::string> Args;
    std::string Expected;
  };
  const std::vector<Case> cases = {
      {{"-f", "locked\\ro"}, UnprivilegedErrorLine("C:\\w\\locked\\ro: Permission denied")},
      {{"locked\\ro"}, UnprivilegedErrorLine("C:\\w\\locked\\ro: Permission denied")},
      {{"-df", "locked\\rodir"}, UnprivilegedErrorLine("C:\\w\\locked\\rodir: Permission denied")},
      {{"-rf", "locked"}, UnprivilegedErrorLine("C:\\w\\locked\\ro: Permission denied") +
                              UnprivilegedErrorLine("C:\\w\\locked\\rodir: Permission denied") +
                              UnprivilegedErrorLine("C:\\w\\locked: Permission denied")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args.back());
    const auto result = PurgoUnprivileged(Run{c.Args});
    ASSERT_EQ(result.SetupError, "");
    EXPECT_EQ(result.Stdout, c.Expected);
    EXPECT_EQ(ModeOf("w/locked/ro"), 0444u);
    EXPECT_EQ(ModeOf("w/locked/rodir"), 0555u);
    EXPECT_EQ(ModeOf("w/locked"), 0555u);
  }
}

}  // namespace
