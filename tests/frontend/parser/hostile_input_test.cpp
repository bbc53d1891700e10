// Inputs shaped to exhaust the parser: every recursive reader stops at its nesting cap with
// a parse error before the stack runs out, and long flat inputs (long sums, long prefix
// chains, long lists) are read, written back and released without nesting as deep as they
// are long. Run on a small stack, so that nesting as deep as the input fails in every build.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/frontend/parser/parse_support.h"
#include "tests/support/small_stack.h"

namespace {

using parser_testing::Declared;
using parser_testing::ParseErrorOf;
using parser_testing::ParseSource;
using parser_testing::TreeContainer;
using parser_testing::UnitWith;
using testing_support::kSmallStackBytes;
using testing_support::RunOnSmallStack;

std::string Repeat(const std::string& text, int times) {
  std::string out;
  out.reserve(text.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct NestingCase {
  std::string What;
  std::function<std::string(int depth)> Source;
};

// Nested this deep, each source stops at the cap; nested a tenth as deep, it parses.
constexpr int kDeep = 2000;
constexpr int kShallow = 20;

const std::vector<NestingCase> kNestingCases = {
    {"brackets in a constant", [](int n) { return UnitWith("const X = " + Repeat("(", n) + "1" + Repeat(")", n) + ";"); }},
    {"brackets in an expression", [](int n) { return UnitWith("const X = -" + Repeat("(", n) + "1" + Repeat(")", n) + ";"); }},
    {"calls", [](int n) { return UnitWith("const X = " + Repeat("f(", n) + "1" + Repeat(")", n) + ";"); }},
    {"sets", [](int n) { return UnitWith("const X = " + Repeat("[", n) + "1" + Repeat("]", n) + ";"); }},
    {"member chains", [](int n) { return UnitWith("const X = a" + Repeat(".a", n) + ";"); }},
    {"ranges", [](int n) { return UnitWith("const X = 1" + Repeat("..1", n) + ";"); }},
    {"pointer types", [](int n) { return UnitWith("type T = " + Repeat("^", n) + "Byte;"); }},
    {"array types", [](int n) { return UnitWith("var V: " + Repeat("array of ", n) + "Byte;"); }},
    {"records", [](int n) { return UnitWith("var V: " + Repeat("record A: ", n) + "Byte" + Repeat("; end", n) + ";"); }},
    {"variant parts", [](int n) {
       return UnitWith("type R = record " + Repeat("case Byte of 0: (", n) + "A: Byte" + Repeat(")", n) + " end;");
     }},
    {"procedural types", [](int n) {
       return UnitWith("type T = " + Repeat("procedure(P: ", n) + "Byte" + Repeat(")", n) + ";");
     }},
    {"routines nested in routines", [](int n) { return "program P;\n" + Repeat("procedure Q;\n", n) + "begin end."; }},
};

TEST(NestingCap, EveryRecursiveReaderStopsAtItsCap) {
  RunOnSmallStack(kSmallStackBytes, [] {
    for (const NestingCase& c : kNestingCases) {
      const std::string message = ParseErrorOf(c.Source(kDeep));
      EXPECT_EQ(message.substr(0, 26), "Nesting too deep at token ") << c.What << ": " << message;
    }
  });
}

TEST(NestingCap, NestingAsDeepAsRealCodeIsRead) {
  for (const NestingCase& c : kNestingCases) {
    // Routine bodies hold statements; a procedural type in an argument list is not Pascal.
    if (c.What == "routines nested in routines" || c.What == "procedural types") continue;
    EXPECT_EQ(ParseErrorOf(c.Source(kShallow)), "(no error)") << c.What;
  }
}

constexpr int kLong = 100000;

// A sum of many terms nests its tree to the left, a chain of prefix operators to the right:
// both are read in a loop, written back and released without nesting.
TEST(LongInputs, LongSumsAndPrefixChainsAreReadWrittenAndReleased) {
  RunOnSmallStack(kSmallStackBytes, [] {
    TreeContainer container;
    TPasModule* module = ParseSource(
        container, UnitWith("const Sum = 1" + Repeat(" + 1", kLong) + ";\nconst Neg = " +
                            Repeat("- ", kLong) + "1;\nconst Items = [" + Repeat("1, ", kLong) + "1];"));
    const std::string sum = Declared(module, "Sum")->As<TPasConst>()->ValueExpr->DeclarationText(true);
    EXPECT_EQ(sum, "1" + Repeat(" + 1", kLong));
    const std::string negation = Declared(module, "Neg")->As<TPasConst>()->ValueExpr->DeclarationText(true);
    EXPECT_EQ(negation, Repeat("-", kLong) + "1");
    const std::string set = Declared(module, "Items")->As<TPasConst>()->ValueExpr->DeclarationText(true);
    EXPECT_EQ(set, "[" + Repeat("1, ", kLong) + "1]");
  });
}

// Long lists of names, members and declarations, whose filing rules search by name: where
// the names went.
TEST(LongInputs, LongListsOfNamesAreFiledInOrder) {
  constexpr int kNames = 5000;
  std::string fields;
  std::string methods;
  std::string classes;
  for (int i = 0; i < kNames; ++i) {
    const std::string n = std::to_string(i);
    fields += (i == 0 ? "F" : ", F") + n;
    methods += "procedure M" + n + "; procedure m" + n + "(X: Integer);\n";
    classes += "TC" + n + " = class;\n";
  }
  for (int i = 0; i < kNames; ++i)
    classes += "TC" + std::to_string(i) + " = class(TC" + std::to_string(i + 1) + ") end;\n";
  TreeContainer container;
  TPasModule* module = ParseSource(
      container, UnitWith("type TBig = class\n" + fields + ": Integer;\n" + methods + "end;\n" + classes));
  const auto* big = Declared(module, "TBig")->As<TPasClassType>();
  ASSERT_EQ(big->MemberList.size(), 2u * kNames) << "the fields, then one overload group a name";
  EXPECT_EQ(big->MemberList[kNames - 1]->Name, "F4999");
  const auto* group = big->MemberList[kNames]->As<TPasOverloadedProc>();
  EXPECT_EQ(group->OverloadList.size(), 2u);
  EXPECT_EQ(group->OverloadList[1]->Name, "m0");
  // Each forward declaration gave way to its full declaration.
  TPasSection* section = module->InterfacePart.Get();
  ASSERT_EQ(section->ClassMembers().size(), kNames + 1u);
  EXPECT_EQ(section->AllMembers()[kNames]->Name, "TC4999");
  EXPECT_FALSE(section->AllMembers()[kNames]->As<TPasClassType>()->ForwardOnly);
  EXPECT_EQ(section->FindMember("tc123"), section->AllMembers()[124]);
}

}  // namespace
