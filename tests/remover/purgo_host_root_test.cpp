// Which paths lead to the host's root. Only the predicate is exercised here: no test hands the
// real root to the walk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "remover/purgo_walk.h"
#include "tests/support/scratch_drive.h"

namespace {

using testing_support::DosDriveTest;

class PurgoHostRootTest : public DosDriveTest {
 protected:
  void TearDown() override {
    unsetenv("DOSDRIVE_D");
    DosDriveTest::TearDown();
  }
};

// A drive mapped to the host's root is seen through links in its mapping; a link below a
// drive's root is never followed, so it leads nowhere (the walk removes it as a link).
TEST_F(PurgoHostRootTest, SeesTheHostRootThroughDriveMappings) {
  MakeDir("sub");
  ASSERT_EQ(symlink("/", Host("toroot").c_str()), 0);
  EXPECT_FALSE(PurgoIsHostRoot("C:\\"));  // drive C: is the scratch directory here
  EXPECT_FALSE(PurgoIsHostRoot("C:\\sub"));
  EXPECT_FALSE(PurgoIsHostRoot("C:\\toroot"));
  EXPECT_FALSE(PurgoIsHostRoot("Q:\\"));  // no such drive
  ASSERT_EQ(setenv("DOSDRIVE_D", "/", 1), 0);
  EXPECT_TRUE(PurgoIsHostRoot("D:\\"));
  ASSERT_EQ(setenv("DOSDRIVE_D", Host("toroot").c_str(), 1), 0);
  EXPECT_TRUE(PurgoIsHostRoot("D:\\"));
  ASSERT_EQ(setenv("DOSDRIVE_D", (scratch_.Path() + "/sub/..").c_str(), 1), 0);
  EXPECT_FALSE(PurgoIsHostRoot("D:\\"));
}

}  // namespace
