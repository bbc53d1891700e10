// Routine headers with their directives, operators, routines without bodies, and properties
// with their specifiers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/parser/parse_support.h"

namespace {

using parser_testing::GrammarCase;
using parser_testing::ParsesTo;

// Parses Pascal declarations and compares the resulting tree, printed as text, with a dump written
// next to the source. An entry of the table at the end carries a label, the source and the
// expected dump; the one test body hands it to ParsesTo, which does the parsing and the
// comparison. The entries cover routine headers, external and hint clauses, operators, bodiless
// routines in a program, and class properties. They do not depend on one another, so a new form is
// covered by adding an entry, without new test code.
class RoutinesTest : public ::testing::TestWithParam<GrammarCase> {};

// Runs once for each table entry, so a broken form fails under its own index while the others are
// still checked. What is compared is the tree and not just the absence of an error: a directive
// that is accepted but stored in the wrong place, or a member attached to the wrong parent, shows
// up as a difference in the dump. This body has no place for sources that must be refused, because
// it expects a tree from every entry.
TEST_P(RoutinesTest, ReadsTheTreeOfTheDump) { EXPECT_TRUE(ParsesTo(GetParam())); }

// A dump shows what differs from the plain case, so procedure A has no CallConv at all. Of several
// calling conventions the last one stays: cdecl, pascal, register gives ccRegister. Modifiers add
// up and are printed in a fixed order, not that of the source. "default 0" inside a property fills
// DefaultText, while "default" behind the semicolon sets DefaultProperty. In "operator - (const A;
// B: TFoo)" the untyped A leaves an empty place before the comma. The entry with a full program
// header is the one ending in true; the others are bare declarations, dumped from
// TInterfaceSection.
INSTANTIATE_TEST_SUITE_P(Grammar, RoutinesTest, ::testing::ValuesIn(std::vector<GrammarCase>{
    {"header forms: empty brackets, a function without brackets, calling conventions, modifiers",
     R"src(procedure A();
function B: Integer; stdcall;
procedure C; cdecl; pascal; register;
procedure D; overload; assembler; compilerproc; varargs; export; extdecl; inline;
procedure E; oldqmrcall; [public, alias: 'e'];)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasProcedure A
    Signature: TPasProcedureType
  AllMembers[1]: TPasFunction B CallConv=ccStdCall
    Signature: TPasFunctionType
      ResultDecl: TPasResultElement Result
        ValueType: TPasUnresolvedTypeRef Integer
  AllMembers[2]: TPasProcedure C CallConv=ccRegister
    Signature: TPasProcedureType
  AllMembers[3]: TPasProcedure D ModifierSet=pmExported,pmOverload,pmInline,pmAssembler,pmVarargs,pmCompilerProc,pmExtdecl
    Signature: TPasProcedureType
  AllMembers[4]: TPasProcedure E CallConv=ccOldQMRCall
    Signature: TPasProcedureType
  RoutineMembers: A, B, C, D, E
)dump"},
    {"external clauses, a public name, hint words with and without \";\" between",
     R"src(procedure A; external 'lib.dll';
procedure B; external 'lib.dll' name 'B2';
function C: Integer; external name 'c_fn';
procedure D; external;
procedure E; public name 'e_pub';
procedure F; deprecated platform;
procedure G; library;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasProcedure A ModifierSet=pmExternal
    Signature: TPasProcedureType
  AllMembers[1]: TPasProcedure B ModifierSet=pmExternal
    Signature: TPasProcedureType
  AllMembers[2]: TPasFunction C ModifierSet=pmExternal
    Signature: TPasFunctionType
      ResultDecl: TPasResultElement Result
        ValueType: TPasUnresolvedTypeRef Integer
  AllMembers[3]: TPasProcedure D ModifierSet=pmExternal
    Signature: TPasProcedureType
  AllMembers[4]: TPasProcedure E
    Signature: TPasProcedureType
  AllMembers[5]: TPasProcedure F
    Signature: TPasProcedureType Hints=hDeprecated,hPlatform
  AllMembers[6]: TPasProcedure G
    Signature: TPasProcedureType Hints=hLibrary
  RoutineMembers: A, B, C, D, E, F, G
)dump"},
    {"an operator is named by its token and its argument and result types; an untyped argument shows no name",
     R"src(operator + (const A: TFoo; B: TBar) R: TBaz;
operator - (const A; B: TFoo): TFoo;
operator := (X: Integer): TFoo;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasOperator operator +(TFoo, TBar): TBaz
    Signature: TPasFunctionType
      ArgumentList[0]: TPasArgument A AccessKind=argConst
        DeclaredType: TPasUnresolvedTypeRef TFoo
      ArgumentList[1]: TPasArgument B
        DeclaredType: TPasUnresolvedTypeRef TBar
      ResultDecl: TPasResultElement R
        ValueType: TPasUnresolvedTypeRef TBaz
  AllMembers[1]: TPasOperator operator -(, TFoo): TFoo
    Signature: TPasFunctionType
      ArgumentList[0]: TPasArgument A AccessKind=argConst
      ArgumentList[1]: TPasArgument B
        DeclaredType: TPasUnresolvedTypeRef TFoo
      ResultDecl: TPasResultElement Result
        ValueType: TPasUnresolvedTypeRef TFoo
  AllMembers[2]: TPasOperator operator :=(Integer): TFoo
    Signature: TPasFunctionType
      ArgumentList[0]: TPasArgument X
        DeclaredType: TPasUnresolvedTypeRef Integer
      ResultDecl: TPasResultElement Result
        ValueType: TPasUnresolvedTypeRef TFoo
  RoutineMembers: operator +(TFoo, TBar): TBaz, operator -(, TFoo): TFoo, operator :=(Integer): TFoo
)dump"},
    {"in a program a forward or external routine has no body",
     R"src(program P;
procedure A; forward;
procedure B; external 'lib';
function TFoo.Run: Integer; forward;
begin
end.)src",
     R"dump(
TPasProgram P OwnerPackageName="#test"
  ImplementationPart: TImplementationSection
    AllMembers[0]: TPasProcedure A ModifierSet=pmForward
      Signature: TPasProcedureType
    AllMembers[1]: TPasProcedure B ModifierSet=pmExternal
      Signature: TPasProcedureType
    AllMembers[2]: TPasFunction TFoo.Run ModifierSet=pmForward
      Signature: TPasFunctionType
        ResultDecl: TPasResultElement Result
          ValueType: TPasUnresolvedTypeRef Integer
    RoutineMembers: A, B, TFoo.Run
  InitializationPart: TInitializationSection
)dump", true},
    {"properties: specifiers in their order, array properties, accessor texts, hints",
     R"src(type TC = class
  property A: Integer index 2 read GetA write SetA stored IsStored default 0;
  property B: TColor read FB.Color[3] write FB.Color['x'] stored False nodefault;
  property C: IUnknown read FC implements IOne;
  property Items[Index: Integer; const Name: string]: TItem read GetItem; default;
  property D: Integer READ FD; deprecated;
  property E;
  property F: Integer index High(TRange) READ GetF;
  property G stored True;
end;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasClassType TC StructKind=okClass
    MemberList[0]: TPasProperty A IndexText="2" ReaderName="GetA" WriterName="SetA" StoredText="IsStored" DefaultText="0"
      DeclaredType: TPasUnresolvedTypeRef Integer
    MemberList[1]: TPasProperty B ReaderName="FB.Color[3]" WriterName="FB.Color[]" StoredText="False" NoDefault
      DeclaredType: TPasUnresolvedTypeRef TColor
    MemberList[2]: TPasProperty C ReaderName="FC" ImplementsText="IOne"
      DeclaredType: TPasUnresolvedTypeRef IUnknown
    MemberList[3]: TPasProperty Items ReaderName="GetItem" DefaultProperty
      DeclaredType: TPasUnresolvedTypeRef TItem
      IndexArguments[0]: TPasArgument Index
        DeclaredType: TPasUnresolvedTypeRef Integer
      IndexArguments[1]: TPasArgument Name AccessKind=argConst
        DeclaredType: TPasUnresolvedTypeRef String
    MemberList[4]: TPasProperty D Hints=hDeprecated ReaderName="FD"
      DeclaredType: TPasUnresolvedTypeRef Integer
    MemberList[5]: TPasProperty E
    MemberList[6]: TPasProperty F IndexText="High(TRange)" ReaderName="GetF"
      DeclaredType: TPasUnresolvedTypeRef Integer
    MemberList[7]: TPasProperty G StoredText="True"
  ClassMembers: TC
)dump"},
}));

}  // namespace
