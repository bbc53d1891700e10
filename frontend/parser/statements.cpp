// Reads statements: the statement parts (a routine's begin block, a program's main block,
// initialization and finalization parts), the statements in them, and label declarations.
//
// The statement reader does not call itself for nested statements. It keeps one current
// block: a compound statement, once made, becomes the current block, and the reader climbs
// back to the block's parent as the statement ends (at ";", "end", "until" or "else"). Only
// a case branch is read by a nested call, counted like every other recursive reader, so no
// input nests the parser deeper than kMaxNestingDepth and the climbing costs one step per
// block made.

#include <string>
#include <string_view>
#include <utility>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"

// The state of one TPasParser::ReadStatement call: the block it was given, the block into
// which the next statement goes, and the first statement recorded at the given level.
class TPasParser::StatementReader {
 public:
  StatementReader(TPasParser& parser, TPasImplBlock* parent, TPasImplElement*& first)
      : parser_(parser), parent_(parent), current_(parent), first_(first) {}

  // The main loop: one token a step, until the statements at the parent's level are closed.
  void Run();

 private:
  // A compound statement: it becomes the current block, and the first statement when none
  // was recorded.
  void StoreNewStatement(TPasImplBlock* statement) {
    current_ = statement;
    Record(statement);
  }
  void Record(TPasImplElement* statement) {
    if (first_ == nullptr) first_ = statement;
  }
  // The current block becomes its parent; whether that is the block the call was given.
  // Climbing starts below the parent, so every block climbed from has a block as parent.
  bool StepToParentBlock() {
    current_ = static_cast<TPasImplBlock*>(current_->Parent);
    return current_ == parent_;
  }
  // Climbs while the current block is complete; true when the climb reaches the parent.
  bool CloseStatementBlocks(bool climbThroughIf);

  // A condition, bound, label or with expression; a hint word in it is a name.
  std::string ReadText() { return parser_.ReadExpressionText(current_, false, false); }
  [[noreturn]] void RaiseSyntaxError() const {
    parser_.RaiseParseError(pparser::SParserSyntaxError.Text());
  }

  // The rules of the main loop; those that return a Boolean give true when the call is
  // done.
  bool OnSemicolon() { return CloseStatementBlocks(true); }
  bool OnHandlerWord();  // "finally" or "except"
  void ReadForHeading();
  void ReadWithHeading();
  bool ReadCase();
  void ReadOnHeading();
  bool ReadGoto();
  void OnElse();
  bool OnUntil();
  bool OnEnd();
  void ReadSimpleStatement();

  TPasParser& parser_;
  TPasImplBlock* const parent_;
  TPasImplBlock* current_;
  TPasImplElement*& first_;
};

bool TPasParser::StatementReader::CloseStatementBlocks(bool climbThroughIf) {
  if (current_ == parent_) return true;
  while (current_->EndsAtSemicolon() || (climbThroughIf && current_->Is<TPasImplIfElse>()))
    if (StepToParentBlock()) return true;
  return false;
}

void TPasParser::StatementReader::Run() {
  for (;;) {
    parser_.ReadNextToken();
    switch (parser_.ActiveToken) {
      case tkSemicolon:
        if (OnSemicolon()) return;
        break;
      case tkbegin:
        StoreNewStatement(current_->NewBeginBlock());
        break;
      case tkrepeat:
        StoreNewStatement(current_->NewRepeatUntil());
        break;
      case tkif: {
        std::string condition = ReadText();
        StoreNewStatement(current_->NewIfElse(std::move(condition)));
        parser_.RequireToken(tkthen);
        break;
      }
      case tkwhile: {
        std::string condition = ReadText();
        StoreNewStatement(current_->NewWhileDo(std::move(condition)));
        parser_.RequireToken(tkdo);
        break;
      }
      case tkfor:
        ReadForHeading();
        break;
      case tkwith:
        ReadWithHeading();
        break;
      case tkcase:
        if (ReadCase()) return;
        break;
      case tktry:
        StoreNewStatement(current_->NewTry());
        break;
      case tkfinally:
      case tkexcept:
        if (OnHandlerWord()) return;
        break;
      case tkon:
        ReadOnHeading();
        break;
      case tkraise:
        StoreNewStatement(current_->NewRaise());
        break;
      case tkgoto:
        if (ReadGoto()) return;
        break;
      case tkelse:
        OnElse();
        break;
      case tkuntil:
        if (OnUntil()) return;
        break;
      case tkend:
        if (OnEnd()) return;
        break;
      default:
        ReadSimpleStatement();
        break;
    }
  }
}

bool TPasParser::StatementReader::OnHandlerWord() {
  const bool finally = parser_.ActiveToken == tkfinally;
  if (CloseStatementBlocks(true)) {
    parser_.PushBackToken();  // it closes an enclosing try
    return true;
  }
  if (!current_->Is<TPasImplTry>()) RaiseSyntaxError();
  auto* tryStatement = static_cast<TPasImplTry*>(current_);
  if (finally)
    current_ = tryStatement->NewFinallyPart();
  else
    current_ = tryStatement->NewExceptPart();
  return false;
}

void TPasParser::StatementReader::ReadForHeading() {
  std::string variable = parser_.RequireIdentifier();
  parser_.RequireToken(tkAssign);
  std::string start = ReadText();
  parser_.ReadNextToken();
  bool countsDown = false;
  if (parser_.ActiveToken == tkdownto)
    countsDown = true;
  else if (parser_.ActiveToken != tkto)
    parser_.RaiseExpected(tkto);
  std::string end = ReadText();
  StoreNewStatement(
      current_->NewForLoop(std::move(variable), std::move(start), std::move(end), countsDown));
  parser_.RequireToken(tkdo);
}

void TPasParser::StatementReader::ReadWithHeading() {
  auto* with = current_->NewWithDo(ReadText());
  StoreNewStatement(with);
  for (;;) {
    parser_.ReadNextToken();
    if (parser_.ActiveToken == tkdo) return;
    if (parser_.ActiveToken != tkComma) parser_.RaiseExpected(tkdo);
    with->AppendExpression(ReadText());
  }
}

bool TPasParser::StatementReader::ReadCase() {
  std::string selector = ReadText();
  parser_.RequireToken(tkof);
  TPasImplCaseOf* caseOf = current_->NewCaseOf(std::move(selector));
  StoreNewStatement(caseOf);
  for (;;) {
    parser_.ReadNextToken();
    if (parser_.ActiveToken == tkelse) {
      // The else part's statements are read by the main loop, its "end" by the end rule.
      current_ = caseOf->NewCaseElse();
      return false;
    }
    if (parser_.ActiveToken == tkend) break;
    parser_.PushBackToken();
    // The labels of one branch, each a text; a range is one label.
    for (;;) {
      std::string label = ReadText();
      parser_.ReadNextToken();
      if (parser_.ActiveToken == tkDotDot) {
        label += "..";
        label += ReadText();
        parser_.ReadNextToken();
      }
      if (current_->Is<TPasImplCaseStatement>())
        static_cast<TPasImplCaseStatement*>(current_)->AppendExpression(std::move(label));
      else
        current_ = caseOf->NewCase(std::move(label));
      if (parser_.ActiveToken == tkColon) break;
      if (parser_.ActiveToken != tkComma) parser_.RaiseExpected(tkComma);
    }
    TPasImplElement* ignored = nullptr;
    parser_.ReadStatement(current_, ignored);
    current_ = caseOf;
    if (parser_.ActiveToken == tkSemicolon) continue;
    parser_.ReadNextToken();
    if (parser_.ActiveToken == tkSemicolon) continue;
    if (parser_.ActiveToken != tkelse && parser_.ActiveToken != tkend)
      parser_.RaiseExpected(tkSemicolon);
    parser_.PushBackToken();
  }
  if (StepToParentBlock()) return true;
  return CloseStatementBlocks(false);
}

void TPasParser::StatementReader::ReadOnHeading() {
  if (!current_->Is<TPasImplTryExcept>()) RaiseSyntaxError();
  std::string text = ReadText();
  std::string varName;
  std::string typeText;
  parser_.ReadNextToken();
  if (parser_.ActiveToken == tkColon) {
    varName = std::move(text);
    typeText = ReadText();
  } else {
    parser_.PushBackToken();
    typeText = std::move(text);
  }
  // A clause of the except part, not a statement of its own level: not recorded as first.
  current_ = current_->NewExceptOn(std::move(varName), std::move(typeText));
  parser_.RequireToken(tkdo);
}

bool TPasParser::StatementReader::ReadGoto() {
  parser_.ReadNextToken();
  Record(current_->NewCommand("goto " + std::string(parser_.ActiveText)));
  parser_.RequireToken(tkSemicolon);
  return OnSemicolon();
}

void TPasParser::StatementReader::OnElse() {
  if (current_->Is<TPasImplIfElse>()) {
    auto* ifElse = static_cast<TPasImplIfElse*>(current_);
    if (ifElse->ThenPart == nullptr) ifElse->NewCommand("");  // "then" directly before "else"
    if (ifElse->ElsePart == nullptr) return;  // the next statement is the else part
    // A complete if: the word is taken and the next statement goes where the climb stops.
    StepToParentBlock();
    CloseStatementBlocks(false);
    return;
  }
  if (current_->Is<TPasImplWhileDo>() || current_->Is<TPasImplRaise>()) {
    // The "else" belongs to a construct further out: it is read again one level up.
    StepToParentBlock();
    parser_.PushBackToken();
    return;
  }
  if (current_->Is<TPasImplTryExcept>()) {
    StepToParentBlock();
    current_ = static_cast<TPasImplTry*>(current_)->NewExceptElsePart();
    return;
  }
  RaiseSyntaxError();
}

bool TPasParser::StatementReader::OnUntil() {
  if (CloseStatementBlocks(true)) {
    parser_.PushBackToken();  // it closes an enclosing repeat
    return true;
  }
  if (!current_->Is<TPasImplRepeatUntil>()) RaiseSyntaxError();
  static_cast<TPasImplRepeatUntil*>(current_)->ConditionText = ReadText();
  return StepToParentBlock();
}

bool TPasParser::StatementReader::OnEnd() {
  if (CloseStatementBlocks(true)) {
    parser_.PushBackToken();  // it belongs to an enclosing construct
    return true;
  }
  if (current_->Is<TPasImplBeginBlock>()) {
    if (StepToParentBlock()) return true;
    return CloseStatementBlocks(false);
  }
  if (current_->Is<TPasImplCaseElse>() || current_->Is<TPasImplTryHandler>()) {
    // Out of the part, then out of the case or try statement it belongs to.
    if (StepToParentBlock()) return true;
    if (StepToParentBlock()) return true;
    return CloseStatementBlocks(false);
  }
  RaiseSyntaxError();  // a try without handler, a repeat, a loop
}

void TPasParser::StatementReader::ReadSimpleStatement() {
  ElementRef<TPasExpr> left = parser_.ReadExprTree(nullptr, nullptr);
  if (parser_.ActiveToken == tkAssign) {
    parser_.ReadNextToken();
    ElementRef<TPasExpr> right = parser_.ReadExprTree(nullptr, nullptr);
    Record(current_->NewAssign(std::move(left), std::move(right)));
    parser_.PushBackToken();
    return;
  }
  if (parser_.ActiveToken == tkColon) {
    // A label mark; the ":" is taken, and the labelled statement is read by the main loop.
    if (!ElementIs<TPrimitiveExpr>(left.Get())) parser_.RaiseExpected(tkSemicolon);
    std::string mark = static_cast<TPrimitiveExpr*>(left.Get())->SourceText;
    left.Reset();
    current_->NewLabelMark(std::move(mark));
    return;
  }
  Record(current_->NewSimple(std::move(left)));
  parser_.PushBackToken();
}

void TPasParser::ReadBeginBlock(TProcedureBody* body) {
  body->StatementBlock = MakeElementOf<TPasImplBeginBlock>("", body);
  ReadStatementPart(body->StatementBlock.Get(), tkSemicolon, false);
}

void TPasParser::ReadStatementPart(TPasImplBlock* part, TToken closing,
                                   bool finalizationMayFollow) {
  for (;;) {
    ReadNextToken();
    if (ActiveToken == tkend) {
      RequireToken(closing);
      return;
    }
    if (finalizationMayFollow && ActiveToken == tkfinalization) {
      ReadFinalizationPart();
      return;
    }
    if (ActiveToken == tkSemicolon) continue;
    PushBackToken();
    TPasImplElement* first = nullptr;
    ReadStatement(part, first);
    if (first == nullptr) {
      RequireToken(tkend);
      RequireToken(closing);
      return;
    }
  }
}

void TPasParser::ReadStatement(TPasImplBlock* parent, TPasImplElement*& first) {
  NestingGuard nesting(*this);  // a case branch calls this again
  first = nullptr;
  StatementReader(*this, parent, first).Run();
}

void TPasParser::ReadLabelDecls(TPasDeclarations* declarations) {
  // The declaration is entered in no list of the container; it goes when its names are read.
  ElementRef<TPasLabels> labels = MakeElementOf<TPasLabels>("", declarations);
  for (;;) {
    labels->LabelNames.push_back(RequireIdentifier());
    ReadNextToken();
    if (ActiveToken == tkSemicolon) return;
    if (ActiveToken != tkComma) RaiseExpected(tkSemicolon);
  }
}
