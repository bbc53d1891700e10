// Broken statements and the exact errors they raise: parse errors with their message, token
// and position, and the exceptions of a statement that takes one branch too many.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/parser/parse_support.h"
#include "tests/frontend/support/tree_dump.h"

namespace {

using parser_testing::ParseErrorOf;
using parser_testing::ParseSource;
using parser_testing::TreeContainer;

// Feeds broken programs to the parser and compares the complete text of what it raises. One table
// holds parse errors, whose message ends with token, file, line and column; the other holds
// sources that break a statement's limit on branches and end in a plain exception. For that second
// kind the tree is examined as well, so the container that receives it belongs to the test and
// outlives the failed parse. Two single tests fix positions across several lines and the reading
// of an initialization part.
struct ErrorCase {
  std::string Source;
  std::string Message;
};
// Found by the test library through the argument's type, so it has to stay in the same namespace
// as ErrorCase. A failing case is then listed by its source instead of its raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.Source; }

class StatementErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The whole message is compared, which pins the token blamed and its position along with the
// wording. A change that makes the parser notice an error one token later therefore fails here,
// even if the wording is the same.
TEST_P(StatementErrorTest, RaisesTheMessageAtItsPosition) {
  EXPECT_EQ(ParseErrorOf(GetParam().Source), GetParam().Message);
}

// Columns count to the last character of the blamed token: in the first case "program P; begin if
// a " is 22 characters long, so "do" ends at 24. "Expected" errors come where one certain token
// had to follow, "Syntax error" where the token cannot start or continue anything open. An else
// behind "for ... do b" does not reach back over the loop to the if, and an else directly behind a
// case branch is refused as well. Only a single identifier can be a label, so "a.b:" asks for a
// semicolon.
INSTANTIATE_TEST_SUITE_P(Statements, StatementErrorTest, ::testing::ValuesIn(std::vector<ErrorCase>{
    {"program P; begin if a do b end.",
     "Expected \"then\" at token \"do\" in file test.pp at line 1 column 24"},
    {"program P; begin while a then b end.",
     "Expected \"do\" at token \"then\" in file test.pp at line 1 column 29"},
    {"program P; begin for i = 1 to 2 do a end.",
     "Expected \":=\" at token \"=\" in file test.pp at line 1 column 24"},
    {"program P; begin for i := 1 do a end.",
     "Expected \"to\" at token \"do\" in file test.pp at line 1 column 30"},
    {"program P; begin for 1 := 1 to 2 do a end.",
     "Expected \"Identifier\" at token \"Number\" in file test.pp at line 1 column 22"},
    {"program P; begin with a; b do c end.",
     "Expected \"do\" at token \";\" in file test.pp at line 1 column 24"},
    {"program P; begin try a except on E: X; end end.",
     "Expected \"do\" at token \";\" in file test.pp at line 1 column 38"},
    {"program P; begin case k do a end end.",
     "Expected \"of\" at token \"do\" in file test.pp at line 1 column 26"},
    {"program P; begin case k of 1; a end end.",
     "Expected \",\" at token \";\" in file test.pp at line 1 column 29"},
    {"program P; begin case k of 1: begin end 2: a end end.",
     "Expected \";\" at token \"Number\" in file test.pp at line 1 column 41"},
    {"program P; begin a.b: c end.",
     "Expected \";\" at token \":\" in file test.pp at line 1 column 21"},
    {"program P; begin f(a: b end.",
     "Expected \";\" at token \":\" in file test.pp at line 1 column 21"},
    {"program P; label A B; begin end.",
     "Expected \";\" at token \"Identifier B\" in file test.pp at line 1 column 20"},
    {"program P; label 10; begin end.",
     "Expected \"Identifier\" at token \"Number\" in file test.pp at line 1 column 19"},
    {"program P; procedure X; begin until end; begin end.",
     "Expected \"end\" at token \"until\" in file test.pp at line 1 column 35"},
    {"program P; begin finally end.",
     "Expected \"end\" at token \"finally\" in file test.pp at line 1 column 24"},
    {"program P; begin goto Done end.",
     "Expected \";\" at token \"end\" in file test.pp at line 1 column 30"},
    {"program P; begin else end.",
     "Syntax error at token \"else\" in file test.pp at line 1 column 21"},
    {"program P; begin if a then for i := 1 to 2 do b else c end.",
     "Syntax error at token \"else\" in file test.pp at line 1 column 52"},
    {"program P; begin if a then with b do c else d end.",
     "Syntax error at token \"else\" in file test.pp at line 1 column 43"},
    {"program P; begin case k of 1: a else b end end.",
     "Syntax error at token \"else\" in file test.pp at line 1 column 36"},
    {"program P; begin try a except on E: X do b else c end end.",
     "Syntax error at token \"else\" in file test.pp at line 1 column 47"},
    {"program P; begin begin a until b end end.",
     "Syntax error at token \"until\" in file test.pp at line 1 column 30"},
    {"program P; begin try a end end.",
     "Syntax error at token \"end\" in file test.pp at line 1 column 26"},
    {"program P; begin repeat a end end.",
     "Syntax error at token \"end\" in file test.pp at line 1 column 29"},
    {"program P; begin begin a finally b end end.",
     "Syntax error at token \"finally\" in file test.pp at line 1 column 32"},
    {"program P; begin try a finally b except c end end.",
     "Syntax error at token \"except\" in file test.pp at line 1 column 39"},
    {"program P; begin on E do a end.",
     "Syntax error at token \"on\" in file test.pp at line 1 column 19"},
    {"program P; begin try a except on E: X do b; else on F do c end end.",
     "Syntax error at token \"on\" in file test.pp at line 1 column 51"},
    {"program P; begin if then a end.",
     "Syntax error at token \"then\" in file test.pp at line 1 column 24"},
    {"program P; begin case k of : a end end.",
     "Syntax error at token \":\" in file test.pp at line 1 column 28"},
    {"program P; begin a := ; end.",
     "Identifier expected at token \";\" in file test.pp at line 1 column 23"},
    {"program P; begin asm mov end end.",
     "Identifier expected at token \"asm\" in file test.pp at line 1 column 20"},
}));

TEST(StatementErrorPosition, NamesTheLineAndColumnBehindTheToken) {
  // The condition text runs on to the ";", where "then" is missing.
  EXPECT_EQ(ParseErrorOf("program P;\nbegin\n  if Ready\n    Go;\nend.\n"),
            "Expected \"then\" at token \";\" in file test.pp at line 4 column 7");
  EXPECT_EQ(ParseErrorOf("program P;\n\nprocedure Run;\nbegin\n  repeat\n    Step\n  end;\nend;\n"
                         "\nbegin\nend.\n"),
            "Syntax error at token \"end\" in file test.pp at line 7 column 5");
}

// Whatever the parse raises, as its class name and message.
std::string FailureOf(TreeContainer& container, const std::string& source) {
  // Catches the common base class, so parse errors and plain exceptions both come back as text,
  // and the class name in front keeps them apart. The container comes from the caller, who can
  // still look at the unfinished tree afterwards.
  try {
    ParseSource(container, source);
  } catch (const Exception& e) {
    return std::string(e.ClassName()) + ": " + e.Message();
  }
  // A text that no expected message equals, so a source that parses without an error fails the
  // comparison with a readable reason.
  return "(no error)";
}

// Read past "implementation", a unit's initialization part takes "finalization" as the start
// of a further statement when no ";" ends the statement before it.
TEST(StatementErrorPosition, FinalizationRightAfterAStatementIsAnOperandError) {
  TreeContainer container;
  // Has to be set before the parse starts; otherwise reading would end at "implementation" and not
  // get to the statements this test is about.
  container.StopAtImplementation = false;
  // Start is taken as a complete statement, and "finalization" behind it is tried as the beginning
  // of another, where an operand is needed. Its last letter is in column 66: 54 characters up to
  // and including the blank behind Start, plus 12.
  EXPECT_EQ(FailureOf(container, "unit U; interface implementation initialization Start finalization Stop end."),
            "EParserError: Identifier expected at token \"finalization\" in file test.pp at line 1 "
            "column 66");
}

// The statements are only the inside of the main block; the test adds the program header and the
// begin and end around them. The message includes the exception's class name, as FailureOf returns
// it.
struct OneTooManyCase {
  std::string Statements;
  std::string Message;
  std::string Dump;  // of the main block as the failure leaves it
};
// Names a failing case by its statements alone, leaving out the long dump.
void PrintTo(const OneTooManyCase& c, std::ostream* os) { *os << c.Statements; }

class OneStatementTooManyTest : public ::testing::TestWithParam<OneTooManyCase> {};

// These are no parse errors but plain exceptions without a position; the statement that was
// refused as a branch still stands in its block's list, which holds it.
TEST_P(OneStatementTooManyTest, RaisesAndKeepsTheStatementListed) {
  // Declared outside the failing call, because the tree is examined after the exception has been
  // caught.
  TreeContainer container;
  EXPECT_EQ(FailureOf(container, "program P;\nbegin\n" + GetParam().Statements + "\nend.\n"),
            GetParam().Message);
  // The module has to be reachable although the parse did not return it. A null pointer stops the
  // test here, before the next line goes through it.
  ASSERT_NE(container.LastModule, nullptr);
  // Only the main block is dumped, so the expected texts start at TInitializationSection.
  EXPECT_TRUE(tree_dump::DumpIs(container.LastModule->InitializationPart.Get(), GetParam().Dump));
}

// InnerStatement, ThenPart and ElsePart are indexes into the StatementList below them. In the
// first case Wait is entry 0 and becomes the body; Poll follows without a semicolon, is added as
// entry 1 and is refused, so the index stays 0. A label counts as a statement: Again fills the
// body and Step is the one too many. An if has room for two, so there the third statement, at
// index 2, raises.
INSTANTIATE_TEST_SUITE_P(Statements, OneStatementTooManyTest, ::testing::ValuesIn(std::vector<OneTooManyCase>{
    {"while Busy do Wait Poll",
     "Exception: TPasImplWhileDo.AddElement body already set - please report this bug", R"D(
TInitializationSection
  StatementList[0]: TPasImplWhileDo ConditionText="Busy" InnerStatement=0
    StatementList[0]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Wait"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Poll"
)D"},
    {"for i := 1 to 3 do Again: Step",
     "Exception: TPasImplForLoop.AddElement body already set - please report this bug", R"D(
TInitializationSection
  StatementList[0]: TPasImplForLoop LoopVariableName="i" StartText="1" EndText="3" InnerStatement=0
    StatementList[0]: TPasImplLabelMark MarkName="Again"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Step"
)D"},
    {"while Busy do Again: Step",
     "Exception: TPasImplWhileDo.AddElement body already set - please report this bug", R"D(
TInitializationSection
  StatementList[0]: TPasImplWhileDo ConditionText="Busy" InnerStatement=0
    StatementList[0]: TPasImplLabelMark MarkName="Again"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Step"
)D"},
    {"if Ready then Go else Stay Wait",
     "Exception: TPasImplIfElse.AddElement if and else already set - please report this bug", R"D(
TInitializationSection
  StatementList[0]: TPasImplIfElse ConditionText="Ready" ThenPart=0 ElsePart=1
    StatementList[0]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Go"
    StatementList[1]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Stay"
    StatementList[2]: TPasImplSimple
      StatementExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Wait"
)D"},
}));

}  // namespace
