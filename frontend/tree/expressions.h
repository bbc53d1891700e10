#pragma once
// Expression nodes: the trees the parser keeps for constant values and the expressions of
// statements, each able to write itself back as Pascal text (DeclarationText).
//
// A node holds its sub-expressions in TPasSubExpr fields and lists, which free them directly
// when the node goes, whatever their reference counts. The root of a tree belongs to
// whoever stores it, in an ElementRef<TPasExpr>, which gives it up with ReleaseRef and so
// frees the whole tree. Every node of one tree has the same parent (the element handed to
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

class TPasExpr : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  // The element constructor, as the class reference runs it: kind pekIdent, no operator.
  using TPasElement::TPasElement;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  TPasExprKind NodeKind = pekIdent;
  TExprOpCode OperatorCode = eopNone;

  // How a node gives up a sub-expression: at once, not through the reference count.
  struct FreeDirectly {
    static void Free(TPasExpr* expr) noexcept { Destroy(expr); }
  };

 protected:
  // CreateWithKind: the node named after its class cls, with kind and operator.
  TPasExpr(TPTreeElement cls, TPasElement* parent, TPasExprKind kind, TExprOpCode op)
      : TPasElement(std::string(cls->ClassName()), parent), NodeKind(kind), OperatorCode(op) {}
  ~TPasExpr() override = default;
  static std::string TextOf(const TPasExpr* expr, bool full);
};

// A sub-expression held by its node, and a list of them.
using TPasSubExpr = ElementRef<TPasExpr, TPasExpr::FreeDirectly>;
using TPasSubExprList = ElementRefList<TPasExpr, TPasExpr::FreeDirectly>;

// An identifier, a number or a string literal, kept as written.
class TPrimitiveExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;

  static ElementRef<TPrimitiveExpr> CreateValue(TPasElement* parent, TPasExprKind kind,
                                                std::string text);

  std::string SourceText;

 protected:
  ~TPrimitiveExpr() override = default;
};

class TBoolConstExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;  // "True" or "False"

  static ElementRef<TBoolConstExpr> CreateBool(TPasElement* parent, TPasExprKind kind,
                                               bool value);

  bool BoolValue = false;

 protected:
  ~TBoolConstExpr() override = default;
};

class TUnaryExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;

  // Takes over the operand once the node exists.
  static ElementRef<TUnaryExpr> CreateUnary(TPasElement* parent, ElementRef<TPasExpr>&& operand,
                                            TExprOpCode op);

  TPasSubExpr OperandExpr;

 protected:
  ~TUnaryExpr() override = default;
};

class TBinaryExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;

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
  // Frees the left operand, then the right one.
  ~TBinaryExpr() override;
};

// A call's parameter list, an index list or a set constructor.
class TParamsExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;

  static ElementRef<TParamsExpr> CreateParams(TPasElement* parent, TPasExprKind kind);
  void AppendParam(ElementRef<TPasExpr> expr);

  // Freed in the reverse order: the parameters first, then the target.
  TPasSubExpr Target;         // what the list applies to; nil for a set
  TPasSubExprList ParamList;  // in source order

 protected:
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
  std::string DeclarationText(bool full) const override;

  static ElementRef<TRecordValues> CreateRecordValues(TPasElement* parent);
  void AppendField(std::string fieldName, ElementRef<TPasExpr> expr);

  std::vector<TRecordValuesItem> FieldItems;

 protected:
  // Frees the values in item order, which a vector does not promise for its items.
  ~TRecordValues() override;
};

class TArrayValues : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;

  static ElementRef<TArrayValues> CreateArrayValues(TPasElement* parent);
  void AppendValue(ElementRef<TPasExpr> expr);

  TPasSubExprList Elements;

 protected:
  ~TArrayValues() override = default;
};

class TNilExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;  // "Nil"

  static ElementRef<TNilExpr> CreateNil(TPasElement* parent);

 protected:
  ~TNilExpr() override = default;
};

class TInheritedExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;  // "Inherited"

  static ElementRef<TInheritedExpr> CreateInherited(TPasElement* parent);

 protected:
  ~TInheritedExpr() override = default;
};

class TSelfExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;  // "Self"

  static ElementRef<TSelfExpr> CreateSelf(TPasElement* parent);

 protected:
  ~TSelfExpr() override = default;
};
