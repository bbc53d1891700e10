#pragma once
// Lookups by name ignoring ASCII case without walking a list: a hash and an equality that
// fold case, and the index of a declarations list by name, which gives the first
// declaration of a name in list order as a walk from the front would.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TPasElement;

// Hash and equality of names ignoring ASCII case; transparent, so a map keyed by
// std::string is searched with a string_view and nothing is allocated.
struct CaseBlindHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const noexcept;
};
struct CaseBlindEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

template <typename Value>
using CaseBlindMap = std::unordered_map<std::string, Value, CaseBlindHash, CaseBlindEqual>;

// The declarations of a list by name, each name's in list order. It follows the list only
// as it is told: Add for an element appended at the end, Replace for one put in another's
// place, Remove for one taken out.
class TPasNameIndex {
 public:
  void Add(TPasElement* element);
  void Replace(const TPasElement* old, TPasElement* replacement);
  void Remove(const TPasElement* element);
  void Clear() { names_.clear(); }
  // The first declaration of that name in list order, or nil.
  TPasElement* First(std::string_view name) const;

 private:
  // The declarations of one name: most names have one, which needs no list of its own.
  struct Declarations {
    TPasElement* First;
    std::vector<TPasElement*> Later;
  };
  CaseBlindMap<Declarations> names_;
};
