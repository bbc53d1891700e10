#pragma once
// DOS file attribute bits as the layer reports them (the error codes are in rtl/dos_errors.h).

#include <cstdint>

namespace rtl {

constexpr uint16_t faReadOnly = 1;
constexpr uint16_t faHidden = 2;
constexpr uint16_t faSysFile = 4;
constexpr uint16_t faDirectory = 16;
constexpr uint16_t faArchive = 32;

}  // namespace rtl
