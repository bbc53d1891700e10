// Expression nodes: construction, ownership of sub-expressions and their Pascal texts.

#include "frontend/tree/expressions.h"


constinit const TPasClassInfo TPasExpr::ClassInfo{"TPasExpr", &TPasElement::ClassInfo,
                                                  &NewPasElement<TPasExpr>};
constinit const TPasClassInfo TPrimitiveExpr::ClassInfo{"TPrimitiveExpr", &TPasExpr::ClassInfo,
                                                        &NewPasElement<TPrimitiveExpr>};
constinit const TPasClassInfo TBoolConstExpr::ClassInfo{"TBoolConstExpr", &TPasExpr::ClassInfo,
                                                        &NewPasElement<TBoolConstExpr>};
constinit const TPasClassInfo TUnaryExpr::ClassInfo{"TUnaryExpr", &TPasExpr::ClassInfo,
                                                    &NewPasElement<TUnaryExpr>};
constinit const TPasClassInfo TBinaryExpr::ClassInfo{"TBinaryExpr", &TPasExpr::ClassInfo,
                                                     &NewPasElement<TBinaryExpr>};
constinit const TPasClassInfo TParamsExpr::ClassInfo{"TParamsExpr", &TPasExpr::ClassInfo,
                                                     &NewPasElement<TParamsExpr>};
constinit const TPasClassInfo TRecordValues::ClassInfo{"TRecordValues", &TPasExpr::ClassInfo,
                                                       &NewPasElement<TRecordValues>};
constinit const TPasClassInfo TArrayValues::ClassInfo{"TArrayValues", &TPasExpr::ClassInfo,
                                                      &NewPasElement<TArrayValues>};
constinit const TPasClassInfo TNilExpr::ClassInfo{"TNilExpr", &TPasExpr::ClassInfo,
                                                  &NewPasElement<TNilExpr>};
constinit const TPasClassInfo TInheritedExpr::ClassInfo{"TInheritedExpr", &TPasExpr::ClassInfo,
                                                        &NewPasElement<TInheritedExpr>};
constinit const TPasClassInfo TSelfExpr::ClassInfo{"TSelfExpr", &TPasExpr::ClassInfo,
                                                   &NewPasElement<TSelfExpr>};

namespace {

std::string_view OperatorText(TExprOpCode op) {
  const auto index = static_cast<size_t>(op);
  return index < OperatorTexts.size() ? OperatorTexts[index] : std::string_view();
}

int LevelOf(TExprOpCode op) {
  const auto index = static_cast<size_t>(op);
  return index < OperatorLevels.size() ? OperatorLevels[index] : 5;
}

std::string Bracketed(char open, const std::string& inner, char close) {
  std::string text;
  text.reserve(inner.size() + 2);
  text += open;
  text += inner;
  text += close;
  return text;
}

// Appends a list item: a separator goes in front unless nothing has been joined yet.
void JoinItem(std::string& joined, std::string_view separator, const std::string& item) {
  if (!joined.empty()) joined += separator;
  joined += item;
}

}  // namespace

std::string TPasExpr::TextOf(const TPasExpr* expr, bool full) {
  return expr != nullptr ? expr->DeclarationText(full) : std::string();
}

ElementRef<TPrimitiveExpr> TPrimitiveExpr::CreateValue(TPasElement* parent, TPasExprKind kind,
                                                       std::string text) {
  ElementRef<TPrimitiveExpr> expr(new TPrimitiveExpr(&ClassInfo, parent, kind, eopNone));
  expr->SourceText = std::move(text);
  return expr;
}

std::string TPrimitiveExpr::DeclarationText(bool /*full*/) const { return SourceText; }

ElementRef<TBoolConstExpr> TBoolConstExpr::CreateBool(TPasElement* parent, TPasExprKind kind,
                                                      bool value) {
  ElementRef<TBoolConstExpr> expr(new TBoolConstExpr(&ClassInfo, parent, kind, eopNone));
  expr->BoolValue = value;
  return expr;
}

std::string TBoolConstExpr::DeclarationText(bool /*full*/) const {
  return BoolValue ? "True" : "False";
}

ElementRef<TUnaryExpr> TUnaryExpr::CreateUnary(TPasElement* parent, ElementRef<TPasExpr>&& operand,
                                               TExprOpCode op) {
  ElementRef<TUnaryExpr> expr(new TUnaryExpr(&ClassInfo, parent, pekUnary, op));
  expr->OperandExpr.Adopt(operand.Release());
  return expr;
}

std::string TUnaryExpr::DeclarationText(bool full) const {
  // The reader makes dereferences only for a caret after the operand, so it is written back
  // after it.
  if (OperatorCode == eopDeref) return TextOf(OperandExpr.Get(), full) + "^";
  std::string text(OperatorText(OperatorCode));
  if (OperandExpr == nullptr) return text;
  if (OperatorCode == eopNot) text += ' ';
  std::string operand = OperandExpr->DeclarationText(full);
  // No node records the source's brackets: an operator expression as operand gets them
  // back, or "not (a and b)" would read as "not a and b".
  if (OperandExpr->NodeKind == pekBinary && LevelOf(OperandExpr->OperatorCode) < 5)
    operand = Bracketed('(', operand, ')');
  text += operand;
  return text;
}

ElementRef<TBinaryExpr> TBinaryExpr::CreateBinary(TPasElement* parent,
                                                  ElementRef<TPasExpr>&& left,
                                                  ElementRef<TPasExpr>&& right, TExprOpCode op) {
  ElementRef<TBinaryExpr> expr(new TBinaryExpr(&ClassInfo, parent, pekBinary, op));
  expr->LeftExpr.Adopt(left.Release());
  expr->RightExpr.Adopt(right.Release());
  return expr;
}

ElementRef<TBinaryExpr> TBinaryExpr::CreateRangeExpr(TPasElement* parent,
                                                     ElementRef<TPasExpr>&& low,
                                                     ElementRef<TPasExpr>&& high) {
  ElementRef<TBinaryExpr> expr(new TBinaryExpr(&ClassInfo, parent, pekRange, eopNone));
  expr->LeftExpr.Adopt(low.Release());
  expr->RightExpr.Adopt(high.Release());
  return expr;
}

int TBinaryExpr::OperatorLevel(const TPasExpr* expr) noexcept {
  return LevelOf(expr->OperatorCode);
}

TBinaryExpr::~TBinaryExpr() { LeftExpr.Reset(); }

std::string TBinaryExpr::DeclarationText(bool full) const {
  const int level = OperatorLevel(this);
  std::string text;
  if (LeftExpr != nullptr) {
    text = LeftExpr->DeclarationText(full);
    if (OperatorLevel(LeftExpr.Get()) < level) text = Bracketed('(', text, ')');
  }
  if (NodeKind == pekRange) {
    text += "..";
  } else {
    text += ' ';
    text += OperatorText(OperatorCode);
    text += ' ';
  }
  if (RightExpr != nullptr) {
    std::string right = RightExpr->DeclarationText(full);
    const int rightLevel = OperatorLevel(RightExpr.Get());
    if (rightLevel < 5 && rightLevel <= level) right = Bracketed('(', right, ')');
    text += right;
  }
  return text;
}

ElementRef<TParamsExpr> TParamsExpr::CreateParams(TPasElement* parent, TPasExprKind kind) {
  return ElementRef<TParamsExpr>(new TParamsExpr(&ClassInfo, parent, kind, eopNone));
}

void TParamsExpr::AppendParam(ElementRef<TPasExpr> expr) { ParamList.Adopt(expr.Release()); }

std::string TParamsExpr::DeclarationText(bool full) const {
  std::string joined;
  for (const TPasExpr* param : ParamList) JoinItem(joined, ", ", TextOf(param, full));
  const bool square = NodeKind == pekSet || NodeKind == pekArrayParams;
  std::string text = TextOf(Target.Get(), full);
  text += Bracketed(square ? '[' : '(', joined, square ? ']' : ')');
  return text;
}

ElementRef<TRecordValues> TRecordValues::CreateRecordValues(TPasElement* parent) {
  return ElementRef<TRecordValues>(new TRecordValues(&ClassInfo, parent, pekListOfExp, eopNone));
}

void TRecordValues::AppendField(std::string fieldName, ElementRef<TPasExpr> expr) {
  TRecordValuesItem item{std::move(fieldName), TPasSubExpr(expr.Release())};
  FieldItems.push_back(std::move(item));
}

TRecordValues::~TRecordValues() {
  for (TRecordValuesItem& item : FieldItems) item.FieldValue.Reset();
}

std::string TRecordValues::DeclarationText(bool full) const {
  std::string joined;
  for (const TRecordValuesItem& item : FieldItems)
    JoinItem(joined, "; ", item.FieldName + ": " + TextOf(item.FieldValue.Get(), full));
  return Bracketed('(', joined, ')');
}

ElementRef<TArrayValues> TArrayValues::CreateArrayValues(TPasElement* parent) {
  return ElementRef<TArrayValues>(new TArrayValues(&ClassInfo, parent, pekListOfExp, eopNone));
}

void TArrayValues::AppendValue(ElementRef<TPasExpr> expr) { Elements.Adopt(expr.Release()); }

std::string TArrayValues::DeclarationText(bool full) const {
  std::string joined;
  for (const TPasExpr* element : Elements) JoinItem(joined, ", ", TextOf(element, full));
  return Bracketed('(', joined, ')');
}

ElementRef<TNilExpr> TNilExpr::CreateNil(TPasElement* parent) {
  return ElementRef<TNilExpr>(new TNilExpr(&ClassInfo, parent, pekNil, eopNone));
}

std::string TNilExpr::DeclarationText(bool /*full*/) const { return "Nil"; }

ElementRef<TInheritedExpr> TInheritedExpr::CreateInherited(TPasElement* parent) {
  return ElementRef<TInheritedExpr>(new TInheritedExpr(&ClassInfo, parent, pekInherited, eopNone));
}

std::string TInheritedExpr::DeclarationText(bool /*full*/) const { return "Inherited"; }

ElementRef<TSelfExpr> TSelfExpr::CreateSelf(TPasElement* parent) {
  return ElementRef<TSelfExpr>(new TSelfExpr(&ClassInfo, parent, pekSelf, eopNone));
}

std::string TSelfExpr::DeclarationText(bool /*full*/) const { return "Self"; }
