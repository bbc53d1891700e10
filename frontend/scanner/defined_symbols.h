#pragma once
// TDefinedSymbols: the conditional symbols defined for one scan. Sources and command lines
// can define and test tens of thousands of symbols, so a symbol is found in constant time,
// not by a walk over the list.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TDefinedSymbols {
 public:
  // Appends the symbol in upper case, also when it is there already: the parse entry adds
  // predefined symbols that a command line may name again.
  void Add(std::string_view symbol);
  // Appends the symbol in upper case unless it is there already ({$DEFINE}).
  void Include(std::string_view symbol);
  // Removes every copy of the symbol ({$UNDEF}): it must not stay defined.
  void Remove(std::string_view symbol);
  // Whether the symbol is defined, ignoring ASCII case.
  bool Contains(std::string_view symbol) const;

  // The number of symbols, copies included.
  size_t Count() const noexcept { return order_.size() - removed_; }
  // The symbols in the order they were added, copies included.
  std::vector<std::string> Symbols() const;

  // How many stored symbols the lookups of Contains and Include so far have compared with the one they looked for:
  // a measure of the work done, independent of the machine's speed.
  uint64_t ComparisonsMade() const noexcept { return comparisons_; }

 private:
  struct Entry {
    size_t copies;
    uint64_t serial;  // tells this definition from an earlier one that was removed
  };
  struct Placed {
    std::string symbol;
    uint64_t serial;
  };

  const Entry* Find(const std::string& upper) const;
  bool IsLive(const Placed& placed) const;

  std::unordered_map<std::string, Entry> entries_;  // upper-case symbol -> its copies
  // Every symbol in the order added; removed ones stay until they outnumber the rest, so
  // that a removal costs no walk over the list.
  std::vector<Placed> order_;
  size_t removed_ = 0;
  uint64_t nextSerial_ = 0;
  mutable uint64_t comparisons_ = 0;
};
