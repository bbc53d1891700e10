#pragma once
// The translation of the documentation engine's messages from its own catalogue.

#include <string>
#include <string_view>

// The engine's catalogue in a catalogue directory: "<directory>\dglobals.<language>.mo", the
// directory "intl" when it is empty, and no "\" added behind one that ends in "\" or "/".
std::string EngineCatalogueFileName(std::string_view directory, const std::string& language);

// Translates every resource string from the catalogue of the language in CatalogueDirectory;
// a catalogue that cannot be opened or read raises and leaves every text unchanged.
void TranslateEngineMessages(const std::string& language);
