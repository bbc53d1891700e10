// OrderLabelList: labels compare as the items stand in the list, after any pattern of
// insertions, and spreading ranges again costs a few labels per insertion, also where every
// insertion lands in the same gap.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <list>
#include <random>
#include <string>
#include <vector>

#include "classchart/order_label_list.h"

namespace {

using Item = OrderLabelList::Item;

struct Pattern {
  std::string Name;
  // The item to insert next to, and whether after it, from the list so far, whose items are
  // numbered 0 to count - 1.
  std::function<std::pair<Item, bool>(const std::list<Item>& order, Item count, std::mt19937& rng)> Next;
};

const std::vector<Pattern>& Patterns() {
  static const std::vector<Pattern> patterns = {
      {"always after the first item",
       [](const std::list<Item>& order, Item, std::mt19937&) { return std::pair{order.front(), true}; }},
      // As the elements of a chain of last children are numbered.
      {"always after the newest item",
       [](const std::list<Item>&, Item count, std::mt19937&) { return std::pair{count - 1, true}; }},
      {"always before the last item",
       [](const std::list<Item>& order, Item, std::mt19937&) { return std::pair{order.back(), false}; }},
      {"anywhere",
       [](const std::list<Item>& order, Item count, std::mt19937& rng) {
         const Item next = static_cast<Item>(rng() % count);
         return std::pair{next, next == order.front() || rng() % 2 == 0};
       }},
  };
  return patterns;
}

TEST(OrderLabelListTest, LabelsFollowTheListAfterEveryPatternOfInsertions) {
  constexpr int kInsertions = 20000;
  for (const Pattern& pattern : Patterns()) {
    SCOPED_TRACE(pattern.Name);
    std::mt19937 rng(7);
    OrderLabelList list;
    list.Reset(2);
    std::list<Item> order{0, 1};
    std::vector<std::list<Item>::iterator> where{order.begin(), std::next(order.begin())};
    for (int i = 0; i < kInsertions; ++i) {
      const auto [next, after] = pattern.Next(order, static_cast<Item>(where.size()), rng);
      const Item added = after ? list.InsertAfter(next) : list.InsertBefore(next);
      ASSERT_EQ(added, where.size());
      where.push_back(order.insert(after ? std::next(where[next]) : where[next], added));
      // A spread rewrites labels around the insertion: check the neighbourhood every time
      // and the whole list now and then.
      const auto at = where[added];
      if (at != order.begin()) {
        ASSERT_TRUE(list.Before(*std::prev(at), added)) << "insertion " << i;
      }
      if (std::next(at) != order.end()) {
        ASSERT_TRUE(list.Before(added, *std::next(at))) << "insertion " << i;
      }
      if (i % 1000 == 0 || i + 1 == kInsertions) {
        for (auto it = order.begin(); std::next(it) != order.end(); ++it)
          ASSERT_TRUE(list.Before(*it, *std::next(it))) << "insertion " << i;
      }
    }
    EXPECT_EQ(list.Size(), order.size());
    // O(log n) labels rewritten per insertion, amortised (about 12 here); a spread of the
    // whole list each time a gap ran out would rewrite about n^2 / 124.
    EXPECT_LT(list.Relabelled(), 2u * kInsertions * static_cast<uint64_t>(std::log2(kInsertions)));
  }
}

TEST(OrderLabelListTest, ResetLabelsItemsInOrder) {
  OrderLabelList list;
  list.Reset(1000);
  ASSERT_EQ(list.Size(), 1000u);
  for (Item i = 0; i + 1 < 1000; ++i) EXPECT_TRUE(list.Before(i, i + 1));
  list.Reset(0);
  EXPECT_EQ(list.Size(), 0u);
}

}  // namespace
