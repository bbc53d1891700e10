// Statement nodes: the factories, the branch rules of AddElement, EndsAtSemicolon, the
// parts of a try statement and the case else part.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/frontend/tree/test_support.h"

using tree_testing::Borrowed;
using tree_testing::DestroyedProbes;
using tree_testing::HeldProbe;
using tree_testing::NewProbe;

namespace {

// Makes a nameless element without a parent. The returned handle is its owner, so a test ends the
// element's life with Reset or by leaving the scope.
template <typename T>
ElementRef<T> Make() {
  return NewElement<T>("", nullptr);
}

// Creates through a class reference, so the class can be picked at run time from a list or table.
// The result is handled as a TPasImplBlock, which means that only classes derived from it may be
// passed.
ElementRef<TPasImplBlock> MakeBlock(TPTreeElement cls) {
  return ElementRefAs<TPasImplBlock>(cls->Create("", nullptr));
}

// The message AddElement raises, or "" when it raises nothing. The block takes the element
// over either way.
std::string AddError(TPasImplBlock* block, TPasElement* element) {
  try {
    // The raw pointer is adopted here, so a caller must pass an element that no handle owns yet
    // and must not adopt it again afterwards.
    block->AddElement(ElementRef<TPasElement>(AdoptFresh, element));
  } catch (const Exception& e) {
    // The catch also takes classes derived from Exception, so the name is compared to make sure
    // that the plain class was raised. A mismatch is recorded and the message is still returned.
    EXPECT_STREQ(e.ClassName(), "Exception");
    return e.Message();
  }
  return "";
}

TEST(AddElementTest, IfTakesThenAndElseAndRefusesAThird) {
  auto statement = Make<TPasImplIfElse>();
  // Passing the statement as parent does not put the probe into its list; that happens only in
  // AddError. Until then the test holds three bare pointers.
  auto* first = NewProbe<TPasImplCommand>("then", statement.Get());
  auto* second = NewProbe<TPasImplCommand>("else", statement.Get());
  auto* third = NewProbe<TPasImplCommand>("third", statement.Get());

  // The answer of an if statement depends on its state: false while it is empty or has only a then
  // part, true once the else part is set.
  EXPECT_FALSE(statement->EndsAtSemicolon());
  EXPECT_EQ(AddError(statement.Get(), first), "");
  EXPECT_EQ(statement->ThenPart, first);
  EXPECT_EQ(statement->ElsePart, nullptr);
  EXPECT_FALSE(statement->EndsAtSemicolon());
  EXPECT_EQ(AddError(statement.Get(), second), "");
  EXPECT_EQ(statement->ElsePart, second);
  EXPECT_TRUE(statement->EndsAtSemicolon());
  EXPECT_EQ(AddError(statement.Get(), third),
            "TPasImplIfElse.AddElement if and else already set - please report this bug");
  // The third element is listed although AddElement raised for it. The list is what owns it, so it
  // is neither leaked nor freed early.
  EXPECT_EQ(statement->StatementList.Items(), (Borrowed{first, second, third}));

  // The log of destroyed probes is shared between tests, so it is emptied before the step whose
  // effect is measured. Reset then frees the statement, and its children go in list order, each
  // once.
  DestroyedProbes().clear();
  statement.Reset();
  EXPECT_EQ(DestroyedProbes(), (std::vector<std::string>{"then", "else", "third"}));
}

// One row of the table below: how to make a block, how to read its body field, and what a second
// statement leads to.
struct InnerCase {
  const char* What;
  std::function<ElementRef<TPasImplBlock>()> Make;
  // Casts down without a check, so it must name the same class that Make creates in that row.
  std::function<TPasElement*(TPasImplBlock*)> Inner;
  std::string SecondError;  // "" when a second statement is only listed
};

// The while and for loops raise on a second statement. The with statement, the case branch and the
// exception handler accept it silently, which their empty SecondError stands for.
const std::vector<InnerCase> kInner = {
    {"while", [] { return MakeBlock(ClassRef<TPasImplWhileDo>); },
     [](TPasImplBlock* b) { return static_cast<TPasImplWhileDo*>(b)->InnerStatement; },
     "TPasImplWhileDo.AddElement body already set - please report this bug"},
    {"for", [] { return MakeBlock(ClassRef<TPasImplForLoop>); },
     [](TPasImplBlock* b) { return static_cast<TPasImplForLoop*>(b)->InnerStatement; },
     "TPasImplForLoop.AddElement body already set - please report this bug"},
    {"with", [] { return MakeBlock(ClassRef<TPasImplWithDo>); },
     [](TPasImplBlock* b) { return static_cast<TPasImplWithDo*>(b)->InnerStatement; }, ""},
    {"case branch",
     [] { return MakeBlock(ClassRef<TPasImplCaseStatement>); },
     [](TPasImplBlock* b) { return static_cast<TPasImplCaseStatement*>(b)->InnerStatement; },
     ""},
    {"on ... do",
     [] { return MakeBlock(ClassRef<TPasImplExceptOn>); },
     [](TPasImplBlock* b) { return static_cast<TPasImplExceptOn*>(b)->InnerStatement; }, ""},
};

TEST(AddElementTest, LoopsAndBranchesTakeTheFirstStatement) {
  for (const InnerCase& c : kInner) {
    SCOPED_TRACE(c.What);
    ElementRef<TPasImplBlock> block = c.Make();
    auto* first = NewProbe<TPasImplCommand>("first", block.Get());
    auto* second = NewProbe<TPasImplCommand>("second", block.Get());
    EXPECT_EQ(AddError(block.Get(), first), "");
    EXPECT_EQ(c.Inner(block.Get()), first);
    // One comparison serves both kinds of row, since AddError returns "" when nothing was raised.
    EXPECT_EQ(AddError(block.Get(), second), c.SecondError);
    // The body field keeps the first statement whether the second was refused or accepted, and the
    // list holds both in either case.
    EXPECT_EQ(c.Inner(block.Get()), first);
    EXPECT_EQ(block->StatementList.Items(), (Borrowed{first, second}));
    DestroyedProbes().clear();
    block.Reset();
    EXPECT_EQ(DestroyedProbes(), (std::vector<std::string>{"first", "second"}));
  }
}

TEST(AddElementTest, OtherBlocksOnlyList) {
  // These blocks have no branch rule to apply, so three statements in a row go in without an error
  // and keep their order.
  for (TPTreeElement cls : {ClassRef<TPasImplBlock>, ClassRef<TPasImplBeginBlock>,
                            ClassRef<TPasImplCaseOf>, ClassRef<TPasImplRepeatUntil>,
                            ClassRef<TPasImplRaise>, ClassRef<TInitializationSection>}) {
    SCOPED_TRACE(std::string(cls->ClassName()));
    ElementRef<TPasImplBlock> block = MakeBlock(cls);
    // Create returns an owning handle. Release gives that ownership up, which leaves the bare
    // pointer free for AddError to adopt.
    TPasElement* a = ClassRef<TPasImplCommand>->Create("", block.Get()).Release();
    TPasElement* b = ClassRef<TPasImplCommand>->Create("", block.Get()).Release();
    TPasElement* c = ClassRef<TPasImplCommand>->Create("", block.Get()).Release();
    for (TPasElement* e : {a, b, c}) EXPECT_EQ(AddError(block.Get(), e), "");
    EXPECT_EQ(block->StatementList.Items(), (Borrowed{a, b, c}));
  }
}

TEST(EndsAtSemicolonTest, StatementsEndThereBlocksDoNot) {
  // The values hold for freshly made, empty blocks. TPasImplIfElse is false here for that reason;
  // with an else part it answers true, as the if test above shows.
  const std::vector<std::pair<TPTreeElement, bool>> cases = {
      {ClassRef<TPasImplBlock>, false},          {ClassRef<TInitializationSection>, false},
      {ClassRef<TFinalizationSection>, false},   {ClassRef<TPasImplBeginBlock>, false},
      {ClassRef<TPasImplRepeatUntil>, false},    {ClassRef<TPasImplCaseOf>, false},
      {ClassRef<TPasImplCaseElse>, false},       {ClassRef<TPasImplTry>, false},
      {ClassRef<TPasImplTryFinally>, false},     {ClassRef<TPasImplTryExcept>, false},
      {ClassRef<TPasImplTryExceptElse>, false},  {ClassRef<TPasImplIfElse>, false},
      {ClassRef<TPasImplStatement>, true},       {ClassRef<TPasImplWhileDo>, true},
      {ClassRef<TPasImplWithDo>, true},          {ClassRef<TPasImplForLoop>, true},
      {ClassRef<TPasImplExceptOn>, true},        {ClassRef<TPasImplRaise>, true},
      {ClassRef<TPasImplAssign>, true},          {ClassRef<TPasImplSimple>, true},
      {ClassRef<TPasImplCaseStatement>, true},
  };
  for (const auto& [cls, ends] : cases) {
    SCOPED_TRACE(std::string(cls->ClassName()));
    ElementRef<TPasImplBlock> block = MakeBlock(cls);
    EXPECT_EQ(block->EndsAtSemicolon(), ends);
  }
}

TEST(FactoryTest, FactoriesFillAndAttachTheirStatement) {
  auto block = Make<TPasImplBeginBlock>();
  // A borrowed pointer for short calls; the handle above remains the owner. Each factory below
  // also returns a bare pointer, valid as long as the block keeps the statement.
  TPasImplBlock* b = block.Get();
  TPasImplCommand* command = b->NewCommand("Beep");
  TPasImplCommands* commands = b->NewCommandList();
  TPasImplBeginBlock* inner = b->NewBeginBlock();
  TPasImplRepeatUntil* repeat = b->NewRepeatUntil();
  TPasImplIfElse* ifElse = b->NewIfElse("a > b");
  TPasImplWhileDo* whileDo = b->NewWhileDo("not Done");
  TPasImplWithDo* withDo = b->NewWithDo("Canvas");
  withDo->AppendExpression("Brush");
  TPasImplCaseOf* caseOf = b->NewCaseOf("Key");
  TPasImplForLoop* forLoop = b->NewForLoop("i", "10", "1", true);
  TPasImplTry* tryStatement = b->NewTry();
  TPasImplExceptOn* on = b->NewExceptOn("E", "EConvertError");
  TPasImplRaise* raise = b->NewRaise();
  TPasImplLabelMark* mark = b->NewLabelMark("Again");
  ElementRef<TPasExpr> target = TPrimitiveExpr::CreateValue(nullptr, pekIdent, "x");
  ElementRef<TPasExpr> value = TPrimitiveExpr::CreateValue(nullptr, pekNumber, "1");
  // The node addresses are taken before the handles are moved into NewAssign, because a moved-from
  // handle can no longer be asked for them. They serve below to show that the statement holds the
  // same nodes and not copies.
  TPasExpr* targetNode = target.Get();
  TPasExpr* valueNode = value.Get();
  TPasImplAssign* assign = b->NewAssign(std::move(target), std::move(value));
  ElementRef<TPasExpr> call = TPrimitiveExpr::CreateValue(nullptr, pekIdent, "Run");
  TPasExpr* callNode = call.Get();
  TPasImplSimple* simple = b->NewSimple(std::move(call));

  // The list order is the order of the factory calls, so a call moved above has to move here too.
  EXPECT_EQ(block->StatementList.Items(),
            (Borrowed{command, commands, inner, repeat, ifElse, whileDo, withDo, caseOf, forLoop,
                      tryStatement, on, raise, mark, assign, simple}));
  for (TPasElement* statement : block->StatementList) {
    SCOPED_TRACE(std::string(statement->ClassName()));
    EXPECT_EQ(statement->Parent, b);
    EXPECT_EQ(statement->Name, "");
    EXPECT_EQ(statement->Visibility, visDefault);
    EXPECT_EQ(statement->SourceLine, 0);
    // The list already owns the statement while the count is 0, so the count tells only of further
    // holders.
    EXPECT_EQ(statement->RefCount(), 0);
  }
  EXPECT_EQ(command->CommandText, "Beep");
  EXPECT_EQ(ifElse->ConditionText, "a > b");
  EXPECT_EQ(whileDo->ConditionText, "not Done");
  EXPECT_EQ(withDo->ScopeTexts, (std::vector<std::string>{"Canvas", "Brush"}));
  EXPECT_EQ(caseOf->SelectorText, "Key");
  EXPECT_EQ(forLoop->LoopVariableName, "i");
  EXPECT_EQ(forLoop->StartText, "10");
  EXPECT_EQ(forLoop->EndText, "1");
  EXPECT_TRUE(forLoop->CountsDown);
  // A loop made from a name keeps just the text; the variable field is filled only by
  // NewForLoopOnVariable.
  EXPECT_EQ(forLoop->LoopVariable, nullptr);
  EXPECT_EQ(on->ExceptVarName, "E");
  EXPECT_EQ(on->ExceptTypeText, "EConvertError");
  EXPECT_EQ(mark->MarkName, "Again");
  EXPECT_EQ(assign->TargetExpr.Get(), targetNode);
  EXPECT_EQ(assign->ValueExpr.Get(), valueNode);
  EXPECT_EQ(simple->StatementExpr.Get(), callNode);
}

TEST(FactoryTest, BranchStatementsMadeInsideFillTheirFields) {
  auto block = Make<TPasImplBeginBlock>();
  TPasImplIfElse* ifElse = block->NewIfElse("c");
  // The factories apply the same branch rules as AddElement: the first statement made inside the
  // if becomes its then part and the second its else part, whatever their classes.
  TPasImplCommand* thenPart = ifElse->NewCommand("A");
  TPasImplBeginBlock* elsePart = ifElse->NewBeginBlock();
  EXPECT_EQ(ifElse->ThenPart, thenPart);
  EXPECT_EQ(ifElse->ElsePart, elsePart);
  EXPECT_EQ(elsePart->Parent, ifElse);
  // A third statement stays in the list, owned by it, and the error passes.
  EXPECT_THROW(ifElse->NewCommand("C"), Exception);
  EXPECT_EQ(ifElse->StatementList.size(), 3u);

  TPasImplWhileDo* loop = block->NewWhileDo("w");
  TPasImplLabelMark* mark = loop->NewLabelMark("L");
  EXPECT_EQ(loop->InnerStatement, mark);
  // The label mark already took the body, so this command is refused. It is listed all the same,
  // which makes two entries.
  EXPECT_THROW(loop->NewCommand("S"), Exception);
  EXPECT_EQ(loop->StatementList.size(), 2u);
}

TEST(FactoryTest, ForLoopOnVariableTakesOverTheVariable) {
  DestroyedProbes().clear();
  auto block = Make<TPasImplBeginBlock>();
  // The variable has no parent and, until it is adopted in the next statement, no owner.
  auto* variable = NewProbe<TPasVariable>("i");
  TPasImplForLoop* loop =
      block->NewForLoopOnVariable(ElementRef<TPasVariable>(AdoptFresh, variable), "0", "9");
  EXPECT_EQ(loop->LoopVariable.Get(), variable);
  // The loop refers to its variable either by name or by node, so the name stays empty here. The
  // direction argument is left out, which gives an upward loop.
  EXPECT_EQ(loop->LoopVariableName, "");
  EXPECT_FALSE(loop->CountsDown);
  EXPECT_EQ(loop->StartText, "0");
  EXPECT_EQ(loop->EndText, "9");
  // Freeing the block frees the loop and with it the variable. The single log entry shows that the
  // loop was the variable's last holder.
  block.Reset();
  EXPECT_EQ(DestroyedProbes(), std::vector<std::string>{"i"});
}

TEST(CaseTest, BranchesAndElsePartInOrder) {
  auto statement = Make<TPasImplCaseOf>();
  TPasImplCaseStatement* one = statement->NewCase("1");
  // The first label comes with NewCase and further ones are appended, so a branch for "1, 3..5"
  // ends up with two label texts in that order.
  one->AppendExpression("3..5");
  TPasImplCaseStatement* two = statement->NewCase("'a'");
  EXPECT_EQ(statement->ElsePart, nullptr);
  // The else part is both listed and named by ElsePart, unlike the parts of a try statement, which
  // are not listed.
  TPasImplCaseElse* otherwise = statement->NewCaseElse();
  EXPECT_EQ(statement->ElsePart, otherwise);
  EXPECT_EQ(statement->StatementList.Items(), (Borrowed{one, two, otherwise}));
  EXPECT_EQ(one->LabelTexts, (std::vector<std::string>{"1", "3..5"}));
  EXPECT_EQ(two->LabelTexts, std::vector<std::string>{"'a'"});
  EXPECT_EQ(otherwise->Parent, statement.Get());
  // An else part does not change the answer for a case statement, as it does for an if.
  EXPECT_FALSE(statement->EndsAtSemicolon());
}

TEST(TryTest, PartsAreOwnedByTheirFieldsNotListed) {
  for (bool finallyPart : {true, false}) {
    SCOPED_TRACE(finallyPart ? "finally" : "except");
    auto statement = Make<TPasImplTry>();
    TPasImplCommand* body = statement->NewCommand("Work");
    // The two factories return different classes, and the conditional operator needs one common
    // type, hence the casts to the base.
    TPasImplBlock* handler = finallyPart
                                 ? static_cast<TPasImplBlock*>(statement->NewFinallyPart())
                                 : static_cast<TPasImplBlock*>(statement->NewExceptPart());
    EXPECT_EQ(statement->HandlerPart.Get(), handler);
    EXPECT_EQ(handler->Parent, statement.Get());
    EXPECT_TRUE(finallyPart ? handler->IsExactly<TPasImplTryFinally>()
                            : handler->IsExactly<TPasImplTryExcept>());
    // The list holds the guarded statements only, so code that walks it does not meet the handler
    // and must read HandlerPart for that.
    EXPECT_EQ(statement->StatementList.Items(), Borrowed{body});
    // This goes into the handler's own list, which is why the statement's list can still be
    // compared with the body alone afterwards.
    handler->NewCommand("Cleanup");
    if (!finallyPart) {
      TPasImplTryExceptElse* otherwise = statement->NewExceptElsePart();
      EXPECT_EQ(statement->ExceptElsePart.Get(), otherwise);
      EXPECT_EQ(statement->StatementList.Items(), Borrowed{body});
    }
  }
}

// The field owns its part: a second part in its place gives the first back, which then goes
// unless a holder of its own keeps it.
TEST(TryTest, ASecondPartTakesTheFieldAndGivesTheFirstBack) {
  DestroyedProbes().clear();
  auto statement = Make<TPasImplTry>();
  TPasImplTryExcept* first = statement->NewExceptPart();
  first->AddElement(HeldProbe<TPasImplCommand>("logged", first));
  ElementRef<TPasImplTryExcept> kept;
  // Adds a second holder, so the first part outlives its replacement below. Without it the probe
  // would already be gone, and reading first after NewFinallyPart would touch a freed element.
  kept.Share(first);
  TPasImplTryFinally* second = statement->NewFinallyPart();
  EXPECT_EQ(statement->HandlerPart.Get(), second);
  EXPECT_EQ(first->StatementList.size(), 1u);
  EXPECT_TRUE(DestroyedProbes().empty()) << "the first part's other holder keeps it";
  // The last holder lets go, the first part is freed and takes its listed probe along.
  kept.Reset();
  EXPECT_EQ(DestroyedProbes(), std::vector<std::string>{"logged"});

  second->AddElement(HeldProbe<TPasImplCommand>("cleanup", second));
  TPasImplTryExceptElse* otherwise = statement->NewExceptElsePart();
  otherwise->AddElement(HeldProbe<TPasImplCommand>("else", otherwise));
  // Both fields are replaced with no other holder around, so the old parts go at once: first the
  // finally part with "cleanup", then the else part with "else". The log was not emptied in
  // between and still begins with "logged".
  statement->NewExceptPart();
  statement->NewExceptElsePart();
  EXPECT_EQ(DestroyedProbes(), (std::vector<std::string>{"logged", "cleanup", "else"}));
  // The parts now in the fields hold no probes, so freeing the statement adds nothing and the
  // count stays at three. A part freed twice would show up here as a further entry.
  statement.Reset();
  EXPECT_EQ(DestroyedProbes().size(), 3u);
}

}  // namespace
