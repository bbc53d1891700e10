/*
 * A stateless switch folds groups of errno values into single DOS codes; callers must read errno
 * before another call changes it.
 */
#include "rtl/dos_errors.h"

#include <cerrno>

namespace rtl {

DosError DosErrorOfErrno(int hostErrno) {
  switch (hostErrno) {
    case 0:
      return kDosOk;
    // The host gives ENOENT for a missing directory part too, so that case also yields 2, not 3.
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EBUSY:
    case ENOTEMPTY:
    case EEXIST:
    case ETXTBSY:
    case EISDIR:
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDosDiskWriteError;
    case EROFS:
      return kDosWriteProtected;
    default:
      return kDosGeneralFailure;
  }
}

}  // namespace rtl
