// What an operation that is handed elements or expression trees does with them
// when it runs out of memory: the expression constructors take nothing over
// (the caller still holds the operands), the list adders and the statement
// factories free what they were handed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/frontend/tree/failing_allocation.h"
#include "tests/frontend/tree/test_support.h"

using tree_testing::DestroyedProbes;
using tree_testing::FailingAllocation;
using tree_testing::NewProbe;

namespace {

using Names = std::vector<std::string>;
using Handed = std::vector<TPasElement*>;

// The handed element as the operand handle the operation takes (still the test's reference
// until the operation takes it over).
ElementRef<TPasExpr> AsExpr(TPasElement* element) {
  return ElementRef<TPasExpr>(AdoptFresh, static_cast<TPasExpr*>(element));
}

Names Sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

struct HandOverCase {
  const char* What;
  Names Probes;    // the probes handed to the operation
  bool Variables;  // the probes are variables, not expressions
  int Skip;        // allocations that pass before the one that fails
  std::function<void(TPasImplBlock* block, const Handed& handed)> Run;
  bool TakenOver;  // the failing operation frees what it was handed
};

// Handles to the handed operands, for the expression constructors, which take them over
// only once the node exists. Going out of scope it lets go of what it still holds without
// freeing it: the test then checks that nothing was freed and gives the operands back.
// (No allocation: a fixed array.)
class Operands {
 public:
  explicit Operands(const Handed& h) {
    for (size_t i = 0; i < h.size() && i < held_.size(); ++i) held_[i] = AsExpr(h[i]);
  }
  ~Operands() {
    for (ElementRef<TPasExpr>& operand : held_) (void)operand.Release();
  }
  ElementRef<TPasExpr>&& operator[](size_t i) { return std::move(held_[i]); }

 private:
  std::array<ElementRef<TPasExpr>, 2> held_;
};

void Unary(TPasImplBlock*, const Handed& h) {
  Operands operands(h);
  (void)TUnaryExpr::CreateUnary(nullptr, operands[0], eopNot);
}
void Binary(TPasImplBlock*, const Handed& h) {
  Operands operands(h);
  (void)TBinaryExpr::CreateBinary(nullptr, operands[0], operands[1], eopAdd);
}
void RangeOf(TPasImplBlock*, const Handed& h) {
  Operands operands(h);
  (void)TBinaryExpr::CreateRangeExpr(nullptr, operands[0], operands[1]);
}
// The list node is made first; then its list cannot grow.
void Param(TPasImplBlock*, const Handed& h) {
  ElementRef<TParamsExpr> list = TParamsExpr::CreateParams(nullptr, pekFuncParams);
  list->AppendParam(AsExpr(h[0]));
}
void Field(TPasImplBlock*, const Handed& h) {
  ElementRef<TRecordValues> record = TRecordValues::CreateRecordValues(nullptr);
  record->AppendField("x", AsExpr(h[0]));
}
void Element(TPasImplBlock*, const Handed& h) {
  ElementRef<TArrayValues> array = TArrayValues::CreateArrayValues(nullptr);
  array->AppendValue(AsExpr(h[0]));
}
void Assign(TPasImplBlock* b, const Handed& h) { b->NewAssign(AsExpr(h[0]), AsExpr(h[1])); }
void Simple(TPasImplBlock* b, const Handed& h) { b->NewSimple(AsExpr(h[0])); }
void LoopOn(TPasImplBlock* b, const Handed& h) {
  b->NewForLoopOnVariable(ElementRef<TPasVariable>(AdoptFresh, static_cast<TPasVariable*>(h[0])),
                          "0", "9");
}

// Skip 0 fails making the node or statement itself; for a statement, skip 1 fails adding
// the finished statement to the block's list.
const std::vector<HandOverCase> kCases = {
    {"unary node", {"operand"}, false, 0, Unary, false},
    {"binary node", {"left", "right"}, false, 0, Binary, false},
    {"range node", {"low", "high"}, false, 0, RangeOf, false},
    {"parameter", {"param"}, false, 1, Param, true},
    {"record field", {"value"}, false, 1, Field, true},
    {"array element", {"element"}, false, 1, Element, true},
    {"assignment not made", {"target", "value"}, false, 0, Assign, true},
    {"assignment not listed", {"target", "value"}, false, 1, Assign, true},
    {"expression statement not made", {"call"}, false, 0, Simple, true},
    {"expression statement not listed", {"call"}, false, 1, Simple, true},
    {"for loop on a variable not made", {"i"}, true, 0, LoopOn, true},
    {"for loop on a variable not listed", {"i"}, true, 1, LoopOn, true},
};

TEST(HandOverTest, WhatAFailingOperationDoesWithWhatItWasHanded) {
  for (const HandOverCase& c : kCases) {
    SCOPED_TRACE(c.What);
    DestroyedProbes().clear();
    ElementRef<TPasImplBlock> block = NewElement<TPasImplBeginBlock>("", nullptr);
    Handed handed;
    for (const std::string& name : c.Probes)
      handed.push_back(c.Variables ? static_cast<TPasElement*>(NewProbe<TPasVariable>(name))
                                   : NewProbe<TPasExpr>(name));
    const Names& names = c.Probes;

    bool raised = false;
    bool refused = false;
    {
      FailingAllocation failing(c.Skip);
      try {
        c.Run(block.Get(), handed);
      } catch (const std::bad_alloc&) {
        raised = true;
      }
      refused = failing.Failed();
    }
    ASSERT_TRUE(refused) << "the armed allocation was never reached";
    EXPECT_TRUE(raised);
    EXPECT_TRUE(block->StatementList.empty());

    if (c.TakenOver) {
      EXPECT_EQ(Sorted(DestroyedProbes()), Sorted(names));
    } else {
      EXPECT_TRUE(DestroyedProbes().empty()) << "freed what the caller still holds";
      for (TPasElement* element : handed) element->ReleaseRef();
      EXPECT_EQ(Sorted(DestroyedProbes()), Sorted(names));
    }
  }
}

TEST(HandOverTest, AStatementRefusedAsABranchStaysListedWithItsExpression) {
  DestroyedProbes().clear();
  ElementRef<TPasImplWhileDo> loop = NewElement<TPasImplWhileDo>("", nullptr);
  loop->NewCommand("First");
  auto* call = NewProbe<TPasExpr>("call");
  EXPECT_THROW(loop->NewSimple(ElementRef<TPasExpr>(AdoptFresh, call)), Exception);
  ASSERT_EQ(loop->StatementList.size(), 2u);
  ASSERT_TRUE(loop->StatementList[1]->IsExactly<TPasImplSimple>());
  EXPECT_EQ(static_cast<TPasImplSimple*>(loop->StatementList[1])->StatementExpr.Get(), call);
  EXPECT_TRUE(DestroyedProbes().empty());
  loop.Reset();
  EXPECT_EQ(DestroyedProbes(), Names{"call"});
}

}  // namespace
