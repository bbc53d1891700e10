#pragma once
// DOS file attribute bits and error codes as the layer reports them.

#include <cstdint>

namespace rtl {

constexpr uint16_t faReadOnly = 1;
constexpr uint16_t faHidden = 2;
constexpr uint16_t faSysFile = 4;
constexpr uint16_t faDirectory = 16;
constexpr uint16_t faArchive = 32;

// DOS error codes that the file services and the text files give (rtl/dos_errors.h maps a
// host errno to them).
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

}  // namespace rtl
