/*
 * Keeps one table of pointers to the program's text strings and swaps their current text for
 * catalogue translations. Constructors add to the table and nothing removes from it, so a string
 * must live as long as the table is used.
 */
#include "rtl/resource_string.h"

#include "rtl/mo_catalogue.h"
#include "rtl/string_list.h"

namespace rtl {

namespace {

// Built on first use, so that strings defined in any file register safely before main.
std::vector<ResourceString*>& Table() {
  static std::vector<ResourceString*> table;
  return table;
}

}  // namespace

ResourceString::ResourceString(std::string_view identifier, std::string_view builtIn)
    : identifier_(identifier), builtIn_(builtIn), current_(builtIn) {
  Table().push_back(this);
}

const std::vector<ResourceString*>& AllResourceStrings() { return Table(); }

// Linear search ignoring ASCII case; if two strings share an identifier, the one registered first
// is returned.
ResourceString* FindResourceString(std::string_view identifier) {
  for (ResourceString* s : Table())
    if (SameText(s->Identifier(), identifier)) return s;
  return nullptr;
}

void TranslateResourceStrings(const MoCatalogue& catalogue) {
  std::string key;
  for (ResourceString* s : Table()) {
    key.assign(s->Identifier());
    // Byte 4 is gettext's separator between a message's context and its text, so the identifier
    // serves as context.
    key += '\x04';
    key += s->BuiltIn();
    const std::string* translation = catalogue.Lookup(key);
    if (translation == nullptr || translation->empty()) translation = catalogue.Lookup(s->BuiltIn());
    // A string without a translation keeps its current text, which may come from an earlier
    // catalogue unless ResetResourceStrings ran in between.
    if (translation != nullptr && !translation->empty()) s->SetText(*translation);
  }
}

void ResetResourceStrings() {
  for (ResourceString* s : Table()) s->Reset();
}

}  // namespace rtl
