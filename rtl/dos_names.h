#pragma once
// How DOS names meet host names: wildcard patterns, the name lookup that ignores ASCII case
// the way a DOS emulator serves a host directory, and the host path of a DOS path.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

bool HasWildcards(std::string_view text);

// DOS matching of one name against a pattern, ignoring ASCII case: "*" takes any run of
// characters (none included), "?" exactly one; a trailing ".*" also takes a name without a
// dot, so "*.*" matches every name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The names in a host directory, without "." and "..", in byte order. Names holding "\"
// cannot be written as DOS paths and are left out. False when the directory cannot be read.
bool ListDirectory(const std::string& hostDir, std::vector<std::string>& names);

// The entry of hostDir that a DOS name finds: the exact name when it exists, else the first
// name in byte order that equals it ignoring ASCII case; nothing when none does.
std::optional<std::string> LookUpName(const std::string& hostDir, std::string_view name);

// hostDir + "/" + name, without doubling the "/" of the host root.
std::string JoinHostPath(const std::string& hostDir, std::string_view name);

// The host path of a DOS path, relative ones expanded first, each name looked up with
// LookUpName (a name that finds nothing is kept as written, so the call that uses the path
// fails as it should). Nothing when the drive does not exist.
std::optional<std::string> ResolveHostPath(std::string_view dosPath);

}  // namespace rtl
