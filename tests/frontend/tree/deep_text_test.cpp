// Texts of trees as deep as their input, written on a small stack, so that a text built by
// recursion as deep as the tree fails in every build: expression chains of every shape the
// reader builds without nesting (a sum of many terms, a chain of calls or dereferences), and
// records nested in the types of their fields.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/support/small_stack.h"

namespace {

using testing_support::kSmallStackBytes;
using testing_support::RunOnSmallStack;

constexpr int kChainLength = 100000;

ElementRef<TPasExpr> Id(const std::string& text) {
  return TPrimitiveExpr::CreateValue(nullptr, pekIdent, text);
}
ElementRef<TPasExpr> Bin(ElementRef<TPasExpr> left, TExprOpCode op, ElementRef<TPasExpr> right) {
  return TBinaryExpr::CreateBinary(nullptr, std::move(left), std::move(right), op);
}

struct Chain {
  const char* Shape;
  std::function<ElementRef<TPasExpr>()> Build;
  std::function<std::string()> Text;
};

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

const std::vector<Chain>& Chains() {
  static const std::vector<Chain> chains = {
      {"t0 + t1 + ... nests to the left",
       [] {
         ElementRef<TPasExpr> sum = Id("t0");
         for (int i = 1; i < kChainLength; ++i)
           sum = Bin(std::move(sum), eopAdd, Id("t" + std::to_string(i)));
         return sum;
       },
       [] {
         std::string text = "t0";
         for (int i = 1; i < kChainLength; ++i) text += " + t" + std::to_string(i);
         return text;
       }},
      {"a . b . c ... nests to the right",
       [] {
         ElementRef<TPasExpr> path = Id("last");
         for (int i = 1; i < kChainLength; ++i) path = Bin(Id("m"), eopSubIdent, std::move(path));
         return path;
       },
       [] { return Repeated("m . ", kChainLength - 1) + "last"; }},
      {"a - (b - (c - ...)) brackets every level",
       [] {
         ElementRef<TPasExpr> difference = Id("z");
         for (int i = 1; i < kChainLength; ++i)
           difference = Bin(Id("a"), eopSubtract, std::move(difference));
         return difference;
       },
       [] {
         return Repeated("a - (", kChainLength - 2) + "a - z" + std::string(kChainLength - 2, ')');
       }},
      {"not not ... x",
       [] {
         ElementRef<TPasExpr> negation = Id("x");
         for (int i = 1; i < kChainLength; ++i)
           negation = TUnaryExpr::CreateUnary(nullptr, std::move(negation), eopNot);
         return negation;
       },
       [] { return Repeated("not ", kChainLength - 1) + "x"; }},
      {"p^^^...",
       [] {
         ElementRef<TPasExpr> target = Id("p");
         for (int i = 1; i < kChainLength; ++i)
           target = TUnaryExpr::CreateUnary(nullptr, std::move(target), eopDeref);
         return target;
       },
       [] { return "p" + std::string(kChainLength - 1, '^'); }},
      {"f(0)(1)... calls the result of each call",
       [] {
         ElementRef<TPasExpr> call = Id("f");
         for (int i = 1; i < kChainLength; ++i) {
           ElementRef<TParamsExpr> next = TParamsExpr::CreateParams(nullptr, pekFuncParams);
           next->AppendParam(TPrimitiveExpr::CreateValue(nullptr, pekNumber, "0"));
           next->Target.Adopt(AdoptFresh, call.Release());
           call = std::move(next);
         }
         return call;
       },
       [] { return "f" + Repeated("(0)", kChainLength - 1); }},
      {"((...(1)...)) array values in array values",
       [] {
         ElementRef<TPasExpr> values = TPrimitiveExpr::CreateValue(nullptr, pekNumber, "1");
         for (int i = 1; i < kChainLength; ++i) {
           ElementRef<TArrayValues> outer = TArrayValues::CreateArrayValues(nullptr);
           outer->AppendValue(std::move(values));
           values = std::move(outer);
         }
         return values;
       },
       [] {
         return std::string(kChainLength - 1, '(') + "1" + std::string(kChainLength - 1, ')');
       }},
  };
  return chains;
}

TEST(DeepText, ExpressionChainsAreWrittenWithoutDeepNesting) {
  for (const Chain& chain : Chains()) {
    SCOPED_TRACE(chain.Shape);
    ElementRef<TPasExpr> root = chain.Build();
    const std::string expected = chain.Text();
    RunOnSmallStack(kSmallStackBytes, [&] {
      const std::string text = root->DeclarationText(true);
      EXPECT_EQ(text.size(), expected.size());
      EXPECT_TRUE(text == expected) << text.substr(0, 200);
    });
  }
}

// A constant asks its value for its text as a part of its own.
TEST(DeepText, AConstantWithALongValueIsWrittenWithoutDeepNesting) {
  const Chain& sum = Chains().front();
  ElementRef<TPasConst> constant = NewElement<TPasConst>("Total", nullptr);
  constant->ValueExpr = sum.Build();
  const std::string expected = "Total = " + sum.Text();
  RunOnSmallStack(kSmallStackBytes, [&] {
    EXPECT_TRUE(constant->DeclarationText(true) == expected);
    EXPECT_TRUE(constant->InitialText == sum.Text());
  });
}

// The stack on which the declaration texts below are written: a few frames of the builder
// fit many times over, a recursion through a record and its field per level does not.
constexpr size_t kDeclarationStackBytes = size_t{64} << 10;
constexpr int kRecordDepth = 500;

// A record whose one field is of a record type written in place, depth times over; the
// innermost record holds x of type Integer.
ElementRef<TPasRecordType> NestedRecords(int depth) {
  ElementRef<TPasRecordType> record = NewElement<TPasRecordType>("", nullptr);
  ElementRef<TPasVariable> x = NewElement<TPasVariable>("x", record.Get());
  x->DeclaredType = NewElement<TPasUnresolvedTypeRef>("Integer", nullptr);
  record->MemberList.Add(std::move(x));
  for (int level = 1; level < depth; ++level) {
    ElementRef<TPasRecordType> outer = NewElement<TPasRecordType>("", nullptr);
    ElementRef<TPasVariable> field = NewElement<TPasVariable>("f", outer.Get());
    field->DeclaredType = std::move(record);
    outer->MemberList.Add(std::move(field));
    record = std::move(outer);
  }
  return record;
}

// The text of NestedRecords(depth) named name, line by line.
std::string NestedRecordsText(const std::string& name, int depth) {
  std::string text = name + " = record\r\n";
  for (int level = 1; level < depth; ++level)
    text += std::string(2 * level, ' ') + "f : record\r\n";
  text += std::string(2 * depth, ' ') + "x : Integer;\r\n";
  for (int level = depth - 1; level >= 1; --level) text += std::string(2 * level, ' ') + "end;\r\n";
  text += "end\r\n";
  return text;
}

TEST(DeepText, RecordsNestedInTheirFieldsAreIndentedPerLevelWithoutDeepNesting) {
  ElementRef<TPasRecordType> record = NestedRecords(kRecordDepth);
  record->Name = "TDeep";
  const std::string expected = NestedRecordsText("TDeep", kRecordDepth);
  RunOnSmallStack(kDeclarationStackBytes, [&] {
    const std::string text = record->DeclarationText(true);
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected) << text.substr(0, 200);
  });
}

}  // namespace
