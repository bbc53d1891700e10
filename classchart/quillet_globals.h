#pragma once
// The unit-level data of the documentation engine's unit: the catalogue directory and the
// unit's two tables.

#include <array>
#include <string_view>

// Directory of the engine's message catalogue; empty means "intl". The program names no
// other, so it is fixed.
inline constexpr std::string_view CatalogueDirectory = "";

inline constexpr std::array<std::string_view, 3> AbsoluteLinkPrefixes = {"/", "http://", "ms-its:"};

inline constexpr std::array<std::string_view, 8> VisibilityNames = {
    "Default",   "Private",   "Protected",      "Public",
    "Published", "Automated", "Strict Private", "Strict Protected"};
