#pragma once
// DOS paths over the host file system. "\" and "/" both separate directories; a path may
// begin with a drive letter and ":". Drive C: is the host root "/" unless DOSDRIVE_C names
// another host directory; DOSDRIVE_A .. DOSDRIVE_Z likewise, and a drive without a host
// directory does not exist.

#include <optional>
#include <string>
#include <string_view>

namespace rtl {

constexpr size_t kMaxShortString = 255;

// The first 255 bytes of text.
std::string CutTo255(std::string_view text);

bool IsPathDelimiter(char c);

// The path begins with a drive: an ASCII letter (either case) and ":".
bool HasDrivePrefix(std::string_view path);

// The host directory of a drive letter (either case), without a trailing "/" unless it is
// "/"; nothing when the drive does not exist.
std::optional<std::string> DriveHostDirectory(char letter);

// The current drive letter (upper case) and its DOS directory (beginning with "\"), from
// the host working directory: the drive whose host directory holds it, the longest match.
// Outside every drive there is none: the letter is 0 and the directory empty; so too for a
// working directory that is gone or whose path holds a "\" (no DOS path names it).
char CurrentDrive();
std::string CurrentDosDirectory();

// A name has a DOS meaning unless it lacks a drive letter while the working directory lies on
// no drive: then neither a current drive nor a current directory exists for it to start from,
// and no drive's root may stand in for them. "D:foo" always has one (a drive that is not the
// current one starts from its root).
bool HasDosMeaning(std::string_view path);

// Expands a path the DOS way: the current drive and directory go in front of a path that
// lacks them, "." and ".." are resolved (".." never climbs above the root), the drive
// letter is upper-cased, case is otherwise kept, "\" separates. "D:foo" is relative to the
// root of D: unless D: is the current drive. A path without a DOS meaning raises
// EInOutError 3 (path not found).
std::string ExpandFileName(std::string_view path);

// The host path for a DOS path, as used at the system-call boundary: a relative path stays
// relative to the working directory, separators become "/", a drive prefix is replaced by
// its host directory. Nothing when the path names a drive that does not exist or has no DOS
// meaning.
std::optional<std::string> HostPathOf(std::string_view dosPath);

// Names are matched as DOS matches them: for a host path (from HostPathOf) that does not
// exist as written, each of its names that has no exact entry is looked up in its directory
// ignoring ASCII case, the first match in byte order taken; a name that matches nothing is
// kept as written, so that the call using the path fails as it should. The first keptPrefix
// bytes (a drive's host directory) are taken as they stand. Nothing when no name was
// changed. Callers try the exact path first and ask this only when that fails.
std::optional<std::string> HostPathIgnoringCase(std::string_view hostPath, size_t keptPrefix = 0);

// The entry of a host directory whose name equals name ignoring ASCII case, the first in byte
// order; nothing when none does or the directory cannot be read. The directory is named by its
// host path; its listing may be kept for later lookups (see directory_listings.h).
std::optional<std::string> FindEntryIgnoringCase(const std::string& hostDir, std::string_view name);

// The DOS form of a host path: the drive whose host directory holds it (longest match) and
// the rest with "\"; the host path itself when no drive holds it.
std::string DosPathOfHost(std::string_view hostPath);

// Splitting, as the DOS run-time does: the directory part keeps its trailing delimiter. Only a
// drive's ":" ends a directory part; a ":" further on belongs to a host name.
std::string ExtractFilePath(std::string_view path);  // "C:\a\b.pp" -> "C:\a\"
std::string ExtractFileDir(std::string_view path);   // "C:\a\b.pp" -> "C:\a"
std::string ExtractFileName(std::string_view path);  // "C:\a\b.pp" -> "b.pp"
std::string ExtractFileExt(std::string_view path);   // "C:\a\b.pp" -> ".pp"
std::string IncludeTrailingPathDelimiter(std::string_view path);  // adds "\" when missing

}  // namespace rtl
