#include "frontend/parser/word_char_table.h"

#include "rtl/ascii_case.h"

namespace {

constexpr std::array<bool, 256> BuildWordCharTable() {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = rtl::IsAsciiLetter(static_cast<char>(c)) || c == '_';
  return table;
}

}  // namespace

// Constant-initialised, so it is right even for code that runs before the initialisation.
std::array<bool, 256> WordCharTable = BuildWordCharTable();

void InitWordCharTable() { WordCharTable = BuildWordCharTable(); }
