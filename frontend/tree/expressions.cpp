// Expression nodes: construction, ownership of sub-expressions and their Pascal texts.

#include "frontend/tree/expressions.h"

#include <utility>

// Builds expression nodes and turns a whole tree of them back into Pascal text without recursing.
// The Create functions allocate a node with one reference and then fill in its fields. For the
// text, ComposeDeclarationText asks one node's LayOutText for its pieces, moves them onto a stack
// and pops them, asking each sub-node in its turn, so a class only describes its own level. The
// tree stores no source brackets; the unary and binary nodes derive them from the operator levels.
// The class references link each class to its base and to the function that creates it.
constinit const TPasClassInfo TPasExpr::ClassInfo{"TPasExpr", &TPasElement::ClassInfo,
                                                  &NewPasElement<TPasExpr>};
// constinit makes the compiler reject an initializer that would have to run at start-up, so these
// objects can point at class references in other files whatever order the files are initialized
// in.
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

// A value outside the table gives an empty text. A negative one is caught by the same test, since
// the cast to size_t turns it into a huge index.
std::string_view OperatorText(TExprOpCode op) {
  const auto index = static_cast<size_t>(op);
  return index < OperatorTexts.size() ? OperatorTexts[index] : std::string_view();
}

// A value outside the table counts as a primary, level 5, and so gets no brackets as an operand.
int LevelOf(TExprOpCode op) {
  const auto index = static_cast<size_t>(op);
  return index < OperatorLevels.size() ? OperatorLevels[index] : 5;
}

}  // namespace

// The pieces of one node's text in text order: literal texts (views into the tree or into
// constants, which outlive the writing), sub-nodes, and the marks of a list. The items of a
// list are joined by a separator, which is left out while nothing has been written since
// the list began.
class TExprTextLayout {
 public:
  // Only the view is stored, so a temporary string must not be passed here; a node passes its own
  // fields or literals.
  void Text(std::string_view text) { pieces_.push_back({kText, nullptr, text}); }
  // A nil node writes nothing.
  void Node(const TPasExpr* expr) {
    if (expr != nullptr) pieces_.push_back({kNode, expr, {}});
  }
  void ListStart() { pieces_.push_back({kListStart, nullptr, {}}); }
  void Separator(std::string_view separator) {
    pieces_.push_back({kSeparator, nullptr, separator});
  }
  void ListEnd() { pieces_.push_back({kListEnd, nullptr, {}}); }

 private:
  // The writing loop in TPasExpr reads the private pieces. Friendship is not inherited, so the
  // node classes can use only the public calls.
  friend class TPasExpr;
  enum Kind { kText, kNode, kListStart, kSeparator, kListEnd };
  // Expr is set for kNode alone, and Node() filters out null, so the loop follows it without a
  // check. Text is used by kText and kSeparator.
  struct Piece {
    Kind PieceKind;
    const TPasExpr* Expr;
    std::string_view Text;
  };

  // Moves the pieces laid out onto the writer's stack, the first piece on top.
  void MoveOnto(std::vector<Piece>& stack) {
    // The stack is read from its back, hence the reverse iterators. For "a + b" the pieces are a,
    // " ", "+", " ", b; b goes in first and a ends on top.
    stack.insert(stack.end(), pieces_.rbegin(), pieces_.rend());
    pieces_.clear();
  }

  // Holds the pieces of one node at a time: MoveOnto empties it before the next node is laid out,
  // so one layout object serves the whole tree.
  std::vector<Piece> pieces_;
};

std::string TPasExpr::ComposeDeclarationText(bool full,
                                             std::vector<std::string>& /*texts*/) const {
  // Each node lays out its pieces, which go onto the stack in reverse, so the pieces are
  // written in text order, each node's in place of the node.
  std::string text;
  std::vector<TExprTextLayout::Piece> stack;
  std::vector<size_t> listStarts;  // where the text of each open list began
  TExprTextLayout layout;
  LayOutText(full, layout);
  layout.MoveOnto(stack);
  while (!stack.empty()) {
    // Copied, not referenced: the pop, and the pushes made for a sub-node, would leave a reference
    // into the vector dangling.
    const TExprTextLayout::Piece piece = stack.back();
    stack.pop_back();
    switch (piece.PieceKind) {
      case TExprTextLayout::kText:
        text += piece.Text;
        break;
      case TExprTextLayout::kNode:
        piece.Expr->LayOutText(full, layout);
        layout.MoveOnto(stack);
        break;
      case TExprTextLayout::kListStart:
        // Nested lists each push their own start, so an inner list does not disturb the separator
        // test of the outer one.
        listStarts.push_back(text.size());
        break;
      case TExprTextLayout::kSeparator:
        // Compares lengths instead of counting items. In "f(a, b)" the list starts at length 2:
        // the separator before a finds 2 > 2 false and is dropped, the one before b finds 3 > 2
        // and writes ", ". An item that wrote no text therefore brings no separator after it while
        // the list is still empty.
        if (text.size() > (listStarts.empty() ? 0 : listStarts.back())) text += piece.Text;
        break;
      case TExprTextLayout::kListEnd:
        if (!listStarts.empty()) listStarts.pop_back();
        break;
    }
  }
  return text;
}

// A node of the plain base class contributes its name to the full text only; otherwise it adds no
// piece at all.
void TPasExpr::LayOutText(bool full, TExprTextLayout& layout) const {
  if (full) layout.Text(Name);
}

ElementRef<TPrimitiveExpr> TPrimitiveExpr::CreateValue(TPasElement* parent, TPasExprKind kind,
                                                       std::string text) {
  ElementRef<TPrimitiveExpr> expr(AdoptFresh,
                                  new TPrimitiveExpr(&ClassInfo, parent, kind, eopNone));
  // The text is stored exactly as given; nothing here quotes it or checks it against the kind.
  expr->SourceText = std::move(text);
  return expr;
}

void TPrimitiveExpr::LayOutText(bool /*full*/, TExprTextLayout& layout) const {
  layout.Text(SourceText);
}

ElementRef<TBoolConstExpr> TBoolConstExpr::CreateBool(TPasElement* parent, TPasExprKind kind,
                                                      bool value) {
  ElementRef<TBoolConstExpr> expr(AdoptFresh,
                                  new TBoolConstExpr(&ClassInfo, parent, kind, eopNone));
  expr->BoolValue = value;
  return expr;
}

void TBoolConstExpr::LayOutText(bool /*full*/, TExprTextLayout& layout) const {
  layout.Text(BoolValue ? "True" : "False");
}

ElementRef<TUnaryExpr> TUnaryExpr::CreateUnary(TPasElement* parent, ElementRef<TPasExpr>&& operand,
                                               TExprOpCode op) {
  ElementRef<TUnaryExpr> expr(AdoptFresh, new TUnaryExpr(&ClassInfo, parent, pekUnary, op));
  // The operand is moved only after new has returned. As it comes by rvalue reference, a throwing
  // new leaves the caller's handle untouched; a by-value parameter would have emptied it already.
  expr->OperandExpr = std::move(operand);
  return expr;
}

void TUnaryExpr::LayOutText(bool /*full*/, TExprTextLayout& layout) const {
  // The reader makes dereferences only for a caret after the operand, so it is written back
  // after it.
  if (OperatorCode == eopDeref) {
    layout.Node(OperandExpr.Get());
    layout.Text("^");
    return;
  }
  // A missing operand still leaves the operator in the text.
  layout.Text(OperatorText(OperatorCode));
  if (OperandExpr == nullptr) return;
  if (OperatorCode == eopNot) layout.Text(" ");
  // No node records the source's brackets: an operator expression as operand gets them
  // back, or "not (a and b)" would read as "not a and b".
  const bool bracketed =
      OperandExpr->NodeKind == pekBinary && LevelOf(OperandExpr->OperatorCode) < 5;
  // For a minus over a + b, the operand is binary at level 2, below 5, so the text is "-(a + b)".
  // A dotted name is binary too, but at level 5, and stays bare.
  if (bracketed) layout.Text("(");
  layout.Node(OperandExpr.Get());
  if (bracketed) layout.Text(")");
}

ElementRef<TBinaryExpr> TBinaryExpr::CreateBinary(TPasElement* parent,
                                                  ElementRef<TPasExpr>&& left,
                                                  ElementRef<TPasExpr>&& right, TExprOpCode op) {
  ElementRef<TBinaryExpr> expr(AdoptFresh, new TBinaryExpr(&ClassInfo, parent, pekBinary, op));
  expr->LeftExpr = std::move(left);
  expr->RightExpr = std::move(right);
  return expr;
}

// The range has no operator, so its level is 5, and LayOutText tells it from other binary nodes by
// NodeKind.
ElementRef<TBinaryExpr> TBinaryExpr::CreateRangeExpr(TPasElement* parent,
                                                     ElementRef<TPasExpr>&& low,
                                                     ElementRef<TPasExpr>&& high) {
  ElementRef<TBinaryExpr> expr(AdoptFresh, new TBinaryExpr(&ClassInfo, parent, pekRange, eopNone));
  expr->LeftExpr = std::move(low);
  expr->RightExpr = std::move(high);
  return expr;
}

// Looks at the operator alone, whatever the node's kind. It follows expr unchecked, so callers
// test for null first.
int TBinaryExpr::OperatorLevel(const TPasExpr* expr) noexcept {
  return LevelOf(expr->OperatorCode);
}

// Fields are destroyed in reverse order of declaration, which would free the right operand first;
// this Reset runs before that.
TBinaryExpr::~TBinaryExpr() { LeftExpr.Reset(); }

void TBinaryExpr::LayOutText(bool /*full*/, TExprTextLayout& layout) const {
  const int level = OperatorLevel(this);
  if (LeftExpr != nullptr) {
    // An equal level needs no brackets on the left, because operators of one level group from the
    // left: (a - b) - c is written "a - b - c", while (a + b) * c has 2 < 3 and keeps them.
    const bool bracketed = OperatorLevel(LeftExpr.Get()) < level;
    if (bracketed) layout.Text("(");
    layout.Node(LeftExpr.Get());
    if (bracketed) layout.Text(")");
  }
  if (NodeKind == pekRange) {
    layout.Text("..");
  } else {
    layout.Text(" ");
    layout.Text(OperatorText(OperatorCode));
    layout.Text(" ");
  }
  if (RightExpr != nullptr) {
    const int rightLevel = OperatorLevel(RightExpr.Get());
    // On the right an equal level does need them: a - (b - c) has 2 <= 2, and without brackets it
    // would group as (a - b) - c. The test against 5 keeps a primary bare under an operator or
    // range that is itself at level 5. A range brackets any operator below 5, as in "(a + b)..c".
    const bool bracketed = rightLevel < 5 && rightLevel <= level;
    if (bracketed) layout.Text("(");
    layout.Node(RightExpr.Get());
    if (bracketed) layout.Text(")");
  }
}

ElementRef<TParamsExpr> TParamsExpr::CreateParams(TPasElement* parent, TPasExprKind kind) {
  return ElementRef<TParamsExpr>(AdoptFresh, new TParamsExpr(&ClassInfo, parent, kind, eopNone));
}

void TParamsExpr::AppendParam(ElementRef<TPasExpr> expr) {
  ParamList.Add(std::move(expr));
}

void TParamsExpr::LayOutText(bool /*full*/, TExprTextLayout& layout) const {
  // Every kind other than these two gets round brackets. A set has no target, so its text starts
  // at the "[".
  const bool square = NodeKind == pekSet || NodeKind == pekArrayParams;
  layout.Node(Target.Get());
  layout.Text(square ? "[" : "(");
  layout.ListStart();
  for (const TPasExpr* param : ParamList) {
    if (param == nullptr) continue;  // a nil entry is skipped, its separator too
    layout.Separator(", ");
    layout.Node(param);
  }
  layout.ListEnd();
  layout.Text(square ? "]" : ")");
}

// Record and array values share the kind pekListOfExp; the class, not NodeKind, tells them apart.
ElementRef<TRecordValues> TRecordValues::CreateRecordValues(TPasElement* parent) {
  return ElementRef<TRecordValues>(AdoptFresh,
                                   new TRecordValues(&ClassInfo, parent, pekListOfExp, eopNone));
}

void TRecordValues::AppendField(std::string fieldName, ElementRef<TPasExpr> expr) {
  // The item owns both name and value before the vector grows, so a failing push_back frees them
  // with the item.
  TRecordValuesItem item{std::move(fieldName), std::move(expr)};
  FieldItems.push_back(std::move(item));
}

TRecordValues::~TRecordValues() {
  for (TRecordValuesItem& item : FieldItems) item.FieldValue.Reset();
}

void TRecordValues::LayOutText(bool /*full*/, TExprTextLayout& layout) const {
  layout.Text("(");
  layout.ListStart();
  for (const TRecordValuesItem& item : FieldItems) {
    // Gives "(X: 1; Y: 2)". A field with a null value still writes its name and colon, unlike a
    // null array element, which vanishes.
    layout.Separator("; ");
    layout.Text(item.FieldName);
    layout.Text(": ");
    layout.Node(item.FieldValue.Get());
  }
  layout.ListEnd();
  layout.Text(")");
}

ElementRef<TArrayValues> TArrayValues::CreateArrayValues(TPasElement* parent) {
  return ElementRef<TArrayValues>(AdoptFresh,
                                  new TArrayValues(&ClassInfo, parent, pekListOfExp, eopNone));
}

void TArrayValues::AppendValue(ElementRef<TPasExpr> expr) {
  Elements.Add(std::move(expr));
}

void TArrayValues::LayOutText(bool /*full*/, TExprTextLayout& layout) const {
  layout.Text("(");
  layout.ListStart();
  for (const TPasExpr* element : Elements) {
    if (element == nullptr) continue;  // a nil entry is skipped, its separator too
    layout.Separator(", ");
    layout.Node(element);
  }
  layout.ListEnd();
  layout.Text(")");
}

// Like the inherited and self nodes below, it has no operator and so level 5: none of them is
// bracketed as an operand.
ElementRef<TNilExpr> TNilExpr::CreateNil(TPasElement* parent) {
  return ElementRef<TNilExpr>(AdoptFresh, new TNilExpr(&ClassInfo, parent, pekNil, eopNone));
}

void TNilExpr::LayOutText(bool /*full*/, TExprTextLayout& layout) const { layout.Text("Nil"); }

ElementRef<TInheritedExpr> TInheritedExpr::CreateInherited(TPasElement* parent) {
  return ElementRef<TInheritedExpr>(AdoptFresh,
                                    new TInheritedExpr(&ClassInfo, parent, pekInherited, eopNone));
}

void TInheritedExpr::LayOutText(bool /*full*/, TExprTextLayout& layout) const {
  layout.Text("Inherited");
}

ElementRef<TSelfExpr> TSelfExpr::CreateSelf(TPasElement* parent) {
  return ElementRef<TSelfExpr>(AdoptFresh, new TSelfExpr(&ClassInfo, parent, pekSelf, eopNone));
}

void TSelfExpr::LayOutText(bool /*full*/, TExprTextLayout& layout) const { layout.Text("Self"); }
