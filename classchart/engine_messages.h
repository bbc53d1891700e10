#pragma once
// Unit-level data of the documentation engine's unit and the translation of its messages.

#include <array>
#include <string>
#include <string_view>

// Directory of the engine's message catalogue; empty means "intl". Nothing assigns it.
extern std::string CatalogueDirectory;

inline constexpr std::array<std::string_view, 3> AbsoluteLinkPrefixes = {"/", "http://", "ms-its:"};

inline constexpr std::array<std::string_view, 8> VisibilityNames = {
    "Default",   "Private",   "Protected",      "Public",
    "Published", "Automated", "Strict Private", "Strict Protected"};

// Translates every resource string from "<dir>\dglobals.<language>.mo"; a catalogue that
// cannot be opened or read raises and leaves every text unchanged.
void TranslateEngineMessages(const std::string& language);
