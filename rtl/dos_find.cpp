#include "rtl/dos_find.h"

#include <sys/stat.h>

#include <algorithm>

#include "rtl/dos_attributes.h"
#include "rtl/dos_names.h"
#include "rtl/dos_path.h"

namespace rtl {

uint16_t DosAttributesOf(unsigned hostMode, std::string_view name) {
  if (name == "." || name == "..") return faDirectory;
  uint16_t attr = S_ISDIR(hostMode) ? faDirectory : faArchive;
  // A link's own mode always allows writing, so a link is never read-only.
  if ((hostMode & S_IWUSR) == 0) attr |= faReadOnly;
  if (!name.empty() && name[0] == '.') attr |= faHidden;
  return attr;
}

int DosSearch::FindFirst(std::string_view pattern, uint16_t mask) {
  names_.clear();
  next_ = 0;
  mask_ = mask;
  attr_ = 0;
  name_.clear();

  const size_t cut = pattern.find_last_of("\\/:");
  const std::string_view dirPart = cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1);
  pattern_ = std::string(cut == std::string_view::npos ? pattern : pattern.substr(cut + 1));
  if (pattern_.empty()) return kDosNoMoreFiles;

  const std::string dosDir = ExpandFileName(dirPart.empty() ? std::string_view(".") : dirPart);
  const std::optional<std::string> host = ResolveHostPath(dosDir);
  if (!host) return kDosInvalidDrive;
  hostDir_ = *host;
  struct stat st;
  if (stat(hostDir_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kDosPathNotFound;
  const bool driveRoot = dosDir.size() == 3;

  wildcards_ = HasWildcards(pattern_);
  if (!wildcards_) {
    if (pattern_ == "." || pattern_ == "..") {
      if (!driveRoot) names_.push_back(pattern_);
    } else if (std::optional<std::string> found = LookUpName(hostDir_, pattern_)) {
      names_.push_back(std::move(*found));
    }
  } else {
    if (!ListDirectory(hostDir_, names_)) return kDosPathNotFound;
    if (!driveRoot) {
      names_.insert(names_.end(), {".", ".."});
      std::sort(names_.begin(), names_.end());
    }
  }
  return FindNext();
}

int DosSearch::FindNext() {
  while (next_ < names_.size()) {
    const std::string& name = names_[next_++];
    if (wildcards_ && !MatchesPattern(name, pattern_)) continue;
    struct stat st;
    if (lstat(JoinHostPath(hostDir_, name).c_str(), &st) != 0) continue;  // gone since the start
    const uint16_t attr = DosAttributesOf(st.st_mode, name);
    if ((attr & (faHidden | faSysFile | faDirectory) & ~mask_) != 0) continue;
    attr_ = attr;
    name_ = name;
    return kDosOk;
  }
  return kDosNoMoreFiles;
}

}  // namespace rtl
