#include "rtl/dos_names.h"

#include "rtl/ascii_case.h"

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

}  // namespace

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (GlobMatch(name, pattern)) return true;
  return pattern.size() >= 2 && pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
         GlobMatch(name, pattern.substr(0, pattern.size() - 2));
}

}  // namespace rtl
