#pragma once
// Checks that need a user whom file permissions bind, for tests that may run as root (as CI
// does): the run as the unprivileged user, the tree given to that user, and a copy of the
// program that the user can reach.

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace testing_support {

// The user that such checks run as (nobody).
inline constexpr uid_t kUnprivilegedUser = 65534;

// Gives a directory and everything below it to the unprivileged user; links are given as
// themselves. Empty when done, else the entry that could not be given.
std::string GiveToUnprivilegedUser(const std::string& root);

// A copy of a program in a scratch directory of the unprivileged user's own: the build tree
// may lie in a directory that only its owner enters (a checkout in a private temporary
// directory). Needs root.
class UnprivilegedCopy {
 public:
  explicit UnprivilegedCopy(const std::string& program);

  // The copy; empty when it could not be made (SetupError says why).
  const std::string& Program() const { return program_; }
  const std::string& SetupError() const { return setupError_; }
  // The scratch directory that holds the copy, the user's own.
  const std::string& Directory() const { return dir_.Path(); }
  // Whether the user can start the copy at all: false only when running it with these
  // arguments fails before the program writes anything (a directory on the way that the user
  // may not enter).
  bool Starts(const std::vector<std::string>& args) const;

 private:
  ScratchDir dir_;
  std::string program_;
  std::string setupError_;
};

// For a test whose check must run as the unprivileged user. As root, runs the current test
// again as that user, in a copy of this test program, and checks that it ran there and passed
// (or skips when that user cannot start the copy); true then, and the caller returns without
// checking anything itself. False when this process is not root: the caller checks as it is.
bool RanAsUnprivilegedUser();

}  // namespace testing_support
