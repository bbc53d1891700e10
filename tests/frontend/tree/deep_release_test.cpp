// Releasing elements that own one another in chains as long as the input: an ancestor chain
// of classes, a sum of many terms. Run on a small stack, so that destruction nesting as deep
// as the chain fails in every build.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/frontend/tree/test_support.h"
#include "tests/support/small_stack.h"

namespace {

using tree_testing::DestroyedProbes;
using tree_testing::NewProbe;
using tree_testing::Probe;
using testing_support::kSmallStackBytes;
using testing_support::RunOnSmallStack;

constexpr int kChainLength = 100000;

TEST(DeepRelease, AncestorChainIsDestroyedNewestFirstWithoutDeepNesting) {
  RunOnSmallStack(kSmallStackBytes, [] {
    DestroyedProbes().clear();
    // Each class holds its ancestor; a declarations list holds one reference to each class.
    std::vector<TPasClassType*> classes;
    for (int i = 0; i < kChainLength; ++i) {
      auto* cls = NewProbe<TPasClassType>("T" + std::to_string(i));
      if (!classes.empty()) {
        cls->Ancestor = classes.back();
        classes.back()->AcquireRef();
      }
      classes.push_back(cls);
    }
    // The list releases first to last: only the last release destroys, and it takes the
    // whole chain with it.
    for (TPasClassType* cls : classes) cls->ReleaseRef();

    const std::vector<std::string>& destroyed = DestroyedProbes();
    ASSERT_EQ(destroyed.size(), static_cast<size_t>(kChainLength));
    for (int i = 0; i < kChainLength; ++i)
      ASSERT_EQ(destroyed[static_cast<size_t>(i)], "T" + std::to_string(kChainLength - 1 - i));
  });
}

TEST(DeepRelease, LongSumIsDestroyedWithoutDeepNesting) {
  RunOnSmallStack(kSmallStackBytes, [] {
    // "1 + 1 + ... + 1" as the expression reader builds it: nested to the left.
    TPasExpr* sum = TPrimitiveExpr::CreateValue(nullptr, pekNumber, "1");
    for (int i = 1; i < kChainLength; ++i)
      sum = TBinaryExpr::CreateBinary(nullptr, sum, TPrimitiveExpr::CreateValue(nullptr, pekNumber, "1"),
                                      eopAdd);
    sum->ReleaseRef();  // the sanitizer build's leak check sees every node go
  });
}

// Below the nesting at which destruction is deferred, owners destroy what they own at once,
// inside their own destructors, in their order.
TEST(DeepRelease, ShortChainsAreDestroyedInsideTheirOwners) {
  DestroyedProbes().clear();
  auto* base = NewProbe<TPasClassType>("TBase");
  auto* derived = NewProbe<TPasClassType>("TDerived");
  derived->Ancestor = base;
  derived->ReleaseRef();
  EXPECT_EQ(DestroyedProbes(), (std::vector<std::string>{"TDerived", "TBase"}));
}

}  // namespace
