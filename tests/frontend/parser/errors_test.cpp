// Broken sources and the exact parse errors they raise: message, token and position.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/parser/parse_support.h"

namespace {

using parser_testing::ParseErrorOf;

struct ErrorCase {
  std::string Source;
  std::string Message;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.Source; }

class ParseErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrorTest, RaisesTheMessageAtItsPosition) {
  EXPECT_EQ(ParseErrorOf(GetParam().Source), GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(Grammar, ParseErrorTest, ::testing::ValuesIn(std::vector<ErrorCase>{
    // Modules, sections and declaration lists.
    // A library is no unit.
    {"library L;",
     "Expected \"unit\" at token \"library\" in file test.pp at line 1 column 7"},
    {"unit ;",
     "Expected \"Identifier\" at token \";\" in file test.pp at line 1 column 6"},
    // The heading's ";" is required after its hints.
    {"unit U",
     "Expected \";\" at token \"EOF\" in file test.pp at line 1 column 0"},
    {"unit U; implementation",
     "Expected \"interface\" at token \"implementation\" in file test.pp at line 1 column 22"},
    {"unit U; interface end",
     "Expected \".\" at token \"EOF\" in file test.pp at line 1 column 0"},
    {"unit U; interface const X 1;",
     "Expected \"=\" at token \"Number\" in file test.pp at line 1 column 27"},
    {"unit U; interface const X = 1 Y",
     "Expected \";\" at token \"Identifier Y\" in file test.pp at line 1 column 31"},
    {"unit U; interface resourcestring S 'x';",
     "Expected \"=\" at token \"string\" in file test.pp at line 1 column 38"},
    {"unit U; interface uses A in B;",
     "Expected \"string\" at token \"Identifier B\" in file test.pp at line 1 column 29"},
    {"unit U; interface uses A B;",
     "Expected \",\" or \";\" at token \"Identifier B\" in file test.pp at line 1 column 26"},
    // Unit names are single identifiers.
    {"unit U; interface uses A.B;",
     "Expected \",\" or \";\" at token \".\" in file test.pp at line 1 column 25"},
    {"unit U; interface class var X: Integer;",
     "Expected \"procedure\" at token \"var\" in file test.pp at line 1 column 27"},
    // An identifier before any declaration keyword.
    {"unit U; interface X",
     "Syntax error at token \"Identifier X\" in file test.pp at line 1 column 19"},
    // A program's parameter list: the bracket is passed over as the token after the name.
    {"program P(Input, Output); begin end.",
     "Syntax error at token \"Identifier Input\" in file test.pp at line 1 column 15"},
    // Declarations that run into the end of the input.
    {"unit U; interface type T = Integer;",
     "Syntax error at token \"EOF\" in file test.pp at line 1 column 0"},
    // A routine body in assembler.
    {"program P; procedure X; asm end; begin end.",
     "Syntax error at token \"asm\" in file test.pp at line 1 column 27"},
    {"program P; procedure X; uses Y; begin end; begin end.",
     "Syntax error at token \"uses\" in file test.pp at line 1 column 28"},
    // In an interface, "label" is passed over and its names meet the mode in force.
    {"unit U; interface label L;",
     "Syntax error at token \"Identifier L\" in file test.pp at line 1 column 25"},
    // Types and type declarations.
    {"unit U; interface type T = packed set of X;",
     "Expected \"ARRAY, RECORD, OBJECT or CLASS\" at token \"set\" in file test.pp at line 1 column 37"},
    {"unit U; interface type T = (a, b c);",
     "Expected \",\" or \")\" at token \"Identifier c\" in file test.pp at line 1 column 34"},
    {"unit U; interface type T = array 1..2 of X;",
     "Syntax error in array type at token \"Number\" in file test.pp at line 1 column 34"},
    {"unit U; interface type T = set X;",
     "Expected \"of\" at token \"Identifier X\" in file test.pp at line 1 column 32"},
    {"unit U; interface type T = 1 2;",
     "Expected \"..\" at token \";\" in file test.pp at line 1 column 31"},
    {"unit U; interface type T = string[10;",
     "Expected \"]\" at token \";\" in file test.pp at line 1 column 37"},
    // The end of the input inside a string length or an array index.
    {"unit U; interface var v: string[10",
     "Expected \"]\" at token \"EOF\" in file test.pp at line 1 column 0"},
    {"unit U; interface var a: array[1..2",
     "Expected \"]\" at token \"EOF\" in file test.pp at line 1 column 0"},
    // Fields, variables and arguments.
    {"unit U; interface type R = record a: integer b: integer; end;",
     "Expected \";\" or \"End\" at token \"Identifier b\" in file test.pp at line 1 column 46"},
    {"unit U; interface type R = record a b: integer; end;",
     "Expected \",\" or \":\" at token \"Identifier b\" in file test.pp at line 1 column 37"},
    {"unit U; interface var a: integer absolute 5;",
     "Expected \"Identifier\" at token \"Number\" in file test.pp at line 1 column 43"},
    {"unit U; interface var a: integer; public name 5;",
     "Syntax error at token \"Number\" in file test.pp at line 1 column 47"},
    {"unit U; interface var a: integer public;",
     "Expected \";\" at token \"Identifier public\" in file test.pp at line 1 column 39"},
    // An argument without access word needs a type.
    {"unit U; interface procedure P(a);",
     "Expected \",\" or \":\" at token \")\" in file test.pp at line 1 column 32"},
    {"unit U; interface procedure P(5: integer);",
     "Expected \"const\", \"var\" or identifier at token \"Number\" in file test.pp at line 1 column 31"},
    // Routine headers and properties.
    {"unit U; interface function F;",
     "Expected \"(\" or \":\" at token \";\" in file test.pp at line 1 column 29"},
    {"unit U; interface procedure P: integer;",
     "Expected \"(\" or \";\" at token \":\" in file test.pp at line 1 column 30"},
    {"unit U; interface operator + (a, b: T) 5;",
     "Expected \":\" or identifier at token \"Number\" in file test.pp at line 1 column 40"},
    {"unit U; interface procedure P; external name 5;",
     "Expected \"string\" at token \"Number\" in file test.pp at line 1 column 46"},
    {"unit U; interface type T = procedure of integer;",
     "Expected \"object\" at token \"Identifier integer\" in file test.pp at line 1 column 47"},
    {"unit U; interface procedure P; cdecl",
     "Expected \";\" at token \"EOF\" in file test.pp at line 1 column 0"},
    // The end of the input inside a bracketed directive.
    {"unit U; interface procedure P; [x",
     "Expected \"]\" at token \"EOF\" in file test.pp at line 1 column 0"},
    {"unit U; interface type T = class property P: integer read F stored 5; end;",
     "Syntax error at token \"Number\" in file test.pp at line 1 column 68"},
    {"unit U; interface type T = class property Items[i: integer]: T read F default 0; end;",
     "Array properties cannot have default value at token \"Identifier default\" in file test.pp at line 1 column 77"},
    {"unit U; interface type T = class property P: integer read F; default; end;",
     "The default property must be an array property at token \"Identifier default\" in file test.pp at line 1 column 68"},
    {"unit U; interface type T = class property P: integer read F[x y]; end;",
     "Expected \"]\" at token \"Identifier y\" in file test.pp at line 1 column 63"},
    // "write" before "read" leaves "read" to the class body.
    {"unit U; interface type T = class procedure X; end; T = class property Q: Integer write F read G; end;",
     "Expected \",\" or \":\" at token \"Identifier G\" in file test.pp at line 1 column 95"},
    // Records and classes.
    {"unit U; interface type T = class of 5;",
     "Expected \"Identifier\" at token \"Number\" in file test.pp at line 1 column 37"},
    {"unit U; interface type T = class strict public end;",
     "strange strict visiblity at token \"Identifier public\" in file test.pp at line 1 column 46"},
    // A variant label ends at "..".
    {"unit U; interface type R = record case x: integer of 1..2: (a: integer); end;",
     "Expected \",\" or \":\" at token \"..\" in file test.pp at line 1 column 56"},
    {"unit U; interface type R = record case integer 1: (a: integer); end;",
     "Expected \"of\" at token \"Number\" in file test.pp at line 1 column 48"},
    {"unit U; interface type O = object var x: integer; end;",
     "Expected \";\" at token \"Identifier x\" in file test.pp at line 1 column 39"},
    {"unit U; interface type T = class procedure X; virtual end;",
     "Expected \";\" at token \"end\" in file test.pp at line 1 column 57"},
    // The end of the input inside a message selector or a class body.
    {"unit U; interface type T = class procedure X; message 1 2",
     "Expected \";\" at token \"EOF\" in file test.pp at line 1 column 0"},
    {"unit U; interface type T = class",
     "Expected \"end\" at token \"EOF\" in file test.pp at line 1 column 0"},
    {"unit U; interface type I = interface [5] end;",
     "Expected \"string\" at token \"Number\" in file test.pp at line 1 column 39"},
    {"unit U; interface type T = class(A B) end;",
     "Expected \",\" at token \"Identifier B\" in file test.pp at line 1 column 36"},
    // In an interface the dot of a method name is not taken.
    {"unit U; interface procedure TFoo.Bar;",
     "Expected \"(\" or \";\" at token \".\" in file test.pp at line 1 column 33"},
    // Expressions.
    {"unit U; interface const X = 1 + ;",
     "Identifier expected at token \";\" in file test.pp at line 1 column 33"},
    {"unit U; interface const X = );",
     "Identifier expected at token \")\" in file test.pp at line 1 column 29"},
    {"unit U; interface const X = (1, 2;",
     "Expected \",\" or \")\" at token \";\" in file test.pp at line 1 column 34"},
    {"unit U; interface const X = (a: 1; 2: 3);",
     "Expected \"Identifier\" at token \"Number\" in file test.pp at line 1 column 36"},
    // "@" after a "." needs an identifier (the token put back is named).
    {"unit U; interface const X = a.@5;",
     "Identifier expected at token \"@\" in file test.pp at line 1 column 32"},
    {"unit U; interface const X = ^ab;",
     "Identifier expected at token \"^\" in file test.pp at line 1 column 31"},
    // An empty expression text.
    {"unit U; interface var a: integer = ;",
     "Syntax error at token \";\" in file test.pp at line 1 column 36"},
    // A scanner error keeps its own message.
    {"unit U; interface const X = 'abc",
     "string exceeds end of line"},
}));

TEST(ParseErrorPosition, NamesTheLineAndColumnBehindTheToken) {
  EXPECT_EQ(ParseErrorOf("unit U;\ninterface\n\ntype\n  TA = class(TB TC) end;\n"),
            "Expected \",\" at token \"Identifier TC\" in file test.pp at line 5 column 18");
}

}  // namespace
