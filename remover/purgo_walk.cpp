#include "remover/purgo_walk.h"

#include "remover/purgo_messages.h"
#include "remover/purgo_settings.h"
#include "remover/purgo_wait.h"
#include "rtl/dos_attributes.h"
#include "rtl/dos_errors.h"
#include "rtl/dos_files.h"
#include "rtl/dos_find.h"
#include "rtl/dos_names.h"
#include "rtl/dos_path.h"

namespace {

// Every file and no directory; the same with directories.
constexpr uint16_t kMaskFiles = rtl::faReadOnly | rtl::faHidden | rtl::faSysFile | rtl::faArchive;
constexpr uint16_t kMaskFilesAndDirectories = kMaskFiles | rtl::faDirectory;
// What -f clears before a removal; every other bit is kept.
constexpr uint16_t kProtection = rtl::faReadOnly | rtl::faSysFile;
static_assert(kMaskFiles == 39 && kMaskFilesAndDirectories == 55 && static_cast<uint16_t>(~kProtection) == 65530);
constexpr std::string_view kAllNames = "*";     // long file names are offered
constexpr std::string_view kCannotBeRemoved = ": Cannot be removed";

constexpr std::string_view kHostRoot = ": refusing to remove the root of the host file system";

bool IsRootPath(const std::string& path) {
  if (path.empty() || path.back() != '\\') return false;
  return (path.size() == 3 && path[1] == ':') || (path.size() == 2 && path[0] == '\\');
}

// A path longer than a text holds is never cut and acted on: the cut one names another entry.
bool FitsText(const PurgoOptions& options, PurgoCounters& counters, const std::string& path) {
  if (path.size() <= rtl::kMaxShortString) return true;
  ++counters.MatchCount;
  const std::string shown = path.substr(0, rtl::kMaxShortString - kCannotBeRemoved.size());
  PurgoReportErrorCode(options, PurgoJoin(shown, kCannotBeRemoved), rtl::kDosPathNotFound);
  return false;
}

// A code that says a directory is not there, which leaves nothing to report of it.
bool IsMissing(int code) {
  return code == rtl::kDosFileNotFound || code == rtl::kDosPathNotFound || code == rtl::kDosInvalidDrive;
}

void RefuseDirectory(PurgoCounters& counters, const std::string& specPath, std::string_view why) {
  PurgoReportError(PurgoJoin(specPath, why));
  ++counters.MatchCount;
}

// What one removal acts on: an entry of an open directory, or the code of a look-up that
// found none.
struct Target {
  const rtl::DosDirectory* Dir = nullptr;
  rtl::DosEntry Entry;
  int LookUpCode = rtl::kDosOk;
};

using Removal = int (*)(const rtl::DosDirectory&, const rtl::DosEntry&);

// The attempts at one removal: only a refusal (5) is tried again, RetryCount times in all.
int Attempt(const PurgoOptions& options, PurgoCounters& counters, Removal removal, const Target& target) {
  const auto once = [&] {
    counters.LastIOResult = target.Dir != nullptr ? removal(*target.Dir, target.Entry) : target.LookUpCode;
    return PurgoLastIOResult(counters);
  };
  int code = once();
  for (int32_t attempt = 1; code == rtl::kDosAccessDenied && attempt < options.RetryCount; ++attempt) {
    PurgoShowVerbose(options, "Removal attempt failed, waiting " + PurgoNumberToText(options.RetryWait) +
                                  " seconds before trying again...");
    PurgoWaitSeconds(options.RetryWait);
    code = once();
  }
  return code;
}

// Begins one removal: the verbose line, the count (a kept entry is counted too), the
// question and the protection clearing. False when the user keeps the entry.
bool PrepareRemoval(const PurgoOptions& options, PurgoCounters& counters, Target& target, const std::string& path,
                    std::string_view prompt) {
  PurgoShowVerbose(options, PurgoJoin("removing '", path + "'"));
  ++counters.MatchCount;
  if (options.OptInteractive && !PurgoAskUser(prompt, path)) return false;
  if (options.OptForce) PurgoClearProtection(target.Entry);
  return true;
}

// The line for a failure on path: a refusal as "Permission denied", any other code as
// "Cannot be removed" with its number (which -f silences).
void ReportFailure(const PurgoOptions& options, const std::string& path, int code) {
  if (code == rtl::kDosAccessDenied) {
    PurgoReportError(PurgoJoin(path, ": Permission denied"));
  } else {
    PurgoReportErrorCode(options, PurgoJoin(path, kCannotBeRemoved), code);
  }
}

void RemoveFile(const PurgoOptions& options, PurgoCounters& counters, Target& target, const std::string& path) {
  if (!PrepareRemoval(options, counters, target, path, "remove ")) return;
  const int code = Attempt(options, counters, rtl::EraseEntry, target);
  if (code == rtl::kDosOk) return;
  if (code == rtl::kDosFileNotFound) {
    PurgoReportError(PurgoJoin(path, ": No such file or directory"));
  } else {
    ReportFailure(options, path, code);
  }
}

void RemoveDirectory(const PurgoOptions& options, PurgoCounters& counters, Target& target, const std::string& path) {
  if (!PrepareRemoval(options, counters, target, path, "remove directory ")) return;
  const int code = Attempt(options, counters, rtl::RemoveDirectoryEntry, target);
  if (code != rtl::kDosOk) ReportFailure(options, path, code);
}

Target Locate(const std::string& path, rtl::DosDirectory& dir) {
  Target target;
  target.LookUpCode = rtl::LocateEntry(path, dir, target.Entry);
  if (target.LookUpCode == rtl::kDosOk) target.Dir = &dir;
  return target;
}

// One level of the walk, in its own frame so that levels nest. At the top the file
// specification is looked up from its path; below it, a level is a subdirectory that the
// directory pass of the level above found in the directory it holds open.
class Level {
 public:
  Level(const PurgoOptions& options, PurgoCounters& counters, std::string specPath)
      : options_(options), counters_(counters), specPath_(std::move(specPath)) {}

  void WalkTop();
  void WalkSubdirectory(const rtl::DosDirectory& holder, const rtl::DosEntry& found);

 private:
  bool Enter(const rtl::DosDirectory& holder);
  void WalkEntries();
  void ReportUnsearchable(int code);

  const PurgoOptions& options_;
  PurgoCounters& counters_;
  std::string specPath_;
  std::string searchDir_;    // SearchDir, for the paths of the lines
  std::string namePattern_;  // NamePattern
  rtl::DosDirectory parent_;  // the directory part of the file specification, at the top
  rtl::DosDirectory walked_;  // the directory named, while its entries are walked
  const rtl::DosDirectory* searchIn_ = nullptr;  // the directory that SearchDir names
  const rtl::DosDirectory* holder_ = nullptr;    // the directory that holds the one named
  rtl::DosEntry named_;                          // the directory named, as its holder found it
  bool removeDirAfter_ = false;
};

void Level::WalkTop() {
  if (IsRootPath(specPath_)) {
    if (!options_.OptRecursive) return RefuseDirectory(counters_, specPath_, ": is a directory");
    if (const int code = walked_.Open(specPath_); code != rtl::kDosOk) return ReportUnsearchable(code);
    if (walked_.IsHostRoot()) return RefuseDirectory(counters_, specPath_, kHostRoot);
    searchIn_ = &walked_;  // a root is never removed itself
    searchDir_ = specPath_;
    namePattern_ = kAllNames;
    return WalkEntries();
  }
  if (specPath_.back() == '\\') specPath_.pop_back();
  const std::string name = rtl::ExtractFileName(specPath_);
  searchDir_ = rtl::ExtractFilePath(specPath_);
  if (const int code = parent_.Open(searchDir_); code != rtl::kDosOk) return ReportUnsearchable(code);
  // With -r a pattern in the host's root would walk several of its trees: none is taken. A name
  // there walks the one tree it names, as anywhere else.
  if (options_.OptRecursive && rtl::HasWildcards(name) && parent_.IsHostRoot())
    return RefuseDirectory(counters_, specPath_, kHostRoot);

  rtl::DosSearch search;
  if (search.FindFirst(parent_, name, kMaskFilesAndDirectories) == rtl::kDosOk &&
      (search.Attr() & rtl::faDirectory) != 0 && (search.Name() == name || !rtl::HasWildcards(specPath_))) {
    named_ = search.Entry();
    holder_ = &parent_;
    if (options_.OptRecursive) {
      if (!Enter(parent_)) return;
    } else if (!options_.OptDirectory) {
      return RefuseDirectory(counters_, specPath_, ": is a directory");
    }
    // With -d alone only an empty directory goes: its entries are not walked.
    removeDirAfter_ = true;
  } else {
    searchIn_ = &parent_;
    namePattern_ = name;
  }
  WalkEntries();
}

// A subdirectory that the directory pass found is known to be one, so it is not searched as a
// pattern again (a name holding "*" or "?" would match its siblings).
void Level::WalkSubdirectory(const rtl::DosDirectory& holder, const rtl::DosEntry& found) {
  named_ = found;
  holder_ = &holder;
  if (!Enter(holder)) return;
  removeDirAfter_ = true;
  WalkEntries();
}

// Opens the directory named from its holder, without following a link. False when the level
// ends here: the name is gone, it is refused as the host's root, it does not open for another
// reason than a refusal (which its removal reports), or something that is no directory has taken
// its place, which is then removed as what it is now, a file.
bool Level::Enter(const rtl::DosDirectory& holder) {
  const int code = walked_.OpenSubdirectory(holder, named_.Name);
  if (code == rtl::kDosOk) {
    if (walked_.IsHostRoot()) {
      RefuseDirectory(counters_, specPath_, kHostRoot);
      return false;
    }
    searchIn_ = &walked_;
    searchDir_ = rtl::IncludeTrailingPathDelimiter(specPath_);
    namePattern_ = kAllNames;
    return true;
  }
  if (code == rtl::kDosFileNotFound) return false;
  if (code == rtl::kDosPathNotFound) {
    Target target{&holder, {}, rtl::kDosOk};
    if (holder.Describe(named_.Name, target.Entry) && (target.Entry.Attr & rtl::faDirectory) == 0)
      RemoveFile(options_, counters_, target, specPath_);
    return false;
  }
  if (code == rtl::kDosAccessDenied) return true;  // nothing in it is walked; its removal says why it stays
  ReportUnsearchable(code);
  return false;
}

// A directory of the walk that cannot be searched, for another reason than that it is missing:
// one that may not be read reads as a refusal, anything else (no descriptor left) by its code,
// and either counts as matched.
void Level::ReportUnsearchable(int code) {
  if (IsMissing(code)) return;
  ++counters_.MatchCount;
  ReportFailure(options_, specPath_, code);
}

void Level::WalkEntries() {
  if (searchIn_ != nullptr) {
    rtl::DosSearch search;
    int rc = search.FindFirst(*searchIn_, namePattern_, kMaskFiles);
    // A directory named for removal that may not be read is reported by that removal; one that
    // cannot be listed for another reason stays, since what it holds is not reached.
    if (rc != rtl::kDosOk && rc != rtl::kDosNoMoreFiles && (rc != rtl::kDosAccessDenied || !removeDirAfter_) &&
        !IsMissing(rc))
      return ReportUnsearchable(rc);
    for (; rc == rtl::kDosOk; rc = search.FindNext()) {
      const std::string path = searchDir_ + search.Name();
      if (!FitsText(options_, counters_, path)) continue;
      Target target{searchIn_, search.Entry(), rtl::kDosOk};
      RemoveFile(options_, counters_, target, path);
    }
    if (options_.OptRecursive) {
      for (rc = search.FindFirst(*searchIn_, namePattern_, kMaskFilesAndDirectories); rc == rtl::kDosOk;
           rc = search.FindNext()) {
        if ((search.Attr() & rtl::faDirectory) == 0 || search.Name() == "." || search.Name() == "..") continue;
        const std::string path = searchDir_ + search.Name();
        if (!FitsText(options_, counters_, path)) continue;
        if (options_.OptInteractive && !PurgoAskUser("descend directory ", path)) continue;
        Level(options_, counters_, path).WalkSubdirectory(*searchIn_, search.Entry());
      }
    }
  }
  if (removeDirAfter_) {
    Target target{holder_, named_, rtl::kDosOk};
    RemoveDirectory(options_, counters_, target, specPath_);
  }
}

}  // namespace

int PurgoLastIOResult(PurgoCounters& counters) {
  const int code = counters.LastIOResult;
  counters.LastIOResult = 0;
  return code;
}

void PurgoClearProtection(rtl::DosEntry& entry) {
  if ((entry.Attr & kProtection) != 0) entry.Attr &= static_cast<uint16_t>(~kProtection);
}

void PurgoRemoveFile(const PurgoOptions& options, PurgoCounters& counters, const std::string& path) {
  rtl::DosDirectory dir;
  Target target = Locate(path, dir);
  RemoveFile(options, counters, target, path);
}

void PurgoRemoveDirectory(const PurgoOptions& options, PurgoCounters& counters, const std::string& path) {
  rtl::DosDirectory dir;
  Target target = Locate(path, dir);
  RemoveDirectory(options, counters, target, path);
}

void PurgoRemoveSpecification(const PurgoOptions& options, PurgoCounters& counters, const std::string& specPath) {
  Level(options, counters, specPath).WalkTop();
}
