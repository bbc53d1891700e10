#pragma once
// An open host directory for the DOS file services, reached without following a link below the
// drive's root: the drive's own host directory is opened as it stands (the drive's mapping may
// go through links), and every name below it with openat(O_NOFOLLOW | O_DIRECTORY) relative to
// the directory above, each name found as DOS finds it (the exact name first, else the first
// case-blind match in byte order). Entries are then found, checked and removed relative to the
// open directory, never by a path that the host would walk again: a directory renamed or swapped
// for a link meanwhile is either the one that was opened or is not entered.
//
// A directory is held open for search alone (O_PATH), as one that grants search but not read
// permission allows: an exact name is found in it without reading it. Only a listing (a
// pattern, or a name that only a case-blind match finds) reads the directory, and a listing
// that the host refuses fails with 5, access denied.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/file_descriptor.h"

namespace rtl {

// The attributes of a host entry as DOS would report them: directory for a host directory
// (a link never is one), read-only when the owner may not write, hidden for a name that
// begins with ".", archive for everything that is not a directory.
uint16_t DosAttributesOf(unsigned hostMode, std::string_view name);

// One entry of an open directory as a search or a look-up found it. What is known of it travels
// with it to the protection check and the removal, so that an entry is looked at once.
struct DosEntry {
  std::string Name;   // the host name, exactly as the directory holds it
  uint16_t Attr = 0;  // DOS attributes of the entry itself (a link is never followed)
  unsigned HostMode = 0;
  dev_t Device = 0;
  ino_t Inode = 0;
};

class DosDirectory {
 public:
  // One name of a listing, with the entry type the listing gives (DT_UNKNOWN when it gives none).
  struct Listed {
    std::string Name;
    unsigned char Type;
  };

  DosDirectory() = default;
  DosDirectory(DosDirectory&& other) noexcept = default;
  DosDirectory& operator=(DosDirectory&& other) noexcept = default;
  DosDirectory(const DosDirectory&) = delete;
  DosDirectory& operator=(const DosDirectory&) = delete;

  // Opens a DOS directory path (expanded first, so relative to the current directory): 0, or a
  // DOS code: 15 for a drive that does not exist; 3 for a name that is missing, is no directory
  // or is a link, and for a path without a DOS meaning; 5 for a directory on the way that may
  // not be searched, or that a case-blind match needed to list and may not be read; 4 when no
  // descriptor is left.
  int Open(std::string_view dosPath);
  // Opens the subdirectory of parent with this exact host name, without following a link: 0; 2
  // when the name is gone; 3 when it is no directory (now), a link included; 5 when parent may
  // not be searched; 4 when no descriptor is left.
  int OpenSubdirectory(const DosDirectory& parent, const std::string& name);

  bool IsOpen() const { return fd_.IsOpen(); }
  int Fd() const { return fd_.Get(); }
  // Opened as a drive's root ("C:\").
  bool IsDriveRoot() const { return driveRoot_; }
  // The open directory is the host's "/" (the same device and inode), however it was reached.
  bool IsHostRoot() const;

  // The host name that a DOS name (no wildcards, no directory) finds here: the exact name when an
  // entry has it, else the first in byte order that equals it ignoring ASCII case.
  std::optional<std::string> LookUpName(std::string_view dosName) const;
  // Looks one entry up as LookUpName does and describes it: 0; 2 when there is none; the code of
  // a listing that a case-blind match needed and that failed (5 when it is refused).
  int LookUpEntry(std::string_view dosName, DosEntry& entry) const;
  // Describes the entry of this exact host name: false when it is gone.
  bool Describe(const std::string& name, DosEntry& entry) const;

  // The names here in byte order, without "." and ".." and without names holding "\" (no DOS
  // path can name them): 0, or the DOS code of a listing that failed: 5 when the directory may
  // not be read, 4 when no descriptor is left, 3 when it is gone.
  int List(std::vector<Listed>& names) const;

 private:
  void Close();

  FileDescriptor fd_;
  bool driveRoot_ = false;
};

}  // namespace rtl
