#include "rtl/dos_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "rtl/dos_attributes.h"
#include "rtl/dos_errors.h"
#include "rtl/dos_path.h"
#include "rtl/string_list.h"

namespace rtl {

namespace {

// A directory is opened for search alone, which a directory that grants search but not read
// allows, and never through a link at its own name. Only a listing reads it.
constexpr int kSearchOnly = O_PATH | O_DIRECTORY | O_CLOEXEC;
constexpr int kBelowRoot = kSearchOnly | O_NOFOLLOW;

// The code for a directory that did not open: whatever is not there as a directory (a link
// included, which O_NOFOLLOW refuses) is a path not found.
int DirectoryCode(int hostErrno) {
  if (hostErrno == ENOENT || hostErrno == ENOTDIR || hostErrno == ELOOP) return kDosPathNotFound;
  return DosErrorOfErrno(hostErrno);
}

// Reads the names of the directory open at fd, but "." and "..", handing each with the entry
// type the listing gives to take: 0, or the DOS code of what failed (5 when reading is refused,
// 4 when no descriptor is left). The listing reads through a description of its own, opened for
// reading and closed again, so that a walk holds one descriptor for each directory it is in.
template <typename Take>
int ReadNames(int fd, Take&& take) {
  const FileDescriptor own(openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!own.IsOpen()) return DirectoryCode(errno);
  // The raw listing: it gives every entry's type, so that most entries need no look of their own.
  alignas(dirent64) char buffer[32 * 1024];
  int code = kDosOk;
  for (;;) {
    const ssize_t n = getdents64(own.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      code = DirectoryCode(errno);
      break;
    }
    if (n == 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const std::string_view name(entry->d_name);
      if (name != "." && name != "..") take(name, entry->d_type);
    }
  }
  return code;
}

// The entry of the directory open at fd whose name equals name ignoring ASCII case, the first
// in byte order: 0; 2 when none does; the code of a listing that failed.
int FindIgnoringCase(int fd, std::string_view name, std::string& found) {
  found.clear();
  bool any = false;
  const int code = ReadNames(fd, [&](std::string_view candidate, unsigned char) {
    if (SameText(candidate, name) && (!any || candidate < found)) {
      found = candidate;
      any = true;
    }
  });
  if (code != kDosOk) return code;
  return any ? kDosOk : kDosFileNotFound;
}

}  // namespace

uint16_t DosAttributesOf(unsigned hostMode, std::string_view name) {
  if (name == "." || name == "..") return faDirectory;
  uint16_t attr = S_ISDIR(hostMode) ? faDirectory : faArchive;
  // A link's own mode always allows writing, so a link is never read-only.
  if ((hostMode & S_IWUSR) == 0) attr |= faReadOnly;
  if (!name.empty() && name[0] == '.') attr |= faHidden;
  return attr;
}

void DosDirectory::Close() {
  fd_.Reset();
  driveRoot_ = false;
}

int DosDirectory::Open(std::string_view dosPath) {
  Close();
  if (!HasDosMeaning(dosPath)) return kDosPathNotFound;
  const std::string full = ExpandFileName(dosPath);
  if (full.size() < 3 || full[1] != ':') return kDosPathNotFound;
  const std::optional<std::string> drive = DriveHostDirectory(full[0]);
  if (!drive) return kDosInvalidDrive;

  FileDescriptor fd(open(drive->c_str(), kSearchOnly));
  if (!fd.IsOpen()) return DirectoryCode(errno);
  bool root = true;
  const std::string_view rest = std::string_view(full).substr(3);
  size_t i = 0;
  while (i < rest.size()) {
    size_t end = rest.find('\\', i);
    if (end == std::string_view::npos) end = rest.size();
    const std::string name(rest.substr(i, end - i));
    i = end + 1;
    if (name.empty()) continue;
    FileDescriptor next(openat(fd.Get(), name.c_str(), kBelowRoot));
    int err = errno;
    if (!next.IsOpen() && err == ENOENT) {
      // Only a name that no entry has exactly is looked up ignoring case, which takes a listing.
      std::string found;
      const int code = FindIgnoringCase(fd.Get(), name, found);
      if (code == kDosOk) {
        next.Reset(openat(fd.Get(), found.c_str(), kBelowRoot));
        err = errno;
      } else if (code != kDosFileNotFound) {
        return code;
      }
    }
    if (!next.IsOpen()) return DirectoryCode(err);
    fd = std::move(next);
    root = false;
  }
  fd_ = std::move(fd);
  driveRoot_ = root;
  return kDosOk;
}

int DosDirectory::OpenSubdirectory(const DosDirectory& parent, const std::string& name) {
  Close();
  FileDescriptor fd(openat(parent.fd_.Get(), name.c_str(), kBelowRoot));
  if (!fd.IsOpen()) return errno == ENOENT ? kDosFileNotFound : DirectoryCode(errno);
  fd_ = std::move(fd);
  return kDosOk;
}

bool DosDirectory::IsHostRoot() const {
  struct stat here, root;
  return fstat(fd_.Get(), &here) == 0 && stat("/", &root) == 0 && here.st_dev == root.st_dev && here.st_ino == root.st_ino;
}

std::optional<std::string> DosDirectory::LookUpName(std::string_view dosName) const {
  const std::string exact(dosName);
  struct stat st;
  if (fstatat(fd_.Get(), exact.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return exact;
  std::string found;
  if (FindIgnoringCase(fd_.Get(), dosName, found) != kDosOk) return std::nullopt;
  return found;
}

int DosDirectory::LookUpEntry(std::string_view dosName, DosEntry& entry) const {
  // An exact name is found without a listing, so also where the directory may not be read.
  if (Describe(std::string(dosName), entry)) return kDosOk;
  std::string found;
  const int code = FindIgnoringCase(fd_.Get(), dosName, found);
  if (code != kDosOk) return code;
  return Describe(found, entry) ? kDosOk : kDosFileNotFound;
}

bool DosDirectory::Describe(const std::string& name, DosEntry& entry) const {
  struct stat st;
  if (fstatat(fd_.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  entry.Name = name;
  entry.Attr = DosAttributesOf(st.st_mode, name);
  entry.HostMode = st.st_mode;
  entry.Device = st.st_dev;
  entry.Inode = st.st_ino;
  return true;
}

int DosDirectory::List(std::vector<Listed>& names) const {
  names.clear();
  const int code = ReadNames(fd_.Get(), [&](std::string_view name, unsigned char type) {
    if (name.find('\\') == std::string_view::npos) names.push_back({std::string(name), type});
  });
  if (code != kDosOk) {
    names.clear();
    return code;
  }
  std::sort(names.begin(), names.end(), [](const Listed& a, const Listed& b) { return a.Name < b.Name; });
  return kDosOk;
}

}  // namespace rtl
