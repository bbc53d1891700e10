#pragma once
// OrderLabelList: a list that grows by insertions anywhere, whose items carry integer labels
// that compare as the items stand in the list, so that "does a come before b" is one
// comparison however the list was built. An insertion takes the middle of the gap between
// its neighbours; when there is none, the smallest aligned range of labels around it that is
// sparse enough is spread evenly again (the order-maintenance scheme of Bender, Cole,
// Demaine, Farach-Colton and Zito), which costs O(log n) labels rewritten per insertion
// amortised, whatever the place of the insertions.
//
// Labels change when a range is spread, the order of items never does: anything ordered by
// label stays ordered.

#include <cstddef>
#include <cstdint>
#include <vector>

class OrderLabelList {
 public:
  using Item = uint32_t;

  // The list becomes count new items, 0 to count - 1 in this order, labelled evenly.
  void Reset(size_t count);
  // A new item right after item, or right before it.
  Item InsertAfter(Item item);
  Item InsertBefore(Item item);  // item must not be the first

  uint64_t Label(Item item) const noexcept { return labels_[item]; }
  bool Before(Item a, Item b) const noexcept { return labels_[a] < labels_[b]; }
  size_t Size() const noexcept { return labels_.size(); }
  // The labels rewritten by spreads so far, for the tests that bound what insertions cost.
  uint64_t Relabelled() const noexcept { return relabelled_; }

 private:
  static constexpr Item kNone = UINT32_MAX;

  void Spread(Item around);

  std::vector<uint64_t> labels_;
  std::vector<Item> next_;
  std::vector<Item> prev_;
  uint64_t relabelled_ = 0;
};
