#pragma once
// String lists as the class library has them: unsorted or sorted (stable), duplicates
// accepted, ignored or refused, comparisons with or without regard to ASCII case, and a
// non-owning object pointer carried by each entry.

#include <string>
#include <string_view>
#include <vector>

#include "rtl/ascii_case.h"

namespace rtl {

enum class Duplicates { Accept, Ignore, Error };

// Compares ignoring ASCII case (A-Z equal a-z, every other byte by value).
int CompareText(std::string_view a, std::string_view b);
// Inline, since the parser asks it of nearly every word it reads: texts of other lengths
// differ at once, and equal bytes need no folding.
inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}
std::string LowerCase(std::string_view text);  // ASCII only
std::string UpperCase(std::string_view text);  // ASCII only

template <typename Object = void>
class StringList {
 public:
  struct Entry {
    std::string Text;
    Object* Ptr = nullptr;
  };

  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::string& operator[](size_t index) const { return At(index).Text; }
  const std::string& Strings(size_t index) const { return At(index).Text; }
  Object* Objects(size_t index) const { return At(index).Ptr; }
  void SetObject(size_t index, Object* object) { At(index).Ptr = object; }
  const std::vector<Entry>& Entries() const { return entries_; }

  // Appends (unsorted) or inserts at its sorted place (sorted, after equal entries);
  // returns the index, or the index of the equal entry when duplicates are ignored.
  // A refused duplicate raises EListError.
  size_t Add(std::string_view text, Object* object = nullptr);
  void Insert(size_t index, std::string_view text, Object* object = nullptr);
  void Delete(size_t index);
  void Clear() { entries_.clear(); }

  // First entry equal to text under the case rule, or -1.
  long IndexOf(std::string_view text) const;

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);  // turning it on sorts, stably
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool caseSensitive);  // re-sorts a sorted list
  Duplicates GetDuplicates() const { return duplicates_; }
  void SetDuplicates(Duplicates d) { duplicates_ = d; }
  void Sort();  // stable

  int Compare(std::string_view a, std::string_view b) const;

 private:
  size_t LowerBound(std::string_view text, bool after) const;
  // The entry at index; EListError "List index (%d) out of bounds" outside the list.
  const Entry& At(size_t index) const;
  Entry& At(size_t index);
  std::vector<Entry> entries_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  Duplicates duplicates_ = Duplicates::Ignore;
};

}  // namespace rtl

#include "string_list_impl.h"
