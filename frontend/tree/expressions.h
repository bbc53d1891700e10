#pragma once
// Expression nodes: the trees the parser keeps for constant values and the expressions of
// statements, each able to write itself back as Pascal text (DeclarationText).
//
// A node owns its sub-expressions and frees them directly in its destructor. The root of a
// tree belongs to whoever stores it and is given up with ReleaseRef, which frees the whole
// tree. Every node of one tree has the same parent (the element handed to the expression
// reader), never the enclosing node, and is named after its class.
//
// Handing over: a constructor takes over its operands once the node exists; when the node
// cannot be made (out of memory) nothing is taken over and the operands stay with the
// caller, which frees what it holds. An adder takes its expression over in every case: when
// the list cannot grow, the expression is freed before the failure passes on.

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

 protected:
  // CreateWithKind: the node named after its class cls, with kind and operator.
  TPasExpr(TPTreeElement cls, TPasElement* parent, TPasExprKind kind, TExprOpCode op)
      : TPasElement(std::string(cls->ClassName()), parent), NodeKind(kind), OperatorCode(op) {}
  ~TPasExpr() override = default;
  // Frees an owned sub-expression (nil is skipped).
  static void FreeExpr(TPasExpr* expr) noexcept;
  static std::string TextOf(const TPasExpr* expr, bool full);
};

// An identifier, a number or a string literal, kept as written.
class TPrimitiveExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;

  static TPrimitiveExpr* CreateValue(TPasElement* parent, TPasExprKind kind, std::string text);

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

  static TBoolConstExpr* CreateBool(TPasElement* parent, TPasExprKind kind, bool value);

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
  static TUnaryExpr* CreateUnary(TPasElement* parent, TPasExpr* operand, TExprOpCode op);

  TPasExpr* OperandExpr = nullptr;  // owned

 protected:
  ~TUnaryExpr() override;
};

class TBinaryExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;

  // Both take over their operands once the node exists.
  static TBinaryExpr* CreateBinary(TPasElement* parent, TPasExpr* left, TPasExpr* right,
                                   TExprOpCode op);
  static TBinaryExpr* CreateRangeExpr(TPasElement* parent, TPasExpr* low, TPasExpr* high);

  // The level of a node's operator (OperatorLevels).
  static int OperatorLevel(const TPasExpr* expr) noexcept;

  TPasExpr* LeftExpr = nullptr;   // owned
  TPasExpr* RightExpr = nullptr;  // owned

 protected:
  ~TBinaryExpr() override;
};

// A call's parameter list, an index list or a set constructor.
class TParamsExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;

  static TParamsExpr* CreateParams(TPasElement* parent, TPasExprKind kind);
  void AppendParam(TPasExpr* expr);  // takes it over

  TPasExpr* Target = nullptr;        // owned: what the list applies to; nil for a set
  std::vector<TPasExpr*> ParamList;  // owned, in source order

 protected:
  ~TParamsExpr() override;
};

struct TRecordValuesItem {
  std::string FieldName;
  TPasExpr* FieldValue = nullptr;  // owned by the TRecordValues holding the item
};

class TRecordValues : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;

  static TRecordValues* CreateRecordValues(TPasElement* parent);
  void AppendField(std::string fieldName, TPasExpr* expr);  // takes the value over

  std::vector<TRecordValuesItem> FieldItems;

 protected:
  ~TRecordValues() override;
};

class TArrayValues : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;

  static TArrayValues* CreateArrayValues(TPasElement* parent);
  void AppendValue(TPasExpr* expr);  // takes it over

  std::vector<TPasExpr*> Elements;  // owned

 protected:
  ~TArrayValues() override;
};

class TNilExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;  // "Nil"

  static TNilExpr* CreateNil(TPasElement* parent);

 protected:
  ~TNilExpr() override = default;
};

class TInheritedExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;  // "Inherited"

  static TInheritedExpr* CreateInherited(TPasElement* parent);

 protected:
  ~TInheritedExpr() override = default;
};

class TSelfExpr : public TPasExpr {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasExpr::TPasExpr;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string DeclarationText(bool full) const override;  // "Self"

  static TSelfExpr* CreateSelf(TPasElement* parent);

 protected:
  ~TSelfExpr() override = default;
};
