// Releasing elements that own one another in chains as long as the input: an ancestor chain
// of classes, a sum of many terms. Run on a small stack, so that destruction nesting as deep
// as the chain fails in every build. And each thread unwinds its own deferred destructions.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/frontend/tree/test_support.h"
#include "tests/support/small_stack.h"

namespace {

using tree_testing::DestroyedProbes;
using tree_testing::HeldProbe;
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
      if (!classes.empty()) cls->Ancestor.Share(classes.back());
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
    DestroyedProbes().clear();
    // "t0 + t1 + ... " as the expression reader builds it: nested to the left. The terms
    // are probes; a term goes only with the node that holds it, so every term gone means
    // the whole spine of nodes above them went too.
    auto term = [](int i) {
      ElementRef<TPasExpr> t(AdoptFresh, NewProbe<TPrimitiveExpr>("t" + std::to_string(i)));
      t->NodeKind = pekNumber;
      return t;
    };
    ElementRef<TPasExpr> sum = term(0);
    for (int i = 1; i < kChainLength; ++i)
      sum = TBinaryExpr::CreateBinary(nullptr, std::move(sum), term(i), eopAdd);
    sum.Reset();

    const std::vector<std::string>& destroyed = DestroyedProbes();
    ASSERT_EQ(destroyed.size(), static_cast<size_t>(kChainLength));
    std::vector<int> times(kChainLength, 0);
    for (const std::string& name : destroyed)
      ++times[static_cast<size_t>(std::stoi(name.substr(1)))];
    for (int i = 0; i < kChainLength; ++i) ASSERT_EQ(times[static_cast<size_t>(i)], 1) << i;
  });
}

// Below the nesting at which destruction is deferred, owners destroy what they own at once,
// inside their own destructors, in their order: the ancestor's own ancestor goes before the
// interface that the class names after its ancestor. (Deferred, it would go after.)
TEST(DeepRelease, ShortChainsAreDestroyedInsideTheirOwners) {
  DestroyedProbes().clear();
  ElementRef<TPasClassType> derived(AdoptFresh, NewProbe<TPasClassType>("TDerived"));
  auto* base = NewProbe<TPasClassType>("TBase");
  derived->Ancestor.Adopt(AdoptFresh, base);
  base->Ancestor = HeldProbe<TPasClassType>("TRoot");
  derived->ImplementedInterfaces.Add(HeldProbe<TPasClassType>("IShape"));
  derived.Reset();
  EXPECT_EQ(DestroyedProbes(), (std::vector<std::string>{"TDerived", "TBase", "TRoot", "IShape"}));
}

// A type whose destruction runs another thread's release of a chain long enough to be
// deferred, and waits for it.
class StartsAnotherThread : public TPasType {
 public:
  using TPasType::TPasType;
  size_t* Seen = nullptr;

 protected:
  ~StartsAnotherThread() override {
    std::thread other([seen = Seen] {
      DestroyedProbes().clear();
      ElementRef<TPasClassType> newest;
      for (int i = 0; i < 1000; ++i) {
        ElementRef<TPasClassType> cls(AdoptFresh, NewProbe<TPasClassType>("T" + std::to_string(i)));
        cls->Ancestor = std::move(newest);
        newest = std::move(cls);
      }
      newest.Reset();
      *seen = DestroyedProbes().size();
    });
    other.join();
  }
};

// A destruction on one thread does not take over another thread's: the other thread's
// chain is destroyed whole by the time its release returns there.
TEST(DeepRelease, EachThreadUnwindsItsOwnDestructions) {
  size_t seen = 0;
  auto* starter = new StartsAnotherThread("starter", nullptr);
  starter->Seen = &seen;
  ElementRef<TPasType> held(AdoptFresh, starter);
  held.Reset();
  EXPECT_EQ(seen, 1000u);
}

}  // namespace
