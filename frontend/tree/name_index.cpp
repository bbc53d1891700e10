// The case-blind hash and equality of names, and the index of a declarations list by name.

#include "frontend/tree/name_index.h"

#include <algorithm>
#include <cstdint>

#include "frontend/tree/element.h"
#include "rtl/ascii_case.h"
#include "rtl/string_list.h"

size_t CaseBlindHash::operator()(std::string_view name) const noexcept {
  // FNV-1a over the upper-cased bytes.
  uint64_t hash = 14695981039346656037ull;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(rtl::AsciiUpper(c));
    hash *= 1099511628211ull;
  }
  return static_cast<size_t>(hash);
}

bool CaseBlindEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return rtl::SameText(a, b);
}

void TPasNameIndex::Add(TPasElement* element) {
  const auto [found, added] = names_.try_emplace(element->Name, Declarations{element, {}});
  if (!added) found->second.Later.push_back(element);
}

void TPasNameIndex::Replace(const TPasElement* old, TPasElement* replacement) {
  const auto found = names_.find(std::string_view(old->Name));
  if (found == names_.end()) return;
  Declarations& entries = found->second;
  if (entries.First == old) {
    entries.First = replacement;
    return;
  }
  const auto entry = std::find(entries.Later.begin(), entries.Later.end(), old);
  if (entry != entries.Later.end()) *entry = replacement;
}

void TPasNameIndex::Remove(const TPasElement* element) {
  const auto found = names_.find(std::string_view(element->Name));
  if (found == names_.end()) return;
  Declarations& entries = found->second;
  if (entries.First == element) {
    if (entries.Later.empty()) {
      names_.erase(found);
    } else {
      entries.First = entries.Later.front();
      entries.Later.erase(entries.Later.begin());
    }
    return;
  }
  // What is removed is normally among the latest of its name (a class that a later one of
  // its name replaces), so the search runs from the back.
  const auto entry = std::find(entries.Later.rbegin(), entries.Later.rend(), element);
  if (entry != entries.Later.rend()) entries.Later.erase(std::next(entry).base());
}

TPasElement* TPasNameIndex::First(std::string_view name) const {
  const auto found = names_.find(name);
  return found == names_.end() ? nullptr : found->second.First;
}
