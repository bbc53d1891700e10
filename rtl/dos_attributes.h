#pragma once
// DOS file attribute bits, search masks and error codes as the layer reports them.

#include <cstdint>

namespace rtl {

constexpr uint16_t faReadOnly = 1;
constexpr uint16_t faHidden = 2;
constexpr uint16_t faSysFile = 4;
constexpr uint16_t faDirectory = 16;
constexpr uint16_t faArchive = 32;

// DOS error codes that the file services return.
constexpr int kDosOk = 0;
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidDrive = 15;
constexpr int kDosCurrentDirectory = 16;
constexpr int kDosNoMoreFiles = 18;
constexpr int kDosGeneralFailure = 31;
constexpr int kDosWriteProtected = 150;

// The DOS code for a host errno of a file operation.
int DosErrorOfErrno(int hostErrno);

}  // namespace rtl
