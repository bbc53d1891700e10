#pragma once
// Which bytes are word characters (ASCII letters and "_"; digits are not): the expression-text
// reader decides by it whether a blank goes between two tokens.

#include <array>

extern std::array<bool, 256> WordCharTable;

// Fills WordCharTable. The table is already filled when the program loads; calling this again
// changes nothing.
void InitWordCharTable();
