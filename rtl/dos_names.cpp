#include "rtl/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "rtl/ascii_case.h"
#include "rtl/dos_path.h"

namespace rtl {

namespace {

// Glob matching with one backtrack point: the last "*" seen takes one more character each
// time the rest fails, which keeps it linear in practice and never recursive.
bool GlobMatch(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || AsciiUpper(pattern[p]) == AsciiUpper(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool Exists(const std::string& hostPath) {
  struct stat st;
  return lstat(hostPath.c_str(), &st) == 0;
}

}  // namespace

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (GlobMatch(name, pattern)) return true;
  return pattern.size() >= 2 && pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
         GlobMatch(name, pattern.substr(0, pattern.size() - 2));
}

bool ListDirectory(const std::string& hostDir, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(hostDir.c_str());
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == ".." || name.find('\\') != std::string_view::npos) continue;
    names.emplace_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return true;
}

std::optional<std::string> LookUpName(const std::string& hostDir, std::string_view name) {
  if (Exists(JoinHostPath(hostDir, name))) return std::string(name);
  return FindEntryIgnoringCase(hostDir, name);
}

std::string JoinHostPath(const std::string& hostDir, std::string_view name) {
  std::string out = hostDir;
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

std::optional<std::string> ResolveHostPath(std::string_view dosPath) {
  const std::string full = ExpandFileName(dosPath);
  if (full.size() < 3 || full[1] != ':' || full[2] != '\\') return std::nullopt;
  const std::optional<std::string> drive = DriveHostDirectory(full[0]);
  if (!drive) return std::nullopt;

  const std::string_view rest = std::string_view(full).substr(3);
  if (rest.empty()) return drive;
  // The common case, every name written as it stands, costs one call.
  std::string exact = JoinHostPath(*drive, rest);
  std::replace(exact.begin() + static_cast<std::ptrdiff_t>(drive->size()), exact.end(), '\\', '/');
  if (Exists(exact)) return exact;
  std::optional<std::string> matched = HostPathIgnoringCase(exact, drive->size());
  return matched ? std::move(matched) : std::move(exact);
}

}  // namespace rtl
