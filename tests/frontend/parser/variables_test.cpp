// Variables with their modifiers, field lists and argument lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/parser/parse_support.h"

namespace {

using parser_testing::GrammarCase;
using parser_testing::ParsesTo;

// Checks how the parser reads variables with their initial values and modifiers, the fields of a
// record, and the arguments of a routine. Source fragments and expected trees sit side by side in
// the table at the end, and the one test body sends each pair through ParsesTo. Names declared in
// one group share a single type node, and hints written after the type reach each name of the
// group. Expressions are compared as text rather than as values, so spacing in an expected string
// is significant.
class VariablesTest : public ::testing::TestWithParam<GrammarCase> {};

// The body runs once per row, and a failure in one row does not stop the others. A new grammar
// form therefore needs just another row, with the fragment and its full dump.
TEST_P(VariablesTest, ReadsTheTreeOfTheDump) { EXPECT_TRUE(ParsesTo(GetParam())); }

// Text is rebuilt from tokens, not copied: "5 * 2" becomes "5*2" and "[1, 2]" becomes "[1,2]". In
// modifiers the separators differ, so "cvar; External" gives "; cvar;External", and the word Name
// comes out in lower case although EXTERNAL keeps its capitals. A hint after the modifiers goes to
// Hints and stays out of ModifierText. An access word covers its own group and ends at the next
// one, even after a comma: in "out D: Integer = 0, E: Char = #0", D is argOut and E has no access
// kind. Untyped arguments have no DeclaredType line.
INSTANTIATE_TEST_SUITE_P(Grammar, VariablesTest, ::testing::ValuesIn(std::vector<GrammarCase>{
    {"variables declared together share one type; initial values, absolute, hints",
     R"src(var
  A, B: TPoint;
  C: Integer = 5 * 2;
  D: Byte absolute C;
  E: Word absolute Sys.Mem;
  F: Integer platform;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasVariable A
    DeclaredType: TPasUnresolvedTypeRef TPoint
  AllMembers[1]: TPasVariable B
    DeclaredType: -> TPasUnresolvedTypeRef TPoint
  AllMembers[2]: TPasVariable C InitialText="5*2"
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[3]: TPasVariable D AbsoluteTarget="C"
    DeclaredType: TPasUnresolvedTypeRef Byte
  AllMembers[4]: TPasVariable E AbsoluteTarget="Sys.Mem"
    DeclaredType: TPasUnresolvedTypeRef Word
  AllMembers[5]: TPasVariable F Hints=hPlatform
    DeclaredType: TPasUnresolvedTypeRef Integer
  VariableMembers: A, B, C, D, E, F
)dump"},
    {"variable modifiers are matched in any case and kept as written",
     R"src(var
  A: Integer; cvar; External;
  B: Integer; EXTERNAL 'libc' Name 'b_var';
  C: Integer; public name 'c_var' deprecated;
  D: Integer; export;
  E: Integer;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasVariable A ModifierText="; cvar;External"
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[1]: TPasVariable B ModifierText=";EXTERNAL 'libc' name 'b_var'"
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[2]: TPasVariable C Hints=hDeprecated ModifierText=";public name 'c_var'"
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[3]: TPasVariable D ModifierText=";export"
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[4]: TPasVariable E
    DeclaredType: TPasUnresolvedTypeRef Integer
  VariableMembers: A, B, C, D, E
)dump"},
    // A procedural type's header reads a public name itself and leaves a bare "public" to
    // the variable's modifiers.
    {"a procedural variable marked public, with and without a name",
     R"src(var
  Hook: procedure; public;
  Probe: function: Integer; public name 'probe';)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasVariable Hook ModifierText=";public"
    DeclaredType: TPasProcedureType
  AllMembers[1]: TPasVariable Probe
    DeclaredType: TPasFunctionType
      ResultDecl: TPasResultElement Result
        ValueType: TPasUnresolvedTypeRef Integer
  VariableMembers: Hook, Probe
)dump"},
    {"field lists in a record: names sharing a type and its hints; the last field before end needs no \";\"",
     R"src(type TRec = record
  X, Y: Integer deprecated;
  Name: string
end;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasRecordType TRec
    MemberList[0]: TPasVariable X Hints=hDeprecated
      DeclaredType: TPasUnresolvedTypeRef Integer
    MemberList[1]: TPasVariable Y Hints=hDeprecated
      DeclaredType: -> TPasUnresolvedTypeRef Integer
    MemberList[2]: TPasVariable Name
      DeclaredType: TPasUnresolvedTypeRef String
  TypeMembers: TRec
)dump"},
    {"argument groups: access words, untyped arguments, defaults, groups after \",\"",
     R"src(procedure P(const A, B: Integer; var C; out D: Integer = 0, E: Char = #0; F: array of const);
procedure Q(X: Integer = Ord('a'); Y: TSet = [1, 2]; const Z);)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasProcedure P
    Signature: TPasProcedureType
      ArgumentList[0]: TPasArgument A AccessKind=argConst
        DeclaredType: TPasUnresolvedTypeRef Integer
      ArgumentList[1]: TPasArgument B AccessKind=argConst
        DeclaredType: -> TPasUnresolvedTypeRef Integer
      ArgumentList[2]: TPasArgument C AccessKind=argVar
      ArgumentList[3]: TPasArgument D AccessKind=argOut DefaultText="0"
        DeclaredType: TPasUnresolvedTypeRef Integer
      ArgumentList[4]: TPasArgument E DefaultText="#0"
        DeclaredType: TPasUnresolvedTypeRef Char
      ArgumentList[5]: TPasArgument F
        DeclaredType: TPasArrayType
  AllMembers[1]: TPasProcedure Q
    Signature: TPasProcedureType
      ArgumentList[0]: TPasArgument X DefaultText="Ord('a')"
        DeclaredType: TPasUnresolvedTypeRef Integer
      ArgumentList[1]: TPasArgument Y DefaultText="[1,2]"
        DeclaredType: TPasUnresolvedTypeRef TSet
      ArgumentList[2]: TPasArgument Z AccessKind=argConst
  RoutineMembers: P, Q
)dump"},
}));

}  // namespace
