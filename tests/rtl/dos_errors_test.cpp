#include "rtl/dos_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace {

// Host failures that cannot be made in a scratch directory (a read-only file system, a busy
// entry, a full disk, no descriptors left) still have to arrive as the codes DOS gives for
// them, whether a file service or a text file met them.
TEST(DosErrorOfErrnoTest, GivesTheDosCodes) {
  const std::vector<std::pair<int, int>> cases = {
      {0, 0},         {ENOENT, 2},    {ENXIO, 2},   {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {ELOOP, 3},
      {EMFILE, 4},    {ENFILE, 4},    {EACCES, 5},  {EPERM, 5},    {EBUSY, 5},        {ENOTEMPTY, 5},
      {EEXIST, 5},    {ETXTBSY, 5},   {EISDIR, 5},  {EBADF, 6},    {ENOSPC, 101},     {EDQUOT, 101},
      {EROFS, 150},   {EIO, 31},      {EINVAL, 31},
  };
  for (const auto& [hostErrno, code] : cases) EXPECT_EQ(rtl::DosErrorOfErrno(hostErrno), code) << hostErrno;
}

}  // namespace
