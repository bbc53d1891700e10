/*
 * Pins down the behaviour of the string list and of the ASCII text comparison it is ordered by.
 * The tests build small lists under combinations of sorting, case rule and duplicates rule, then
 * compare the whole order through Texts or the returned indexes. The settings interact: the
 * duplicates rule acts only while the list is sorted, and changing the case rule reorders a sorted
 * list. Objects are plain pointers to locals of the test, which must outlive their use through the
 * list.
 */
#include "rtl/string_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "rtl/exceptions.h"

namespace {

using rtl::Duplicates;
using List = rtl::StringList<int>;

// Copies the texts in list order, so that one comparison checks order, count and spelling
// together.
std::vector<std::string> Texts(const List& list) {
  std::vector<std::string> out;
  for (const auto& e : list.Entries()) out.push_back(e.Text);
  return out;
}

TEST(StringList, DefaultsAreTheClassLibrarys) {
  const List list;
  EXPECT_FALSE(list.Sorted());
  EXPECT_FALSE(list.CaseSensitive());
  // Ignore is the default, so a test that wants equal texts in a sorted list has to set Accept
  // first.
  EXPECT_EQ(list.GetDuplicates(), Duplicates::Ignore);
  EXPECT_TRUE(list.Empty());
}

TEST(StringList, SortedInsertionIsStableUnderTheCaseRule) {
  struct Case {
    bool CaseSensitive;
    std::vector<std::string> Added;
    std::vector<std::string> Expected;
  };
  // Texts that compare equal keep the order in which they were added: "b", "B", "a", "A", "b"
  // become "a", "A", "b", "B", "b" when case is ignored. With case, capitals come first by byte
  // value.
  const std::vector<Case> cases = {
      {false, {"beta", "Alpha", "alpha", "ALPHA", "Beta"}, {"Alpha", "alpha", "ALPHA", "beta", "Beta"}},
      {false, {"b", "B", "a", "A", "b"}, {"a", "A", "b", "B", "b"}},
      {true, {"b", "B", "a", "A"}, {"A", "B", "a", "b"}},
      // Case folds to upper: "_" (0x5F) sorts after every letter, "[" too.
      {false, {"a_b", "aZ", "ab", "a[", "AA"}, {"AA", "ab", "aZ", "a[", "a_b"}},
      {true, {"a_b", "aZ", "ab"}, {"aZ", "a_b", "ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Added) + (c.CaseSensitive ? " case-sensitive" : ""));
    List list;
    // Under the default rule "alpha" would be dropped as a duplicate of "Alpha".
    list.SetDuplicates(Duplicates::Accept);
    list.SetCaseSensitive(c.CaseSensitive);
    list.SetSorted(true);
    for (const auto& t : c.Added) list.Add(t);
    EXPECT_EQ(Texts(list), c.Expected);

    // Sorting an unsorted list afterwards gives the same order.
    List later;
    // No duplicates rule is set here: an unsorted list keeps repeated texts under any rule, and
    // sorting it afterwards removes none.
    later.SetCaseSensitive(c.CaseSensitive);
    for (const auto& t : c.Added) later.Add(t);
    later.SetSorted(true);
    EXPECT_EQ(Texts(later), c.Expected);
  }
}

TEST(StringList, DuplicatesRules) {
  struct Case {
    const char* Name;
    bool Sorted;
    bool CaseSensitive;
    Duplicates Rule;
    std::vector<std::string> Expected;  // after adding "b", "a", "B", "a"
    bool Throws;
  };
  // When case is ignored, "B" repeats "b" and the second "a" repeats the first, so the sorted
  // lists that refuse duplicates end as "a", "b". With case, "B" is a text of its own and only the
  // second "a" is dropped.
  const std::vector<Case> cases = {
      {"unsorted ignore", false, false, Duplicates::Ignore, {"b", "a", "B", "a"}, false},
      {"unsorted error", false, false, Duplicates::Error, {"b", "a", "B", "a"}, false},
      {"sorted ignore", true, false, Duplicates::Ignore, {"a", "b"}, false},
      {"sorted accept", true, false, Duplicates::Accept, {"a", "a", "b", "B"}, false},
      {"sorted error", true, false, Duplicates::Error, {"a", "b"}, true},
      {"sorted ignore, case-sensitive", true, true, Duplicates::Ignore, {"B", "a", "b"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    List list;
    list.SetCaseSensitive(c.CaseSensitive);
    list.SetSorted(c.Sorted);
    list.SetDuplicates(c.Rule);
    bool threw = false;
    for (const char* t : {"b", "a", "B", "a"}) {
      // The try is inside the loop so that the texts after a refused one are still added.
      try {
        list.Add(t);
      } catch (const EListError&) {
        threw = true;
      }
    }
    EXPECT_EQ(Texts(list), c.Expected);
    EXPECT_EQ(threw, c.Throws);
  }
}

TEST(StringList, IgnoredDuplicateReturnsTheEntryAndKeepsItsObject) {
  int first = 1, second = 2;
  List list;
  list.SetSorted(true);
  list.Add("zeta");
  EXPECT_EQ(list.Add("Name", &first), 0u);
  // "NAME" equals "Name" here, so the index of the existing entry comes back and neither the new
  // spelling nor the new pointer is stored.
  EXPECT_EQ(list.Add("NAME", &second), 0u);
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[0], "Name");
  EXPECT_EQ(list.Objects(0), &first);
}

TEST(StringList, AddReturnsTheIndex) {
  List sorted;
  sorted.SetSorted(true);
  EXPECT_EQ(sorted.Add("m"), 0u);
  EXPECT_EQ(sorted.Add("z"), 1u);
  EXPECT_EQ(sorted.Add("a"), 0u);
  // The list is "a", "m", "z" by now, so "n" goes in at 2.
  EXPECT_EQ(sorted.Add("n"), 2u);
  List unsorted;
  EXPECT_EQ(unsorted.Add("m"), 0u);
  EXPECT_EQ(unsorted.Add("a"), 1u);
}

TEST(StringList, IndexOf) {
  struct Case {
    bool Sorted;
    bool CaseSensitive;
    const char* Text;
    long Expected;
  };
  // Entries as added: "x", "Y", "y", "w", "Y"; sorted lists accept duplicates here.
  const std::vector<Case> cases = {
      {false, false, "y", 1}, {false, true, "y", 2}, {false, true, "Y", 1}, {false, false, "q", -1},
      {false, false, "W", 3}, {false, true, "W", -1}, {true, false, "y", 2}, {true, false, "X", 1},
      {true, true, "y", 4},  {true, true, "Y", 0},  {true, true, "X", -1}, {true, false, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Sorted ? "sorted " : "unsorted ") + (c.CaseSensitive ? "case-sensitive " : "") +
                 "\"" + c.Text + "\"");
    List list;
    list.SetDuplicates(Duplicates::Accept);
    list.SetCaseSensitive(c.CaseSensitive);
    list.SetSorted(c.Sorted);
    for (const char* t : {"x", "Y", "y", "w", "Y"}) list.Add(t);
    EXPECT_EQ(list.IndexOf(c.Text), c.Expected) << ::testing::PrintToString(Texts(list));
  }
}

TEST(StringList, ObjectsTravelWithTheirEntries) {
  int a = 1, b = 2, c = 3;
  List list;
  list.Add("c", &c);
  list.Add("a", &a);
  list.Add("b", &b);
  list.Add("none");
  // Sorting has to move each pointer together with its text, as the checks below find them at new
  // indexes.
  list.SetSorted(true);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  ASSERT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "c", "none"}));
  EXPECT_EQ(list.Objects(0), &a);
  EXPECT_EQ(list.Objects(1), &b);
  EXPECT_EQ(list.Objects(2), &c);
  EXPECT_EQ(list.Objects(3), nullptr);
  list.SetObject(3, &a);
  EXPECT_EQ(list.Objects(3), &a);
  list.Delete(0);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"b", "c", "none"}));
  EXPECT_EQ(list.Objects(0), &b);
  EXPECT_EQ(list.Entries()[2].Ptr, &a);
}

TEST(StringList, CaseRuleChangeResortsASortedList) {
  List list;
  list.SetDuplicates(Duplicates::Accept);
  list.SetSorted(true);
  for (const char* t : {"b", "B", "a"}) list.Add(t);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "B"}));
  // The entries are reordered at once, not at the next Add: "B" (0x42) now comes before "a"
  // (0x61). IndexOf then searches by the new rule as well.
  list.SetCaseSensitive(true);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"B", "a", "b"}));
  EXPECT_EQ(list.IndexOf("b"), 2);
}

TEST(StringList, InsertAndDeleteOnUnsortedList) {
  List list;
  list.Add("a");
  list.Add("c");
  list.Insert(1, "b");
  // An index equal to the count is allowed and appends.
  list.Insert(3, "d");
  list.Insert(0, "start");
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"start", "a", "b", "c", "d"}));
  list.Delete(4);
  list.Delete(0);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "c"}));
  list.Clear();
  EXPECT_TRUE(list.Empty());
}

TEST(StringList, BadIndexesRaiseListError) {
  List list;
  list.Add("only");
  int x = 0;
  // With one entry, index 1 is the first bad one for access and deletion. Insert accepts 1 as the
  // end of the list, so its first bad index is 2.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"operator[]", [&] { (void)list[1]; }},
      {"Strings", [&] { (void)list.Strings(5); }},
      {"Objects", [&] { (void)list.Objects(1); }},
      {"SetObject", [&] { list.SetObject(1, &x); }},
      {"Delete", [&] { list.Delete(1); }},
      {"Insert", [&] { list.Insert(2, "x"); }},
  };
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    EXPECT_THROW(call(), EListError);
  }
  try {
    (void)list.Strings(5);
    FAIL() << "no exception";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index (5) out of bounds");
  }
  // The refused calls must leave the list as it was.
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"only"}));
}

TEST(StringList, InsertIntoSortedListIsRefused) {
  List list;
  list.SetSorted(true);
  list.Add("b");
  // "a" at 0 would even keep the order; the insertion is refused because the list is sorted,
  // whatever the position.
  EXPECT_THROW(list.Insert(0, "a"), EListError);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"b"}));
}

TEST(TextComparison, AsciiOnly) {
  struct Case {
    std::string A, B;
    int Sign;
  };
  // Letters fold to upper case, so "_" (0x5F) comes after "z", taken as 0x5A; folding to lower
  // case would reverse that. Bytes compare as unsigned: 0xFF is above 0x01, where a signed char
  // would put it below.
  const std::vector<Case> cases = {
      {"abc", "ABC", 0}, {"a", "B", -1}, {"B", "a", 1},  {"ab", "abc", -1}, {"", "", 0},
      {"", "a", -1},     {"_", "z", 1},  {"[", "A", 1},  {"\xc9", "\xe9", -1},  // É and é differ
      {"x\xff", "X\x01", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.A + "\" vs \"" + c.B + "\"");
    const int r = rtl::CompareText(c.A, c.B);
    // Only the sign of the result counts, so it is reduced to -1, 0 or 1 before comparing.
    EXPECT_EQ((r > 0) - (r < 0), c.Sign);
    EXPECT_EQ(rtl::SameText(c.A, c.B), c.Sign == 0);
  }
  EXPECT_EQ(rtl::LowerCase("MiXeD_09\xc9"), "mixed_09\xc9");
  EXPECT_EQ(rtl::UpperCase("MiXeD_09\xe9"), "MIXED_09\xe9");
  // The bytes beside the letter ranges stay as they are.
  EXPECT_EQ(rtl::UpperCase("@AZ[`az{"), "@AZ[`AZ{");
  EXPECT_EQ(rtl::LowerCase("@AZ[`az{"), "@az[`az{");
}

}  // namespace

namespace {

// Without a type argument the list hands its objects back untyped, so the caller must know which
// entry holds which type. "number" sorts before "text", which puts the int at 0 although it was
// added second.
TEST(StringList, UntypedListCarriesAnyPointer) {
  int number = 7;
  std::string text = "t";
  rtl::StringList<> list;
  list.SetSorted(true);
  list.Add("text", &text);
  list.Add("number", &number);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[0], "number");
  EXPECT_EQ(static_cast<int*>(list.Objects(0)), &number);
  EXPECT_EQ(static_cast<std::string*>(list.Objects(1)), &text);
  EXPECT_EQ(list.IndexOf("TEXT"), 1);
}

}  // namespace
