#pragma once
// GatheredClassList: the class types that a class-tree engine gathered, each with the name it
// was made under and one reference of the list's own, so that a class the parser replaces
// and releases stays readable until the engine has placed it.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/tree/types.h"
#include "rtl/string_list.h"

class GatheredClassList {
 public:
  struct Entry {
    std::string Name;
    ElementRef<TPasClassType> Class;
  };

  GatheredClassList() = default;
  GatheredClassList(const GatheredClassList&) = delete;
  GatheredClassList& operator=(const GatheredClassList&) = delete;
  ~GatheredClassList() { Clear(); }

  size_t Count() const noexcept { return entries_.size(); }
  // In the order gathered, or by name after Sort.
  const std::vector<Entry>& Entries() const noexcept { return entries_; }

  // Appends name with cls, held with a reference of the list's own; when the list cannot
  // grow, nothing is taken.
  void Share(std::string_view name, TPasClassType* cls) {
    entries_.push_back(Entry{std::string(name), {}});
    entries_.back().Class.Share(cls);
  }
  // By name ignoring ASCII case; equal names keep the order they were gathered in.
  void Sort() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return rtl::CompareText(a.Name, b.Name) < 0;
    });
  }
  // Gives back every reference from the first entry to the last; the list is empty while it
  // does.
  void Clear() noexcept {
    std::vector<Entry> entries = std::exchange(entries_, {});
    for (Entry& entry : entries) entry.Class.Reset();
  }

 private:
  std::vector<Entry> entries_;
};
