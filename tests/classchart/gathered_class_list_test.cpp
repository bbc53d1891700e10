// GatheredClassList: each class held with a reference of the list's own, given back once
// when the list is cleared or goes, and the entries sorted by name ignoring ASCII case with
// equal names in the order gathered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classchart/gathered_class_list.h"

namespace {

struct SortCase {
  std::string Name;
  std::vector<std::string> Gathered;
  std::vector<size_t> Sorted;  // positions in Gathered, in the order the sort leaves them
};
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.Name; }

class GatheredClassSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(GatheredClassSortTest, OrdersByNameAndKeepsEachClassWithItsName) {
  const SortCase& c = GetParam();
  std::vector<ElementRef<TPasClassType>> classes;
  GatheredClassList list;
  for (const std::string& name : c.Gathered) {
    classes.push_back(NewElement<TPasClassType>("made as " + name, nullptr));
    list.Share(name, classes.back().Get());
  }
  list.Sort();
  ASSERT_EQ(list.Count(), c.Sorted.size());
  for (size_t i = 0; i < c.Sorted.size(); ++i) {
    EXPECT_EQ(list.Entries()[i].Name, c.Gathered[c.Sorted[i]]) << "entry " << i;
    EXPECT_EQ(list.Entries()[i].Class.Get(), classes[c.Sorted[i]].Get()) << "entry " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, GatheredClassSortTest,
    ::testing::Values(SortCase{"Empty", {}, {}},
                      SortCase{"Reversed", {"TC", "TB", "TA"}, {2, 1, 0}},
                      SortCase{"CaseIgnored", {"tb", "TA", "Tc"}, {1, 0, 2}},
                      // A replaced class and its replacement share a name: both stay, in turn.
                      SortCase{"EqualNamesKeepTheirOrder", {"TX", "TA", "tx", "TX"}, {1, 0, 2, 3}},
                      // "_" lies between the upper- and lower-case letters; folded to upper
                      // case, it sorts after every letter.
                      SortCase{"UnderscoreAfterLetters", {"T_B", "TZ", "TA"}, {2, 1, 0}}),
    [](const ::testing::TestParamInfo<SortCase>& each) { return each.param.Name; });

TEST(GatheredClassListTest, HoldsOneReferenceEachAndGivesItBackOnce) {
  ElementRef<TPasClassType> kept = NewElement<TPasClassType>("TKept", nullptr);
  {
    GatheredClassList list;
    list.Share("TKept", kept.Get());
    list.Share("TKept", kept.Get());  // gathered twice: two references
    EXPECT_EQ(kept->RefCount(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(kept->RefCount(), 0);

    list.Share("TKept", kept.Get());
    // A class that only the list holds goes with the list; the leak checker of the
    // sanitizer build sees one that stays.
    ElementRef<TPasClassType> replaced = NewElement<TPasClassType>("TReplaced", nullptr);
    list.Share("TReplaced", replaced.Get());
    replaced.Reset();
    EXPECT_EQ(list.Entries()[1].Class->Name, "TReplaced");
  }
  EXPECT_EQ(kept->RefCount(), 0) << "the list gave its reference back when it went";
}

}  // namespace
