/*
 * Lays out a .mo image in memory as a 28-byte header of seven words, the originals table, the
 * translations table and a pool of NUL-terminated strings. BuildMoBytes works out the table
 * offsets first and fills the pieces through PutWord, so the final concatenation must keep the
 * order those offsets assume.
 */
#include "tests/rtl/mo_builder.h"

#include <cstdint>
#include <cstdlib>

#include "tests/support/process.h"

namespace rtl_test {

namespace {

void PutWord(std::string& out, uint32_t v, bool bigEndian) {
  for (int i = 0; i < 4; ++i) {
    const int shift = bigEndian ? 24 - 8 * i : 8 * i;
    out += static_cast<char>((v >> shift) & 0xff);
  }
}

}  // namespace

std::string BuildMoBytes(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian) {
  const uint32_t count = static_cast<uint32_t>(entries.size());
  const uint32_t originals = 28;
  // A table row is two words, length and offset, so two entries put the tables at 28 and 44 and
  // the pool at 60.
  const uint32_t translations = originals + 8 * count;
  uint32_t strings = translations + 8 * count;
  std::string head, tables, pool;
  PutWord(head, 0x950412de, bigEndian);
  PutWord(head, 0, bigEndian);
  PutWord(head, count, bigEndian);
  PutWord(head, originals, bigEndian);
  PutWord(head, translations, bigEndian);
  PutWord(head, 0, bigEndian);
  PutWord(head, 0, bigEndian);
  std::string originalTable, translationTable;
  for (const auto& [original, translation] : entries) {
    PutWord(originalTable, static_cast<uint32_t>(original.size()), bigEndian);
    // The pool's size is the string's offset only until the string is appended, so this must come
    // first.
    PutWord(originalTable, strings + static_cast<uint32_t>(pool.size()), bigEndian);
    pool += original;
    pool += '\0';
  }
  for (const auto& [original, translation] : entries) {
    PutWord(translationTable, static_cast<uint32_t>(translation.size()), bigEndian);
    PutWord(translationTable, strings + static_cast<uint32_t>(pool.size()), bigEndian);
    pool += translation;
    pool += '\0';
  }
  return head + originalTable + translationTable + pool;
}

}  // namespace rtl_test
