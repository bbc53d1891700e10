// The attempts at a refused removal, in process with a clock that the test drives.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "remover/purgo_console.h"
#include "remover/purgo_settings.h"
#include "remover/purgo_walk.h"
#include "tests/remover/fake_clock.h"
#include "tests/support/scratch_drive.h"

namespace {

using testing_support::DosDriveTest;

class PurgoRetryTest : public DosDriveTest {
 protected:
  void SetUp() override {
    DosDriveTest::SetUp();
    PurgoResetSettings();
    Purgo.ProgramPath = "purgo";
    Purgo.Clock = &clock_;
    options_.OptVerbose = true;
    ASSERT_EQ(pipe(fds_), 0);
    SetConsoleOutput(fds_[1]);
  }
  void TearDown() override {
    SetConsoleOutput(STDOUT_FILENO);
    close(fds_[1]);
    close(fds_[0]);
    PurgoResetSettings();
    DosDriveTest::TearDown();
  }
  std::string Output() {
    close(fds_[1]);
    fds_[1] = -1;
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    return out;
  }

  PurgoOptions options_;
  PurgoCounters counters_;
  FakeClock clock_{23, 59, 58, 500};
  int fds_[2] = {-1, -1};
};

const std::string kWait5 = "Removal attempt failed, waiting 5 seconds before trying again...\r\n";

TEST_F(PurgoRetryTest, StopsTryingOnceTheSystemGivesWay) {
  MakeFile("busy", 0444);
  options_.RetryCount = 4;
  // Whatever held the file lets go during the first wait.
  clock_.OnIdle = [this](FakeClock& fake) {
    if (fake.Idles == 3) chmod(Host("busy").c_str(), 0644);
  };
  PurgoRemoveFile(options_, counters_, "C:\\busy");
  EXPECT_EQ(Output(), "removing 'C:\\busy'\r\n" + kWait5);
  EXPECT_FALSE(Exists("busy"));
  EXPECT_EQ(clock_.Idles, 10);  // one wait of 5 s in steps of half a second, across midnight
  EXPECT_EQ(counters_.MatchCount, 1);
}

TEST_F(PurgoRetryTest, OnlyARefusalIsTriedAgain) {
  options_.RetryCount = 3;
  PurgoRemoveFile(options_, counters_, "C:\\missing");
  PurgoRemoveDirectory(options_, counters_, "C:\\missing");
  EXPECT_EQ(Output(), "removing 'C:\\missing'\r\npurgo: C:\\missing: No such file or directory\r\n"
                      "removing 'C:\\missing'\r\npurgo: C:\\missing: Cannot be removed (2)\r\n");
  EXPECT_EQ(clock_.Idles, 0);
}

// With -f only the codes behind "Cannot be removed" go quiet: a file that vanished since the
// search and a refusal are still reported.
TEST_F(PurgoRetryTest, ForceSilencesOnlyTheOtherCodes) {
  MakeDir("full");
  MakeFile("full/f");
  options_.OptForce = true;
  options_.OptVerbose = false;
  struct Case {
    bool Directory;
    std::string Path;
    std::string Line;  // "" when -f silences it
  };
  const std::vector<Case> cases = {
      {false, "C:\\vanished", "purgo: C:\\vanished: No such file or directory\r\n"},
      {false, "C:\\nodir\\f", ""},  // 3
      {false, "Q:\\f", ""},         // 15
      {true, "C:\\vanished", ""},   // 2 is one of the other codes for a directory
      {true, "C:\\full", "purgo: C:\\full: Permission denied\r\n"},
  };
  std::string expected;
  for (const Case& c : cases) {
    if (c.Directory) {
      PurgoRemoveDirectory(options_, counters_, c.Path);
    } else {
      PurgoRemoveFile(options_, counters_, c.Path);
    }
    expected += c.Line;
  }
  EXPECT_EQ(Output(), expected);
  EXPECT_EQ(counters_.MatchCount, static_cast<int32_t>(cases.size()));
  EXPECT_TRUE(Exists("full/f"));
}

TEST_F(PurgoRetryTest, ADirectoryIsTriedAgainLikeAFile) {
  MakeDir("d");
  MakeFile("d/f");
  options_.RetryCount = 2;
  PurgoRemoveDirectory(options_, counters_, "C:\\d");
  EXPECT_EQ(Output(), "removing 'C:\\d'\r\n" + kWait5 + "purgo: C:\\d: Permission denied\r\n");
  EXPECT_EQ(clock_.Idles, 10);
  EXPECT_TRUE(Exists("d/f"));
}

}  // namespace
