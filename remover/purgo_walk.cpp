#include "remover/purgo_walk.h"

#include <climits>
#include <cstdlib>

#include "remover/purgo_messages.h"
#include "remover/purgo_settings.h"
#include "remover/purgo_wait.h"
#include "rtl/dos_attributes.h"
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

bool IsRootPath(const std::string& path) {
  if (path.empty() || path.back() != '\\') return false;
  return (path.size() == 3 && path[1] == ':') || (path.size() == 2 && path[0] == '\\');
}

// A directory by its own entry, a link never being one.
bool IsDirectoryEntry(const std::string& path) {
  uint16_t attr = 0;
  return rtl::GetFileAttributes(path, attr) == rtl::kDosOk && (attr & rtl::faDirectory) != 0;
}

// A path longer than a text holds is never cut and acted on: the cut one names another entry.
bool FitsText(const PurgoOptions& options, PurgoCounters& counters, const std::string& path) {
  if (path.size() <= rtl::kMaxShortString) return true;
  ++counters.MatchCount;
  const std::string shown = path.substr(0, rtl::kMaxShortString - kCannotBeRemoved.size());
  PurgoReportErrorCode(options, PurgoJoin(shown, kCannotBeRemoved), rtl::kDosPathNotFound);
  return false;
}

void RefuseDirectory(PurgoCounters& counters, const std::string& specPath, std::string_view why) {
  PurgoReportError(PurgoJoin(specPath, why));
  ++counters.MatchCount;
}

// The attempts at one removal: only a refusal (5) is tried again, RetryCount times in all.
int Attempt(const PurgoOptions& options, PurgoCounters& counters, int (*removal)(std::string_view),
            const std::string& path) {
  counters.LastIOResult = removal(path);
  int code = PurgoLastIOResult(counters);
  for (int32_t attempt = 1; code == rtl::kDosAccessDenied && attempt < options.RetryCount; ++attempt) {
    PurgoShowVerbose(options, "Removal attempt failed, waiting " + PurgoNumberToText(options.RetryWait) +
                                  " seconds before trying again...");
    PurgoWaitSeconds(options.RetryWait);
    counters.LastIOResult = removal(path);
    code = PurgoLastIOResult(counters);
  }
  return code;
}

// Begins one removal: the verbose line, the count (a kept entry is counted too), the
// question and the protection clearing. False when the user keeps the entry.
bool PrepareRemoval(const PurgoOptions& options, PurgoCounters& counters, const std::string& path,
                    std::string_view prompt) {
  PurgoShowVerbose(options, PurgoJoin("removing '", path + "'"));
  ++counters.MatchCount;
  if (options.OptInteractive && !PurgoAskUser(prompt, path)) return false;
  if (options.OptForce) PurgoClearProtection(path);
  return true;
}

// The walk of one level. A subdirectory that the directory pass found is known to be one, so
// it is not searched as a pattern again (a name holding "*" or "?" would match its siblings).
void Walk(const PurgoOptions& options, PurgoCounters& counters, std::string specPath, bool subdirectory) {
  bool removeDirAfter = false;
  bool walkEntries = true;
  std::string searchDir;
  std::string namePattern;
  rtl::DosSearch search;

  if (IsRootPath(specPath)) {
    if (!options.OptRecursive) return RefuseDirectory(counters, specPath, ": is a directory");
    if (PurgoIsHostRoot(specPath))
      return RefuseDirectory(counters, specPath, ": refusing to remove the root of the host file system");
    searchDir = specPath;  // a root is never removed itself
    namePattern = kAllNames;
  } else {
    if (specPath.back() == '\\') specPath.pop_back();
    const std::string name = rtl::ExtractFileName(specPath);
    bool namesDirectory = subdirectory && IsDirectoryEntry(specPath);
    if (!namesDirectory && search.FindFirst(specPath, kMaskFilesAndDirectories) == rtl::kDosOk &&
        (search.Attr() & rtl::faDirectory) != 0) {
      namesDirectory = search.Name() == name || !rtl::HasWildcards(specPath);
    }
    if (namesDirectory) {
      if (options.OptRecursive) {
        if (!subdirectory && PurgoIsHostRoot(specPath))
          return RefuseDirectory(counters, specPath, ": refusing to remove the root of the host file system");
        searchDir = rtl::IncludeTrailingPathDelimiter(specPath);
        namePattern = kAllNames;
      } else if (options.OptDirectory) {
        walkEntries = false;  // only an empty directory goes without -r
      } else {
        return RefuseDirectory(counters, specPath, ": is a directory");
      }
      removeDirAfter = true;
    } else {
      searchDir = rtl::ExtractFilePath(specPath);
      namePattern = name;
    }
  }

  if (walkEntries) {
    const std::string pattern = searchDir + namePattern;
    for (int rc = search.FindFirst(pattern, kMaskFiles); rc == rtl::kDosOk; rc = search.FindNext()) {
      const std::string path = searchDir + search.Name();
      if (FitsText(options, counters, path)) PurgoRemoveFile(options, counters, path);
    }
    if (options.OptRecursive) {
      for (int rc = search.FindFirst(pattern, kMaskFilesAndDirectories); rc == rtl::kDosOk; rc = search.FindNext()) {
        if ((search.Attr() & rtl::faDirectory) == 0 || search.Name() == "." || search.Name() == "..") continue;
        const std::string path = searchDir + search.Name();
        if (!FitsText(options, counters, path)) continue;
        if (options.OptInteractive && !PurgoAskUser("descend directory ", path)) continue;
        Walk(options, counters, path, true);
      }
    }
  }
  if (removeDirAfter) PurgoRemoveDirectory(options, counters, specPath);
}

}  // namespace

int PurgoLastIOResult(PurgoCounters& counters) {
  const int code = counters.LastIOResult;
  counters.LastIOResult = 0;
  return code;
}

void PurgoClearProtection(std::string_view path) {
  uint16_t attr = 0;
  if (rtl::GetFileAttributes(path, attr) != rtl::kDosOk) return;
  if ((attr & kProtection) != 0) rtl::SetFileAttributes(path, attr & static_cast<uint16_t>(~kProtection));
}

void PurgoRemoveFile(const PurgoOptions& options, PurgoCounters& counters, const std::string& path) {
  if (!PrepareRemoval(options, counters, path, "remove ")) return;
  const int code = Attempt(options, counters, rtl::EraseFile, path);
  if (code == rtl::kDosOk) return;
  if (code == rtl::kDosFileNotFound) {
    PurgoReportError(PurgoJoin(path, ": No such file or directory"));
  } else if (code == rtl::kDosAccessDenied) {
    PurgoReportError(PurgoJoin(path, ": Permission denied"));
  } else {
    PurgoReportErrorCode(options, PurgoJoin(path, kCannotBeRemoved), code);
  }
}

void PurgoRemoveDirectory(const PurgoOptions& options, PurgoCounters& counters, const std::string& path) {
  if (!PrepareRemoval(options, counters, path, "remove directory ")) return;
  const int code = Attempt(options, counters, rtl::RemoveDirectory, path);
  if (code == rtl::kDosOk) return;
  if (code == rtl::kDosAccessDenied) {
    PurgoReportError(PurgoJoin(path, ": Permission denied"));
  } else {
    PurgoReportErrorCode(options, PurgoJoin(path, kCannotBeRemoved), code);
  }
}

void PurgoRemoveSpecification(const PurgoOptions& options, PurgoCounters& counters, const std::string& specPath) {
  Walk(options, counters, specPath, false);
}

bool PurgoIsHostRoot(const std::string& dosPath) {
  const std::optional<std::string> host = rtl::ResolveHostPath(dosPath);
  if (!host) return false;
  char resolved[PATH_MAX];
  return realpath(host->c_str(), resolved) != nullptr && std::string_view(resolved) == "/";
}
