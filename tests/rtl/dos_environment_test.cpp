#include "rtl/dos_environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "tests/support/scratch_drive.h"

namespace {

using testing_support::DosDriveTest;

std::string OwnExecutable() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

using DosEnvironmentTest = DosDriveTest;

TEST_F(DosEnvironmentTest, ProgramPathIsTheDosFormOfTheExecutable) {
  const std::string host = OwnExecutable();
  ASSERT_FALSE(host.empty());
  // Drive C: is the scratch directory, which does not hold the executable: its host path.
  EXPECT_EQ(rtl::ProgramFullPath("argv0"), host);
  // A drive that holds it gives the drive's form.
  const std::string dir = host.substr(0, host.find_last_of('/'));
  ASSERT_EQ(setenv("DOSDRIVE_E", dir.c_str(), 1), 0);
  EXPECT_EQ(rtl::ProgramFullPath("argv0"), "E:\\" + host.substr(dir.size() + 1));
  unsetenv("DOSDRIVE_E");
}

TEST(DosGetEnvTest, GivesTheValueOrEmpty) {
  ASSERT_EQ(setenv("NORVALE_TEST_VALUE", " -v  -r ", 1), 0);
  EXPECT_EQ(rtl::GetEnv("NORVALE_TEST_VALUE"), " -v  -r ");
  unsetenv("NORVALE_TEST_VALUE");
  EXPECT_EQ(rtl::GetEnv("NORVALE_TEST_VALUE"), "");
}

}  // namespace
