#pragma once
// The DOS error codes that the file services, the text files and the run-time's I/O errors
// give, and the one map from a host errno to them.

namespace rtl {

// The codes by their DOS names; the values are what programs print and what EInOutError
// carries, so they are fixed.
enum DosError : int {
  kDosOk = 0,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosInvalidDrive = 15,
  kDosCurrentDirectory = 16,
  kDosNoMoreFiles = 18,
  kDosGeneralFailure = 31,
  kDosDiskReadError = 100,
  kDosDiskWriteError = 101,
  kDosFileNotOpen = 103,
  kDosWriteProtected = 150,
};

// The DOS code for the errno of a failed host call: 0 stays 0; every refusal (permissions, a
// busy or non-empty entry, a directory where a file was meant) is 5, a read-only file system
// 150 (a write-protected disk), a full disk 101, and whatever has no DOS counterpart 31.
DosError DosErrorOfErrno(int hostErrno);

}  // namespace rtl
