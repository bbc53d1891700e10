#include "rtl/exceptions.h"

#include <cerrno>

EInOutError::EInOutError(int code) : Exception(rtl::InOutErrorText(code)), ErrorCode(code) {}

namespace rtl {

std::string InOutErrorText(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 4: return "Too many open files";
    case 5: return "Access denied";
    case 100: return "Disk read error";
    case 101: return "Disk write error";
    case 103: return "File not open";
    default: return "I/O error " + std::to_string(code);
  }
}

int InOutCodeFromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EBADF:
      return 6;  // invalid handle
    case EIO:
      return 100;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 101;
    default:
      // EACCES, EPERM, EISDIR, EROFS, ETXTBSY, EBUSY and whatever else refuses the open.
      return 5;
  }
}

}  // namespace rtl
