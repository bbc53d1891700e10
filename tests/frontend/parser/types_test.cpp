// Types written in place and named type declarations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/parser/parse_support.h"

namespace {

using parser_testing::GrammarCase;
using parser_testing::ParsesTo;

// Checks the parser's reading of Pascal types, both written in place after a variable and declared
// by name, against a tree written out as text. A GrammarCase pairs a label with a source fragment
// and the dump expected from it; the table at the end supplies the cases and the single test body
// passes each to ParsesTo, whose verdict is the assertion. The fixture adds no state of its own,
// so a case has to declare in its own source whatever names it wants resolved. Positions in
// AllMembers follow the source order, while TypeMembers and VariableMembers list the same
// declarations again by kind.
class TypesTest : public ::testing::TestWithParam<GrammarCase> {};

// The dump is the whole expectation, so its notation matters when a case changes. An arrow marks a
// reference to a node that already exists: after TSize is declared, "A: TSize" gives "->
// TPasAliasType TSize", and in "A, B: Integer" the second name points at the first one's type.
// Without the arrow the node is written out at that place. A part that is absent has no line:
// "file" and "array of const" show no ItemType. Flags such as PackedLayout appear where they are
// set, and bitpacked sets both PackedLayout and BitPackedLayout.
TEST_P(TypesTest, ReadsTheTreeOfTheDump) { EXPECT_TRUE(ParsesTo(GetParam())); }

// Declaration order decides several results here. TPtr names TRec before it is declared and gets
// an unresolved reference, while TFile comes after TRec and shares its node; TSet likewise
// precedes TColor. Integer stays unresolved even after "Integer = LongInt", because built-in names
// skip the lookup, and INTEGER comes out as Integer. An alias keeps its own spelling, so "TShort =
// string[40]" gives "string" where a variable gives "String". Bounds are kept as text, sign
// included: -5..+5 yields "-5" and "+5". The cases are numbered from 0 in test names, so a row
// inserted early renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Grammar, TypesTest, ::testing::ValuesIn(std::vector<GrammarCase>{
    {"pointer, file, array, set, enumeration, subrange and procedural types in place",
     R"src(var
  P: ^TNode;
  F: file of Byte;
  U: file;
  A: packed array[ 1 .. 3 ] of Byte;
  D: array of array of Char;
  C: array of const;
  S: set of (sRed, sGreen = 4, sBlue := 9);
  R: -5..+5;
  H: procedure(Sender: TObject) of object;
  G: function: Integer;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasVariable P
    DeclaredType: TPasPointerType
      Target: TPasUnresolvedTypeRef TNode
  AllMembers[1]: TPasVariable F
    DeclaredType: TPasFileType
      ItemType: TPasUnresolvedTypeRef Byte
  AllMembers[2]: TPasVariable U
    DeclaredType: TPasFileType
  AllMembers[3]: TPasVariable A
    DeclaredType: TPasArrayType IndexText="1..3" PackedLayout
      ItemType: TPasUnresolvedTypeRef Byte
  AllMembers[4]: TPasVariable D
    DeclaredType: TPasArrayType
      ItemType: TPasArrayType
        ItemType: TPasUnresolvedTypeRef Char
  AllMembers[5]: TPasVariable C
    DeclaredType: TPasArrayType
  AllMembers[6]: TPasVariable S
    DeclaredType: TPasSetType
      ItemType: TPasEnumType
        ValueList[0]: TPasEnumValue sRed
        ValueList[1]: TPasEnumValue sGreen ValueText="4"
        ValueList[2]: TPasEnumValue sBlue ValueText="9"
  AllMembers[7]: TPasVariable R
    DeclaredType: TPasRangeType LowText="-5" HighText="+5"
  AllMembers[8]: TPasVariable H
    DeclaredType: TPasProcedureType MethodPointer
      ArgumentList[0]: TPasArgument Sender
        DeclaredType: TPasUnresolvedTypeRef TObject
  AllMembers[9]: TPasVariable G
    DeclaredType: TPasFunctionType
      ResultDecl: TPasResultElement Result
        ValueType: TPasUnresolvedTypeRef Integer
  VariableMembers: P, F, U, A, D, C, S, R, H, G
)dump"},
    {"records in place, packed and bitpacked",
     R"src(var
  A: packed record X: Integer; end;
  B: bitpacked record Flag: Boolean; end;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasVariable A
    DeclaredType: TPasRecordType PackedLayout
      MemberList[0]: TPasVariable X
        DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[1]: TPasVariable B
    DeclaredType: TPasRecordType PackedLayout BitPackedLayout
      MemberList[0]: TPasVariable Flag
        DeclaredType: TPasUnresolvedTypeRef Boolean
  VariableMembers: A, B
)dump"},
    {"built-in names are never looked up, and String drops its length",
     R"src(type
  Integer = LongInt;
var
  A: INTEGER;
  B: string[20];
  C: WORD;
  D: Integer;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasAliasType Integer
    Target: TPasUnresolvedTypeRef LongInt
  AllMembers[1]: TPasVariable A
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[2]: TPasVariable B
    DeclaredType: TPasUnresolvedTypeRef String
  AllMembers[3]: TPasVariable C
    DeclaredType: TPasUnresolvedTypeRef Word
  AllMembers[4]: TPasVariable D
    DeclaredType: TPasUnresolvedTypeRef Integer
  TypeMembers: Integer
  VariableMembers: A, B, C, D
)dump"},
    {"a name the container knows is shared; a unit-qualified name is looked up whole, one dot",
     R"src(type
  TSize = LongWord;
var
  A: TSize;
  B: Sys.TSize;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasAliasType TSize
    Target: TPasUnresolvedTypeRef LongWord
  AllMembers[1]: TPasVariable A
    DeclaredType: -> TPasAliasType TSize
  AllMembers[2]: TPasVariable B
    DeclaredType: TPasUnresolvedTypeRef Sys.TSize
  TypeMembers: TSize
  VariableMembers: A, B
)dump"},
    {"type declarations of every kind",
     R"src(type
  TAlias = TOther;
  TQual = Sys.TOther platform;
  TShort = string[40];
  TRange = 1..9;
  TLetters = 'a'..'z';
  TNeg = -1..1;
  TFrom = Low..High;
  TSub = type TOther;
  TPtr = ^TRec;
  TRec = packed record A, B: Integer; end;
  TBits = bitpacked record F: Boolean; end;
  TArr = packed array[0..7] of Byte;
  TSet = set of TColor;
  TColor = (clRed, clGreen = 2, clBlue := 3) deprecated;
  TFile = file of TRec;
  TProc = procedure(X: Integer);
  TMethod = procedure of object;
  TFunc = function(const S: string): Boolean of object;
  TMeta = class of TThing;
  TPackedMeta = packed class of TThing;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasAliasType TAlias
    Target: TPasUnresolvedTypeRef TOther
  AllMembers[1]: TPasAliasType TQual Hints=hPlatform
    Target: TPasUnresolvedTypeRef Sys.TOther
  AllMembers[2]: TPasAliasType TShort
    Target: TPasUnresolvedTypeRef string
  AllMembers[3]: TPasRangeType TRange LowText="1" HighText="9"
  AllMembers[4]: TPasRangeType TLetters LowText="'a'" HighText="'z'"
  AllMembers[5]: TPasRangeType TNeg LowText="-1" HighText="1"
  AllMembers[6]: TPasRangeType TFrom LowText="Low" HighText="High"
  AllMembers[7]: TPasTypeAliasType TSub
    Target: TPasUnresolvedTypeRef TOther
  AllMembers[8]: TPasPointerType TPtr
    Target: TPasUnresolvedTypeRef TRec
  AllMembers[9]: TPasRecordType TRec PackedLayout
    MemberList[0]: TPasVariable A
      DeclaredType: TPasUnresolvedTypeRef Integer
    MemberList[1]: TPasVariable B
      DeclaredType: -> TPasUnresolvedTypeRef Integer
  AllMembers[10]: TPasRecordType TBits PackedLayout BitPackedLayout
    MemberList[0]: TPasVariable F
      DeclaredType: TPasUnresolvedTypeRef Boolean
  AllMembers[11]: TPasArrayType TArr IndexText="0..7" PackedLayout
    ItemType: TPasUnresolvedTypeRef Byte
  AllMembers[12]: TPasSetType TSet
    ItemType: TPasUnresolvedTypeRef TColor
  AllMembers[13]: TPasEnumType TColor Hints=hDeprecated
    ValueList[0]: TPasEnumValue clRed
    ValueList[1]: TPasEnumValue clGreen ValueText="2"
    ValueList[2]: TPasEnumValue clBlue ValueText="3"
  AllMembers[14]: TPasFileType TFile
    ItemType: -> TPasRecordType TRec
  AllMembers[15]: TPasProcedureType TProc
    ArgumentList[0]: TPasArgument X
      DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[16]: TPasProcedureType TMethod MethodPointer
  AllMembers[17]: TPasFunctionType TFunc MethodPointer
    ArgumentList[0]: TPasArgument S AccessKind=argConst
      DeclaredType: TPasUnresolvedTypeRef String
    ResultDecl: TPasResultElement Result
      ValueType: TPasUnresolvedTypeRef Boolean
  AllMembers[18]: TPasClassOfType TMeta
    Target: TPasUnresolvedTypeRef TThing
  AllMembers[19]: TPasClassOfType TPackedMeta
    Target: TPasUnresolvedTypeRef TThing
  TypeMembers: TAlias, TQual, TShort, TRange, TLetters, TNeg, TFrom, TSub, TPtr, TRec, TBits, TArr, TSet, TColor, TFile, TProc, TMethod, TFunc, TMeta, TPackedMeta
)dump"},
    {"a range's high bound ends at a hint word",
     R"src(type TR = 1..9 platform;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasRangeType TR Hints=hPlatform LowText="1" HighText="9"
  TypeMembers: TR
)dump"},
}));

}  // namespace
