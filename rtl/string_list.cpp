/*
 * ASCII-only case folding and ordering for byte strings, independent of the locale.
 */
#include "rtl/string_list.h"

#include "rtl/ascii_case.h"

namespace rtl {

int CompareText(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  // Bytes are compared unsigned, so those from 0x80 up sort after ASCII even where char is signed.
  for (size_t i = 0; i < n; ++i) {
    // Folding to upper case, as the class library does, sorts "_" after the letters.
    const unsigned char ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    const unsigned char cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With the shared length equal, the shorter text comes first: "ab" before "ABC".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

}  // namespace rtl
