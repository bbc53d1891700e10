#pragma once
// The translation of the documentation engine's messages from its own catalogue.

#include <string>

// Translates every resource string from "<CatalogueDirectory>\dglobals.<language>.mo" (the
// directory "intl" when CatalogueDirectory is empty); a catalogue that cannot be opened or
// read raises and leaves every text unchanged.
void TranslateEngineMessages(const std::string& language);
