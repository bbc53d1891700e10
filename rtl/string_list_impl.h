/*
 * Stores entries in one vector and, while the sorted flag is set, keeps them in Compare's order so
 * that lookups can use binary search. Compare supplies the case rule to searching, sorting and
 * duplicate checks alike, so a change of that rule on a sorted list has to be followed by a new
 * sort. Index errors and refused operations are raised before the entries are touched.
 */
#pragma once
// Template definitions of StringList (included by string_list.h).

#include <algorithm>

#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/string_list.h"

namespace rtl {

[[noreturn]] inline void ListIndexError(size_t index) {
  throw EListError(Format("List index (%d) out of bounds", {static_cast<unsigned long>(index)}));
}

template <typename Object>
const typename StringList<Object>::Entry& StringList<Object>::At(size_t index) const {
  // An IndexOf result of -1 passed as index converts to the largest size_t, so this single test
  // catches it too.
  if (index >= entries_.size()) ListIndexError(index);
  return entries_[index];
}

template <typename Object>
typename StringList<Object>::Entry& StringList<Object>::At(size_t index) {
  if (index >= entries_.size()) ListIndexError(index);
  return entries_[index];
}

template <typename Object>
int StringList<Object>::Compare(std::string_view a, std::string_view b) const {
  if (caseSensitive_) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  return CompareText(a, b);
}

// The first entry not before text (after == false) or the first after it (after == true);
// only meaningful while the list is sorted.
template <typename Object>
size_t StringList<Object>::LowerBound(std::string_view text, bool after) const {
  // For "a", "B", "b", "c" and the text "b" without case, the result is 1 when after is false and
  // 3 when it is true: the two ends of the run of equal entries.
  size_t low = 0;
  size_t high = entries_.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    const int c = Compare(entries_[mid].Text, text);
    if (c < 0 || (after && c == 0))
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

template <typename Object>
size_t StringList<Object>::Add(std::string_view text, Object* object) {
  // The duplicates setting is not consulted here; an unsorted list takes equal texts whatever it
  // says.
  if (!sorted_) {
    entries_.push_back(Entry{std::string(text), object});
    return entries_.size() - 1;
  }
  if (duplicates_ != Duplicates::Accept) {
    const size_t at = LowerBound(text, false);
    if (at < entries_.size() && Compare(entries_[at].Text, text) == 0) {
      // The existing entry keeps its own text and object; the object passed in is not stored.
      if (duplicates_ == Duplicates::Ignore) return at;
      throw EListError("String list does not allow duplicates");
    }
  }
  // After the entries equal to it, so that equal entries keep the order they came in.
  const size_t at = LowerBound(text, true);
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{std::string(text), object});
  return at;
}

template <typename Object>
void StringList<Object>::Insert(size_t index, std::string_view text, Object* object) {
  // A place chosen by the caller could break the order that LowerBound relies on.
  if (sorted_) throw EListError("Operation not allowed on sorted list");
  // An index equal to the count is allowed and appends.
  if (index > entries_.size()) ListIndexError(index);
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), Entry{std::string(text), object});
}

template <typename Object>
void StringList<Object>::Delete(size_t index) {
  if (index >= entries_.size()) ListIndexError(index);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

template <typename Object>
long StringList<Object>::IndexOf(std::string_view text) const {
  if (sorted_) {
    // The lower end of an equal run, so a sorted list also answers with the first match, as the
    // scan below does.
    const size_t at = LowerBound(text, false);
    if (at < entries_.size() && Compare(entries_[at].Text, text) == 0) return static_cast<long>(at);
    return -1;
  }
  for (size_t i = 0; i < entries_.size(); ++i)
    if (Compare(entries_[i].Text, text) == 0) return static_cast<long>(i);
  return -1;
}

template <typename Object>
void StringList<Object>::SetSorted(bool sorted) {
  // Sorting does not remove duplicates already present, and turning the flag off leaves the
  // entries in their sorted order.
  if (sorted && !sorted_) Sort();
  sorted_ = sorted;
}

template <typename Object>
void StringList<Object>::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_) return;
  // Set before sorting, because Sort compares through this flag.
  caseSensitive_ = caseSensitive;
  if (sorted_) Sort();
}

template <typename Object>
void StringList<Object>::Sort() {
  // Leaves the sorted flag alone: after Sort on an unsorted list, Add still appends at the end.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [this](const Entry& a, const Entry& b) { return Compare(a.Text, b.Text) < 0; });
}

}  // namespace rtl
