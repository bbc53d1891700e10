// Modules, sections and declaration lists: uses clauses, constants, resource strings, the
// modes of the declaration loop, overload groups and the replacement of forward classes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/parser/parse_support.h"
#include "tests/frontend/support/tree_dump.h"

namespace {

using parser_testing::GrammarCase;
using parser_testing::ParsesTo;
using parser_testing::ParseSource;
using parser_testing::ParseSourceHeld;
using parser_testing::TreeContainer;
using tree_dump::DumpIs;

// The fixture is empty because each case carries its own data: ParsesTo makes a new container for
// every case, so no module or declared name passes from one to the next. GoogleTest picks up
// PrintTo for the parameter and shows the case's What when a case fails.
class ModulesTest : public ::testing::TestWithParam<GrammarCase> {};

// ParsesTo returns an AssertionResult and not a plain bool, so a source that does not parse fails
// with the parser's own message. It catches EParserError only; another exception ends the case
// through GoogleTest.
TEST_P(ModulesTest, ReadsTheTreeOfTheDump) { EXPECT_TRUE(ParsesTo(GetParam())); }

// Each entry gives What, Source, Dump and, for a whole module, true; left out, that flag is false
// and UnitWith wraps the source. Raw strings keep quotes and backslashes as written. Indexes in a
// dump carry the order rules: in the uses case the first clause fills entries 0 to 3 with System
// in front, and the second adds its own implicit System at 4 before the written one at 5. In the
// overload case the group stands at 0, where Draw was, ahead of K at 1, yet it bears the second
// routine's name, DRAW.
INSTANTIATE_TEST_SUITE_P(Grammar, ModulesTest, ::testing::ValuesIn(std::vector<GrammarCase>{
    {"uses: the implicit System entry, file names after in, one System per interface clause",
     R"src(uses Classes, Inkwell in 'ink\inkwell.pas', Lines;
uses System;
const A = 1;)src",
     R"dump(
TInterfaceSection
  UsedUnits[0]: TPasUnresolvedTypeRef System
  UsedUnits[1]: TPasUnresolvedTypeRef Classes
  UsedUnits[2]: TPasUnresolvedTypeRef Inkwell
  UsedUnits[3]: TPasUnresolvedTypeRef Lines
  UsedUnits[4]: TPasUnresolvedTypeRef System
  UsedUnits[5]: TPasUnresolvedTypeRef System
  AllMembers[0]: TPasConst A
    ValueExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
  ConstMembers: A
)dump"},
    {"a unit's hint words, the package it joined",
     R"src(unit Legacy platform deprecated;
interface
implementation)src",
     R"dump(
TPasModule Legacy Hints=hDeprecated,hPlatform OwnerPackageName="#test"
  InterfacePart: TInterfaceSection
)dump", true},
    {"a program: declarations in its implementation part, an empty main block, no System entry",
     R"src(program Paint;
uses Canvas;
type TBrush = class end;
begin
end.)src",
     R"dump(
TPasProgram Paint OwnerPackageName="#test"
  ImplementationPart: TImplementationSection
    UsedUnits[0]: TPasUnresolvedTypeRef Canvas
    AllMembers[0]: TPasClassType TBrush StructKind=okClass
    ClassMembers: TBrush
  InitializationPart: TInitializationSection
)dump", true},
    {"constants: typed, array and record values, hints",
     R"src(const
  Max = 10;
  Ratio: Double = 1.5;
  Names: array[0..1] of string = ('a', 'b');
  Origin: TPoint = (X: 0; Y: -1);
  Grid = ((1, 2), (3, 4));
  Old = 0 deprecated;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasConst Max
    ValueExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="10"
  AllMembers[1]: TPasConst Ratio
    DeclaredType: TPasUnresolvedTypeRef Double
    ValueExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1.5"
  AllMembers[2]: TPasConst Names
    DeclaredType: TPasArrayType IndexText="0..1"
      ItemType: TPasUnresolvedTypeRef String
    ValueExpr: TArrayValues NodeKind=pekListOfExp
      Elements[0]: TPrimitiveExpr NodeKind=pekString SourceText="'a'"
      Elements[1]: TPrimitiveExpr NodeKind=pekString SourceText="'b'"
  AllMembers[3]: TPasConst Origin
    DeclaredType: TPasUnresolvedTypeRef TPoint
    ValueExpr: TRecordValues NodeKind=pekListOfExp
      FieldItems[0] "X": TPrimitiveExpr NodeKind=pekNumber SourceText="0"
      FieldItems[1] "Y": TUnaryExpr NodeKind=pekUnary OperatorCode=eopSubtract
        OperandExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
  AllMembers[4]: TPasConst Grid
    ValueExpr: TArrayValues NodeKind=pekListOfExp
      Elements[0]: TArrayValues NodeKind=pekListOfExp
        Elements[0]: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
        Elements[1]: TPrimitiveExpr NodeKind=pekNumber SourceText="2"
      Elements[1]: TArrayValues NodeKind=pekListOfExp
        Elements[0]: TPrimitiveExpr NodeKind=pekNumber SourceText="3"
        Elements[1]: TPrimitiveExpr NodeKind=pekNumber SourceText="4"
  AllMembers[5]: TPasConst Old Hints=hDeprecated
    ValueExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="0"
  ConstMembers: Max, Ratio, Names, Origin, Grid, Old
)dump"},
    {"resource strings keep their text; a hint after the value is the declaration's",
     R"src(resourcestring
  SHello = 'Hello, ' + 'world';
  SGone = 'x' deprecated;
  SLines = 'a'#13#10'b';)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasResString SHello ValueText="'Hello, '+'world'"
  AllMembers[1]: TPasResString SGone Hints=hDeprecated ValueText="'x'"
  AllMembers[2]: TPasResString SLines ValueText="'a'#13#10'b'"
  ResStringMembers: SHello, SGone, SLines
)dump"},
    {"the mode of a section persists across uses clauses; threadvar is filed as var",
     R"src(var A: Integer;
uses Extra;
  B: Integer;
threadvar C: Integer;
property Count: Integer read GetCount;)src",
     R"dump(
TInterfaceSection
  UsedUnits[0]: TPasUnresolvedTypeRef System
  UsedUnits[1]: TPasUnresolvedTypeRef Extra
  AllMembers[0]: TPasVariable A
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[1]: TPasVariable B
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[2]: TPasVariable C
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[3]: TPasProperty Count ReaderName="GetCount"
    DeclaredType: TPasUnresolvedTypeRef Integer
  VariableMembers: A, B, C
  PropertyMembers: Count
)dump"},
    {"routines whose names differ in case are grouped at the first one's place",
     R"src(procedure Draw;
const K = 1;
function DRAW(X: Integer): Integer;
procedure draw(S: string); overload;
procedure Other;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasOverloadedProc DRAW
    OverloadList[0]: TPasProcedure Draw
      Signature: TPasProcedureType
    OverloadList[1]: TPasFunction DRAW
      Signature: TPasFunctionType
        ArgumentList[0]: TPasArgument X
          DeclaredType: TPasUnresolvedTypeRef Integer
        ResultDecl: TPasResultElement Result
          ValueType: TPasUnresolvedTypeRef Integer
    OverloadList[2]: TPasProcedure draw ModifierSet=pmOverload
      Signature: TPasProcedureType
        ArgumentList[0]: TPasArgument S
          DeclaredType: TPasUnresolvedTypeRef String
  AllMembers[1]: TPasConst K
    ValueExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
  AllMembers[2]: TPasProcedure Other
    Signature: TPasProcedureType
  ConstMembers: K
  RoutineMembers: DRAW, Other
)dump"},
    {"a forward class gives way to the full one, which stands where it is declared",
     R"src(type
  TNode = class;
  TList = class(TObject) end;
  TNode = class(TList) end;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasClassType TList StructKind=okClass
    Ancestor: TPasUnresolvedTypeRef TObject
  AllMembers[1]: TPasClassType TNode StructKind=okClass
    Ancestor: -> TPasClassType TList
  ClassMembers: TList, TNode
)dump"},
}));

// A unit the container finds is held by the uses list with a reference of its own, and takes
// the first file name given for it; a unit naming itself is entered by name only, so that it
// never holds itself.
TEST(UsesClause, AModuleFoundIsSharedAndAUnitNamingItselfIsNot) {
  // Both parses go through one container, since LookupModule searches only the modules of that
  // container's package. Base has to be read first, or the uses clause of User would find no
  // module to share.
  TreeContainer container;
  TPasModule* base = ParseSource(container, "unit Base; interface const One = 1; implementation");
  // Base is named twice, in two spellings and with two file names. LookupModule ignores case, so
  // both spellings reach the one module. In this ordinary literal the doubled backslash stands for
  // a single one.
  TPasModule* user = ParseSource(
      container,
      "unit User; interface uses base in 'lib\\base.pas', Base in 'other.pas', User; implementation");
  // The later 'other.pas' leaves the value alone, and the quotes of the Pascal literal stay part
  // of it.
  EXPECT_EQ(base->UsesInFileName, "'lib\\base.pas'");
  EXPECT_EQ(base->RefCount, 2) << "one reference for each entry of the uses list";
  // The first Base entry is dumped in full and the second as an arrow back to it, which shows that
  // both are the same object. This raw string holds two backslashes where the value has one,
  // because the dump writes it escaped. No System unit was parsed through this container, so that
  // entry stays an unresolved name.
  EXPECT_TRUE(DumpIs(user->InterfacePart.Get(), R"dump(
TInterfaceSection
  UsedUnits[0]: TPasUnresolvedTypeRef System
  UsedUnits[1]: TPasModule Base OwnerPackageName="#test" UsesInFileName="'lib\\base.pas'"
    InterfacePart: TInterfaceSection
      AllMembers[0]: TPasConst One
        ValueExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
      ConstMembers: One
  UsedUnits[2]: -> TPasModule Base
  UsedUnits[3]: TPasUnresolvedTypeRef User
)dump"));
}

// Read past "implementation" when the container asks for it: the implementation part's
// uses clause gets no System entry, and the initialization and finalization parts follow.
TEST(UnitParts, AWholeUnitIsReadWhenTheContainerAsksForIt) {
  // The interface has no uses clause, and so its dump has no System entry either. Finalization
  // follows initialization directly, which makes both closing parts empty.
  const std::string source =
      "unit Whole;\ninterface\nconst A = 1;\nimplementation\nuses Helpers;\nconst B = 2;\n"
      "initialization\nfinalization\nend.\n";
  TreeContainer interfaceOnly;
  // The container's constructor sets StopAtImplementation, so this parse leaves the Helpers
  // clause, B and the trailing text unread.
  TPasModule* first = ParseSource(interfaceOnly, source + "garbage that is never read");
  // A part that was not read is a null reference, not an empty section.
  EXPECT_FALSE(first->ImplementationPart);
  TreeContainer whole;
  // This must come before ParseSource, which builds the parser and reads the unit in one call.
  whole.StopAtImplementation = false;
  // Empty initialization and finalization parts still get a section each, so the dump tells a part
  // that is present but empty from one that is absent. OwnerPackageName is the name of the
  // container's package, test, with # in front.
  EXPECT_TRUE(DumpIs(ParseSource(whole, source), R"dump(
TPasModule Whole OwnerPackageName="#test"
  InterfacePart: TInterfaceSection
    AllMembers[0]: TPasConst A
      ValueExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="1"
    ConstMembers: A
  ImplementationPart: TImplementationSection
    UsedUnits[0]: TPasUnresolvedTypeRef Helpers
    AllMembers[0]: TPasConst B
      ValueExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="2"
    ConstMembers: B
  InitializationPart: TInitializationSection
  FinalizationPart: TFinalizationSection
)dump"));
}

// Without an owner package the module belongs to the caller, whose reference is its only
// one; one that fails half-read is given back (the sanitizer build sees a leak otherwise).
// With a package the caller's reference comes beside the package's.
TEST(UnitParts, TheCallerHoldsTheModuleBesideAnyPackage) {
  TreeContainer loose;
  // Only the public pointer is cleared: the container still owns its package, but the parser is
  // shown none. ParseSource throws in this state, which is why ParseSourceHeld is called below.
  loose.OwnerPackage = nullptr;
  // The result must stay in an ElementRef, because a plain pointer would be left without the
  // reference that keeps the module alive. Declared after the container, it is also released
  // before the container is destroyed.
  const ElementRef<TPasModule> module =
      ParseSourceHeld(loose, "unit Loose; interface implementation");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Parent, nullptr);
  EXPECT_EQ(module->OwnerPackageName, "");
  // The count leaves out the first reference: one holder reads as 0, two holders read as 1.
  EXPECT_EQ(module->RefCount(), 0);
  // The text ends inside the class body, so the error comes after the heading and part of the
  // interface have been read.
  EXPECT_THROW(ParseSourceHeld(loose, "unit Broken; interface type T = class"), EParserError);

  TreeContainer packaged;
  const ElementRef<TPasModule> joined =
      ParseSourceHeld(packaged, "unit Joined; interface implementation");
  ASSERT_NE(joined, nullptr);
  // The package is the module's parent as well as one of its holders.
  EXPECT_EQ(joined->Parent, packaged.OwnerPackage);
  // The package and joined are the two holders here. At the end of the test joined goes first,
  // which leaves the package's reference to be released with the container.
  EXPECT_EQ(joined->RefCount(), 1);
}

}  // namespace
