#pragma once
// Which bytes are word characters: the expression-text reader puts a blank between two tokens
// only when both begin with one.

#include <array>

#include "rtl/ascii_case.h"

// For each byte value, whether it is an ASCII letter or "_"; digits are not word characters.
inline constexpr std::array<bool, 256> kIsLetterOrUnderscore = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = rtl::IsAsciiLetter(static_cast<char>(c)) || c == '_';
  return table;
}();
