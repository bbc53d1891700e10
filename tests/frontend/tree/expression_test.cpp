// Expression nodes: the texts of trees as a table, node naming and parents, and that
// freeing a root frees every node below it once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/tree/tree.h"
#include "tests/frontend/tree/test_support.h"

using tree_testing::DestroyedProbes;
using tree_testing::NewProbe;

namespace {

// Small builders; every node gets the parent nullptr, as the expressions of statements do.
// Each hands its node on as a plain pointer with the node's one reference, which the node
// built from it takes over (Held), so that the tables can nest them.
ElementRef<TPasExpr> Held(TPasExpr* expr) { return ElementRef<TPasExpr>(AdoptFresh, expr); }

// Release empties the temporary handle without dropping its reference, so the node outlives the
// call. Whoever receives the pointer must wrap it in a handle exactly once: never wrapped, it
// leaks; wrapped twice, one reference is given back twice.
TPasExpr* Id(const std::string& text) {
  return TPrimitiveExpr::CreateValue(nullptr, pekIdent, text).Release();
}
TPasExpr* Num(const std::string& text) {
  return TPrimitiveExpr::CreateValue(nullptr, pekNumber, text).Release();
}
// The operator stands between the operands so that nested calls read like the source expression.
// Either operand may be nullptr, which the table uses to check that a binary node without operands
// still writes " + ".
TPasExpr* Bin(TPasExpr* left, TExprOpCode op, TPasExpr* right) {
  return TBinaryExpr::CreateBinary(nullptr, Held(left), Held(right), op).Release();
}
TPasExpr* Un(TExprOpCode op, TPasExpr* operand) {
  return TUnaryExpr::CreateUnary(nullptr, Held(operand), op).Release();
}
// Separate from Bin because a range is a TBinaryExpr of kind pekRange with no operator code, so
// there is no operator to pass.
TPasExpr* Range(TPasExpr* low, TPasExpr* high) {
  return TBinaryExpr::CreateRangeExpr(nullptr, Held(low), Held(high)).Release();
}
// Builds calls, array accesses and sets alike, with kind deciding the brackets: pekFuncParams
// writes "f(x, y)", pekArrayParams "a[i, j]" and pekSet "[1..5, 7]". Null entries in params are
// passed on to AppendParam as they are, because the table checks how the node treats them.
TPasExpr* List(TPasExprKind kind, TPasExpr* target, std::vector<TPasExpr*> params) {
  ElementRef<TParamsExpr> list = TParamsExpr::CreateParams(nullptr, kind);
  for (TPasExpr* param : params) list->AppendParam(Held(param));
  // Adopt takes over the reference that target already carries and adds none. A set passes nullptr
  // here, which leaves the node without a target.
  list->Target.Adopt(AdoptFresh, target);
  return list.Release();
}
// Items keep the order given. An empty name is allowed and still writes its colon, as in "(: 1)".
TPasExpr* Record(std::vector<std::pair<std::string, TPasExpr*>> items) {
  ElementRef<TRecordValues> record = TRecordValues::CreateRecordValues(nullptr);
  for (auto& [name, value] : items) record->AppendField(name, Held(value));
  return record.Release();
}
TPasExpr* Array(std::vector<TPasExpr*> values) {
  ElementRef<TArrayValues> array = TArrayValues::CreateArrayValues(nullptr);
  for (TPasExpr* value : values) array->AppendValue(Held(value));
  return array.Release();
}

// One row of the table: a tree and the text it must write. Source only labels the row in failure
// output and is never parsed or compared, so it may differ from Text, as "f(x,y)" does from "f(x,
// y)".
struct TextCase {
  const char* Source;
  // A function rather than a finished node, so the tree is made only when the test asks for it and
  // can own it at once. Each call makes a new tree whose single reference goes to the caller.
  std::function<TPasExpr*()> Build;
  std::string Text;
};

// Trees hold no brackets, so the rows pin down when the writer must add them. A looser operator
// below a tighter one gets them: b + c under * gives "a * (b + c)", while b * c under + gives "a +
// b * c". At equal level only the right operand does: "a - b - c" against "a - (b - c)". The dot
// is an exception and nests to the right without brackets. The last rows place >< below =, since
// (a >< b) needs brackets as an operand of = but b = c needs none under ><.
const std::vector<TextCase> kTexts = {
    {"not x", [] { return Un(eopNot, Id("x")); }, "not x"},
    {"-x", [] { return Un(eopSubtract, Id("x")); }, "-x"},
    {"+x", [] { return Un(eopAdd, Id("x")); }, "+x"},
    {"@x", [] { return Un(eopAddress, Id("x")); }, "@x"},
    {"unary without operand", [] { return Un(eopSubtract, nullptr); }, "-"},
    {"a * (b + c)", [] { return Bin(Id("a"), eopMultiply, Bin(Id("b"), eopAdd, Id("c"))); },
     "a * (b + c)"},
    {"a + b * c", [] { return Bin(Id("a"), eopAdd, Bin(Id("b"), eopMultiply, Id("c"))); },
     "a + b * c"},
    {"(a or b) and c", [] { return Bin(Bin(Id("a"), eopOr, Id("b")), eopAnd, Id("c")); },
     "(a or b) and c"},
    {"a - b - c", [] { return Bin(Bin(Id("a"), eopSubtract, Id("b")), eopSubtract, Id("c")); },
     "a - b - c"},
    {"a - (b - c)", [] { return Bin(Id("a"), eopSubtract, Bin(Id("b"), eopSubtract, Id("c"))); },
     "a - (b - c)"},
    {"x and (y or z)", [] { return Bin(Id("x"), eopAnd, Bin(Id("y"), eopOr, Id("z"))); },
     "x and (y or z)"},
    {"a = (b < c)", [] { return Bin(Id("a"), eopEqual, Bin(Id("b"), eopLessThan, Id("c"))); },
     "a = (b < c)"},
    {"x.y", [] { return Bin(Id("x"), eopSubIdent, Id("y")); }, "x . y"},
    {"a.b.c nests to the right",
     [] { return Bin(Id("a"), eopSubIdent, Bin(Id("b"), eopSubIdent, Id("c"))); }, "a . b . c"},
    {"x as T", [] { return Bin(Id("x"), eopAs, Id("T")); }, "x as T"},
    {"f(x,y)",
     [] { return List(pekFuncParams, Id("f"), {Id("x"), Id("y")}); },
     "f(x, y)"},
    {"f()", [] { return List(pekFuncParams, Id("f"), {}); }, "f()"},
    {"a[i,j]",
     [] { return List(pekArrayParams, Id("a"), {Id("i"), Id("j")}); },
     "a[i, j]"},
    {"[1..5,7]",
     [] { return List(pekSet, nullptr, {Range(Num("1"), Num("5")), Num("7")}); },
     "[1..5, 7]"},
    {"[]", [] { return List(pekSet, nullptr, {}); }, "[]"},
    {"1..n-1", [] { return Range(Num("1"), Bin(Id("n"), eopSubtract, Num("1"))); }, "1..(n - 1)"},
    {"(x:1;y:2)",
     [] { return Record({{"x", Num("1")}, {"y", Num("2")}}); },
     "(x: 1; y: 2)"},
    {"record item without a name",
     [] { return Record({{"", Num("1")}}); },
     "(: 1)"},
    {"empty record", [] { return Record({}); }, "()"},
    {"(1,2,3)",
     [] { return Array({Num("1"), Num("2"), Num("3")}); },
     "(1, 2, 3)"},
    {"empty array", [] { return Array({}); }, "()"},
    {"true", [] { return TBoolConstExpr::CreateBool(nullptr, pekBoolConst, true).Release(); },
     "True"},
    {"false", [] { return TBoolConstExpr::CreateBool(nullptr, pekBoolConst, false).Release(); },
     "False"},
    {"nil", [] { return TNilExpr::CreateNil(nullptr).Release(); }, "Nil"},
    {"self", [] { return TSelfExpr::CreateSelf(nullptr).Release(); }, "Self"},
    {"'it''s'",
     [] { return TPrimitiveExpr::CreateValue(nullptr, pekString, "'it''s'").Release(); },
     "'it''s'"},
    {"inherited Create(x)",
     [] {
       // eopNone has no text of its own, but the spaces around an operator are still written,
       // hence the two spaces in the expected "Inherited  Create(x)".
       return Bin(TInheritedExpr::CreateInherited(nullptr).Release(), eopNone,
                  List(pekFuncParams, Id("Create"), {Id("x")}));
     },
     "Inherited  Create(x)"},
    {"self.x",
     [] { return Bin(TSelfExpr::CreateSelf(nullptr).Release(), eopSubIdent, Id("x")); },
     "Self . x"},
    {"list whose first items have empty texts",
     [] { return List(pekFuncParams, nullptr, {Id(""), Id(""), Id("z")}); },
     "(z)"},
    {"nil parameters are skipped",
     [] { return List(pekFuncParams, Id("g"), {nullptr, Id("a")}); },
     "g(a)"},
    {"a nil parameter between two is skipped with its separator",
     [] { return List(pekFuncParams, Id("g"), {Id("a"), nullptr, Id("b")}); },
     "g(a, b)"},
    {"a nil array element is skipped with its separator",
     [] { return Array({Num("1"), nullptr, Num("2")}); },
     "(1, 2)"},
    {"binary without operands", [] { return Bin(nullptr, eopAdd, nullptr); }, " + "},
    // Brackets that no node records come back where the grouping needs them.
    {"not (a and b)", [] { return Un(eopNot, Bin(Id("a"), eopAnd, Id("b"))); }, "not (a and b)"},
    {"-(a + b)", [] { return Un(eopSubtract, Bin(Id("a"), eopAdd, Id("b"))); }, "-(a + b)"},
    {"-x.y", [] { return Un(eopSubtract, Bin(Id("x"), eopSubIdent, Id("y"))); }, "-x . y"},
    {"p^", [] { return Un(eopDeref, Id("p")); }, "p^"},
    {"p^.q", [] { return Bin(Un(eopDeref, Id("p")), eopSubIdent, Id("q")); }, "p^ . q"},
    {"a + (b >< c)",
     [] { return Bin(Id("a"), eopAdd, Bin(Id("b"), eopSymmetricaldifference, Id("c"))); },
     "a + (b >< c)"},
    {"(a >< b) = c",
     [] { return Bin(Bin(Id("a"), eopSymmetricaldifference, Id("b")), eopEqual, Id("c")); },
     "(a >< b) = c"},
    {"a >< b = c",
     [] { return Bin(Id("a"), eopSymmetricaldifference, Bin(Id("b"), eopEqual, Id("c"))); },
     "a >< b = c"},
};

// Each tree is written with both values of the DeclarationText flag and must give the same text,
// so for these expressions the flag makes no difference.
TEST(ExpressionTextTest, TreesWriteThemselvesBack) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.Source);
    // The handle takes the builder's reference, so the tree is freed at the end of each round,
    // even when an expectation fails.
    ElementRef<TPasExpr> root = Held(c.Build());
    EXPECT_EQ(root->DeclarationText(true), c.Text);
    EXPECT_EQ(root->DeclarationText(false), c.Text);
  }
}

// The operands are created under the constant and then put below a binary node. Their Parent must
// still be the constant afterwards: being taken over as an operand does not change a node's
// parent.
TEST(ExpressionNodeTest, NodesAreNamedAfterTheirClassUnderTheReadersParent) {
  ElementRef<TPasConst> constant = NewElement<TPasConst>("Limit", nullptr);
  TPasElement* parent = constant.Get();
  ElementRef<TPrimitiveExpr> leftNode = TPrimitiveExpr::CreateValue(parent, pekNumber, "2");
  ElementRef<TParamsExpr> callNode = TParamsExpr::CreateParams(parent, pekFuncParams);
  callNode->Target.Adopt(AdoptFresh, TPrimitiveExpr::CreateValue(parent, pekIdent, "f").Release());
  // These plain pointers have to be fetched before the handles are moved into CreateBinary, which
  // leaves the handles empty. They stay valid because the constant owns the root, and the root
  // owns both operands.
  TPasExpr* left = leftNode.Get();
  TPasExpr* call = callNode.Get();
  constant->ValueExpr =
      TBinaryExpr::CreateBinary(parent, std::move(leftNode), std::move(callNode), eopMultiply);
  TPasExpr* root = constant->ValueExpr.Get();

  struct Node {
    TPasExpr* Expr;
    const char* Name;
    TPasExprKind Kind;
    TExprOpCode Op;
  };
  // Only the root has an operator code; the number and the call must report eopNone.
  for (const Node& n : std::vector<Node>{{root, "TBinaryExpr", pekBinary, eopMultiply},
                                         {left, "TPrimitiveExpr", pekNumber, eopNone},
                                         {call, "TParamsExpr", pekFuncParams, eopNone}}) {
    SCOPED_TRACE(n.Name);
    EXPECT_EQ(n.Expr->Name, n.Name);
    EXPECT_EQ(n.Expr->Parent, parent);
    EXPECT_EQ(n.Expr->NodeKind, n.Kind);
    EXPECT_EQ(n.Expr->OperatorCode, n.Op);
    // The count leaves out the first reference: 0 means exactly one holder, here the constant for
    // the root and the root for its two operands.
    EXPECT_EQ(n.Expr->RefCount(), 0);
    EXPECT_EQ(n.Expr->KindDescription(), "generic element");
  }
  // A range may be made without bounds. It reports no operator, yet OperatorLevel still places it,
  // at 5.
  ElementRef<TBinaryExpr> range = TBinaryExpr::CreateRangeExpr(nullptr, nullptr, nullptr);
  EXPECT_EQ(range->NodeKind, pekRange);
  EXPECT_EQ(range->OperatorCode, eopNone);
  EXPECT_EQ(TBinaryExpr::OperatorLevel(range.Get()), 5);
}

// Probes sit in each kind of position: call target, parameter, record field, array value and range
// bound. Comparing the whole list checks the order as well as the number, since a node freed twice
// or not at all would change it.
TEST(ExpressionNodeTest, FreeingTheRootFreesEveryNodeOnce) {
  DestroyedProbes().clear();
  ElementRef<TPasExpr> root = Held(
      Bin(List(pekFuncParams, NewProbe<TPasExpr>("target"),
               {NewProbe<TPasExpr>("p1"), Record({{"f", NewProbe<TPasExpr>("field")}})}),
          eopAdd,
          Un(eopNot, Array({NewProbe<TPasExpr>("e1"),
                            Range(NewProbe<TPasExpr>("low"), NewProbe<TPasExpr>("high"))}))));
  // Building the tree only hands references on, so nothing may have been freed before the root
  // goes.
  EXPECT_TRUE(DestroyedProbes().empty());
  root.Reset();
  // The left operand goes before the right one. Within the call the parameters go before the
  // target, so "p1" and the record's "field" precede "target"; then come the array's "e1" and the
  // range's "low" and "high".
  EXPECT_EQ(DestroyedProbes(),
            (std::vector<std::string>{"p1", "field", "target", "e1", "low", "high"}));
}

// A node gives back its sub-expressions when it goes, but never frees one that another
// holder still counts: that holder keeps a live node, which goes with the holder's own
// reference. So it is for every way a node takes a sub-expression over.
TEST(ExpressionNodeTest, ASubExpressionCountedElsewhereOutlivesItsNode) {
  // Each entry takes over one reference to shared and returns the root that now holds it. The
  // second probe, "other", has no holder but the tree, so its destruction proves that the node
  // really did let go of its sub-expressions.
  const std::vector<std::pair<const char*, std::function<ElementRef<TPasExpr>(TPasExpr*)>>> takers = {
      {"call target",
       [](TPasExpr* shared) {
         ElementRef<TParamsExpr> call = TParamsExpr::CreateParams(nullptr, pekFuncParams);
         // Sets the target by moving a handle in, where List uses Adopt, so both ways of filling
         // it are covered.
         call->Target = Held(shared);
         call->AppendParam(Held(NewProbe<TPasExpr>("other")));
         // The move passes the only reference to the returned base-class handle. A second handle
         // left behind would keep the node alive past the Reset below.
         return ElementRef<TPasExpr>(std::move(call));
       }},
      {"parameter",
       [](TPasExpr* shared) {
         ElementRef<TParamsExpr> call = TParamsExpr::CreateParams(nullptr, pekFuncParams);
         call->Target = Held(NewProbe<TPasExpr>("other"));
         call->AppendParam(Held(shared));
         return ElementRef<TPasExpr>(std::move(call));
       }},
      {"record field",
       [](TPasExpr* shared) {
         ElementRef<TRecordValues> record = TRecordValues::CreateRecordValues(nullptr);
         record->AppendField("a", Held(shared));
         record->AppendField("b", Held(NewProbe<TPasExpr>("other")));
         return ElementRef<TPasExpr>(std::move(record));
       }},
      {"array value",
       [](TPasExpr* shared) {
         ElementRef<TArrayValues> array = TArrayValues::CreateArrayValues(nullptr);
         array->AppendValue(Held(NewProbe<TPasExpr>("other")));
         array->AppendValue(Held(shared));
         return ElementRef<TPasExpr>(std::move(array));
       }},
      {"operand",
       [](TPasExpr* shared) { return Held(Bin(Un(eopNot, shared), eopAnd, NewProbe<TPasExpr>("other"))); }},
      {"left operand",
       [](TPasExpr* shared) { return Held(Bin(shared, eopAdd, NewProbe<TPasExpr>("other"))); }},
      {"high bound", [](TPasExpr* shared) { return Held(Range(NewProbe<TPasExpr>("other"), shared)); }},
  };
  for (const auto& [where, take] : takers) {
    SCOPED_TRACE(where);
    DestroyedProbes().clear();
    TPasExpr* shared = NewProbe<TPasExpr>("shared");
    ElementRef<TPasExpr> holder;
    // Share adds a reference beside the one the probe was created with, which take then uses up.
    // It must come before node.Reset(), or shared would be freed along with the node.
    holder.Share(shared);
    ElementRef<TPasExpr> node = take(shared);
    node.Reset();
    // Only "other" may be gone: the node gave back its reference to shared, but the holder's
    // remains.
    EXPECT_EQ(DestroyedProbes(), (std::vector<std::string>{"other"}));
    EXPECT_EQ(holder->Name, "shared");
    // Back to 0, so the holder is the last one left and the Reset below must free the probe.
    EXPECT_EQ(holder->RefCount(), 0);
    holder.Reset();
    EXPECT_EQ(DestroyedProbes(), (std::vector<std::string>{"other", "shared"}));
  }
}

}  // namespace
