// Directories opened and listed while allocations fail: whichever allocation fails, the
// descriptors opened on the way are closed again.

#include <dirent.h>
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "rtl/dos_directory.h"
#include "rtl/dos_find.h"
#include "rtl/regular_file.h"
#include "tests/frontend/tree/failing_allocation.h"
#include "tests/support/scratch_drive.h"

namespace {

using testing_support::DosDriveTest;
using tree_testing::FailingAllocation;

// The descriptors the program holds now.
int OpenDescriptors() {
  DIR* dir = opendir("/proc/self/fd");
  int count = 0;
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count;
}

class DescriptorAllocationTest : public DosDriveTest {};

TEST_F(DescriptorAllocationTest, AFailedAllocationLosesNoDescriptor) {
  // Names too long to be kept inside a string, found only ignoring case, so that opening
  // and looking up allocate while a descriptor is open.
  MakeDir("a-directory-named-at-length/another-directory-named-at-length");
  MakeFile("a-directory-named-at-length/another-directory-named-at-length/a-file-named-at-length");
  const std::string path = "C:\\A-DIRECTORY-NAMED-AT-LENGTH\\ANOTHER-DIRECTORY-NAMED-AT-LENGTH";
  // Each step opens a descriptor and allocates while it holds it; what a step answers
  // when an allocation fails is not the point here, only that the descriptor is closed.
  const auto steps = [&path] {
    rtl::DosDirectory dir;
    const bool opened = dir.Open(path) == 0;
    const bool looked = opened && dir.LookUpName("A-FILE-NAMED-AT-LENGTH") == "a-file-named-at-length";
    rtl::DosSearch search;
    const bool searched = search.FindFirst(path + "\\*", 0) == 0;
    const bool read = rtl::ReadRegularFileUpTo(path + "\\A-FILE-NAMED-AT-LENGTH", 100).has_value();
    return opened && looked && searched && read;
  };
  ASSERT_TRUE(steps());
  const int before = OpenDescriptors();
  bool completed = false;
  for (int skip = 0; !completed; ++skip) {
    ASSERT_LT(skip, 10000);
    try {
      FailingAllocation failing(skip);
      steps();
      completed = !failing.Failed();
    } catch (const std::bad_alloc&) {
    }
    ASSERT_EQ(OpenDescriptors(), before) << "allocation " << skip;
  }
}

}  // namespace
