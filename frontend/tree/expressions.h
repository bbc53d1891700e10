#pragma once
// Expression nodes: the trees the parser keeps for constant values and the expressions of
// statements, each able to write itself back as Pascal text (DeclarationText).
//
// A node holds its sub-expressions in TPasSubExpr fields and lists, which give them back
// when the node goes. The root of a tree belongs to whoever stores it, in an
// ElementRef<TPasExpr>, which gives it up with ReleaseRef and so frees the whole tree. Every node of one tree has the same parent (the element handed to
// the expression reader), never the enclosing node, and is named after its class.
//
// Handing over: a constructor returns the new node's one reference and takes over its
// operands once the node exists; when the node cannot be made (out of memory) nothing is
// taken over and the operands stay in the caller's handles, which free them. An adder takes
// its expression over in every case: when the list cannot grow, the expression is freed
// before the failure passes on.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/tree/element.h"

enum TPasExprKind : int32_t {
  pekIdent,
  pekNumber,
  pekString,
  pekSet,
  pekNil,
  pekBoolConst,
  pekRange,
  pekUnary,
  pekBinary,
  pekFuncParams,
  pekArrayParams,
  pekListOfExp,
  pekInherited,
  pekSelf,
};

enum TExprOpCode : int32_t {
  eopNone,
  eopAdd,
  eopSubtract,
  eopMultiply,
  eopDivide,
  eopDiv,
  eopMod,
  eopPower,
  eopShr,
  eopShl,
  eopNot,
  eopAnd,
  eopOr,
  eopXor,
  eopEqual,
  eopNotEqual,
  eopLessThan,
  eopGreaterThan,
  eopLessthanEqual,
  eopGreaterThanEqual,
  eopIn,
  eopIs,
  eopAs,
  eopSymmetricaldifference,
  eopAddress,
  eopDeref,
  eopSubIdent,
};

inline constexpr std::array<std::string_view, 27> OperatorTexts = {
    "",   "+",  "-",  "*",  "/",  "div", "mod", "**", "shr", "shl", "not", "and", "or", "xor",
    "=",  "<>", "<",  ">",  "<=", ">=",  "in",  "is", "as",  "><",  "@",   "^",   "."};

// Binding strength of each operator for the bracket rule of the texts (higher binds
// tighter; 5 is a primary). "><" binds loosest of all in the expression reader, so it gets
// the level below the relational operators: at 5, a "><" node under another operator would
// lose its brackets and read as a different grouping.
inline constexpr std::array<int, 27> OperatorLevels = {
    5, 2, 2, 3, 3, 3, 3, 3, 3, 3, 4, 3, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 3, 0, 4, 5, 5};

class TExprTextLayout;

class TPasExpr : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  // The element constructor, as the class reference runs it: kind pekIdent, no operator.
  using TPasElement::TPasElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  TPasExprKind NodeKind = pekIdent;
  TExprOpCode OperatorCode = eopNone;

 protected:
  // CreateWithKind: the node named after its class cls, with kind and operator.
  TPasExpr(TPTreeElement cls, TPasElement* parent, TPasExprKind kind, TExprOpCode op)
      : TPasElement(std::string(cls->ClassName()), parent), NodeKind(kind), OperatorCode(op) {}
  ~TPasExpr() override = default;

  // The text of the whole tree below the node, written in text order from a stack of its
  // own: a sum of many terms is a tree as deep as its input. The full flag reaches every
  // node and changes no expression's text.
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const final;
  // Lays out the node's own text: literal pieces and its sub-nodes, in text order. Here the
  // element's text.
  virtual void LayOutText(bool full, TExprTextLayout& layout) const;
};

// A sub-expression held by its node, and a list of them.
using TPasSubExpr = ElementRef<TPasExpr>;
using TPasSubExprList = ElementRefList<TPasExpr>;

// An identifier, a number or a string literal, kept as written.
class TPrimitiveExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  static ElementRef<TPrimitiveExpr> CreateValue(TPasElement* parent, TPasExprKind kind,
                                                std::string text);

  std::string SourceText;

 protected:
  void LayOutText(bool full, TExprTextLayout& layout) const override;
  ~TPrimitiveExpr() override = default;
};

class TBoolConstExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  static ElementRef<TBoolConstExpr> CreateBool(TPasElement* parent, TPasExprKind kind,
                                               bool value);

  bool BoolValue = false;

 protected:
  void LayOutText(bool full, TExprTextLayout& layout) const override;  // "True" or "False"
  ~TBoolConstExpr() override = default;
};

class TUnaryExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  // Takes over the operand once the node exists.
  static ElementRef<TUnaryExpr> CreateUnary(TPasElement* parent, ElementRef<TPasExpr>&& operand,
                                            TExprOpCode op);

  TPasSubExpr OperandExpr;

 protected:
  void LayOutText(bool full, TExprTextLayout& layout) const override;
  ~TUnaryExpr() override = default;
};

class TBinaryExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  // Both take over their operands once the node exists.
  static ElementRef<TBinaryExpr> CreateBinary(TPasElement* parent, ElementRef<TPasExpr>&& left,
                                              ElementRef<TPasExpr>&& right, TExprOpCode op);
  static ElementRef<TBinaryExpr> CreateRangeExpr(TPasElement* parent, ElementRef<TPasExpr>&& low,
                                                 ElementRef<TPasExpr>&& high);

  // The level of a node's operator (OperatorLevels).
  static int OperatorLevel(const TPasExpr* expr) noexcept;

  TPasSubExpr LeftExpr;
  TPasSubExpr RightExpr;

 protected:
  void LayOutText(bool full, TExprTextLayout& layout) const override;
  // Frees the left operand, then the right one.
  ~TBinaryExpr() override;
};

// A call's parameter list, an index list or a set constructor.
class TParamsExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  static ElementRef<TParamsExpr> CreateParams(TPasElement* parent, TPasExprKind kind);
  void AppendParam(ElementRef<TPasExpr> expr);

  // Freed in the reverse order: the parameters first, then the target.
  TPasSubExpr Target;         // what the list applies to; nil for a set
  TPasSubExprList ParamList;  // in source order

 protected:
  void LayOutText(bool full, TExprTextLayout& layout) const override;
  ~TParamsExpr() override = default;
};

struct TRecordValuesItem {
  std::string FieldName;
  TPasSubExpr FieldValue;
};

class TRecordValues : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  static ElementRef<TRecordValues> CreateRecordValues(TPasElement* parent);
  void AppendField(std::string fieldName, ElementRef<TPasExpr> expr);

  std::vector<TRecordValuesItem> FieldItems;

 protected:
  void LayOutText(bool full, TExprTextLayout& layout) const override;
  // Frees the values in item order, which a vector does not promise for its items.
  ~TRecordValues() override;
};

class TArrayValues : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  static ElementRef<TArrayValues> CreateArrayValues(TPasElement* parent);
  void AppendValue(ElementRef<TPasExpr> expr);

  TPasSubExprList Elements;

 protected:
  void LayOutText(bool full, TExprTextLayout& layout) const override;
  ~TArrayValues() override = default;
};

class TNilExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  static ElementRef<TNilExpr> CreateNil(TPasElement* parent);

 protected:
  void LayOutText(bool full, TExprTextLayout& layout) const override;  // "Nil"
  ~TNilExpr() override = default;
};

class TInheritedExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  static ElementRef<TInheritedExpr> CreateInherited(TPasElement* parent);

 protected:
  void LayOutText(bool full, TExprTextLayout& layout) const override;  // "Inherited"
  ~TInheritedExpr() override = default;
};

class TSelfExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  static ElementRef<TSelfExpr> CreateSelf(TPasElement* parent);

 protected:
  void LayOutText(bool full, TExprTextLayout& layout) const override;  // "Self"
  ~TSelfExpr() override = default;
};
