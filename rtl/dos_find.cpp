#include "rtl/dos_find.h"

#include <dirent.h>

#include <algorithm>

#include "rtl/dos_attributes.h"
#include "rtl/dos_errors.h"
#include "rtl/dos_names.h"
#include "rtl/dos_path.h"

namespace rtl {

namespace {

constexpr uint16_t kChosenByMask = faHidden | faSysFile | faDirectory;

}  // namespace

bool DosSearch::Admits(uint16_t attr) const { return (attr & kChosenByMask & ~mask_) == 0; }

int DosSearch::FindFirst(std::string_view pattern, uint16_t mask) {
  const std::string dirPart = ExtractFilePath(pattern);
  const std::string namePart = ExtractFileName(pattern);
  dir_ = nullptr;
  names_.clear();
  entry_ = DosEntry();
  if (namePart.empty()) return kDosNoMoreFiles;
  const int code = owned_.Open(dirPart.empty() ? std::string_view(".") : std::string_view(dirPart));
  if (code != kDosOk) return code;
  return FindFirst(owned_, namePart, mask);
}

int DosSearch::FindFirst(const DosDirectory& dir, std::string_view namePattern, uint16_t mask) {
  dir_ = &dir;
  names_.clear();
  next_ = 0;
  mask_ = mask;
  entry_ = DosEntry();
  pattern_ = std::string(namePattern);
  if (pattern_.empty()) return kDosNoMoreFiles;

  wildcards_ = HasWildcards(pattern_);
  if (!wildcards_) {
    // The one entry that the name finds, looked at once.
    if (pattern_ == "." || pattern_ == "..") {
      if (dir.IsDriveRoot()) return kDosNoMoreFiles;
      entry_.Name = pattern_;
      entry_.Attr = faDirectory;
    } else if (const int code = dir.LookUpEntry(pattern_, entry_); code != kDosOk) {
      return code == kDosFileNotFound ? kDosNoMoreFiles : code;
    }
    return Admits(entry_.Attr) ? kDosOk : kDosNoMoreFiles;
  }
  if (const int code = dir.List(names_); code != kDosOk) return code;
  if (!dir.IsDriveRoot()) {
    names_.push_back({".", DT_DIR});
    names_.push_back({"..", DT_DIR});
    std::sort(names_.begin(), names_.end(),
              [](const DosDirectory::Listed& a, const DosDirectory::Listed& b) { return a.Name < b.Name; });
  }
  return FindNext();
}

// Hot path: every entry of a tree being removed passes here. An entry that the mask refuses by
// its name or by the type the listing gave is passed over without a look of its own; the one
// look that an entry found gets is what the removal then works from.
int DosSearch::FindNext() {
  if (!wildcards_) return kDosNoMoreFiles;
  while (next_ < names_.size()) {
    const DosDirectory::Listed& listed = names_[next_++];
    if (!MatchesPattern(listed.Name, pattern_)) continue;
    if (listed.Name == "." || listed.Name == "..") {
      if (!Admits(faDirectory)) continue;
      entry_ = DosEntry();
      entry_.Name = listed.Name;
      entry_.Attr = faDirectory;
      return kDosOk;
    }
    uint16_t known = listed.Name[0] == '.' ? faHidden : 0;
    if (listed.Type == DT_DIR) known |= faDirectory;
    if (!Admits(known)) continue;
    if (!dir_->Describe(listed.Name, entry_)) continue;  // gone since the start
    if (!Admits(entry_.Attr)) continue;
    return kDosOk;
  }
  return kDosNoMoreFiles;
}

}  // namespace rtl
