// Directory listings kept for the case-blind name lookup, checked by the directory's stamp.

#include "rtl/directory_listings.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "rtl/file_descriptor.h"
#include "rtl/string_list.h"

namespace rtl {

namespace {

// How long before its listing a directory must have last changed for the listing to be
// kept: more than the coarsest tick of a file system's clock.
constexpr time_t kSettledSeconds = 2;
constexpr size_t kKeptListings = 16;
constexpr size_t kMostKeptNames = 4096;

struct Stamp {
  dev_t Device;
  ino_t Inode;
  off_t Size;
  timespec Modified;
  timespec Changed;

  explicit Stamp(const struct stat& st)
      : Device(st.st_dev), Inode(st.st_ino), Size(st.st_size), Modified(st.st_mtim),
        Changed(st.st_ctim) {}

  bool operator==(const Stamp& other) const {
    return Device == other.Device && Inode == other.Inode && Size == other.Size &&
           Modified.tv_sec == other.Modified.tv_sec && Modified.tv_nsec == other.Modified.tv_nsec &&
           Changed.tv_sec == other.Changed.tv_sec && Changed.tv_nsec == other.Changed.tv_nsec;
  }
};

struct Listing {
  std::string Directory;
  Stamp DirectoryStamp;
  std::vector<std::string> Names;
};

thread_local std::vector<Listing> keptListings;

std::optional<std::string> FindIn(const std::vector<std::string>& names, std::string_view name) {
  const std::string* best = nullptr;
  for (const std::string& candidate : names)
    if (SameText(candidate, name) && (best == nullptr || candidate < *best)) best = &candidate;
  if (best == nullptr) return std::nullopt;
  return *best;
}

struct CloseListing {
  void operator()(DIR* dir) const noexcept { closedir(dir); }
};

// The names of the open directory, without "." and ".."; the descriptor is closed. Nothing
// when it cannot be read.
std::optional<std::vector<std::string>> ReadNames(FileDescriptor fd) {
  const std::unique_ptr<DIR, CloseListing> dir(fdopendir(fd.Get()));
  if (dir == nullptr) return std::nullopt;
  (void)fd.Release();  // the listing closes it now
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

bool Settled(const Stamp& stamp) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return stamp.Changed.tv_sec + kSettledSeconds < now.tv_sec;
}

}  // namespace

std::optional<std::string> FindListedEntryIgnoringCase(const std::string& hostDir,
                                                       const struct stat& dirStat,
                                                       std::string_view name) {
  const Stamp current(dirStat);
  for (auto listing = keptListings.begin(); listing != keptListings.end(); ++listing) {
    if (listing->Directory != hostDir) continue;
    if (listing->DirectoryStamp == current) return FindIn(listing->Names, name);
    keptListings.erase(listing);
    break;
  }

  FileDescriptor fd(open(hostDir.empty() ? "." : hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.IsOpen()) return std::nullopt;
  // The stamp of what is read, which may differ from the caller's if the directory changed.
  struct stat st;
  if (fstat(fd.Get(), &st) != 0) return std::nullopt;
  std::optional<std::vector<std::string>> names = ReadNames(std::move(fd));
  if (!names) return std::nullopt;
  std::optional<std::string> found = FindIn(*names, name);
  const Stamp stamp(st);
  if (Settled(stamp) && names->size() <= kMostKeptNames) {
    if (keptListings.size() == kKeptListings) keptListings.erase(keptListings.begin());
    keptListings.push_back({hostDir, stamp, std::move(*names)});
  }
  return found;
}

}  // namespace rtl
