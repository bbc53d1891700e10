#pragma once
// Statement nodes: the blocks that hold statements, the factories by which a block makes
// and attaches a child statement, the rule by which a statement takes its branches
// (AddElement) and whether it is complete at the next ";" (EndsAtSemicolon).
//
// A block's StatementList is the one holder of its statements; branch and inner-statement
// fields are plain pointers into that list, which borrow. The parts of a try statement are
// held by its two fields.

#include <string>
#include <vector>

#include "frontend/tree/element.h"

class TPasExpr;
class TPasVariable;

class TPasImplElement : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasElement::TPasElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TPasImplElement() override = default;
};

// A statement held as raw text.
class TPasImplCommand : public TPasImplElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplElement::TPasImplElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  std::string CommandText;

 protected:
  ~TPasImplCommand() override = default;
};

class TPasImplCommands : public TPasImplElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplElement::TPasImplElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  std::vector<std::string> CommandTexts;

 protected:
  ~TPasImplCommands() override = default;
};

// A label declaration.
class TPasLabels : public TPasImplElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplElement::TPasImplElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  std::vector<std::string> LabelNames;  // in source order

 protected:
  ~TPasLabels() override = default;
};

// A label in front of a statement.
class TPasImplLabelMark : public TPasImplElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplElement::TPasImplElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  std::string MarkName;

 protected:
  ~TPasImplLabelMark() override = default;
};

class TPasImplBeginBlock;
class TPasImplRepeatUntil;
class TPasImplIfElse;
class TPasImplWhileDo;
class TPasImplWithDo;
class TPasImplCaseOf;
class TPasImplForLoop;
class TPasImplTry;
class TPasImplExceptOn;
class TPasImplRaise;
class TPasImplAssign;
class TPasImplSimple;

// An element that holds statements.
class TPasImplBlock : public TPasImplElement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplElement::TPasImplElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  // Appends the element to StatementList, which from then on holds it, even when an
  // override then raises; then lets the class take its branch. The element is taken over in
  // every case: when the list cannot grow, it is given back.
  virtual void AddElement(ElementRef<TPasElement> element);
  // Whether the statement is complete at the next ";".
  virtual bool EndsAtSemicolon() const;

  // The factories: each makes the statement with an empty name and this block as parent,
  // stores the arguments, adds it through AddElement and returns it (the list holds it; the
  // pointer borrows). Elements and expression trees handed in are taken over in every case,
  // also when the factory raises (out of memory, or AddElement refusing a branch after
  // listing the statement).
  TPasImplCommand* NewCommand(std::string text);
  TPasImplCommands* NewCommandList();
  TPasImplBeginBlock* NewBeginBlock();
  TPasImplRepeatUntil* NewRepeatUntil();
  TPasImplIfElse* NewIfElse(std::string condition);
  TPasImplWhileDo* NewWhileDo(std::string condition);
  TPasImplWithDo* NewWithDo(std::string expression);
  TPasImplCaseOf* NewCaseOf(std::string selector);
  TPasImplForLoop* NewForLoopOnVariable(ElementRef<TPasVariable> variable, std::string startText,
                                        std::string endText);
  TPasImplForLoop* NewForLoop(std::string variableName, std::string startText,
                              std::string endText, bool countsDown);
  TPasImplTry* NewTry();
  TPasImplExceptOn* NewExceptOn(std::string varName, std::string typeText);
  TPasImplRaise* NewRaise();
  TPasImplLabelMark* NewLabelMark(std::string name);
  TPasImplAssign* NewAssign(ElementRef<TPasExpr> target, ElementRef<TPasExpr> value);
  TPasImplSimple* NewSimple(ElementRef<TPasExpr> expression);

  ElementRefList<TPasElement> StatementList;  // in the order added

 protected:
  ~TPasImplBlock() override = default;
  // Creates a statement of class T under this block and adds it; fill runs first.
  template <typename T, typename Fill>
  T* AddNew(Fill fill);
};

class TInitializationSection : public TPasImplBlock {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplBlock::TPasImplBlock;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TInitializationSection() override = default;
};

class TFinalizationSection : public TPasImplBlock {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplBlock::TPasImplBlock;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TFinalizationSection() override = default;
};

class TPasImplBeginBlock : public TPasImplBlock {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplBlock::TPasImplBlock;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TPasImplBeginBlock() override = default;
};

class TPasImplRepeatUntil : public TPasImplBlock {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplBlock::TPasImplBlock;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  std::string ConditionText;

 protected:
  ~TPasImplRepeatUntil() override = default;
};

class TPasImplIfElse : public TPasImplBlock {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplBlock::TPasImplBlock;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  // The first element added is the then part, the second the else part; a third raises.
  void AddElement(ElementRef<TPasElement> element) override;
  bool EndsAtSemicolon() const override;  // once the else part is set

  std::string ConditionText;
  TPasElement* ThenPart = nullptr;  // refers into StatementList
  TPasElement* ElsePart = nullptr;  // refers into StatementList

 protected:
  ~TPasImplIfElse() override = default;
};

class TPasImplCaseElse : public TPasImplBlock {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplBlock::TPasImplBlock;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TPasImplCaseElse() override = default;
};

class TPasImplCaseStatement;

class TPasImplCaseOf : public TPasImplBlock {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplBlock::TPasImplBlock;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  void AddElement(ElementRef<TPasElement> element) override;

  // A branch with its first label text.
  TPasImplCaseStatement* NewCase(std::string labelText);
  // The else part: becomes ElsePart and is appended to the list after the branches.
  TPasImplCaseElse* NewCaseElse();

  std::string SelectorText;
  TPasImplCaseElse* ElsePart = nullptr;  // refers into StatementList

 protected:
  ~TPasImplCaseOf() override = default;
};

class TPasImplTryHandler;
class TPasImplTryFinally;
class TPasImplTryExcept;
class TPasImplTryExceptElse;

// A try statement; its parts are held by its two fields and are not in its list.
class TPasImplTry : public TPasImplBlock {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplBlock::TPasImplBlock;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  // Each makes its part and stores it in its field; the part is not listed. A field that
  // already holds a part gives it back, like any owning field.
  TPasImplTryFinally* NewFinallyPart();
  TPasImplTryExcept* NewExceptPart();
  TPasImplTryExceptElse* NewExceptElsePart();

  ElementRef<TPasImplTryHandler> HandlerPart;  // the finally or except part
  ElementRef<TPasImplTryExceptElse> ExceptElsePart;

 protected:
  // Gives back the handler and the else part, then the statements.
  ~TPasImplTry() override;
};

class TPasImplTryHandler : public TPasImplBlock {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplBlock::TPasImplBlock;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TPasImplTryHandler() override = default;
};

class TPasImplTryFinally : public TPasImplTryHandler {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplTryHandler::TPasImplTryHandler;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TPasImplTryFinally() override = default;
};

class TPasImplTryExcept : public TPasImplTryHandler {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplTryHandler::TPasImplTryHandler;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TPasImplTryExcept() override = default;
};

class TPasImplTryExceptElse : public TPasImplTryHandler {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplTryHandler::TPasImplTryHandler;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TPasImplTryExceptElse() override = default;
};

// The base of statements that end at the next ";".
class TPasImplStatement : public TPasImplBlock {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplBlock::TPasImplBlock;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  bool EndsAtSemicolon() const override;

 protected:
  ~TPasImplStatement() override = default;
};

class TPasImplWhileDo : public TPasImplStatement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplStatement::TPasImplStatement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  void AddElement(ElementRef<TPasElement> element) override;  // a second statement raises

  std::string ConditionText;
  TPasElement* InnerStatement = nullptr;  // refers into StatementList

 protected:
  ~TPasImplWhileDo() override = default;
};

class TPasImplWithDo : public TPasImplStatement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplStatement::TPasImplStatement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  void AddElement(ElementRef<TPasElement> element) override;  // keeps the first statement

  void AppendExpression(std::string text);  // a further with expression

  std::vector<std::string> ScopeTexts;    // the with expressions in source order
  TPasElement* InnerStatement = nullptr;  // refers into StatementList

 protected:
  ~TPasImplWithDo() override = default;
};

class TPasImplForLoop : public TPasImplStatement {
 public:
  static const TPasClassInfo ClassInfo;
  TPasImplForLoop(std::string name, TPasElement* parent) noexcept;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  void AddElement(ElementRef<TPasElement> element) override;  // a second statement raises

  ElementRef<TPasVariable> LoopVariable;  // nil when the variable is given by name
  std::string LoopVariableName;
  std::string StartText;
  std::string EndText;
  bool CountsDown = false;               // downto
  TPasElement* InnerStatement = nullptr;  // refers into StatementList

 protected:
  ~TPasImplForLoop() override;
};

// An on ... do clause of an except part.
class TPasImplExceptOn : public TPasImplStatement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplStatement::TPasImplStatement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  void AddElement(ElementRef<TPasElement> element) override;  // keeps the first statement

  std::string ExceptVarName;   // the name before ":", empty without one
  std::string ExceptTypeText;  // the exception type as written
  TPasElement* InnerStatement = nullptr;  // refers into StatementList

 protected:
  ~TPasImplExceptOn() override = default;
};

// A raise statement; the raised expression, if any, is a TPasImplSimple in its list.
class TPasImplRaise : public TPasImplStatement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplStatement::TPasImplStatement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TPasImplRaise() override = default;
};

class TPasImplAssign : public TPasImplStatement {
 public:
  static const TPasClassInfo ClassInfo;
  TPasImplAssign(std::string name, TPasElement* parent) noexcept;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  ElementRef<TPasExpr> TargetExpr;
  ElementRef<TPasExpr> ValueExpr;

 protected:
  // Gives back the target, then the value.
  ~TPasImplAssign() override;
};

// An expression used as a statement (a call).
class TPasImplSimple : public TPasImplStatement {
 public:
  static const TPasClassInfo ClassInfo;
  TPasImplSimple(std::string name, TPasElement* parent) noexcept;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  ElementRef<TPasExpr> StatementExpr;

 protected:
  ~TPasImplSimple() override;
};

// One branch of a case statement.
class TPasImplCaseStatement : public TPasImplStatement {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasImplStatement::TPasImplStatement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  void AddElement(ElementRef<TPasElement> element) override;  // keeps the first statement

  void AppendExpression(std::string text);  // a further label

  std::vector<std::string> LabelTexts;  // a range is one entry: low, "..", high
  TPasElement* InnerStatement = nullptr;  // refers into StatementList

 protected:
  ~TPasImplCaseStatement() override = default;
};
