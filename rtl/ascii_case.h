#pragma once
// ASCII letter case, the same whatever the host's locale: A-Z and a-z map onto each other and
// every other byte, those above 127 included, stays as it is. DOS names, option words and
// string comparisons all fold this way.

namespace rtl {

constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace rtl
