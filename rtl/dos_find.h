#pragma once
// Find first and next over a host directory, as DOS offers them: a pattern (directory plus a
// name pattern with "*" and "?") and an attribute mask. Entries come in byte order of their
// names; "." and ".." come back, as directories, for every directory but a drive's root; an
// entry with the hidden, system or directory bit is found only when the mask holds that bit.
// A symbolic link is found as a file with its own attributes and never followed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// The attributes of a host entry as DOS would report them: directory for a host directory
// (a link never is one), read-only when the owner may not write, hidden for a name that
// begins with ".", archive for everything that is not a directory.
uint16_t DosAttributesOf(unsigned hostMode, std::string_view name);

class DosSearch {
 public:
  // Starts a search: 0 and the first entry when one is found, else a DOS code (18 when the
  // directory holds no match, 3 when it cannot be read, 15 for a drive that does not exist).
  // The directory's names are taken when the search starts, so removing entries while the
  // search goes on is safe.
  int FindFirst(std::string_view pattern, uint16_t mask);
  // The next entry: 0, or 18 when there is none left.
  int FindNext();

  uint16_t Attr() const { return attr_; }
  const std::string& Name() const { return name_; }

 private:
  std::string hostDir_;
  std::vector<std::string> names_;  // candidates, matched against the pattern one by one
  size_t next_ = 0;
  std::string pattern_;
  bool wildcards_ = false;
  uint16_t mask_ = 0;
  uint16_t attr_ = 0;
  std::string name_;
};

}  // namespace rtl
