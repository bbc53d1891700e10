#include "rtl/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "rtl/dos_attributes.h"
#include "rtl/dos_errors.h"
#include "rtl/dos_path.h"

namespace rtl {

namespace {

// The attributes that decide a refusal: those the entry carries, but a read-only entry is looked
// at again (a retry after a refusal must see a change). A protection bit that the caller cleared
// stays cleared: the entry carries it no longer.
uint16_t AttributesNow(const DosDirectory& dir, const DosEntry& entry) {
  if ((entry.Attr & faReadOnly) == 0) return entry.Attr;
  DosEntry now;
  return dir.Describe(entry.Name, now) ? now.Attr : entry.Attr;
}

bool IsWorkingDirectory(const DosEntry& entry) {
  struct stat cwd;
  return stat(".", &cwd) == 0 && cwd.st_dev == entry.Device && cwd.st_ino == entry.Inode;
}

}  // namespace

int EraseEntry(const DosDirectory& dir, const DosEntry& entry) {
  const uint16_t attr = AttributesNow(dir, entry);
  if ((attr & (faDirectory | faReadOnly)) != 0) return kDosAccessDenied;
  return unlinkat(dir.Fd(), entry.Name.c_str(), 0) == 0 ? kDosOk : DosErrorOfErrno(errno);
}

int RemoveDirectoryEntry(const DosDirectory& dir, const DosEntry& entry) {
  const uint16_t attr = AttributesNow(dir, entry);
  if ((attr & faDirectory) == 0) return kDosPathNotFound;
  if ((attr & faReadOnly) != 0) return kDosAccessDenied;
  if (IsWorkingDirectory(entry)) return kDosCurrentDirectory;
  if (unlinkat(dir.Fd(), entry.Name.c_str(), AT_REMOVEDIR) == 0) return kDosOk;
  // Whatever took the name meanwhile is not a directory: the path to a directory is not found.
  return errno == ENOTDIR ? kDosPathNotFound : DosErrorOfErrno(errno);
}

int LocateEntry(std::string_view dosPath, DosDirectory& dir, DosEntry& entry) {
  if (!HasDosMeaning(dosPath)) return kDosPathNotFound;
  std::string full = ExpandFileName(dosPath);
  if (full.size() > 3 && full.back() == '\\') full.pop_back();
  if (full.size() <= 3) {
    const int code = dir.Open(full);
    if (code != kDosOk) return code;
    return dir.Describe(".", entry) ? kDosOk : kDosPathNotFound;
  }
  const int code = dir.Open(ExtractFilePath(full));
  if (code != kDosOk) return code;
  return dir.LookUpEntry(ExtractFileName(full), entry);
}

int GetFileAttributes(std::string_view dosPath, uint16_t& attr) {
  DosDirectory dir;
  DosEntry entry;
  const int code = LocateEntry(dosPath, dir, entry);
  if (code == kDosOk) attr = entry.Name == "." ? faDirectory : entry.Attr;
  return code;
}

int SetFileAttributes(std::string_view dosPath, uint16_t attr) {
  DosDirectory dir;
  DosEntry entry;
  const int code = LocateEntry(dosPath, dir, entry);
  if (code != kDosOk) return code;
  if (S_ISLNK(entry.HostMode)) return kDosOk;  // a link's mode is not its own to change
  const mode_t mode = entry.HostMode & 07777;
  const mode_t wanted = (attr & faReadOnly) != 0 ? mode & ~S_IWUSR : mode | S_IWUSR;
  if (wanted == mode) return kDosOk;
  // Relative to the directory and refusing a link, should one have taken the name meanwhile.
  return fchmodat(dir.Fd(), entry.Name.c_str(), wanted, AT_SYMLINK_NOFOLLOW) == 0 ? kDosOk : DosErrorOfErrno(errno);
}

int EraseFile(std::string_view dosPath) {
  DosDirectory dir;
  DosEntry entry;
  const int code = LocateEntry(dosPath, dir, entry);
  if (code != kDosOk) return code;
  if (entry.Name == ".") return kDosAccessDenied;  // a drive's root
  return EraseEntry(dir, entry);
}

int RemoveDirectory(std::string_view dosPath) {
  DosDirectory dir;
  DosEntry entry;
  const int code = LocateEntry(dosPath, dir, entry);
  if (code != kDosOk) return code;
  if (entry.Name == ".") return kDosAccessDenied;  // a drive's root
  return RemoveDirectoryEntry(dir, entry);
}

}  // namespace rtl
