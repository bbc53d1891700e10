#pragma once
// DOS error codes as the layer returns them, and the one map from a host errno to them, used
// by the file services and by the text files alike.

namespace rtl {

constexpr int kDosOk = 0;
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyOpenFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidHandle = 6;
constexpr int kDosInvalidDrive = 15;
constexpr int kDosCurrentDirectory = 16;
constexpr int kDosNoMoreFiles = 18;
constexpr int kDosGeneralFailure = 31;
constexpr int kDosDiskWriteError = 101;
constexpr int kDosWriteProtected = 150;

// The DOS code for the errno of a failed host call: 0 stays 0; every refusal (permissions, a
// busy or non-empty entry, a directory where a file was meant) is 5, a read-only file system
// 150 (a write-protected disk), a full disk 101, and whatever has no DOS counterpart 31.
int DosErrorOfErrno(int hostErrno);

}  // namespace rtl
