#include "classchart/order_label_list.h"

#include <array>
#include <cmath>

#include "rtl/exceptions.h"

namespace {

constexpr int kLabelBits = 62;  // labels lie in [0, 2^62): a gap's middle never overflows
constexpr uint64_t kLabelEnd = uint64_t{1} << kLabelBits;

// The most items an aligned range of 2^bits labels may hold before it is spread again:
// (2 / T)^bits for a density step T between 1 and 2. The smaller T, the more items the whole
// label space holds, the more often a range is spread; 1.4 lets it hold about 4 * 10^9.
const std::array<double, kLabelBits + 1>& RangeCapacity() {
  static const std::array<double, kLabelBits + 1> capacity = [] {
    std::array<double, kLabelBits + 1> table{};
    for (int bits = 0; bits <= kLabelBits; ++bits) table[bits] = std::pow(2.0 / 1.4, bits);
    return table;
  }();
  return capacity;
}

[[noreturn]] void TooManyItems() { throw Exception("Class tree too large"); }

}  // namespace

void OrderLabelList::Reset(size_t count) {
  if (static_cast<double>(count) > RangeCapacity()[kLabelBits]) TooManyItems();
  labels_.resize(count);
  next_.resize(count);
  prev_.resize(count);
  const uint64_t step = kLabelEnd / (count + 1);
  for (size_t i = 0; i < count; ++i) {
    labels_[i] = (i + 1) * step;
    next_[i] = i + 1 < count ? static_cast<Item>(i + 1) : kNone;
    prev_[i] = i > 0 ? static_cast<Item>(i - 1) : kNone;
  }
}

OrderLabelList::Item OrderLabelList::InsertBefore(Item item) { return InsertAfter(prev_[item]); }

OrderLabelList::Item OrderLabelList::InsertAfter(Item item) {
  if (static_cast<double>(labels_.size()) + 1 > RangeCapacity()[kLabelBits]) TooManyItems();
  const Item added = static_cast<Item>(labels_.size());
  const Item following = next_[item];
  labels_.push_back(labels_[item]);
  next_.push_back(following);
  prev_.push_back(item);
  next_[item] = added;
  if (following != kNone) prev_[following] = added;
  const uint64_t low = labels_[item];
  const uint64_t high = following != kNone ? labels_[following] : kLabelEnd;
  if (high - low >= 2)
    labels_[added] = low + (high - low) / 2;
  else
    Spread(item);  // the new item shares its label with item until then
  return added;
}

// Grows an aligned range of labels around item, a bit at a time, until the items inside
// are few enough for it, and spreads them evenly over it. The items with labels inside a
// range stand together in the list, so the range grows by walking outwards from its ends.
void OrderLabelList::Spread(Item around) {
  const uint64_t base = labels_[around];
  Item first = around;
  Item last = around;
  uint64_t count = 1;
  for (int bits = 1; bits <= kLabelBits; ++bits) {
    const uint64_t width = uint64_t{1} << bits;
    const uint64_t low = base & ~(width - 1);
    const uint64_t high = low + width;  // exclusive
    while (prev_[first] != kNone && labels_[prev_[first]] >= low) {
      first = prev_[first];
      ++count;
    }
    while (next_[last] != kNone && labels_[next_[last]] < high) {
      last = next_[last];
      ++count;
    }
    if (static_cast<double>(count) > RangeCapacity()[bits]) continue;
    const uint64_t step = width / count;
    uint64_t label = low;
    for (Item i = first;; i = next_[i], label += step) {
      labels_[i] = label;
      if (i == last) break;
    }
    relabelled_ += count;
    return;
  }
  TooManyItems();
}
