#pragma once
// Find first and next, as DOS offers them: a pattern (directory plus a name pattern with "*" and
// "?") and an attribute mask. Entries come in byte order of their names; "." and ".." come back,
// as directories, for every directory but a drive's root; an entry with the hidden, system or
// directory bit is found only when the mask holds that bit. A symbolic link is found as a file
// with its own attributes and never followed. The search works in an open directory
// (rtl/dos_directory.h): the one it is given, or the directory part of its pattern, which it
// opens without following a link below the drive's root and holds while the search goes on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/dos_directory.h"

namespace rtl {

class DosSearch {
 public:
  // Starts a search in a directory that is open already and stays open while the search goes
  // on; namePattern is a name or a pattern without a directory. 0 and the first entry when one
  // is found, else a DOS code: 18 when the directory holds no match; the code of a listing that
  // failed (rtl::DosDirectory::List: 5 when the directory may not be read), where a pattern, or a
  // name without an exact entry, needed one. The directory's names are taken when the search
  // starts, so removing entries while the search goes on is safe.
  int FindFirst(const DosDirectory& dir, std::string_view namePattern, uint16_t mask);
  // The same for a pattern with its directory, a DOS path: also the code of a directory that
  // does not open (rtl::DosDirectory::Open: 15 for a drive that does not exist, 3 for a
  // directory that is missing).
  int FindFirst(std::string_view pattern, uint16_t mask);
  // The next entry: 0, or 18 when there is none left.
  int FindNext();

  // The entry found, with what the search learnt of it.
  const DosEntry& Entry() const { return entry_; }
  uint16_t Attr() const { return entry_.Attr; }
  const std::string& Name() const { return entry_.Name; }

 private:
  bool Admits(uint16_t attr) const;

  DosDirectory owned_;  // the directory of a pattern that named one
  const DosDirectory* dir_ = nullptr;
  std::vector<DosDirectory::Listed> names_;  // candidates, matched against the pattern one by one
  size_t next_ = 0;
  std::string pattern_;
  bool wildcards_ = false;
  uint16_t mask_ = 0;
  DosEntry entry_;
};

}  // namespace rtl
