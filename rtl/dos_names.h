#pragma once
// How DOS names meet host names: wildcard patterns. The name lookup that ignores ASCII case is
// DosDirectory::LookUpName (rtl/dos_directory.h) below a drive, HostPathIgnoringCase
// (rtl/dos_path.h) for the text files.

#include <string_view>

namespace rtl {

bool HasWildcards(std::string_view text);

// DOS matching of one name against a pattern, ignoring ASCII case: "*" takes any run of
// characters (none included), "?" exactly one; a trailing ".*" also takes a name without a
// dot, so "*.*" matches every name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace rtl
