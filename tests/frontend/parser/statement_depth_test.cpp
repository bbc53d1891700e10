// Statements nested as deep as the input: read and released on a small stack. Only a case
// branch is read by a nested call, so only nested case branches meet "Nesting too deep".

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/frontend/parser/parse_support.h"
#include "tests/support/small_stack.h"

namespace {

using parser_testing::ParseErrorOf;
using parser_testing::ParseSource;
using parser_testing::TreeContainer;
using testing_support::kSmallStackBytes;
using testing_support::RunOnSmallStack;

constexpr int kDepth = 100000;

std::string Repeated(const std::string& text, int times) {
  std::string out;
  out.reserve(text.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The most statements of class T met on one path down from root, through statement lists
// and the parts of try statements; walked with a stack of its own.
template <typename T>
int DeepestNesting(const TPasElement* root) {
  std::vector<std::pair<const TPasElement*, int>> pending{{root, 0}};
  int deepest = 0;
  while (!pending.empty()) {
    auto [element, depth] = pending.back();
    pending.pop_back();
    if (element->Is<T>()) ++depth;
    if (depth > deepest) deepest = depth;
    if (!element->Is<TPasImplBlock>()) continue;
    for (const TPasElement* statement : static_cast<const TPasImplBlock*>(element)->StatementList)
      pending.emplace_back(statement, depth);
    if (element->Is<TPasImplTry>()) {
      const auto* guarded = static_cast<const TPasImplTry*>(element);
      if (guarded->HandlerPart) pending.emplace_back(guarded->HandlerPart.Get(), depth);
      if (guarded->ExceptElsePart) pending.emplace_back(guarded->ExceptElsePart.Get(), depth);
    }
  }
  return deepest;
}

struct DeepCase {
  std::string Name;
  std::string Opening;  // repeated, then one statement, then
  std::string Closing;  // repeated
  int (*Deepest)(const TPasElement*);
};
void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.Name; }

class DeepStatementTest : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepStatementTest, ReadsAndReleasesWithoutDeepNesting) {
  const DeepCase& c = GetParam();
  const std::string source = "program Deep;\nbegin\n" + Repeated(c.Opening, kDepth) + "Step" +
                             Repeated(c.Closing, kDepth) + "\nend.\n";
  RunOnSmallStack(kSmallStackBytes, [&] {
    TreeContainer container;
    TPasModule* program = ParseSource(container, source);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(c.Deepest(program->InitializationPart.Get()), kDepth);
  });  // the container's package releases the tree here, on the small stack too
}

INSTANTIATE_TEST_SUITE_P(Statements, DeepStatementTest, ::testing::ValuesIn(std::vector<DeepCase>{
    {"begin", "begin ", " end", &DeepestNesting<TPasImplBeginBlock>},
    {"if", "if A then ", "", &DeepestNesting<TPasImplIfElse>},
    {"else if", "if A then Skip else ", "", &DeepestNesting<TPasImplIfElse>},
    {"while", "while A do ", "", &DeepestNesting<TPasImplWhileDo>},
    {"for", "for i := 1 to 2 do ", "", &DeepestNesting<TPasImplForLoop>},
    {"with", "with A do ", "", &DeepestNesting<TPasImplWithDo>},
    {"repeat", "repeat ", " until A", &DeepestNesting<TPasImplRepeatUntil>},
    {"try finally", "try ", " finally Done end", &DeepestNesting<TPasImplTry>},
    {"try except on", "try ", " except on E: EFault do Done; end", &DeepestNesting<TPasImplTry>},
    {"case else", "case K of else ", " end", &DeepestNesting<TPasImplCaseOf>},
    {"all but case branches", "begin if A then while B do with C do for i := 1 to 2 do try ",
     " finally end end", &DeepestNesting<TPasImplTry>},
}));

TEST(DeepStatements, CaseBranchesNestUpToTheCap) {
  const int depth = 200;
  const std::string source = "program Deep;\nbegin\n" + Repeated("case K of 1: ", depth) + "Step" +
                             Repeated(" end", depth) + "\nend.\n";
  RunOnSmallStack(kSmallStackBytes, [&] {
    TreeContainer container;
    TPasModule* program = ParseSource(container, source);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(DeepestNesting<TPasImplCaseStatement>(program->InitializationPart.Get()), depth);
  });
}

TEST(DeepStatements, CaseBranchesBeyondTheCapAreNestingTooDeep) {
  // The case words that nest are the ones counted, wherever they stand among other
  // statements.
  for (const std::string& opening :
       {std::string("case K of 1: "), std::string("begin case K of 1: while A do ")}) {
    const std::string source = "program Deep;\nbegin\n" + Repeated(opening, kDepth) + "Step\nend.\n";
    RunOnSmallStack(kSmallStackBytes, [&] {
      const std::string message = ParseErrorOf(source);
      EXPECT_EQ(message.rfind("Nesting too deep at token \":\" in file test.pp at line 3 column ", 0), 0u)
          << message;
    });
  }
}

}  // namespace
