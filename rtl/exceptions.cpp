/*
 * Maps I/O error codes to fixed English texts, which become the message of an EInOutError built
 * from a code alone.
 */
#include "rtl/exceptions.h"

#include "rtl/dos_errors.h"

// ErrorCode keeps the number beside the text; DescribeCurrentException reads it as the run-time
// error number.
EInOutError::EInOutError(int code) : Exception(rtl::InOutErrorText(code)), ErrorCode(code) {}

namespace rtl {

std::string InOutErrorText(int code) {
  switch (code) {
    case kDosFileNotFound: return "File not found";
    case kDosPathNotFound: return "Path not found";
    case kDosTooManyOpenFiles: return "Too many open files";
    case kDosAccessDenied: return "Access denied";
    case kDosDiskReadError: return "Disk read error";
    case kDosDiskWriteError: return "Disk write error";
    case kDosFileNotOpen: return "File not open";
    default: return "I/O error " + std::to_string(code);
  }
}

}  // namespace rtl
