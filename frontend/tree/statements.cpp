// Statement nodes: the block factories, the branch rules of AddElement, EndsAtSemicolon,
// and the release orders that the fields' own order would not give.

#include "frontend/tree/statements.h"

#include "frontend/tree/expressions.h"
#include "frontend/tree/members.h"

// Builds the statement part of a Pascal syntax tree. A factory called on a block makes the child
// node, fills in its fields and passes it to the block's virtual AddElement, which lists it and,
// in classes with branches, also records it in a plain pointer such as ThenPart or InnerStatement.
// The list owns the child, so those pointers and the factory results stay usable only while the
// child is held there. The parts of a try statement bypass this path and live in two owning
// fields. Branches are told apart by order of arrival alone, so callers must add them in source
// order.
constinit const TPasClassInfo TPasImplElement::ClassInfo{
    "TPasImplElement", &TPasElement::ClassInfo, &NewPasElement<TPasImplElement>};
// The second entry repeats the C++ base class by hand and the compiler does not compare the two,
// so a change of base in the header has to be made here as well. Being constinit, these records
// are set before any dynamic initializer runs, whatever the order of the source files.
constinit const TPasClassInfo TPasImplCommand::ClassInfo{
    "TPasImplCommand", &TPasImplElement::ClassInfo, &NewPasElement<TPasImplCommand>};
constinit const TPasClassInfo TPasImplCommands::ClassInfo{
    "TPasImplCommands", &TPasImplElement::ClassInfo, &NewPasElement<TPasImplCommands>};
constinit const TPasClassInfo TPasLabels::ClassInfo{"TPasLabels", &TPasImplElement::ClassInfo,
                                                    &NewPasElement<TPasLabels>};
constinit const TPasClassInfo TPasImplLabelMark::ClassInfo{
    "TPasImplLabelMark", &TPasImplElement::ClassInfo, &NewPasElement<TPasImplLabelMark>};
constinit const TPasClassInfo TPasImplBlock::ClassInfo{
    "TPasImplBlock", &TPasImplElement::ClassInfo, &NewPasElement<TPasImplBlock>};
constinit const TPasClassInfo TInitializationSection::ClassInfo{
    "TInitializationSection", &TPasImplBlock::ClassInfo, &NewPasElement<TInitializationSection>};
constinit const TPasClassInfo TFinalizationSection::ClassInfo{
    "TFinalizationSection", &TPasImplBlock::ClassInfo, &NewPasElement<TFinalizationSection>};
constinit const TPasClassInfo TPasImplBeginBlock::ClassInfo{
    "TPasImplBeginBlock", &TPasImplBlock::ClassInfo, &NewPasElement<TPasImplBeginBlock>};
constinit const TPasClassInfo TPasImplRepeatUntil::ClassInfo{
    "TPasImplRepeatUntil", &TPasImplBlock::ClassInfo, &NewPasElement<TPasImplRepeatUntil>};
constinit const TPasClassInfo TPasImplIfElse::ClassInfo{
    "TPasImplIfElse", &TPasImplBlock::ClassInfo, &NewPasElement<TPasImplIfElse>};
constinit const TPasClassInfo TPasImplCaseElse::ClassInfo{
    "TPasImplCaseElse", &TPasImplBlock::ClassInfo, &NewPasElement<TPasImplCaseElse>};
constinit const TPasClassInfo TPasImplCaseOf::ClassInfo{
    "TPasImplCaseOf", &TPasImplBlock::ClassInfo, &NewPasElement<TPasImplCaseOf>};
constinit const TPasClassInfo TPasImplTry::ClassInfo{"TPasImplTry", &TPasImplBlock::ClassInfo,
                                                     &NewPasElement<TPasImplTry>};
constinit const TPasClassInfo TPasImplTryHandler::ClassInfo{
    "TPasImplTryHandler", &TPasImplBlock::ClassInfo, &NewPasElement<TPasImplTryHandler>};
constinit const TPasClassInfo TPasImplTryFinally::ClassInfo{
    "TPasImplTryFinally", &TPasImplTryHandler::ClassInfo, &NewPasElement<TPasImplTryFinally>};
constinit const TPasClassInfo TPasImplTryExcept::ClassInfo{
    "TPasImplTryExcept", &TPasImplTryHandler::ClassInfo, &NewPasElement<TPasImplTryExcept>};
// The parent is TPasImplTryHandler, not TPasImplTryExcept, so a walk up the parent records from an
// else part never meets the except class.
constinit const TPasClassInfo TPasImplTryExceptElse::ClassInfo{
    "TPasImplTryExceptElse", &TPasImplTryHandler::ClassInfo,
    &NewPasElement<TPasImplTryExceptElse>};
constinit const TPasClassInfo TPasImplStatement::ClassInfo{
    "TPasImplStatement", &TPasImplBlock::ClassInfo, &NewPasElement<TPasImplStatement>};
constinit const TPasClassInfo TPasImplWhileDo::ClassInfo{
    "TPasImplWhileDo", &TPasImplStatement::ClassInfo, &NewPasElement<TPasImplWhileDo>};
constinit const TPasClassInfo TPasImplWithDo::ClassInfo{
    "TPasImplWithDo", &TPasImplStatement::ClassInfo, &NewPasElement<TPasImplWithDo>};
constinit const TPasClassInfo TPasImplForLoop::ClassInfo{
    "TPasImplForLoop", &TPasImplStatement::ClassInfo, &NewPasElement<TPasImplForLoop>};
constinit const TPasClassInfo TPasImplExceptOn::ClassInfo{
    "TPasImplExceptOn", &TPasImplStatement::ClassInfo, &NewPasElement<TPasImplExceptOn>};
constinit const TPasClassInfo TPasImplRaise::ClassInfo{
    "TPasImplRaise", &TPasImplStatement::ClassInfo, &NewPasElement<TPasImplRaise>};
constinit const TPasClassInfo TPasImplAssign::ClassInfo{
    "TPasImplAssign", &TPasImplStatement::ClassInfo, &NewPasElement<TPasImplAssign>};
constinit const TPasClassInfo TPasImplSimple::ClassInfo{
    "TPasImplSimple", &TPasImplStatement::ClassInfo, &NewPasElement<TPasImplSimple>};
constinit const TPasClassInfo TPasImplCaseStatement::ClassInfo{
    "TPasImplCaseStatement", &TPasImplStatement::ClassInfo,
    &NewPasElement<TPasImplCaseStatement>};

// Defined here because the header only forward-declares TPasVariable: a constructor can
// instantiate the cleanup of its ElementRef member, and members.h is included in this file.
TPasImplForLoop::TPasImplForLoop(std::string name, TPasElement* parent) noexcept
    : TPasImplStatement(std::move(name), parent) {}

TPasImplAssign::TPasImplAssign(std::string name, TPasElement* parent) noexcept
    : TPasImplStatement(std::move(name), parent) {}

TPasImplSimple::TPasImplSimple(std::string name, TPasElement* parent) noexcept
    : TPasImplStatement(std::move(name), parent) {}

// --- TPasImplBlock -------------------------------------------------------------------------

void TPasImplBlock::AddElement(ElementRef<TPasElement> element) {
  // Overrides call this before they touch their own fields, so a branch pointer is never set to an
  // element that the list failed to take.
  StatementList.Add(std::move(element));
}

// Blocks such as begin, repeat, case and try keep this answer; TPasImplStatement turns it round
// for its descendants, and TPasImplIfElse decides by its else part.
bool TPasImplBlock::EndsAtSemicolon() const { return false; }

// The template body is visible only in this file, so a factory for a new statement class has to be
// defined here too.
template <typename T, typename Fill>
T* TPasImplBlock::AddNew(Fill fill) {
  ElementRef<T> made = NewElement<T>(std::string(), this);
  // Filling comes before adding: an AddElement override sees a finished statement, and if fill
  // raises, nothing has been listed yet.
  fill(*made);
  // The plain pointer is taken now because the move below hands the reference away.
  T* statement = made.Get();
  // Virtual, so the receiving class picks the branch: NewBeginBlock called on a fresh
  // TPasImplIfElse lists the block and also makes it ThenPart.
  AddElement(std::move(made));
  return statement;
}

TPasImplCommand* TPasImplBlock::NewCommand(std::string text) {
  return AddNew<TPasImplCommand>([&](TPasImplCommand& c) { c.CommandText = std::move(text); });
}

TPasImplCommands* TPasImplBlock::NewCommandList() {
  return AddNew<TPasImplCommands>([](TPasImplCommands&) {});
}

TPasImplBeginBlock* TPasImplBlock::NewBeginBlock() {
  return AddNew<TPasImplBeginBlock>([](TPasImplBeginBlock&) {});
}

TPasImplRepeatUntil* TPasImplBlock::NewRepeatUntil() {
  return AddNew<TPasImplRepeatUntil>([](TPasImplRepeatUntil&) {});
}

TPasImplIfElse* TPasImplBlock::NewIfElse(std::string condition) {
  return AddNew<TPasImplIfElse>(
      [&](TPasImplIfElse& s) { s.ConditionText = std::move(condition); });
}

TPasImplWhileDo* TPasImplBlock::NewWhileDo(std::string condition) {
  return AddNew<TPasImplWhileDo>(
      [&](TPasImplWhileDo& s) { s.ConditionText = std::move(condition); });
}

TPasImplWithDo* TPasImplBlock::NewWithDo(std::string expression) {
  return AddNew<TPasImplWithDo>(
      [&](TPasImplWithDo& s) { s.ScopeTexts.push_back(std::move(expression)); });
}

TPasImplCaseOf* TPasImplBlock::NewCaseOf(std::string selector) {
  return AddNew<TPasImplCaseOf>([&](TPasImplCaseOf& s) { s.SelectorText = std::move(selector); });
}

// LoopVariableName stays empty and CountsDown stays false on this path; NewForLoop is the one that
// takes a direction.
TPasImplForLoop* TPasImplBlock::NewForLoopOnVariable(ElementRef<TPasVariable> variable,
                                                     std::string startText,
                                                     std::string endText) {
  return AddNew<TPasImplForLoop>([&](TPasImplForLoop& s) {
    s.LoopVariable = std::move(variable);
    s.StartText = std::move(startText);
    s.EndText = std::move(endText);
  });
}

// LoopVariable stays nil here, so code reading a loop has to look at both LoopVariable and
// LoopVariableName.
TPasImplForLoop* TPasImplBlock::NewForLoop(std::string variableName, std::string startText,
                                           std::string endText, bool countsDown) {
  return AddNew<TPasImplForLoop>([&](TPasImplForLoop& s) {
    s.LoopVariableName = std::move(variableName);
    s.StartText = std::move(startText);
    s.EndText = std::move(endText);
    s.CountsDown = countsDown;
  });
}

TPasImplTry* TPasImplBlock::NewTry() {
  return AddNew<TPasImplTry>([](TPasImplTry&) {});
}

TPasImplExceptOn* TPasImplBlock::NewExceptOn(std::string varName, std::string typeText) {
  return AddNew<TPasImplExceptOn>([&](TPasImplExceptOn& s) {
    s.ExceptVarName = std::move(varName);
    s.ExceptTypeText = std::move(typeText);
  });
}

TPasImplRaise* TPasImplBlock::NewRaise() {
  return AddNew<TPasImplRaise>([](TPasImplRaise&) {});
}

TPasImplLabelMark* TPasImplBlock::NewLabelMark(std::string name) {
  return AddNew<TPasImplLabelMark>([&](TPasImplLabelMark& s) { s.MarkName = std::move(name); });
}

TPasImplAssign* TPasImplBlock::NewAssign(ElementRef<TPasExpr> target, ElementRef<TPasExpr> value) {
  return AddNew<TPasImplAssign>([&](TPasImplAssign& s) {
    s.TargetExpr = std::move(target);
    s.ValueExpr = std::move(value);
  });
}

TPasImplSimple* TPasImplBlock::NewSimple(ElementRef<TPasExpr> expression) {
  return AddNew<TPasImplSimple>(
      [&](TPasImplSimple& s) { s.StatementExpr = std::move(expression); });
}

// --- Branch rules --------------------------------------------------------------------------

void TPasImplIfElse::AddElement(ElementRef<TPasElement> element) {
  // Read before the move, which gives the reference to the list.
  TPasElement* added = element.Get();
  TPasImplBlock::AddElement(std::move(element));
  // For "if a then b else c", adding b sets ThenPart and adding c sets ElsePart. A third element
  // raises but is already in StatementList by then, with neither field pointing to it.
  if (ThenPart == nullptr)
    ThenPart = added;
  else if (ElsePart == nullptr)
    ElsePart = added;
  else
    throw Exception("TPasImplIfElse.AddElement if and else already set - please report this bug");
}

// False with no branch or only a then part, true once both are set.
bool TPasImplIfElse::EndsAtSemicolon() const { return ElsePart != nullptr; }

// Leaves ElsePart alone: an else block added directly through here would be listed without being
// known as the else part. NewCaseElse is what sets the field.
void TPasImplCaseOf::AddElement(ElementRef<TPasElement> element) {
  TPasImplBlock::AddElement(std::move(element));
}

TPasImplCaseStatement* TPasImplCaseOf::NewCase(std::string labelText) {
  return AddNew<TPasImplCaseStatement>(
      [&](TPasImplCaseStatement& s) { s.LabelTexts.push_back(std::move(labelText)); });
}

TPasImplCaseElse* TPasImplCaseOf::NewCaseElse() {
  // Assigned only after the add succeeds, so a raise leaves the old value. A second call moves
  // ElsePart to the new block while the earlier one stays listed. The else part comes last in the
  // list only if the caller makes it after the branches.
  ElsePart = AddNew<TPasImplCaseElse>([](TPasImplCaseElse&) {});
  return ElsePart;
}

bool TPasImplStatement::EndsAtSemicolon() const { return true; }

void TPasImplWhileDo::AddElement(ElementRef<TPasElement> element) {
  TPasElement* added = element.Get();
  TPasImplBlock::AddElement(std::move(element));
  // The check follows the listing, so a refused second statement remains in StatementList while
  // InnerStatement keeps pointing to the first.
  if (InnerStatement != nullptr)
    throw Exception("TPasImplWhileDo.AddElement body already set - please report this bug");
  InnerStatement = added;
}

void TPasImplForLoop::AddElement(ElementRef<TPasElement> element) {
  TPasElement* added = element.Get();
  TPasImplBlock::AddElement(std::move(element));
  // As in TPasImplWhileDo, the refused statement is already listed when this raises.
  if (InnerStatement != nullptr)
    throw Exception("TPasImplForLoop.AddElement body already set - please report this bug");
  InnerStatement = added;
}

// LoopVariable is released before the statements, since members go before the base class that
// holds StatementList.
TPasImplForLoop::~TPasImplForLoop() = default;

void TPasImplWithDo::AddElement(ElementRef<TPasElement> element) {
  TPasElement* added = element.Get();
  TPasImplBlock::AddElement(std::move(element));
  // Later statements are listed without an error, so StatementList may hold more than
  // InnerStatement shows.
  if (InnerStatement == nullptr) InnerStatement = added;
}

// NewWithDo stores the first expression: "with a, b do" is NewWithDo("a") followed by
// AppendExpression("b"), giving two entries.
void TPasImplWithDo::AppendExpression(std::string text) { ScopeTexts.push_back(std::move(text)); }

void TPasImplCaseStatement::AddElement(ElementRef<TPasElement> element) {
  TPasElement* added = element.Get();
  TPasImplBlock::AddElement(std::move(element));
  if (InnerStatement == nullptr) InnerStatement = added;
}

// NewCase stores the first label, so "1, 3..5:" ends up as the two entries "1" and "3..5".
void TPasImplCaseStatement::AppendExpression(std::string text) {
  LabelTexts.push_back(std::move(text));
}

void TPasImplExceptOn::AddElement(ElementRef<TPasElement> element) {
  TPasElement* added = element.Get();
  TPasImplBlock::AddElement(std::move(element));
  if (InnerStatement == nullptr) InnerStatement = added;
}

// --- Try statements ------------------------------------------------------------------------

namespace {

// A part of a try statement: made under the try, held by one of its fields, never listed.
// The statement reader makes each part once, at its keyword; a part the field held before
// is given back.
template <typename Part, typename Field>
Part* NewTryPart(TPasImplTry* owner, ElementRef<Field>& field) {
  // The try becomes the parent although the part never enters its StatementList, so code that
  // walks only that list misses the parts.
  ElementRef<Part> part = NewElement<Part>(std::string(), owner);
  Part* made = part.Get();
  // The field may be of a base class of Part, as HandlerPart is, which is why the exact type is
  // returned through the pointer saved above.
  field = std::move(part);
  return made;
}

}  // namespace

// Shares HandlerPart with NewExceptPart: calling either one again, or one after the other,
// replaces the held part, and a pointer returned earlier must no longer be relied on.
TPasImplTryFinally* TPasImplTry::NewFinallyPart() {
  return NewTryPart<TPasImplTryFinally>(this, HandlerPart);
}

TPasImplTryExcept* TPasImplTry::NewExceptPart() {
  return NewTryPart<TPasImplTryExcept>(this, HandlerPart);
}

// Has its own field, so the except part in HandlerPart stays in place beside it.
TPasImplTryExceptElse* TPasImplTry::NewExceptElsePart() {
  return NewTryPart<TPasImplTryExceptElse>(this, ExceptElsePart);
}

// Members are destroyed in reverse order of declaration, which would release ExceptElsePart first;
// the explicit reset puts the handler ahead of it. The statements follow with the base class.
TPasImplTry::~TPasImplTry() { HandlerPart.Reset(); }

// --- Statements with expression trees ------------------------------------------------------

TPasImplAssign::~TPasImplAssign() { TargetExpr.Reset(); }

// Defaulted here rather than in the header because TPasExpr is only forward-declared there. The
// expression is released before any listed statements.
TPasImplSimple::~TPasImplSimple() = default;
