#pragma once
// Reading a whole file that must be a regular file, shared by the text and catalogue readers.

#include <cstddef>
#include <optional>
#include <string>

namespace rtl {

// Reads the whole file named by a DOS path (cut at 255 characters; a name not found as written
// is matched ignoring ASCII case). A missing file, a
// directory, a device, a FIFO or a failed read raises EInOutError with its DOS code.
std::string ReadRegularFile(const std::string& fileName);

// As ReadRegularFile, but a file of more than maxSize bytes is not read: its size is checked
// before reading, and reading stops one byte past the limit should the file grow meanwhile (or
// report no size, as some special files do). Nothing when the file is larger.
std::optional<std::string> ReadRegularFileUpTo(const std::string& fileName, size_t maxSize);

}  // namespace rtl
