// Keyword lookup: a table built at compile time from TokenNames that groups the keywords by
// length and first letter. It runs once per scanned word, so it looks at the few keywords of
// the word's length and first letter (most words meet none) and compares them without
// building a lower-case copy.

#include "frontend/scanner/tokens.h"

#include <cstdint>

namespace {

constexpr size_t kLongestKeyword = 14;  // "implementation", "initialization"
constexpr size_t kKeywordCount = static_cast<size_t>(kLastKeyword) - kFirstKeyword + 1;
constexpr size_t kLetterSlots = 32;     // a folded letter's low five bits

// Letters fold to lower case by setting bit 5. Digits keep their code and "_" becomes 0x7F,
// so neither can ever equal a (lower-case) keyword letter after folding.
constexpr unsigned char Fold(char c) { return static_cast<unsigned char>(c) | 0x20; }

constexpr size_t LetterSlot(char c) { return Fold(c) & (kLetterSlots - 1); }

// The keywords ordered by length and then by first letter's slot; the keywords of one length
// and slot are Sorted[First[length][slot]] and the Count[length][slot] after it.
struct Table {
  TToken Sorted[kKeywordCount] = {};
  uint8_t First[kLongestKeyword + 1][kLetterSlots] = {};
  uint8_t Count[kLongestKeyword + 1][kLetterSlots] = {};
};

constexpr Table BuildTable() {
  Table table;
  size_t next = 0;
  for (size_t length = 0; length <= kLongestKeyword; ++length) {
    for (size_t slot = 0; slot < kLetterSlots; ++slot) {
      table.First[length][slot] = static_cast<uint8_t>(next);
      for (int t = kFirstKeyword; t <= kLastKeyword; ++t) {
        const std::string_view name = TokenNames[static_cast<size_t>(t)];
        if (name.size() == length && LetterSlot(name[0]) == slot)
          table.Sorted[next++] = static_cast<TToken>(t);
      }
      table.Count[length][slot] = static_cast<uint8_t>(next - table.First[length][slot]);
    }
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
  const size_t slot = LetterSlot(word[0]);
  const size_t first = kKeywordTable.First[length][slot];
  const size_t end = first + kKeywordTable.Count[length][slot];
  for (size_t i = first; i < end; ++i) {
    const TToken candidate = kKeywordTable.Sorted[i];
    if (SameWord(TokenNames[static_cast<size_t>(candidate)], word, length)) return candidate;
  }
  return tkIdentifier;
}
