// Keyword lookup: a small open-addressing hash table built at compile time from TokenNames.
// It runs once per scanned word, so it hashes from a few bytes of the word and compares at
// most a couple of candidates, without building a lower-case copy.

#include "frontend/scanner/tokens.h"

namespace {

constexpr size_t kLongestKeyword = 14;  // "implementation", "initialization"
constexpr size_t kTableSize = 256;      // a power of two, well above the 69 keywords

// Letters fold to lower case by setting bit 5. Digits keep their code and "_" becomes 0x7F,
// so neither can ever equal a (lower-case) keyword letter after folding.
constexpr unsigned char Fold(char c) { return static_cast<unsigned char>(c) | 0x20; }

constexpr size_t Hash(const char* word, size_t length) {
  const size_t h =
      length * 31u + Fold(word[0]) * 7u + Fold(word[length - 1]) * 3u + Fold(word[length / 2]);
  return h & (kTableSize - 1);
}

struct Table {
  // 0 marks an empty slot: tkEOF is never a keyword.
  TToken Slots[kTableSize] = {};
};

constexpr Table BuildTable() {
  Table table;
  for (int t = kFirstKeyword; t <= kLastKeyword; ++t) {
    const std::string_view name = TokenNames[static_cast<size_t>(t)];
    size_t slot = Hash(name.data(), name.size());
    while (table.Slots[slot] != tkEOF) slot = (slot + 1) & (kTableSize - 1);
    table.Slots[slot] = static_cast<TToken>(t);
  }
  return table;
}

constexpr Table kKeywordTable = BuildTable();

constexpr bool SameWord(std::string_view keyword, const char* word, size_t length) {
  if (keyword.size() != length) return false;
  for (size_t i = 0; i < length; ++i)
    if (Fold(word[i]) != static_cast<unsigned char>(keyword[i])) return false;
  return true;
}

}  // namespace

TToken LookupKeyword(const char* word, size_t length) {
  if (length < 2 || length > kLongestKeyword) return tkIdentifier;
  for (size_t slot = Hash(word, length);; slot = (slot + 1) & (kTableSize - 1)) {
    const TToken candidate = kKeywordTable.Slots[slot];
    if (candidate == tkEOF) return tkIdentifier;
    if (SameWord(TokenNames[static_cast<size_t>(candidate)], word, length)) return candidate;
  }
}
