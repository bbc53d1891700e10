#pragma once
// Attributes, erase and remove directory over the host file system, with DOS error codes
// (rtl/dos_attributes.h). Paths are DOS paths, looked up as rtl::ResolveHostPath does. A
// symbolic link is handled as itself, never as what it points to.

#include <cstdint>
#include <string_view>

namespace rtl {

// Reads the attributes of a file or directory into attr: 0, or a DOS code.
int GetFileAttributes(std::string_view dosPath, uint16_t& attr);

// Sets the attributes: the read-only bit sets or clears the owner's write permission; the
// other bits are accepted and change nothing. A link is left as it is. 0, or a DOS code.
int SetFileAttributes(std::string_view dosPath, uint16_t attr);

// Erases a file (a link is removed as a link). As DOS does, a read-only file is refused
// with 5 for every user, root included, and so is a directory.
int EraseFile(std::string_view dosPath);

// Removes an empty directory. A read-only one and a non-empty one are refused with 5, the
// current directory with 16, a drive's root with 5, anything but a directory with 3.
int RemoveDirectory(std::string_view dosPath);

}  // namespace rtl
