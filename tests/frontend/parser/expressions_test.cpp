// Expressions read as trees (operator priorities, operands and their postfix parts, constant
// values) and as source text.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/frontend/parser/parse_support.h"
#include "tests/frontend/parser/test_support.h"

namespace {

using parser_testing::Declared;
using parser_testing::GrammarCase;
using parser_testing::ParsesTo;
using parser_testing::ParseSource;
using parser_testing::TreeContainer;
using parser_testing::UnitWith;

// Feeds short Pascal declarations to the parser and checks what becomes of their expressions,
// which takes two forms. Constant values become trees, and the parameterized cases compare those
// with a written dump through ParsesTo. Initial values, defaults, range bounds, enumeration values
// and property indexes stay text; the ExpressionText tests parse a unit built by UnitWith, find
// the declaration by name with Declared and compare the text fields. The ExpressionTree tests
// cover what a dump cannot show: the error that remains when a value cannot be read to its end,
// and the code and priority of each operator token. No test passes anything on to another.
class ExpressionsTest : public ::testing::TestWithParam<GrammarCase> {};

// A case is a name, a source and the expected dump. The source holds declarations only, without a
// unit heading, and the dump starts at TInterfaceSection. A change to the printed form of a node
// breaks these cases just as a change to the grammar does.
TEST_P(ExpressionsTest, ReadsTheTreeOfTheDump) { EXPECT_TRUE(ParsesTo(GetParam())); }

// Indentation in a dump is the grouping. a - b - c is (a - b) - c, so the outer node's LeftExpr is
// itself a subtraction, while a.b.c is a.(b.c), with the nested node on the right. A range takes
// just the operand next to it as low bound: 1 + 2..3 is 1 + (2..3), but 1..n - 1 is 1..(n - 1).
// Brackets leave no node of their own: (1) is the plain number, and -(p).q negates the whole p.q.
// Range and inherited nodes are binary nodes printed without an OperatorCode.
INSTANTIATE_TEST_SUITE_P(Grammar, ExpressionsTest, ::testing::ValuesIn(std::vector<GrammarCase>{
    {"equal priorities group to the left; higher priorities bind tighter",
     R"src(const A = a - b - c; B = a + b * c; C = a = b + c;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasConst A
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubtract
      LeftExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubtract
        LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="a"
        RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="b"
      RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="c"
  AllMembers[1]: TPasConst B
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopAdd
      LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="a"
      RightExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopMultiply
        LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="b"
        RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="c"
  AllMembers[2]: TPasConst C
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopEqual
      LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="a"
      RightExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopAdd
        LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="b"
        RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="c"
  ConstMembers: A, B, C
)dump"},
    {"prefix operators bind tighter than binary ones, the nearest first",
     R"src(const A = not a and b; B = -a * b; C = - not x; D = @P;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasConst A
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopAnd
      LeftExpr: TUnaryExpr NodeKind=pekUnary OperatorCode=eopNot
        OperandExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="a"
      RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="b"
  AllMembers[1]: TPasConst B
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopMultiply
      LeftExpr: TUnaryExpr NodeKind=pekUnary OperatorCode=eopSubtract
        OperandExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="a"
      RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="b"
  AllMembers[2]: TPasConst C
    ValueExpr: TUnaryExpr NodeKind=pekUnary OperatorCode=eopSubtract
      OperandExpr: TUnaryExpr NodeKind=pekUnary OperatorCode=eopNot
        OperandExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="x"
  AllMembers[3]: TPasConst D
    ValueExpr: TUnaryExpr NodeKind=pekUnary OperatorCode=eopAddress
      OperandExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="P"
  ConstMembers: A, B, C, D
)dump"},
    {"><  binds loosest",
     R"src(const A = a >< b + c; B = a + b >< c;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasConst A
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSymmetricaldifference
      LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="a"
      RightExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopAdd
        LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="b"
        RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="c"
  AllMembers[1]: TPasConst B
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSymmetricaldifference
      LeftExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopAdd
        LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="a"
        RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="b"
      RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="c"
  ConstMembers: A, B
)dump"},
    {"ranges take one operand as low bound and the rest as high bound",
     R"src(const A = 1 + 2..3; B = [1..5, 7]; C = 1..n - 1;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasConst A
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopAdd
      LeftExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
      RightExpr: TBinaryExpr NodeKind=pekRange
        LeftExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="2"
        RightExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="3"
  AllMembers[1]: TPasConst B
    ValueExpr: TParamsExpr NodeKind=pekSet
      ParamList[0]: TBinaryExpr NodeKind=pekRange
        LeftExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
        RightExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="5"
      ParamList[1]: TPrimitiveExpr NodeKind=pekNumber SourceText="7"
  AllMembers[2]: TPasConst C
    ValueExpr: TBinaryExpr NodeKind=pekRange
      LeftExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
      RightExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubtract
        LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="n"
        RightExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
  ConstMembers: A, B, C
)dump"},
    {"postfix parts of an identifier: calls, indexes, dereferences, members nesting to the right",
     R"src(const A = f(x, 1)[i][j]; B = p^.q.r; C = a.b.c; D = f(); E = g(x).y; F = x as T;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasConst A
    ValueExpr: TParamsExpr NodeKind=pekArrayParams
      Target: TParamsExpr NodeKind=pekArrayParams
        Target: TParamsExpr NodeKind=pekFuncParams
          Target: TPrimitiveExpr NodeKind=pekIdent SourceText="f"
          ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="x"
          ParamList[1]: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
        ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="i"
      ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="j"
  AllMembers[1]: TPasConst B
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubIdent
      LeftExpr: TUnaryExpr NodeKind=pekUnary OperatorCode=eopDeref
        OperandExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="p"
      RightExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubIdent
        LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="q"
        RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="r"
  AllMembers[2]: TPasConst C
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubIdent
      LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="a"
      RightExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubIdent
        LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="b"
        RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="c"
  AllMembers[3]: TPasConst D
    ValueExpr: TParamsExpr NodeKind=pekFuncParams
      Target: TPrimitiveExpr NodeKind=pekIdent SourceText="f"
  AllMembers[4]: TPasConst E
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubIdent
      LeftExpr: TParamsExpr NodeKind=pekFuncParams
        Target: TPrimitiveExpr NodeKind=pekIdent SourceText="g"
        ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="x"
      RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="y"
  AllMembers[5]: TPasConst F
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopAs
      LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="x"
      RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="T"
  ConstMembers: A, B, C, D, E, F
)dump"},
    {"self, inherited, nil, booleans, control characters, a bracket continued",
     R"src(const A = Self.Caption; B = inherited Create(x); C = nil; D = true; E = ^M; F = -(p).q; G = (1 + 2) * 3; H = (1);)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasConst A
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubIdent
      LeftExpr: TSelfExpr NodeKind=pekSelf
      RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Caption"
  AllMembers[1]: TPasConst B
    ValueExpr: TBinaryExpr NodeKind=pekBinary
      LeftExpr: TInheritedExpr NodeKind=pekInherited
      RightExpr: TParamsExpr NodeKind=pekFuncParams
        Target: TPrimitiveExpr NodeKind=pekIdent SourceText="Create"
        ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="x"
  AllMembers[2]: TPasConst C
    ValueExpr: TNilExpr NodeKind=pekNil
  AllMembers[3]: TPasConst D
    ValueExpr: TBoolConstExpr NodeKind=pekBoolConst BoolValue
  AllMembers[4]: TPasConst E
    ValueExpr: TPrimitiveExpr NodeKind=pekString SourceText="^M"
  AllMembers[5]: TPasConst F
    ValueExpr: TUnaryExpr NodeKind=pekUnary OperatorCode=eopSubtract
      OperandExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubIdent
        LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="p"
        RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="q"
  AllMembers[6]: TPasConst G
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopMultiply
      LeftExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopAdd
        LeftExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
        RightExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="2"
      RightExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="3"
  AllMembers[7]: TPasConst H
    ValueExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
  ConstMembers: A, B, C, D, E, F, G, H
)dump"},
    {"a record constant may end with \";\"",
     R"src(const R: TPoint = (X: 1; Y: 2;);)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasConst R
    DeclaredType: TPasUnresolvedTypeRef TPoint
    ValueExpr: TRecordValues NodeKind=pekListOfExp
      FieldItems[0] "X": TPrimitiveExpr NodeKind=pekNumber SourceText="1"
      FieldItems[1] "Y": TPrimitiveExpr NodeKind=pekNumber SourceText="2"
  ConstMembers: R
)dump"},
}));

// Texts rebuilt token by token: one blank between two words only (digits are no word
// characters), keywords in lower case, literals as written.
TEST(ExpressionText, JoinsTokensWithBlanksOnlyBetweenWords) {
  // Each pair is the source and the text expected from it. In "x div 2" a blank stays between x
  // and div, where two words meet, but none comes before the digit, hence "x div2". An underscore
  // counts as a word character, so "or _x" style neighbours keep their blank, as "_x or Y_1"
  // shows. DIV is lowered because it is a keyword; the names X and Y keep their case, and the
  // doubled quote in 'it''s' stays doubled.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a and not b", "a and not b"},
      {"2 * (n + 1)", "2*(n+1)"},
      {"X DIV Y", "X div Y"},
      {"x div 2", "x div2"},
      {"f(a, b)", "f(a,b)"},
      {"'it''s' + #13", "'it''s'+#13"},
      {"[ a , b ] + $FF", "[a,b]+$FF"},
      {"_x or Y_1", "_x or Y_1"},
      {"Low ( TE ) + 1", "Low(TE)+1"},
  };
  for (const auto& [source, text] : cases) {
    // Every source declares the same name V, so each round gets a new container and Declared can
    // only find the V of its own source.
    TreeContainer container;
    // The text is tested as the initial value of a variable because a variable keeps it as
    // InitialText; the same source after "const X =" would be read into a tree instead.
    TPasModule* module = ParseSource(container, UnitWith("var V: T = " + source + ";"));
    // The source is added to the failure message, since the loop runs all pairs inside one test
    // and the rebuilt text alone may not tell which pair failed.
    EXPECT_EQ(Declared(module, "V")->As<TPasVariable>()->InitialText, text) << source;
  }
}

// Where a text ends: at "..", at a ")" or "]" outside brackets (not appended), at a hint
// word; a "," inside brackets does not end it; in property mode also at the specifier words.
TEST(ExpressionText, EndsWhereTheDeclarationGoesOn) {
  TreeContainer container;
  // One unit puts a different stopper behind each text. If a text ran too far it would swallow the
  // start of what follows, so the checks below look at the neighbouring field as well wherever
  // there is one.
  TPasModule* module = ParseSource(container, UnitWith(R"src(
type
  TLow = Low(TE)..High(TE);
  TEnum = (eA = Ord('a') + 1, eB);
var
  V: Integer = 1 deprecated;
procedure P(A: Integer = Max(1, 2); B: Char = #0);
type TC = class
  property X: Integer index 1 + Y READ GetX;
  property Z: Integer index F(read, 2) Default 3;
end;
)src"));
  // The bracket after Low is closed again before "..", so the dots stand outside brackets and
  // split the type into two texts. Neither text keeps the dots.
  const auto* low = Declared(module, "TLow")->As<TPasRangeType>();
  EXPECT_EQ(low->LowText, "Low(TE)");
  EXPECT_EQ(low->HighText, "High(TE)");
  const auto* values = Declared(module, "TEnum")->As<TPasEnumType>();
  // The bracket closes after 'a', so "+ 1" still belongs to the value, and the "," behind it, now
  // outside brackets, ends the text and leads on to eB.
  EXPECT_EQ(values->ValueList[0]->ValueText, "Ord('a')+1");
  const auto* v = Declared(module, "V")->As<TPasVariable>();
  EXPECT_EQ(v->InitialText, "1");
  // The word that ended the text is not lost: it is read as the variable's hint, while InitialText
  // stays "1".
  EXPECT_TRUE(v->Hints.Contains(hDeprecated));
  const auto* p = Declared(module, "P")->As<TPasProcedure>();
  // The comma in Max(1, 2) is inside brackets and stays in the text; the ";" then starts the next
  // argument. For B the closing ")" belongs to the argument list, so the text is just "#0".
  EXPECT_EQ(p->Signature->ArgumentList[0]->DefaultText, "Max(1,2)");
  EXPECT_EQ(p->Signature->ArgumentList[1]->DefaultText, "#0");
  const auto* tc = Declared(module, "TC")->As<TPasClassType>();
  const auto* x = tc->MemberList[0]->As<TPasProperty>();
  // READ ends the index although it is written in capitals, so specifier words are matched without
  // regard to case. There is no blank in "1+Y" because no two words meet.
  EXPECT_EQ(x->IndexText, "1+Y");
  // Shows that READ was left for the property to interpret: had the index taken it, the reader's
  // name would be missing here.
  EXPECT_EQ(x->ReaderName, "GetX");
  const auto* z = tc->MemberList[1]->As<TPasProperty>();
  EXPECT_EQ(z->IndexText, "F(read,2)") << "the specifier words end a text only outside brackets";
  // Default stands outside the brackets of F(read, 2), so here the specifier word does end the
  // index, and the 3 behind it becomes a text of its own.
  EXPECT_EQ(z->DefaultText, "3");
}

// A list that is not closed, or closed after a trailing ",", gives no tree; the constant's
// declaration then fails on the token where the reader stopped.
TEST(ExpressionTree, AListNotClosedGivesNoTree) {
  EXPECT_EQ(parser_testing::ParseErrorOf(UnitWith("const X = f(a,);")),
            "Expected \";\" at token \")\" in file test.pp at line 3 column 15");
  // Here the list stops after a complete operand: b is neither "," nor ")". The message again
  // names the missing ";" and not the list, because it comes from the declaration.
  EXPECT_EQ(parser_testing::ParseErrorOf(UnitWith("const X = f(a b);")),
            "Expected \";\" at token \"Identifier b\" in file test.pp at line 3 column 15");
  // The bracket is closed this time, and the token left over is the "^" behind it. A "." after a
  // bracket is taken, as -(p).q shows in the cases above, but the caret is left to the
  // declaration.
  EXPECT_EQ(parser_testing::ParseErrorOf(UnitWith("const X = (p)^;")),
            "Expected \";\" at token \"^\" in file test.pp at line 3 column 14");
}

// The operator table and its priorities; a token outside it is no operator.
TEST(ExpressionTree, OperatorTokensHaveTheirCodesAndPriorities) {
  // TokenToOpCode gets its token as an argument and does not need the input for the lookup. The
  // single x is there for the error at the end, which also names the parser's current token, so it
  // has to be read first.
  parser_testing::ParserOver p("x");
  p.Parser.ReadNextToken();
  // A higher number binds tighter: in a + b * c the 3 of "*" beats the 2 of "+", so b * c is
  // grouped first. 4 belongs to "not" and "@", which stand before their operand, and 1 to the
  // comparisons, "in" and "is". The minus has 2, its rank between two operands; as a prefix it
  // still binds tighter than "*", as -a * b shows above. The 0 of ">" followed by "<" makes it the
  // loosest operator, while "." and "^" also have 0 but are read as postfix parts of an operand.
  const std::vector<std::tuple<TToken, TExprOpCode, int>> operators = {
      {tkMul, eopMultiply, 3}, {tkPlus, eopAdd, 2}, {tkMinus, eopSubtract, 2},
      {tkDot, eopSubIdent, 0}, {tkDivision, eopDivide, 3}, {tkLessThan, eopLessThan, 1},
      {tkEqual, eopEqual, 1}, {tkGreaterThan, eopGreaterThan, 1}, {tkAt, eopAddress, 4},
      {tkCaret, eopDeref, 0}, {tkNotEqual, eopNotEqual, 1}, {tkLessEqualThan, eopLessthanEqual, 1},
      {tkGreaterEqualThan, eopGreaterThanEqual, 1}, {tkPower, eopPower, 3},
      {tkSymmetricalDifference, eopSymmetricaldifference, 0}, {tkand, eopAnd, 3},
      {tkas, eopAs, 3}, {tkdiv, eopDiv, 3}, {tkin, eopIn, 1}, {tkis, eopIs, 1},
      {tkmod, eopMod, 3}, {tknot, eopNot, 4}, {tkor, eopOr, 2}, {tkshl, eopShl, 3},
      {tkshr, eopShr, 3}, {tkxor, eopXor, 2}};
  for (const auto& [token, code, priority] : operators) {
    EXPECT_EQ(p.Parser.TokenToOpCode(token), code) << TokenName(token);
    EXPECT_EQ(parser_testing::ParserAccess::OperatorPriority(token), priority) << TokenName(token);
  }
  // A token that is no operator has priority 0 as well, the same as "><", "." and "^". The
  // priority alone therefore does not tell whether a token is an operator.
  EXPECT_EQ(parser_testing::ParserAccess::OperatorPriority(tkSemicolon), 0);
  try {
    // Unlike the priority, the code has no neutral answer for a token outside the table: the call
    // throws.
    p.Parser.TokenToOpCode(tkSemicolon);
    ADD_FAILURE() << "no error";
  } catch (const EParserError& e) {
    // The message carries two tokens: first the semicolon that was asked about, then the x the
    // parser stands on, with its position.
    EXPECT_EQ(e.Message(),
              "Not an operand: (16 : ;) at token \"Identifier x\" in file test.pp at line 1 column 1");
  }
}

}  // namespace
