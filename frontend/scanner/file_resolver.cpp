#include "frontend/scanner/file_resolver.h"

#include "rtl/dos_errors.h"
#include "rtl/dos_path.h"
#include "rtl/string_list.h"
#include "rtl/text_file.h"

namespace {

// Up to and including the last "/", "\" or ":".
size_t DirectoryPartLength(std::string_view name) {
  const size_t last = name.find_last_of("/\\:");
  return last == std::string_view::npos ? 0 : last + 1;
}

bool IsAbsoluteName(std::string_view name) {
  return (!name.empty() && rtl::IsPathDelimiter(name[0])) || rtl::HasDrivePrefix(name);
}

bool EndsWithDelimiter(std::string_view path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// A reader for the first case variant of the candidate that exists; a file that exists but
// does not open counts as not found, so the search goes on. A file that opened but could not
// be read is an input error, not a missing file: it passes to the caller.
std::unique_ptr<TFileLineReader> TryOpen(const std::string& candidate) {
  const std::string found = TryCaseVariants(candidate);
  if (found.empty()) return nullptr;
  try {
    return std::make_unique<TFileLineReader>(found);
  } catch (const EInOutError& e) {
    if (e.ErrorCode == rtl::kDosDiskReadError) throw;
    return nullptr;
  } catch (const Exception&) {
    return nullptr;
  }
}

}  // namespace

std::string MainFileDirOf(std::string_view fileName) {
  const std::string_view dir = fileName.substr(0, DirectoryPartLength(fileName));
  if (dir.empty()) return {};
  // "C:" alone names the drive's current directory, where "C:b.pp" lies; "C:\" would be its
  // root.
  if (dir.size() == 2 && rtl::HasDrivePrefix(dir)) return std::string(dir);
  std::string result(dir);
  if (!EndsWithDelimiter(result)) result += '\\';
  return result;
}

std::string TryCaseVariants(const std::string& candidate) {
  if (rtl::FileExists(candidate)) return candidate;
  const size_t dirLength = DirectoryPartLength(candidate);
  const std::string_view dir = std::string_view(candidate).substr(0, dirLength);
  const std::string_view file = std::string_view(candidate).substr(dirLength);
  std::string variant = std::string(dir) + rtl::LowerCase(file);
  if (rtl::FileExists(variant)) return variant;
  variant = std::string(dir) + rtl::UpperCase(file);
  if (rtl::FileExists(variant)) return variant;
  return {};
}

void TFileResolver::AddIncludeDir(std::string_view directory) {
  std::string expanded = rtl::ExpandFileName(directory);
  if (!EndsWithDelimiter(expanded)) expanded += '\\';
  IncludeDirs.push_back(std::move(expanded));
}

std::unique_ptr<TFileLineReader> TFileResolver::OpenSourceFile(const std::string& fileName) {
  if (!rtl::FileExists(fileName)) throw EFileNotFoundError(fileName);
  return std::make_unique<TFileLineReader>(fileName);
}

std::unique_ptr<TFileLineReader> TFileResolver::OpenIncludeFile(const std::string& includeName) {
  if (IsAbsoluteName(includeName)) return TryOpen(includeName);
  for (const std::string& dir : IncludeDirs)
    if (auto reader = TryOpen(dir + includeName)) return reader;
  if (MainFileDir) return TryOpen(*MainFileDir + includeName);
  return nullptr;
}
