// Statements as the parser builds them: fragments in a program's main block, each compared
// with the dump of the block (kinds, which list holds each branch, the texts of conditions,
// bounds and labels); routine bodies with local declarations, nested routines and labels;
// a unit's initialization and finalization parts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/parser/parse_support.h"
#include "tests/frontend/support/tree_dump.h"

namespace {

using parser_testing::Declared;
using parser_testing::ParseSource;
using parser_testing::TreeContainer;
using tree_dump::DumpIs;

// Checks the element trees that the Pascal parser builds from statements, by comparing a text dump
// of a block with the expected text. Source text goes through ParseSource with a container, the
// module it returns leads to a block or routine body, and DumpIs compares that part with a raw
// string. Small fragments run from a table through one parameterized test, while whole programs
// and units have tests of their own. A derived container records label declarations during the
// parse, so they can be checked afterwards. Each test stops on a null module before following its
// pointers, and unit tests clear StopAtImplementation before they parse.
struct FragmentCase {
  // Printed to identify the case in test output. Nothing compares it, so free text with spaces and
  // commas is fine.
  std::string Name;
  // May be empty, and the last statement may go without its ";", because "end." follows it. Labels
  // used here need no label declaration: the case with "Again:" and "goto Again" parses without
  // one.
  std::string Statements;  // the main block's statements
  // The whole expected text, root line included, so an empty block is still one line. ThenPart,
  // ElsePart and InnerStatement are indexes into the StatementList of the same node, and are left
  // out when there is no such branch. For "case Ord(c) - 1 of ...: ; 0: Zero; else end" the first
  // branch has no InnerStatement, the second has InnerStatement=0, and the empty else is still an
  // element at index 2, hence ElsePart=2.
  std::string Dump;        // of the main block
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// FragmentCase. Without it a case would be printed as the raw bytes of the object.
void PrintTo(const FragmentCase& c, std::ostream* os) { *os << c.Name; }

// Needs no state: the fixture exists to carry the parameter type, and GoogleTest makes a new one
// for each case.
class StatementFragmentTest : public ::testing::TestWithParam<FragmentCase> {};

// Runs once for each entry of the table below. The case is parsed as the main block of a tiny
// program, so a fragment is read by the same path as a real program and not by a direct call to a
// statement routine.
TEST_P(StatementFragmentTest, GivesItsStatementElements) {
  TreeContainer container;
  // The newline before "end." keeps the last word of a fragment apart from it: "if Ready then else
  // Wait" would otherwise end in "Waitend". An empty fragment gives "begin", a blank line and
  // "end.", which is a valid empty main block.
  TPasModule* program =
      ParseSource(container, "program Fragment;\nbegin\n" + GetParam().Statements + "\nend.\n");
  // ASSERT_NE leaves the test here, so a failed parse is reported and the null module is not
  // dereferenced below.
  ASSERT_NE(program, nullptr);
  // A program keeps its main block in InitializationPart, which is why each expected dump in the
  // table starts with TInitializationSection and not with TPasImplBeginBlock. A "begin" written
  // inside the fragment does give a TPasImplBeginBlock, one level down in the StatementList.
  EXPECT_TRUE(DumpIs(program->InitializationPart.Get(), GetParam().Dump));
}

// Conditions, bounds and labels are compared as rebuilt text, not as trees: "(Count > 0) and not
// Busy" becomes "(Count>0)and not Busy", with a space left only where two words meet. Assignments
// and calls are compared as expression trees. In "if A then if B then Both else OnlyA else
// Neither" the inner if holds Both at 0 and OnlyA at 1, and the outer one holds the inner if at 0
// and Neither at 1. An empty then-part before "else" still takes index 0, as a TPasImplCommand
// without text, so the else part stays at 1. No name generator is given, so GoogleTest numbers the
// cases by position, and inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(MainBlock, StatementFragmentTest, ::testing::ValuesIn(std::vector<FragmentCase>{
    {"an empty main block", "", R"D(
TInitializationSection
)D"},
    {"assignments and calls as expression trees", "Total := Total + 1; Form.Caption := 'Done'; Log(Total, 2);", R"D(
TInitializationSection
  StatementList[0]: TPasImplAssign
    TargetExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Total"
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopAdd
      LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Total"
      RightExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
  StatementList[1]: TPasImplAssign
    TargetExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubIdent
      LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Form"
      RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Caption"
    ValueExpr: TPrimitiveExpr NodeKind=pekString SourceText="'Done'"
  StatementList[2]: TPasImplSimple
    StatementExpr: TParamsExpr NodeKind=pekFuncParams
      Target: TPrimitiveExpr NodeKind=pekIdent SourceText="Log"
      ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="Total"
      ParamList[1]: TPrimitiveExpr NodeKind=pekNumber SourceText="2"
)D"},
    {"empty statements between statements", ";; Start;; ; Stop;", R"D(
TInitializationSection
  StatementList[0]: TPasImplSimple
    StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Start"
  StatementList[1]: TPasImplSimple
    StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Stop"
)D"},
    // Simple statements need no ";" between them at one level.
    {"a begin block with and without separators", "begin First; Second Third end", R"D(
TInitializationSection
  StatementList[0]: TPasImplBeginBlock
    StatementList[0]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="First"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Second"
    StatementList[2]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Third"
)D"},
    {"if with else, the condition as text", "if (Count > 0) and not Busy then Show else Hide", R"D(
TInitializationSection
  StatementList[0]: TPasImplIfElse ConditionText="(Count>0)and not Busy" ThenPart=0 ElsePart=1
    StatementList[0]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Show"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Hide"
)D"},
    {"then directly followed by else", "if Ready then else Wait", R"D(
TInitializationSection
  StatementList[0]: TPasImplIfElse ConditionText="Ready" ThenPart=0 ElsePart=1
    StatementList[0]: TPasImplCommand
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Wait"
)D"},
    {"a dangling else binds to the innermost if", "if A then if B then Both else OnlyA; Next", R"D(
TInitializationSection
  StatementList[0]: TPasImplIfElse ConditionText="A" ThenPart=0
    StatementList[0]: TPasImplIfElse ConditionText="B" ThenPart=0 ElsePart=1
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Both"
      StatementList[1]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="OnlyA"
  StatementList[1]: TPasImplSimple
    StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Next"
)D"},
    {"the second else belongs to the outer if", "if A then if B then Both else OnlyA else Neither", R"D(
TInitializationSection
  StatementList[0]: TPasImplIfElse ConditionText="A" ThenPart=0 ElsePart=1
    StatementList[0]: TPasImplIfElse ConditionText="B" ThenPart=0 ElsePart=1
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Both"
      StatementList[1]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="OnlyA"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Neither"
)D"},
    {"an else after a while loop belongs to the if", "if A then while B do Step else Skip", R"D(
TInitializationSection
  StatementList[0]: TPasImplIfElse ConditionText="A" ThenPart=0 ElsePart=1
    StatementList[0]: TPasImplWhileDo ConditionText="B" InnerStatement=0
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Step"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Skip"
)D"},
    {"compound then and else parts", "if A then begin One end else begin Two; end; After", R"D(
TInitializationSection
  StatementList[0]: TPasImplIfElse ConditionText="A" ThenPart=0 ElsePart=1
    StatementList[0]: TPasImplBeginBlock
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="One"
    StatementList[1]: TPasImplBeginBlock
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Two"
  StatementList[1]: TPasImplSimple
    StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="After"
)D"},
    {"loops with their texts", "while not Eof(F) do ReadLn(F); for i := Length(S) downto n - 1 do Put; for j := 0 to 9 do ; repeat Inc(k); Check until (k > 3) or Done", R"D(
TInitializationSection
  StatementList[0]: TPasImplWhileDo ConditionText="not Eof(F)" InnerStatement=0
    StatementList[0]: TPasImplSimple
      StatementExpr: TParamsExpr NodeKind=pekFuncParams
        Target: TPrimitiveExpr NodeKind=pekIdent SourceText="ReadLn"
        ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="F"
  StatementList[1]: TPasImplForLoop LoopVariableName="i" StartText="Length(S)" EndText="n-1" CountsDown InnerStatement=0
    StatementList[0]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Put"
  StatementList[2]: TPasImplForLoop LoopVariableName="j" StartText="0" EndText="9"
  StatementList[3]: TPasImplRepeatUntil ConditionText="(k>3)or Done"
    StatementList[0]: TPasImplSimple
      StatementExpr: TParamsExpr NodeKind=pekFuncParams
        Target: TPrimitiveExpr NodeKind=pekIdent SourceText="Inc"
        ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="k"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Check"
)D"},
    {"an if inside a repeat is closed by until", "repeat if Odd(n) then Halve until n = 1", R"D(
TInitializationSection
  StatementList[0]: TPasImplRepeatUntil ConditionText="n=1"
    StatementList[0]: TPasImplIfElse ConditionText="Odd(n)" ThenPart=0
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Halve"
)D"},
    // A with statement keeps its first statement as its own and raises nothing for more.
    {"with several expressions", "with Canvas.Pen, Items[i] do Draw Refresh", R"D(
TInitializationSection
  StatementList[0]: TPasImplWithDo ScopeTexts=("Canvas.Pen", "Items[i]") InnerStatement=0
    StatementList[0]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Draw"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Refresh"
)D"},
    {"case with label lists, ranges and else", "case Key of 'a'..'z', '_': Letter; #13: begin Enter end else Other; Beep end", R"D(
TInitializationSection
  StatementList[0]: TPasImplCaseOf SelectorText="Key" ElsePart=2
    StatementList[0]: TPasImplCaseStatement LabelTexts=("'a'..'z'", "'_'") InnerStatement=0
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Letter"
    StatementList[1]: TPasImplCaseStatement LabelTexts=("#13") InnerStatement=0
      StatementList[0]: TPasImplBeginBlock
        StatementList[0]: TPasImplSimple
          StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Enter"
    StatementList[2]: TPasImplCaseElse
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Other"
      StatementList[1]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Beep"
)D"},
    {"case bounds as expressions, ';' before else, empty branches", "case Ord(c) - 1 of Low(TKind)..High(TKind) - 1: ; 0: Zero; else end", R"D(
TInitializationSection
  StatementList[0]: TPasImplCaseOf SelectorText="Ord(c)-1" ElsePart=2
    StatementList[0]: TPasImplCaseStatement LabelTexts=("Low(TKind)..High(TKind)-1")
    StatementList[1]: TPasImplCaseStatement LabelTexts=("0") InnerStatement=0
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Zero"
    StatementList[2]: TPasImplCaseElse
)D"},
    {"a case inside a case branch", "case A of 1: case B of 2: Inner end; 3: if C then Last else First end", R"D(
TInitializationSection
  StatementList[0]: TPasImplCaseOf SelectorText="A"
    StatementList[0]: TPasImplCaseStatement LabelTexts=("1") InnerStatement=0
      StatementList[0]: TPasImplCaseOf SelectorText="B"
        StatementList[0]: TPasImplCaseStatement LabelTexts=("2") InnerStatement=0
          StatementList[0]: TPasImplSimple
            StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Inner"
    StatementList[1]: TPasImplCaseStatement LabelTexts=("3") InnerStatement=0
      StatementList[0]: TPasImplIfElse ConditionText="C" ThenPart=0 ElsePart=1
        StatementList[0]: TPasImplSimple
          StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Last"
        StatementList[1]: TPasImplSimple
          StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="First"
)D"},
    // The parts of a try statement are held by its fields, not listed with its statements.
    {"try with a finally part", "try Open; Work finally Close end", R"D(
TInitializationSection
  StatementList[0]: TPasImplTry
    StatementList[0]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Open"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Work"
    HandlerPart: TPasImplTryFinally
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Close"
)D"},
    {"on-clauses with and without a name, and an else part", "try Load except on E: EReadError do Report(E); on Sys.EAbort do ; else raise end", R"D(
TInitializationSection
  StatementList[0]: TPasImplTry
    StatementList[0]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Load"
    HandlerPart: TPasImplTryExcept
      StatementList[0]: TPasImplExceptOn ExceptVarName="E" ExceptTypeText="EReadError" InnerStatement=0
        StatementList[0]: TPasImplSimple
          StatementExpr: TParamsExpr NodeKind=pekFuncParams
            Target: TPrimitiveExpr NodeKind=pekIdent SourceText="Report"
            ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="E"
      StatementList[1]: TPasImplExceptOn ExceptTypeText="Sys.EAbort"
    ExceptElsePart: TPasImplTryExceptElse
      StatementList[0]: TPasImplRaise
)D"},
    {"statements directly after except", "try Load except Reset; Retry end", R"D(
TInitializationSection
  StatementList[0]: TPasImplTry
    StatementList[0]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Load"
    HandlerPart: TPasImplTryExcept
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Reset"
      StatementList[1]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Retry"
)D"},
    {"a try in a then-part, and an else after it", "if Safe then try Run finally Done end else Skip", R"D(
TInitializationSection
  StatementList[0]: TPasImplIfElse ConditionText="Safe" ThenPart=0 ElsePart=1
    StatementList[0]: TPasImplTry
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Run"
      HandlerPart: TPasImplTryFinally
        StatementList[0]: TPasImplSimple
          StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Done"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Skip"
)D"},
    {"raise without and with an expression", "raise; raise EFault.Create('bad')", R"D(
TInitializationSection
  StatementList[0]: TPasImplRaise
  StatementList[1]: TPasImplRaise
    StatementList[0]: TPasImplSimple
      StatementExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubIdent
        LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="EFault"
        RightExpr: TParamsExpr NodeKind=pekFuncParams
          Target: TPrimitiveExpr NodeKind=pekIdent SourceText="Create"
          ParamList[0]: TPrimitiveExpr NodeKind=pekString SourceText="'bad'"
)D"},
    // The ";" after a goto in a then-part closes the if.
    {"goto as a then-part, then a statement outside the if", "if Failed then goto Cleanup; Finish", R"D(
TInitializationSection
  StatementList[0]: TPasImplIfElse ConditionText="Failed" ThenPart=0
    StatementList[0]: TPasImplCommand CommandText="goto Cleanup"
  StatementList[1]: TPasImplSimple
    StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Finish"
)D"},
    {"label marks, one a number, and a mark before the end", "Again: Step; 10: if More then goto Again; Cleanup:", R"D(
TInitializationSection
  StatementList[0]: TPasImplLabelMark MarkName="Again"
  StatementList[1]: TPasImplSimple
    StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Step"
  StatementList[2]: TPasImplLabelMark MarkName="10"
  StatementList[3]: TPasImplIfElse ConditionText="More" ThenPart=0
    StatementList[0]: TPasImplCommand CommandText="goto Again"
  StatementList[4]: TPasImplLabelMark MarkName="Cleanup"
)D"},
    // The mark takes the then-part's place, so the labelled statement becomes the else part.
    {"a label mark directly after then", "if Ready then Go: Start", R"D(
TInitializationSection
  StatementList[0]: TPasImplIfElse ConditionText="Ready" ThenPart=0 ElsePart=1
    StatementList[0]: TPasImplLabelMark MarkName="Go"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Start"
)D"},
    // Only after a declaration's value does a hint word end a text.
    {"hint words as names in conditions and labels", "if Platform <> Deprecated then Run; case Kind of Experimental: Stop end; while not Unimplemented do Step", R"D(
TInitializationSection
  StatementList[0]: TPasImplIfElse ConditionText="Platform<>Deprecated" ThenPart=0
    StatementList[0]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Run"
  StatementList[1]: TPasImplCaseOf SelectorText="Kind"
    StatementList[0]: TPasImplCaseStatement LabelTexts=("Experimental") InnerStatement=0
      StatementList[0]: TPasImplSimple
        StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Stop"
  StatementList[2]: TPasImplWhileDo ConditionText="not Unimplemented" InnerStatement=0
    StatementList[0]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Step"
)D"},
    // In the trees an operand is due after an operator and at the start of a list.
    {"hint words as names in assignments and calls", "y := a + Platform; WriteLn(Platform); Include(Flags, [Experimental]); Deprecated := not Unimplemented", R"D(
TInitializationSection
  StatementList[0]: TPasImplAssign
    TargetExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="y"
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopAdd
      LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="a"
      RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Platform"
  StatementList[1]: TPasImplSimple
    StatementExpr: TParamsExpr NodeKind=pekFuncParams
      Target: TPrimitiveExpr NodeKind=pekIdent SourceText="WriteLn"
      ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="Platform"
  StatementList[2]: TPasImplSimple
    StatementExpr: TParamsExpr NodeKind=pekFuncParams
      Target: TPrimitiveExpr NodeKind=pekIdent SourceText="Include"
      ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="Flags"
      ParamList[1]: TParamsExpr NodeKind=pekSet
        ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="Experimental"
  StatementList[3]: TPasImplAssign
    TargetExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Deprecated"
    ValueExpr: TUnaryExpr NodeKind=pekUnary OperatorCode=eopNot
      OperandExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Unimplemented"
)D"},
    {"inherited and self as statements", "inherited; inherited Paint(Canvas); Self.Update", R"D(
TInitializationSection
  StatementList[0]: TPasImplSimple
    StatementExpr: TInheritedExpr NodeKind=pekInherited
  StatementList[1]: TPasImplSimple
    StatementExpr: TBinaryExpr NodeKind=pekBinary
      LeftExpr: TInheritedExpr NodeKind=pekInherited
      RightExpr: TParamsExpr NodeKind=pekFuncParams
        Target: TPrimitiveExpr NodeKind=pekIdent SourceText="Paint"
        ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="Canvas"
  StatementList[2]: TPasImplSimple
    StatementExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopSubIdent
      LeftExpr: TSelfExpr NodeKind=pekSelf
      RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Update"
)D"},
}));

// Programs read whole: routine bodies with their local declarations and nested routines,
// label declarations, the main block.
TEST(StatementPrograms, RoutineBodiesHoldTheirLocalDeclarationsAndStatements) {
  // Stays in scope until the last check, while the module is used through a plain pointer.
  TreeContainer container;
  // The text is only parsed, never run, so it is chosen for its structure: labels declared at two
  // levels, a function nested between a local variable and the body that uses both, a goto as a
  // then-part, and the marks "Skip:" and "Done:" standing directly before an "end", with no
  // statement of their own.
  TPasModule* program = ParseSource(container, R"D(program Tally;
label Again, Done;
var
  Total: Integer;

procedure Add(Count: Integer);
label Skip;
var
  k: Integer;

  function Twice(n: Integer): Integer;
  begin
    Twice := n * 2;
  end;

begin
  for k := 1 to Count do
  begin
    if k = 3 then goto Skip;
    Total := Total + Twice(k);
  Skip:
  end;
end;

procedure Nothing;
begin
end;

begin
Again:
  Add(3);
  if Total < 10 then goto Again;
Done:
end.
)D");
  ASSERT_NE(program, nullptr);
  // The dumps below start at the routine's body, so its heading, with the argument Count, is not
  // part of the expected text.
  auto* add = Declared(program, "Add")->As<TPasProcedure>();
  // AllMembers has the locals in source order, k and then Twice, and RoutineMembers and
  // VariableMembers name the same elements again by kind. The declaration "label Skip" shows in
  // none of these lists; only its mark and the goto appear, among the statements. The ";" after
  // "goto Skip" closes the if, so the loop's block holds three siblings: the if at 0, the
  // assignment at 1 and the mark at 2. "Twice := n * 2" stays a plain assignment to an identifier,
  // with no special form for a function result.
  EXPECT_TRUE(DumpIs(add->RoutineBody.Get(), R"D(
TProcedureBody
  AllMembers[0]: TPasVariable k
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[1]: TPasFunction Twice
    Signature: TPasFunctionType
      ArgumentList[0]: TPasArgument n
        DeclaredType: TPasUnresolvedTypeRef Integer
      ResultDecl: TPasResultElement Result
        ValueType: TPasUnresolvedTypeRef Integer
    RoutineBody: TProcedureBody
      StatementBlock: TPasImplBeginBlock
        StatementList[0]: TPasImplAssign
          TargetExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Twice"
          ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopMultiply
            LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="n"
            RightExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="2"
  RoutineMembers: Twice
  VariableMembers: k
  StatementBlock: TPasImplBeginBlock
    StatementList[0]: TPasImplForLoop LoopVariableName="k" StartText="1" EndText="Count" InnerStatement=0
      StatementList[0]: TPasImplBeginBlock
        StatementList[0]: TPasImplIfElse ConditionText="k=3" ThenPart=0
          StatementList[0]: TPasImplCommand CommandText="goto Skip"
        StatementList[1]: TPasImplAssign
          TargetExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Total"
          ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopAdd
            LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Total"
            RightExpr: TParamsExpr NodeKind=pekFuncParams
              Target: TPrimitiveExpr NodeKind=pekIdent SourceText="Twice"
              ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="k"
        StatementList[2]: TPasImplLabelMark MarkName="Skip"
)D"));
  // "begin" directly followed by "end" gives an empty block.
  EXPECT_TRUE(DumpIs(Declared(program, "Nothing")->As<TPasProcedure>()->RoutineBody.Get(), R"D(
TProcedureBody
  StatementBlock: TPasImplBeginBlock
)D"));
  // A mark is a sibling of the statement it labels, not its parent: "Again:" is item 0 and the
  // call Add(3) is item 1. "Done:" is kept as the last item although nothing follows it.
  EXPECT_TRUE(DumpIs(program->InitializationPart.Get(), R"D(
TInitializationSection
  StatementList[0]: TPasImplLabelMark MarkName="Again"
  StatementList[1]: TPasImplSimple
    StatementExpr: TParamsExpr NodeKind=pekFuncParams
      Target: TPrimitiveExpr NodeKind=pekIdent SourceText="Add"
      ParamList[0]: TPrimitiveExpr NodeKind=pekNumber SourceText="3"
  StatementList[2]: TPasImplIfElse ConditionText="Total<10" ThenPart=0
    StatementList[0]: TPasImplCommand CommandText="goto Again"
  StatementList[3]: TPasImplLabelMark MarkName="Done"
)D"));
}

// A container that also keeps each label declaration it makes: the parser enters them in no
// list, so this is where their names can be seen.
class LabelKeepingContainer : public TreeContainer {
 public:
  // Label declarations can be caught here because the parser asks its container for them as it
  // does for other elements, even though it lists them nowhere afterwards.
  ElementRef<TPasElement> MakeElement(TPTreeElement elementClass, const std::string& name,
                                      TPasElement* parent, TPasMemberVisibility visibility,
                                      const std::string& sourceFileName, int32_t sourceLine) override {
    // The base class does the real work with unchanged arguments, so the tree is the same as with
    // a plain TreeContainer.
    ElementRef<TPasElement> element =
        TreeContainer::MakeElement(elementClass, name, parent, visibility, sourceFileName, sourceLine);
    // Tests the class that was asked for, so elements requested as any other class pass through
    // without being recorded.
    if (elementClass == ClassRef<TPasLabels>) {
      ElementRef<TPasElement> kept;
      // The element itself has to go back to the parser, so the list gets a second reference to
      // the same object and not a copy. Names and parent that the parser fills in after this call
      // are therefore visible through Labels.
      kept.Share(element.Get());
      Labels.Add(std::move(kept));
    }
    return element;
  }
  // Filled during the parse in the order the declarations are made, with one entry for each
  // declaration and not for each name: "label Start, Retry;" adds a single element. At the time of
  // adding, its LabelNames need not be filled yet.
  ElementRefList<TPasElement> Labels;
};

// Covers three places for a label declaration: before a routine, inside it, and in the program
// again after it.
TEST(StatementPrograms, LabelDeclarationsKeepTheirNamesInOrderUnderTheirContainer) {
  LabelKeepingContainer container;
  TPasModule* program = ParseSource(container,
                                    "program P;\nlabel Start, Retry;\nprocedure Q;\nlabel Out;\n"
                                    "begin goto Out; Out: end;\nlabel Last;\nbegin end.\n");
  ASSERT_NE(program, nullptr);
  // An ASSERT and not an EXPECT, because the lines below index entries 0 to 2 and must not run on
  // a shorter list.
  ASSERT_EQ(container.Labels.size(), 3u);
  // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // comma between "Start" and "Retry" would split the macro's arguments. The one-name lists below
  // have no such comma.
  EXPECT_EQ(container.Labels[0]->As<TPasLabels>()->LabelNames,
            (std::vector<std::string>{"Start", "Retry"}));
  // The parent link is set although the parent does not list the element, so the declaration can
  // be followed upwards but not found from above.
  EXPECT_EQ(container.Labels[0]->Parent, program->ImplementationPart.Get());
  EXPECT_EQ(container.Labels[0]->SourceLine, 2);
  EXPECT_EQ(container.Labels[1]->As<TPasLabels>()->LabelNames, std::vector<std::string>{"Out"});
  // The parent is the routine's body, which holds the local declarations, and not the procedure
  // element or the program's section.
  EXPECT_EQ(container.Labels[1]->Parent,
            Declared(program, "Q")->As<TPasProcedure>()->RoutineBody.Get());
  // Third in the list because the parser reaches it after finishing Q, which shows that
  // declarations go on being read after a routine body.
  EXPECT_EQ(container.Labels[2]->As<TPasLabels>()->LabelNames, std::vector<std::string>{"Last"});
  // In no list of the container: the program section holds only the routine.
  EXPECT_EQ(program->ImplementationPart->AllMembers().size(), 1u);
}

// Units are read past "implementation" when the container asks for it: routine bodies there,
// and the initialization and finalization parts.
TEST(StatementPrograms, UnitInitializationAndFinalizationParts) {
  TreeContainer container;
  // Has to be set before ParseSource, which reads the whole unit in one call. With the flag left
  // on, reading would end at "implementation" and neither closing part would be there to compare.
  container.StopAtImplementation = false;
  // Register stands in both sections, first as a heading and then with its body. "Prepare:" has no
  // label declaration, and the parser still accepts the mark. The last statement, Flush, has no
  // ";" before "end.".
  TPasModule* unit = ParseSource(container, R"D(unit Registry;
interface
procedure Register(const Name: string);
implementation
var Count: Integer;
procedure Register(const Name: string);
begin
  Inc(Count);
end;
initialization
  Prepare: Count := 0;
  Load;
finalization
  if Count > 0 then Flush
end.
)D");
  // Guards the three lookups below, which all start from this pointer.
  ASSERT_NE(unit, nullptr);
  // "finalization" ends this part, so Load is its last item. The mark and the assignment share a
  // source line but are separate items, 0 and 1.
  EXPECT_TRUE(DumpIs(unit->InitializationPart.Get(), R"D(
TInitializationSection
  StatementList[0]: TPasImplLabelMark MarkName="Prepare"
  StatementList[1]: TPasImplAssign
    TargetExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Count"
    ValueExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="0"
  StatementList[2]: TPasImplSimple
    StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Load"
)D"));
  // Has a root class of its own, but its statements are listed as in the initialization part. The
  // if has no else, so only ThenPart is given.
  EXPECT_TRUE(DumpIs(unit->FinalizationPart.Get(), R"D(
TFinalizationSection
  StatementList[0]: TPasImplIfElse ConditionText="Count>0" ThenPart=0
    StatementList[0]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Flush"
)D"));
  // Taken from the implementation section's own list, since the name Register is also declared in
  // the interface, where it has no body to compare.
  const TPasElement* routine = unit->ImplementationPart->RoutineMembers().at(0);
  // Starts at the statement block and not at the body around it, so the root line is
  // TPasImplBeginBlock.
  EXPECT_TRUE(DumpIs(routine->As<TPasProcedure>()->RoutineBody->StatementBlock.Get(), R"D(
TPasImplBeginBlock
  StatementList[0]: TPasImplSimple
    StatementExpr: TParamsExpr NodeKind=pekFuncParams
      Target: TPrimitiveExpr NodeKind=pekIdent SourceText="Inc"
      ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="Count"
)D"));
}

// A unit whose closing block begins with "begin" keeps it as its initialization part.
TEST(StatementPrograms, UnitClosingBeginBlockIsItsInitializationPart) {
  TreeContainer container;
  // Needed here too, as the closing block comes after "implementation".
  container.StopAtImplementation = false;
  // There is no "initialization" word in this unit; the "begin" alone opens the part.
  TPasModule* unit =
      ParseSource(container, "unit Boot;\ninterface\nimplementation\nbegin\n  Start\nend.\n");
  ASSERT_NE(unit, nullptr);
  // The statement sits directly under the section. The closing "begin" gives no TPasImplBeginBlock
  // between them, so the result has the same shape as a part opened with "initialization".
  EXPECT_TRUE(DumpIs(unit->InitializationPart.Get(), R"D(
TInitializationSection
  StatementList[0]: TPasImplSimple
    StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Start"
)D"));
  // A part that is absent from the source is null and not an empty section, so code that walks a
  // module has to check before using it.
  EXPECT_EQ(unit->FinalizationPart.Get(), nullptr);
}

}  // namespace
