#pragma once
// Attributes, erase and remove directory over the host file system, with DOS error codes
// (rtl/dos_errors.h). The entry forms act on an entry of an open directory as a search or a
// look-up found it (rtl/dos_directory.h), relative to that directory; the path forms open the
// directory that holds the named entry as DosDirectory::Open does, look the entry up and act the
// same way. Neither ever follows a link below the drive's root: a link is handled as itself,
// never as what it points to.

#include <cstdint>
#include <string_view>

#include "rtl/dos_directory.h"

namespace rtl {

// Erases the entry. As DOS does, a directory and a read-only file are refused with 5 for every
// user, root included, judged by the attributes the entry carries; a read-only entry is looked
// at again before it is refused, so that one made writable since it was found is erased. An
// entry whose read-only bit its caller cleared for this removal is erased while the host keeps
// its mode: the file services never change a mode on the way to a removal, so a file that
// survives, and every other name of a file that goes, stay as they were. A link is removed as a
// link.
int EraseEntry(const DosDirectory& dir, const DosEntry& entry);

// Removes the entry as an empty directory: 3 for anything but a directory, 5 for a read-only
// one (judged as EraseEntry judges a file) or a non-empty one, 16 for the working directory.
int RemoveDirectoryEntry(const DosDirectory& dir, const DosEntry& entry);

// Opens the directory that holds a DOS path's last name and looks that name up: 0, or the DOS
// code of what failed: 15 for a drive that does not exist, 3 for a directory part that is
// missing (or a path without a DOS meaning), 2 for a name that finds nothing, 5 where a
// directory may not be searched or a listing that the look-up needed is refused. A drive's root
// is its own directory's entry ".".
int LocateEntry(std::string_view dosPath, DosDirectory& dir, DosEntry& entry);

// Reads the attributes of a file or directory into attr: 0, or a DOS code.
int GetFileAttributes(std::string_view dosPath, uint16_t& attr);

// Sets the attributes: the read-only bit sets or clears the owner's write permission; the
// other bits are accepted and change nothing. A link is left as it is. 0, or a DOS code.
int SetFileAttributes(std::string_view dosPath, uint16_t attr);

// EraseEntry for a DOS path.
int EraseFile(std::string_view dosPath);

// RemoveDirectoryEntry for a DOS path; a drive's root is refused with 5.
int RemoveDirectory(std::string_view dosPath);

}  // namespace rtl
