// Directories swapped for links while purgo walks them: nothing outside the named tree may go,
// whenever the swap comes. Once at a chosen prompt of -i, and over and over from a helper
// thread against -rf.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/remover/purgo_runner.h"

namespace {

using testing_support::ChildProcess;

class PurgoSwapTest : public PurgoRunnerTest {
 protected:
  // The same names inside the tree and outside it, so that a path walked through a link
  // finds something to remove.
  void MakeTwins(const std::string& inside, const std::string& outside, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      MakeFile(inside + "/" + name);
      MakeFile(outside + "/" + name);
    }
  }

  // Every entry below a directory, with its mode, to see that nothing there changed.
  std::vector<std::string> Snapshot(const std::string& relative) const {
    std::vector<std::string> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Host(relative))) {
      struct stat st {};
      lstat(entry.path().c_str(), &st);
      seen.push_back(entry.path().string() + " " + std::to_string(st.st_mode));
    }
    std::sort(seen.begin(), seen.end());
    return seen;
  }
};

// The test answers each prompt of -ri, and at one of them first swaps the directory being
// walked for a link to a directory outside. The walk goes on in the directory it opened, or
// does not enter the link; the directory outside keeps all it holds.
TEST_F(PurgoSwapTest, ALinkSwappedInAtAPromptLeadsNowhere) {
  const std::string p = Program() + ": ";
  struct Case {
    std::string SwapAt;  // the prompt after which the swap comes
    std::string Expected;
    std::vector<std::string> Kept;  // in the tree
  };
  const std::vector<Case> cases = {
      // Inside s: its files are those of the directory that was opened, now named s.away.
      {"remove 'C:\\w\\t\\s\\a'? ",
       p + "descend directory 'C:\\w\\t\\s'? " + p + "remove 'C:\\w\\t\\s\\a'? " + p + "remove 'C:\\w\\t\\s\\b'? " + p +
           "remove directory 'C:\\w\\t\\s'? " + ErrorLine("C:\\w\\t\\s: Cannot be removed (3)") + p +
           "remove directory 'C:\\w\\t'? " + ErrorLine("C:\\w\\t: Permission denied"),
       {"w/t/s.away", "w/t/s"}},
      // Before s is entered: the link is not walked, only removed as a link.
      {"descend directory 'C:\\w\\t\\s'? ",
       p + "descend directory 'C:\\w\\t\\s'? " + p + "remove 'C:\\w\\t\\s'? " + p + "remove directory 'C:\\w\\t'? " +
           ErrorLine("C:\\w\\t: Permission denied"),
       {"w/t/s.away/a", "w/t/s.away/b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.SwapAt);
    std::filesystem::remove_all(Host("w/t"));
    std::filesystem::remove_all(Host("outside"));
    MakeTwins("w/t/s", "outside", {"a", "b", "sub/x"});
    std::filesystem::remove_all(Host("w/t/s/sub"));
    const std::vector<std::string> outside = Snapshot("outside");

    testing_support::ProcessOptions options;
    options.WorkingDirectory = Host("w");
    options.Env["DOSDRIVE_C"] = scratch_.Path();
    options.Unset.push_back("PURGO_OPTS");
    ChildProcess purgo(PURGO_PATH, {"-ri", "t"}, options);
    int prompts = 0;
    while (prompts < 10 && purgo.WaitForOutput("'? ", std::chrono::seconds(10))) {
      ++prompts;
      if (purgo.LastTaken().ends_with(c.SwapAt)) {
        ASSERT_EQ(rename(Host("w/t/s").c_str(), Host("w/t/s.away").c_str()), 0);
        ASSERT_EQ(symlink(Host("outside").c_str(), Host("w/t/s").c_str()), 0);
      }
      purgo.Send("y\n");
    }
    const testing_support::ProcessResult result = purgo.Finish();
    EXPECT_EQ(result.Stdout, c.Expected);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(Snapshot("outside"), outside);
    for (const std::string& name : c.Kept) EXPECT_TRUE(Exists(name)) << name;
  }
}

// A helper thread swaps the named directory, and a subdirectory in it, with links to a canary
// tree outside as fast as it can while purgo -rf walks them. However the swaps fall, the canary
// stays whole, modes included: a read-only file there keeps its mode under -f.
TEST_F(PurgoSwapTest, ASwapLoopNeverReachesOutside) {
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) names.push_back("f" + std::to_string(i));
  for (int i = 0; i < 60; ++i) names.push_back("sub/g" + std::to_string(i));
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove_all(Host("w/t"));
    std::filesystem::remove_all(Host("canary"));
    MakeTwins("w/t/big", "canary", names);
    MakeTwins("w/t/big", "canary", {"ro"});
    chmod(Host("w/t/big/ro").c_str(), 0444);
    chmod(Host("canary/ro").c_str(), 0444);
    ASSERT_EQ(symlink(Host("canary").c_str(), Host("w/t/swap").c_str()), 0);
    ASSERT_EQ(symlink(Host("canary/sub").c_str(), Host("w/t/big/subswap").c_str()), 0);
    const std::vector<std::string> canary = Snapshot("canary");

    const int t = open(Host("w/t").c_str(), O_RDONLY | O_DIRECTORY);
    const int big = open(Host("w/t/big").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(t, 0);
    ASSERT_GE(big, 0);
    if (renameat2(t, "big", t, "swap", RENAME_EXCHANGE) != 0 && errno == EINVAL)
      GTEST_SKIP() << "this file system cannot exchange two names at once";
    std::atomic<bool> done{false};
    std::atomic<long> swaps{1};
    std::thread swapper([&] {
      // Each exchange is atomic: at every moment one name is the directory and the other the link.
      while (!done.load(std::memory_order_relaxed)) {
        if (renameat2(t, "big", t, "swap", RENAME_EXCHANGE) == 0) swaps.fetch_add(1, std::memory_order_relaxed);
        if (renameat2(big, "sub", big, "subswap", RENAME_EXCHANGE) == 0) swaps.fetch_add(1, std::memory_order_relaxed);
      }
    });
    // purgo starts once the swapping is under way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (swaps.load() < 100 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    const bool swapping = swaps.load() >= 100;
    const auto result = Purgo({"-rf", "C:\\w\\t\\big\\*", "C:\\w\\t\\big"});
    done = true;
    swapper.join();
    close(big);
    close(t);

    ASSERT_TRUE(swapping);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(Snapshot("canary"), canary);
  }
}

}  // namespace
