#include "rtl/dos_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "rtl/ascii_case.h"
#include "rtl/directory_listings.h"
#include "rtl/dos_errors.h"
#include "rtl/exceptions.h"

namespace rtl {

namespace {

// Nothing when the working directory is gone or cannot be named: no other directory, the
// host's root least of all, may stand in for it.
std::optional<std::string> HostWorkingDirectory() {
  // Asked several times for every file a run opens: a buffer on the stack serves nearly every
  // name, and the heap only a longer one.
  char local[PATH_MAX];
  if (getcwd(local, sizeof local) != nullptr) return std::string(local);
  if (errno != ERANGE) return std::nullopt;
  std::string buffer(2 * sizeof local, '\0');
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::char_traits<char>::length(buffer.data()));
      return buffer;
    }
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

// Drops "." and empty components and resolves ".." without climbing above the start; the
// components point into the texts they came from.
void AppendComponents(std::string_view path, std::vector<std::string_view>& parts) {
  size_t i = 0;
  while (i <= path.size()) {
    size_t end = i;
    while (end < path.size() && !IsPathDelimiter(path[end])) ++end;
    const std::string_view part = path.substr(i, end - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = end + 1;
  }
}

std::string Join(const std::vector<std::string_view>& parts, char separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

// The host directory dir holds path (both absolute, without trailing "/" unless "/"):
// the length of the matched prefix, or -1.
long Holds(std::string_view dir, std::string_view path) {
  if (dir == "/") return path.starts_with('/') ? 0 : -1;
  if (!path.starts_with(dir)) return -1;
  if (path.size() == dir.size() || path[dir.size()] == '/') return static_cast<long>(dir.size());
  return -1;
}

struct DriveMatch {
  char Letter = 0;          // 0: no drive holds the path
  std::string_view Rest;    // the part after the drive's host directory, "" or beginning with "/"
};

// The values of DOSDRIVE_A .. DOSDRIVE_Z as getenv gives them (nil for one not set), from one
// pass over the environment: a path is placed on its drive several times for every file a
// run opens, and each placement asks for every drive.
std::array<const char*, 26> DriveVariables() {
  constexpr std::string_view kPrefix = "DOSDRIVE_";
  std::array<const char*, 26> values{};
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (!text.starts_with(kPrefix) || text.size() < kPrefix.size() + 2) continue;
    const char letter = text[kPrefix.size()];
    if (letter < 'A' || letter > 'Z' || text[kPrefix.size() + 1] != '=') continue;
    // getenv gives the first entry of a name.
    const char*& value = values[static_cast<size_t>(letter - 'A')];
    if (value == nullptr) value = *entry + kPrefix.size() + 2;
  }
  return values;
}

// The host directory of the drive (upper case) whose variable has the value given (nil: not
// set), as DriveHostDirectory gives it.
std::optional<std::string> DriveDirectoryOf(char letter, const char* value) {
  if (value == nullptr || *value == '\0') {
    if (letter == 'C') return std::string("/");
    return std::nullopt;
  }
  std::string dir = value;
  if (dir[0] != '/') {
    const std::optional<std::string> cwd = HostWorkingDirectory();
    if (!cwd) return std::nullopt;
    dir = *cwd + "/" + dir;
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// The drive whose host directory holds an absolute host path, the longest match; a drive's
// directory counts in its given form and, when it differs, with its links resolved.
DriveMatch MatchDrive(std::string_view path) {
  DriveMatch best;
  long bestLength = -1;
  const std::array<const char*, 26> values = DriveVariables();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::optional<std::string> dir =
        DriveDirectoryOf(letter, values[static_cast<size_t>(letter - 'A')]);
    if (!dir) continue;
    long length = Holds(*dir, path);
    if (*dir != "/") {
      char resolved[PATH_MAX];
      if (realpath(dir->c_str(), resolved) != nullptr) {
        const std::string_view real(resolved);
        if (real != *dir) {
          const long realLength = Holds(real, path);
          if (realLength > length) length = realLength;
        }
      }
    }
    if (length > bestLength) {
      bestLength = length;
      best.Letter = letter;
      best.Rest = path.substr(static_cast<size_t>(length));
    }
  }
  return best;
}

struct DosLocation {
  char Drive;
  std::string Directory;  // beginning with "\"
};

// Nothing when the working directory lies on no drive or has no DOS name.
std::optional<DosLocation> CurrentLocation() {
  const std::optional<std::string> cwd = HostWorkingDirectory();
  if (!cwd) return std::nullopt;
  const DriveMatch match = MatchDrive(*cwd);
  if (match.Letter == 0) return std::nullopt;
  // A host name holding "\" has no DOS form: split there, it would name another directory.
  if (match.Rest.find('\\') != std::string_view::npos) return std::nullopt;
  std::string dir(match.Rest);
  for (char& c : dir)
    if (c == '/') c = '\\';
  if (dir.empty()) dir = "\\";
  return DosLocation{match.Letter, std::move(dir)};
}

// A drive-anchored DOS path below its host directory; ".." stays on the drive.
std::string AnchoredHostPath(const std::string& hostDir, std::string_view rest) {
  std::vector<std::string_view> parts;
  AppendComponents(rest, parts);
  if (parts.empty()) return hostDir;
  std::string out = hostDir == "/" ? std::string() : hostDir;
  out += '/';
  out += Join(parts, '/');
  if (IsPathDelimiter(rest.back())) out += '/';
  return out;
}

bool HasParentComponent(std::string_view path) {
  size_t i = 0;
  while (i <= path.size()) {
    size_t end = i;
    while (end < path.size() && !IsPathDelimiter(path[end])) ++end;
    if (path.substr(i, end - i) == "..") return true;
    i = end + 1;
  }
  return false;
}

// Where a path's directory part ends: its last "\" or "/", else the ":" of its drive. A ":"
// anywhere else is part of a host name.
size_t LastDelimiter(std::string_view path) {
  const size_t i = path.find_last_of("\\/");
  if (i == std::string_view::npos && HasDrivePrefix(path)) return 1;
  return i;
}

bool EntryExists(const std::string& hostPath) {
  struct stat st;
  return lstat(hostPath.c_str(), &st) == 0;
}

}  // namespace

std::optional<std::string> FindEntryIgnoringCase(const std::string& hostDir, std::string_view name) {
  struct stat st;
  if (stat(hostDir.empty() ? "." : hostDir.c_str(), &st) != 0) return std::nullopt;
  return FindListedEntryIgnoringCase(hostDir, st, name);
}

std::string CutTo255(std::string_view text) { return std::string(text.substr(0, kMaxShortString)); }

bool IsPathDelimiter(char c) { return c == '\\' || c == '/'; }

bool HasDrivePrefix(std::string_view path) { return path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0]); }

std::optional<std::string> DriveHostDirectory(char letter) {
  if (!IsAsciiLetter(letter)) return std::nullopt;
  letter = AsciiUpper(letter);
  const std::string name = std::string("DOSDRIVE_") + letter;
  return DriveDirectoryOf(letter, std::getenv(name.c_str()));
}

char CurrentDrive() {
  const std::optional<DosLocation> current = CurrentLocation();
  return current ? current->Drive : 0;
}

std::string CurrentDosDirectory() {
  std::optional<DosLocation> current = CurrentLocation();
  return current ? std::move(current->Directory) : std::string();
}

bool HasDosMeaning(std::string_view path) { return HasDrivePrefix(path) || CurrentLocation().has_value(); }

std::string ExpandFileName(std::string_view path) {
  if (path.empty()) return std::string();
  const bool hasDrive = HasDrivePrefix(path);
  const std::string_view rest = hasDrive ? path.substr(2) : path;
  const bool rooted = !rest.empty() && IsPathDelimiter(rest[0]);

  char drive = hasDrive ? AsciiUpper(path[0]) : 0;
  std::string base;  // the directory a relative path starts from; holds what parts point into
  if (!hasDrive || !rooted) {
    std::optional<DosLocation> current = CurrentLocation();
    if (!hasDrive) {
      // No drive's root stands in for a current directory that does not exist.
      if (!current) throw EInOutError(kDosPathNotFound);
      drive = current->Drive;
    }
    if (!rooted && current && drive == current->Drive) base = std::move(current->Directory);
  }
  std::vector<std::string_view> parts;
  AppendComponents(base, parts);
  AppendComponents(rest, parts);

  std::string out;
  out.reserve(path.size() + base.size() + 3);
  out += drive;
  out += ":\\";
  out += Join(parts, '\\');
  if (!parts.empty() && !rest.empty() && IsPathDelimiter(rest.back())) out += '\\';
  return out;
}

std::optional<std::string> HostPathOf(std::string_view dosPath) {
  if (HasDrivePrefix(dosPath)) {
    const char letter = AsciiUpper(dosPath[0]);
    const std::optional<std::string> hostDir = DriveHostDirectory(letter);
    if (!hostDir) return std::nullopt;
    const std::string_view rest = dosPath.substr(2);
    if (rest.empty() || !IsPathDelimiter(rest[0])) {
      // "D:foo" is relative to the current directory when D: is the current drive, and to
      // the drive's root otherwise.
      if (letter != CurrentDrive()) return AnchoredHostPath(*hostDir, rest);
      if (rest.empty()) return std::string(".");
      return HostPathOf(rest);
    }
    return AnchoredHostPath(*hostDir, rest);
  }
  const char current = CurrentDrive();
  if (current == 0) return std::nullopt;  // no DOS meaning
  if (!dosPath.empty() && IsPathDelimiter(dosPath[0])) {
    const std::optional<std::string> hostDir = DriveHostDirectory(current);
    if (!hostDir) return std::nullopt;
    return AnchoredHostPath(*hostDir, dosPath);
  }
  // A relative path stays relative to the working directory, unless ".." could take it
  // above the drive's root: then it is expanded first.
  if (HasParentComponent(dosPath)) return HostPathOf(ExpandFileName(dosPath));
  std::string out(dosPath);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::optional<std::string> HostPathIgnoringCase(std::string_view hostPath, size_t keptPrefix) {
  size_t i = keptPrefix < hostPath.size() ? keptPrefix : hostPath.size();
  if (i == 0 && hostPath.starts_with('/')) i = 1;
  std::string out(hostPath.substr(0, i));
  std::vector<std::string_view> names;
  while (i < hostPath.size()) {
    size_t end = hostPath.find('/', i);
    if (end == std::string_view::npos) end = hostPath.size();
    if (end > i) names.push_back(hostPath.substr(i, end - i));
    i = end + 1;
  }
  auto append = [&out](std::string_view name) {
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
  };

  // Mostly only the last name differs in case (a file named in another case than the disk
  // has it). When the directory that holds it exists as written, every name before it would
  // be found as written as well, and only the last is looked up, in that directory's listing.
  size_t next = 0;
  struct stat dirStat;
  bool dirStatted = false;
  if (names.size() > 1) {
    const std::string kept = out;
    for (size_t k = 0; k + 1 < names.size(); ++k) append(names[k]);
    if (stat(out.c_str(), &dirStat) == 0) {
      next = names.size() - 1;
      dirStatted = true;
    } else {
      out = kept;
    }
  }

  bool changed = false;
  bool lost = false;  // a name matched nothing: nothing below it can be found either
  for (; next < names.size(); ++next) {
    const std::string_view name = names[next];
    const size_t dirLength = out.size();
    append(name);
    if (lost || name == "." || name == ".." || EntryExists(out)) continue;
    const std::string dir = out.substr(0, dirLength);
    const std::optional<std::string> found =
        dirStatted ? FindListedEntryIgnoringCase(dir, dirStat, name) : FindEntryIgnoringCase(dir, name);
    if (found) {
      out.replace(out.size() - name.size(), name.size(), *found);
      changed = true;
    } else {
      lost = true;
    }
  }
  if (!changed) return std::nullopt;
  if (hostPath.size() > 1 && hostPath.back() == '/') out += '/';
  return out;
}

std::string DosPathOfHost(std::string_view hostPath) {
  std::string absolute;
  if (!hostPath.starts_with('/')) {
    const std::optional<std::string> cwd = HostWorkingDirectory();
    if (!cwd) return std::string(hostPath);
    absolute = *cwd + "/";
  }
  absolute += hostPath;
  std::vector<std::string_view> parts;
  AppendComponents(absolute, parts);
  const std::string normal = "/" + Join(parts, '/');
  const DriveMatch match = MatchDrive(normal);
  if (match.Letter == 0) return std::string(hostPath);
  std::string out;
  out += match.Letter;
  out += ':';
  if (match.Rest.empty()) return out + "\\";
  for (char c : match.Rest) out += c == '/' ? '\\' : c;
  return out;
}

std::string ExtractFilePath(std::string_view path) {
  const size_t i = LastDelimiter(path);
  if (i == std::string_view::npos) return std::string();
  return std::string(path.substr(0, i + 1));
}

std::string ExtractFileDir(std::string_view path) {
  const size_t i = LastDelimiter(path);
  if (i == std::string_view::npos) return std::string();
  // A root ("\", "C:\") keeps its delimiter; any other directory loses it.
  if (i > 0 && IsPathDelimiter(path[i]) && !IsPathDelimiter(path[i - 1]) && !(i == 2 && HasDrivePrefix(path)))
    return std::string(path.substr(0, i));
  return std::string(path.substr(0, i + 1));
}

std::string ExtractFileName(std::string_view path) {
  const size_t i = LastDelimiter(path);
  if (i == std::string_view::npos) return std::string(path);
  return std::string(path.substr(i + 1));
}

std::string ExtractFileExt(std::string_view path) {
  const size_t i = path.find_last_of('.');
  const size_t cut = LastDelimiter(path);
  if (i == std::string_view::npos || (cut != std::string_view::npos && i < cut)) return std::string();
  return std::string(path.substr(i));
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string out(path);
  if (out.empty() || !IsPathDelimiter(out.back())) out += '\\';
  return out;
}

}  // namespace rtl
