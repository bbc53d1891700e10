#include "rtl/exceptions.h"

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

}  // namespace rtl
