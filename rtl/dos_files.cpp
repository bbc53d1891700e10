#include "rtl/dos_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "rtl/dos_attributes.h"
#include "rtl/dos_errors.h"
#include "rtl/dos_find.h"
#include "rtl/dos_names.h"
#include "rtl/dos_path.h"

namespace rtl {

namespace {

struct Entry {
  int Code = kDosOk;  // not 0: the entry could not be reached
  std::string HostPath;
  struct stat Stat {};
};

// Looks the entry up without following a link at its end. A missing entry is 2 when its
// directory exists and 3 when that is missing too.
Entry LookUpEntry(std::string_view dosPath) {
  Entry entry;
  const std::optional<std::string> host = ResolveHostPath(dosPath);
  if (!host) {
    entry.Code = kDosInvalidDrive;
    return entry;
  }
  entry.HostPath = *host;
  while (entry.HostPath.size() > 1 && entry.HostPath.back() == '/') entry.HostPath.pop_back();
  if (lstat(entry.HostPath.c_str(), &entry.Stat) == 0) return entry;
  entry.Code = DosErrorOfErrno(errno);
  if (entry.Code == kDosFileNotFound) {
    const size_t slash = entry.HostPath.find_last_of('/');
    const std::string parent = slash == 0 ? std::string("/") : entry.HostPath.substr(0, slash);
    struct stat st;
    if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) entry.Code = kDosPathNotFound;
  }
  return entry;
}

bool IsDriveRoot(std::string_view dosPath) { return ExpandFileName(dosPath).size() == 3; }

bool IsWorkingDirectory(const struct stat& st) {
  struct stat cwd;
  return stat(".", &cwd) == 0 && cwd.st_dev == st.st_dev && cwd.st_ino == st.st_ino;
}

}  // namespace

int GetFileAttributes(std::string_view dosPath, uint16_t& attr) {
  const Entry entry = LookUpEntry(dosPath);
  if (entry.Code != kDosOk) return entry.Code;
  const size_t slash = entry.HostPath.find_last_of('/');
  attr = DosAttributesOf(entry.Stat.st_mode, std::string_view(entry.HostPath).substr(slash + 1));
  return kDosOk;
}

int SetFileAttributes(std::string_view dosPath, uint16_t attr) {
  const Entry entry = LookUpEntry(dosPath);
  if (entry.Code != kDosOk) return entry.Code;
  if (S_ISLNK(entry.Stat.st_mode)) return kDosOk;  // chmod would change the link's target
  const mode_t mode = entry.Stat.st_mode & 07777;
  const mode_t wanted = (attr & faReadOnly) != 0 ? mode & ~S_IWUSR : mode | S_IWUSR;
  if (wanted == mode) return kDosOk;
  return chmod(entry.HostPath.c_str(), wanted) == 0 ? kDosOk : DosErrorOfErrno(errno);
}

int EraseFile(std::string_view dosPath) {
  const Entry entry = LookUpEntry(dosPath);
  if (entry.Code != kDosOk) return entry.Code;
  if (S_ISDIR(entry.Stat.st_mode)) return kDosAccessDenied;
  // Root may unlink anything; DOS refuses a read-only file to everyone.
  if (!S_ISLNK(entry.Stat.st_mode) && (entry.Stat.st_mode & S_IWUSR) == 0) return kDosAccessDenied;
  return unlink(entry.HostPath.c_str()) == 0 ? kDosOk : DosErrorOfErrno(errno);
}

int RemoveDirectory(std::string_view dosPath) {
  const Entry entry = LookUpEntry(dosPath);
  if (entry.Code != kDosOk) return entry.Code;
  if (!S_ISDIR(entry.Stat.st_mode)) return kDosPathNotFound;
  if (IsDriveRoot(dosPath)) return kDosAccessDenied;
  if ((entry.Stat.st_mode & S_IWUSR) == 0) return kDosAccessDenied;
  if (IsWorkingDirectory(entry.Stat)) return kDosCurrentDirectory;
  return rmdir(entry.HostPath.c_str()) == 0 ? kDosOk : DosErrorOfErrno(errno);
}

}  // namespace rtl
