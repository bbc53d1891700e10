// Expression nodes: construction, ownership of sub-expressions and their Pascal texts.

#include "frontend/tree/expressions.h"

#include <string_view>
#include <vector>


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

// Writes the text of an expression tree without recursion, so that a tree as deep as its
// source (a sum of many terms nests to the left, one level a term) is written in a loop.
// Each node's text is its parts in order, fixed texts and sub-expressions; the parts wait on
// a stack, the next one on top. A list remembers where its text began, so that a separator
// goes only behind something already written.
class ExpressionTextWriter {
 public:
  std::string Write(const TPasExpr* root) {
    todo_.push_back(Step{Step::Node, root, {}});
    while (!todo_.empty()) {
      const Step step = todo_.back();
      todo_.pop_back();
      switch (step.What) {
        case Step::Text:
          out_ += step.Chars;
          break;
        case Step::ListOpen:
          out_ += step.Chars;
          listStarts_.push_back(out_.size());
          break;
        case Step::Separator:
          if (out_.size() != listStarts_.back()) out_ += step.Chars;
          break;
        case Step::ListClose:
          listStarts_.pop_back();
          out_ += step.Chars;
          break;
        case Step::Node:
          Expand(step.Expr);
          break;
      }
    }
    return std::move(out_);
  }

 private:
  struct Step {
    enum Kind { Node, Text, ListOpen, Separator, ListClose } What;
    const TPasExpr* Expr;
    std::string_view Chars;
  };

  void Push(Step::Kind what, const TPasExpr* expr) { parts_.push_back(Step{what, expr, {}}); }
  void Push(Step::Kind what, std::string_view text) { parts_.push_back(Step{what, nullptr, text}); }
  // A sub-expression, in brackets when asked.
  void PushOperand(const TPasExpr* expr, bool bracketed) {
    if (bracketed) Push(Step::Text, "(");
    Push(Step::Node, expr);
    if (bracketed) Push(Step::Text, ")");
  }

  // The parts of one node, collected in order and then stacked so that the first is next.
  void Expand(const TPasExpr* expr) {
    if (expr == nullptr) return;
    parts_.clear();
    if (ElementIs<TUnaryExpr>(expr)) {
      const auto* unary = static_cast<const TUnaryExpr*>(expr);
      const TPasExpr* operand = unary->OperandExpr.Get();
      if (unary->OperatorCode == eopDeref) {
        // The reader makes dereferences only for a caret after the operand.
        Push(Step::Node, operand);
        Push(Step::Text, "^");
      } else {
        Push(Step::Text, OperatorText(unary->OperatorCode));
        if (operand != nullptr) {
          if (unary->OperatorCode == eopNot) Push(Step::Text, " ");
          // No node records the source's brackets: an operator expression as operand gets
          // them back, or "not (a and b)" would read as "not a and b".
          PushOperand(operand, operand->NodeKind == pekBinary && LevelOf(operand->OperatorCode) < 5);
        }
      }
    } else if (ElementIs<TBinaryExpr>(expr)) {
      const auto* binary = static_cast<const TBinaryExpr*>(expr);
      const int level = TBinaryExpr::OperatorLevel(binary);
      if (const TPasExpr* left = binary->LeftExpr.Get())
        PushOperand(left, TBinaryExpr::OperatorLevel(left) < level);
      if (binary->NodeKind == pekRange) {
        Push(Step::Text, "..");
      } else {
        Push(Step::Text, " ");
        Push(Step::Text, OperatorText(binary->OperatorCode));
        Push(Step::Text, " ");
      }
      if (const TPasExpr* right = binary->RightExpr.Get()) {
        const int rightLevel = TBinaryExpr::OperatorLevel(right);
        PushOperand(right, rightLevel < 5 && rightLevel <= level);
      }
    } else if (ElementIs<TParamsExpr>(expr)) {
      const auto* params = static_cast<const TParamsExpr*>(expr);
      const bool square = params->NodeKind == pekSet || params->NodeKind == pekArrayParams;
      Push(Step::Node, params->Target.Get());
      Push(Step::ListOpen, square ? "[" : "(");
      for (const TPasExpr* param : params->ParamList) {
        Push(Step::Separator, ", ");
        Push(Step::Node, param);
      }
      Push(Step::ListClose, square ? "]" : ")");
    } else if (ElementIs<TRecordValues>(expr)) {
      Push(Step::ListOpen, "(");
      for (const TRecordValuesItem& item : static_cast<const TRecordValues*>(expr)->FieldItems) {
        Push(Step::Separator, "; ");
        Push(Step::Text, item.FieldName);
        Push(Step::Text, ": ");
        Push(Step::Node, item.FieldValue.Get());
      }
      Push(Step::ListClose, ")");
    } else if (ElementIs<TArrayValues>(expr)) {
      Push(Step::ListOpen, "(");
      for (const TPasExpr* element : static_cast<const TArrayValues*>(expr)->Elements) {
        Push(Step::Separator, ", ");
        Push(Step::Node, element);
      }
      Push(Step::ListClose, ")");
    } else {
      // A node without sub-expressions writes itself.
      out_ += expr->DeclarationText(true);
      return;
    }
    todo_.insert(todo_.end(), parts_.rbegin(), parts_.rend());
  }

  std::string out_;
  std::vector<Step> todo_;
  std::vector<Step> parts_;
  std::vector<size_t> listStarts_;
};

std::string ExpressionText(const TPasExpr* expr) { return ExpressionTextWriter().Write(expr); }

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

std::string TUnaryExpr::DeclarationText(bool /*full*/) const {
  return ExpressionText(this);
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

std::string TBinaryExpr::DeclarationText(bool /*full*/) const {
  return ExpressionText(this);
}

ElementRef<TParamsExpr> TParamsExpr::CreateParams(TPasElement* parent, TPasExprKind kind) {
  return ElementRef<TParamsExpr>(new TParamsExpr(&ClassInfo, parent, kind, eopNone));
}

void TParamsExpr::AppendParam(ElementRef<TPasExpr> expr) { ParamList.Adopt(expr.Release()); }

std::string TParamsExpr::DeclarationText(bool /*full*/) const {
  return ExpressionText(this);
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

std::string TRecordValues::DeclarationText(bool /*full*/) const {
  return ExpressionText(this);
}

ElementRef<TArrayValues> TArrayValues::CreateArrayValues(TPasElement* parent) {
  return ElementRef<TArrayValues>(new TArrayValues(&ClassInfo, parent, pekListOfExp, eopNone));
}

void TArrayValues::AppendValue(ElementRef<TPasExpr> expr) { Elements.Adopt(expr.Release()); }

std::string TArrayValues::DeclarationText(bool /*full*/) const {
  return ExpressionText(this);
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
