/*
 * Pairs a hash map, for lookups, with a list of placements, for order, tied by serial numbers.
 * Adding writes to both; removing erases only the map entry, leaving stale placements that listing
 * filters out until a sweep drops them.
 */
#include "frontend/scanner/defined_symbols.h"

#include <algorithm>

#include "rtl/string_list.h"

// Walks the symbol's bucket itself so that ComparisonsMade counts what a lookup costs.
const TDefinedSymbols::Entry* TDefinedSymbols::Find(const std::string& upper) const {
  // An empty map may have no buckets, and bucket() requires at least one.
  if (entries_.empty()) return nullptr;
  const size_t bucket = entries_.bucket(upper);
  for (auto it = entries_.begin(bucket); it != entries_.end(bucket); ++it) {
    ++comparisons_;
    if (it->first == upper) return &it->second;
  }
  return nullptr;
}

bool TDefinedSymbols::IsLive(const Placed& placed) const {
  const auto it = entries_.find(placed.symbol);
  return it != entries_.end() && it->second.serial == placed.serial;
}

void TDefinedSymbols::Add(std::string_view symbol) {
  std::string upper = rtl::UpperCase(symbol);
  // Copies share one serial. Adding, removing and re-adding a first symbol leaves placements 0 and
  // 1, of which only 1 is live.
  auto [it, inserted] = entries_.try_emplace(upper, Entry{0, nextSerial_});
  if (inserted) ++nextSerial_;
  ++it->second.copies;
  order_.push_back(Placed{std::move(upper), it->second.serial});
}

void TDefinedSymbols::Include(std::string_view symbol) {
  if (!Contains(symbol)) Add(symbol);
}

void TDefinedSymbols::Remove(std::string_view symbol) {
  const auto it = entries_.find(rtl::UpperCase(symbol));
  if (it == entries_.end()) return;
  removed_ += it->second.copies;
  entries_.erase(it);
  // Runs after the erase, so IsLive already rejects these placements. Of three placements, one
  // stale stays (1 > 1 fails); two start the sweep.
  if (removed_ > order_.size() / 2) {
    std::erase_if(order_, [this](const Placed& placed) { return !IsLive(placed); });
    removed_ = 0;
  }
}

bool TDefinedSymbols::Contains(std::string_view symbol) const {
  return Find(rtl::UpperCase(symbol)) != nullptr;
}

std::vector<std::string> TDefinedSymbols::Symbols() const {
  std::vector<std::string> symbols;
  symbols.reserve(Count());
  for (const Placed& placed : order_)
    if (IsLive(placed)) symbols.push_back(placed.symbol);
  return symbols;
}
