#include "rtl/dos_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "rtl/dos_attributes.h"
#include "rtl/dos_errors.h"
#include "rtl/dos_path.h"

namespace rtl {

namespace {

// A directory is opened to be read, and never through a link at its own name.
constexpr int kBelowRoot = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The code for a directory that did not open: whatever is not there as a directory (a link
// included, which O_NOFOLLOW refuses) is a path not found.
int DirectoryCode(int hostErrno) {
  if (hostErrno == ENOENT || hostErrno == ENOTDIR || hostErrno == ELOOP) return kDosPathNotFound;
  return DosErrorOfErrno(hostErrno);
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

DosDirectory::~DosDirectory() { Close(); }

DosDirectory::DosDirectory(DosDirectory&& other) noexcept : fd_(other.fd_), driveRoot_(other.driveRoot_) {
  other.fd_ = -1;
}

DosDirectory& DosDirectory::operator=(DosDirectory&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    driveRoot_ = other.driveRoot_;
    other.fd_ = -1;
  }
  return *this;
}

void DosDirectory::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  driveRoot_ = false;
}

int DosDirectory::Open(std::string_view dosPath) {
  Close();
  if (!HasDosMeaning(dosPath)) return kDosPathNotFound;
  const std::string full = ExpandFileName(dosPath);
  if (full.size() < 3 || full[1] != ':') return kDosPathNotFound;
  const std::optional<std::string> drive = DriveHostDirectory(full[0]);
  if (!drive) return kDosInvalidDrive;

  int fd = open(drive->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return DirectoryCode(errno);
  bool root = true;
  const std::string_view rest = std::string_view(full).substr(3);
  size_t i = 0;
  while (i < rest.size()) {
    size_t end = rest.find('\\', i);
    if (end == std::string_view::npos) end = rest.size();
    const std::string name(rest.substr(i, end - i));
    i = end + 1;
    if (name.empty()) continue;
    int next = openat(fd, name.c_str(), kBelowRoot);
    int err = errno;
    if (next < 0 && err == ENOENT) {
      // Only a name that no entry has exactly is looked up ignoring case.
      if (const std::optional<std::string> found = FindEntryIgnoringCase(fd, name)) {
        next = openat(fd, found->c_str(), kBelowRoot);
        err = errno;
      }
    }
    close(fd);
    if (next < 0) return DirectoryCode(err);
    fd = next;
    root = false;
  }
  fd_ = fd;
  driveRoot_ = root;
  return kDosOk;
}

int DosDirectory::OpenSubdirectory(const DosDirectory& parent, const std::string& name) {
  Close();
  const int fd = openat(parent.fd_, name.c_str(), kBelowRoot);
  if (fd < 0) return errno == ENOENT ? kDosFileNotFound : DirectoryCode(errno);
  fd_ = fd;
  return kDosOk;
}

bool DosDirectory::IsHostRoot() const {
  struct stat here, root;
  return fstat(fd_, &here) == 0 && stat("/", &root) == 0 && here.st_dev == root.st_dev && here.st_ino == root.st_ino;
}

std::optional<std::string> DosDirectory::LookUpName(std::string_view dosName) const {
  const std::string exact(dosName);
  struct stat st;
  if (fstatat(fd_, exact.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return exact;
  return FindEntryIgnoringCase(fd_, dosName);
}

int DosDirectory::LookUpEntry(std::string_view dosName, DosEntry& entry) const {
  if (Describe(std::string(dosName), entry)) return kDosOk;
  const std::optional<std::string> found = FindEntryIgnoringCase(fd_, dosName);
  return found && Describe(*found, entry) ? kDosOk : kDosFileNotFound;
}

bool DosDirectory::Describe(const std::string& name, DosEntry& entry) const {
  struct stat st;
  if (fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  entry.Name = name;
  entry.Attr = DosAttributesOf(st.st_mode, name);
  entry.HostMode = st.st_mode;
  entry.Device = st.st_dev;
  entry.Inode = st.st_ino;
  return true;
}

bool DosDirectory::List(std::vector<Listed>& names) const {
  names.clear();
  if (lseek(fd_, 0, SEEK_SET) != 0) return false;
  // The raw listing: it gives every entry's type, so that most entries need no look of their own.
  alignas(dirent64) char buffer[32 * 1024];
  for (;;) {
    const ssize_t n = getdents64(fd_, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const std::string_view name(entry->d_name);
      if (name == "." || name == ".." || name.find('\\') != std::string_view::npos) continue;
      names.push_back({std::string(name), entry->d_type});
    }
  }
  std::sort(names.begin(), names.end(), [](const Listed& a, const Listed& b) { return a.Name < b.Name; });
  return true;
}

}  // namespace rtl
