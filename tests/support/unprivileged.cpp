/*
 * Lets a test started as root repeat itself as an ordinary user. RanAsUnprivilegedUser copies the
 * running test program into a directory of that user, tries whether the copy starts, then runs it
 * with a filter for the current test and judges the output.
 */
#include "tests/support/unprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "tests/support/process.h"

namespace testing_support {

namespace {

// GTEST_SKIP returns from the function it stands in, which must be void; RanAsUnprivilegedUser
// returns bool and so calls this.
void SkipCurrentTest(const std::string& why) { GTEST_SKIP() << why; }

}  // namespace

std::string GiveToUnprivilegedUser(const std::string& root) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // lchown changes a link itself, not its target.
    if (lchown(it->path().c_str(), kUnprivilegedUser, kUnprivilegedUser) != 0) return it->path();
  }
  if (ec) return root + ": " + ec.message();
  if (chown(root.c_str(), kUnprivilegedUser, kUnprivilegedUser) != 0) return root;
  return {};
}

UnprivilegedCopy::UnprivilegedCopy(const std::string& program) {
  const std::string copy = dir_ / std::filesystem::path(program).filename().string();
  std::error_code ec;
  std::filesystem::copy_file(program, copy, ec);
  if (ec) {
    setupError_ = "cannot copy " + program + ": " + ec.message();
  } else if (chmod(copy.c_str(), 0755) != 0 || chown(dir_.Path().c_str(), kUnprivilegedUser, kUnprivilegedUser) != 0) {
    setupError_ = "cannot give " + dir_.Path() + " to the unprivileged user";
  } else {
    program_ = copy;
  }
}

bool UnprivilegedCopy::Starts(const std::vector<std::string>& args) const {
  ProcessOptions options;
  options.User = kUnprivilegedUser;
  const ProcessResult run = RunProcess(program_, args, options);
  // Spawn's child exits with 127 when execve fails; output shows that the program did run.
  return !(run.ExitCode == 127 && run.Stdout.empty());
}

bool RanAsUnprivilegedUser() {
  // The copy started below is not root, so it returns here and does the checks itself, which ends
  // the recursion.
  if (geteuid() != 0) return false;
  // Null outside a running test, so call this from a test body.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    ADD_FAILURE() << "this test program cannot find itself: " << ec.message();
    return true;
  }
  const UnprivilegedCopy copy(self.string());
  if (copy.Program().empty()) {
    ADD_FAILURE() << copy.SetupError();
    return true;
  }
  // Listing tests starts the program without running one.
  if (!copy.Starts({"--gtest_list_tests", filter})) {
    SkipCurrentTest("the unprivileged user cannot reach " + copy.Directory());
    return true;
  }
  ProcessOptions options;
  options.User = kUnprivilegedUser;
  // The test's own scratch directories go below the copy's, which that user may write.
  options.Env["TMPDIR"] = copy.Directory();
  const ProcessResult run = RunProcess(copy.Program(), {filter}, options);
  EXPECT_EQ(run.SetupError, "");
  EXPECT_EQ(run.ExitCode, 0) << run.Stdout << run.Stderr;
  // Skipped there, or filtered away, it would pass without checking anything.
  EXPECT_NE(run.Stdout.find("[  PASSED  ] 1 test."), std::string::npos) << run.Stdout;
  return true;
}

}  // namespace testing_support
