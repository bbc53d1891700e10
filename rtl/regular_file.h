#pragma once
// Reading a whole file that must be a regular file, shared by the text and catalogue readers.

#include <string>

namespace rtl {

// Reads the whole file named by a DOS path (cut at 255 characters; a name not found as written
// is matched ignoring ASCII case). A missing file, a
// directory, a device, a FIFO or a failed read raises EInOutError with its DOS code.
std::string ReadRegularFile(const std::string& fileName);

}  // namespace rtl
