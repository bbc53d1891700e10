// Class, object and interface declarations with their headings and members, and records
// with variant parts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/parser/parse_support.h"

namespace {

using parser_testing::GrammarCase;
using parser_testing::ParsesTo;

// Has no state or set-up of its own; each run gets one GrammarCase, written below as a
// description, a Pascal source and the expected dump, in that order. The sources start directly at
// "type", and the dumps start at the TInterfaceSection that receives the declarations. AllMembers
// keeps the order of the source, while the lists at the end sort the same names by kind: in the
// first case the class reference TI stands under TypeMembers, and TA to TH, objects and the
// interface included, stand under ClassMembers.
class ClassesTest : public ::testing::TestWithParam<GrammarCase> {};

// Two habits of the dump matter when a case is added. A property is left out where it has its
// default: FDefault, declared before any visibility word, shows no Visibility, while FName after
// "private" shows visPrivate. An arrow marks a reference to an element that already stands
// elsewhere in the tree: in "FName, FTitle: string" both fields share one type, so it is printed
// in full under FName and as an arrow under FTitle. Names also come out in one fixed spelling for
// built-in types, so "string" is expected as String and "Longint" as LongInt.
TEST_P(ClassesTest, ReadsTheTreeOfTheDump) { EXPECT_TRUE(ParsesTo(GetParam())); }

// Several expectations here are easy to break by accident. "class;" is both ForwardOnly and
// HeadingOnly, but "class(TObject);" is HeadingOnly, as its ancestor makes it a complete class.
// Names are compared without regard to case: Count and count form one group, which stands at the
// place of the first and bears the spelling of the later one, and the same turns Add and ADD into
// ADD. In TRec the inner "case Boolean of" belongs to the fields of the kText variant, so its
// selector and variants are nested there, and the empty "False: ()" still yields a variant with an
// empty record.
INSTANTIATE_TEST_SUITE_P(Grammar, ClassesTest, ::testing::ValuesIn(std::vector<GrammarCase>{
    {"headings: forward, heading only, ancestor and implemented interfaces, class words, class of",
     R"src(type
  TA = class;
  TB = class(TObject);
  TC = class(TBase, IOne, ITwo)
  end;
  TD = class ABSTRACT(TBase) end;
  TE = class Sealed end;
  TF = object(TParent) end;
  IG = interface(IUnknown) ['{00000000-0000-0000-C000-000000000046}'] end;
  TH = object;
  TI = class of TA;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasClassType TA StructKind=okClass ForwardOnly HeadingOnly
  AllMembers[1]: TPasClassType TB StructKind=okClass HeadingOnly
    Ancestor: TPasUnresolvedTypeRef TObject
  AllMembers[2]: TPasClassType TC StructKind=okClass
    Ancestor: TPasUnresolvedTypeRef TBase
    ImplementedInterfaces[0]: TPasUnresolvedTypeRef IOne
    ImplementedInterfaces[1]: TPasUnresolvedTypeRef ITwo
  AllMembers[3]: TPasClassType TD StructKind=okClass ClassWords=("abstract")
    Ancestor: TPasUnresolvedTypeRef TBase
  AllMembers[4]: TPasClassType TE StructKind=okClass ClassWords=("sealed")
  AllMembers[5]: TPasClassType TF StructKind=okObject
    Ancestor: TPasUnresolvedTypeRef TParent
  AllMembers[6]: TPasClassType IG StructKind=okInterface GuidText="'{00000000-0000-0000-C000-000000000046}'"
    Ancestor: TPasUnresolvedTypeRef IUnknown
  AllMembers[7]: TPasClassType TH StructKind=okObject ForwardOnly HeadingOnly
  AllMembers[8]: TPasClassOfType TI
    Target: -> TPasClassType TA
  TypeMembers: TI
  ClassMembers: TA, TB, TC, TD, TE, TF, IG, TH
)dump"},
    {"visibility sections, strict visibilities, fields, methods and their directives",
     R"src(type TShape = class(TPersistent)
  FDefault: Integer;
private
  FName, FTitle: string;
  procedure SetName(const Value: string);
strict private
  FSecret: Integer;
protected
  procedure Paint; virtual; abstract;
  procedure WMSize(var M: TMessage); message WM_SIZE;
  procedure DoCommand(var M); message 'cmd';
  procedure Multi; message 1 + 2;
strict protected
  function GetArea: Double; dynamic;
public
  constructor Create(AOwner: TComponent); override;
  destructor Destroy; override;
  class function Count: Integer; static;
  class procedure Reset; cdecl;
  procedure Old; reintroduce; deprecated;
  procedure Both; stdcall; export;
published
  property Name: string read FName write SetName;
automated
  procedure Auto;
end;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasClassType TShape StructKind=okClass
    Ancestor: TPasUnresolvedTypeRef TPersistent
    MemberList[0]: TPasVariable FDefault
      DeclaredType: TPasUnresolvedTypeRef Integer
    MemberList[1]: TPasVariable FName Visibility=visPrivate
      DeclaredType: TPasUnresolvedTypeRef String
    MemberList[2]: TPasVariable FTitle Visibility=visPrivate
      DeclaredType: -> TPasUnresolvedTypeRef String
    MemberList[3]: TPasProcedure SetName Visibility=visPrivate
      Signature: TPasProcedureType Visibility=visPrivate
        ArgumentList[0]: TPasArgument Value AccessKind=argConst
          DeclaredType: TPasUnresolvedTypeRef String
    MemberList[4]: TPasVariable FSecret Visibility=visStrictPrivate
      DeclaredType: TPasUnresolvedTypeRef Integer
    MemberList[5]: TPasProcedure Paint Visibility=visProtected ModifierSet=pmVirtual,pmAbstract
      Signature: TPasProcedureType Visibility=visProtected
    MemberList[6]: TPasProcedure WMSize Visibility=visProtected ModifierSet=pmMessage MessageSelector="WM_SIZE"
      Signature: TPasProcedureType Visibility=visProtected
        ArgumentList[0]: TPasArgument M AccessKind=argVar
          DeclaredType: TPasUnresolvedTypeRef TMessage
    MemberList[7]: TPasProcedure DoCommand Visibility=visProtected ModifierSet=pmMessage MessageSelector="'cmd'" MessageKind=pmtString
      Signature: TPasProcedureType Visibility=visProtected
        ArgumentList[0]: TPasArgument M AccessKind=argVar
    MemberList[8]: TPasProcedure Multi Visibility=visProtected ModifierSet=pmMessage MessageSelector="2"
      Signature: TPasProcedureType Visibility=visProtected
    MemberList[9]: TPasFunction GetArea Visibility=visStrictProtected ModifierSet=pmDynamic
      Signature: TPasFunctionType
        ResultDecl: TPasResultElement Result
          ValueType: TPasUnresolvedTypeRef Double
    MemberList[10]: TPasConstructor Create Visibility=visPublic ModifierSet=pmOverride
      Signature: TPasProcedureType Visibility=visPublic
        ArgumentList[0]: TPasArgument AOwner
          DeclaredType: TPasUnresolvedTypeRef TComponent
    MemberList[11]: TPasDestructor Destroy Visibility=visPublic ModifierSet=pmOverride
      Signature: TPasProcedureType Visibility=visPublic
    MemberList[12]: TPasClassFunction Count ModifierSet=pmStatic
      Signature: TPasFunctionType
        ResultDecl: TPasResultElement Result
          ValueType: TPasUnresolvedTypeRef Integer
    MemberList[13]: TPasClassProcedure Reset CallConv=ccCDecl
      Signature: TPasProcedureType Visibility=visPublic
    MemberList[14]: TPasProcedure Old Visibility=visPublic Hints=hDeprecated ModifierSet=pmReintroduce
      Signature: TPasProcedureType Visibility=visPublic
    MemberList[15]: TPasProcedure Both Visibility=visPublic CallConv=ccStdCall ModifierSet=pmExported
      Signature: TPasProcedureType Visibility=visPublic
    MemberList[16]: TPasProperty Name Visibility=visPublished ReaderName="FName" WriterName="SetName"
      DeclaredType: TPasUnresolvedTypeRef String
    MemberList[17]: TPasProcedure Auto Visibility=visAutomated
      Signature: TPasProcedureType Visibility=visAutomated
  ClassMembers: TShape
)dump"},
    {"a class procedure or function keeps visDefault; its signature has the section's visibility",
     R"src(type T = class private class procedure P; class function F: Integer; procedure Q; end;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasClassType T StructKind=okClass
    MemberList[0]: TPasClassProcedure P
      Signature: TPasProcedureType Visibility=visPrivate
    MemberList[1]: TPasClassFunction F
      Signature: TPasFunctionType
        ResultDecl: TPasResultElement Result
          ValueType: TPasUnresolvedTypeRef Integer
    MemberList[2]: TPasProcedure Q Visibility=visPrivate
      Signature: TPasProcedureType Visibility=visPrivate
  ClassMembers: T
)dump"},
    {"members of one name are grouped where the first stands, a field too",
     R"src(type TList = class
  Count: Integer;
  procedure Add(X: Integer);
  function count: Integer;
  procedure ADD(const S: string); overload;
end;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasClassType TList StructKind=okClass
    MemberList[0]: TPasOverloadedProc count
      OverloadList[0]: TPasVariable Count
        DeclaredType: TPasUnresolvedTypeRef Integer
      OverloadList[1]: TPasFunction count
        Signature: TPasFunctionType
          ResultDecl: TPasResultElement Result
            ValueType: TPasUnresolvedTypeRef Integer
    MemberList[1]: TPasOverloadedProc ADD
      OverloadList[0]: TPasProcedure Add
        Signature: TPasProcedureType
          ArgumentList[0]: TPasArgument X
            DeclaredType: TPasUnresolvedTypeRef Integer
      OverloadList[1]: TPasProcedure ADD ModifierSet=pmOverload
        Signature: TPasProcedureType
          ArgumentList[0]: TPasArgument S AccessKind=argConst
            DeclaredType: TPasUnresolvedTypeRef String
  ClassMembers: TList
)dump"},
    {"\"class var\" in a body reads as a class function; \"var\" in a class is passed over, in an object it needs \";\"; so is a bracket after a heading",
     R"src(type
  TC = class(TObject) class var FCount: Integer; var X: Integer; end;
  TObj = object var; X: Integer; end;
  TP = object [ X: Integer; end;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasClassType TC StructKind=okClass
    Ancestor: TPasUnresolvedTypeRef TObject
    MemberList[0]: TPasClassFunction FCount
      Signature: TPasFunctionType
        ResultDecl: TPasResultElement Result
          ValueType: TPasUnresolvedTypeRef Integer
    MemberList[1]: TPasVariable X
      DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[1]: TPasClassType TObj StructKind=okObject
    MemberList[0]: TPasVariable X
      DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[2]: TPasClassType TP StructKind=okObject
    MemberList[0]: TPasVariable X
      DeclaredType: TPasUnresolvedTypeRef Integer
  ClassMembers: TC, TObj, TP
)dump"},
    // The header of a procedural field leaves the ";" before "public" for the field reader,
    // as it does before every other word.
    {"procedural fields before each visibility word",
     R"src(type TButton = class
private
  FOnClick: procedure(Sender: TObject) of object;
public
  procedure Click;
protected
  FOnKey: function(Key: Char): Boolean of object;
public
  FOnIdle: procedure;
published
  FOnDone: procedure of object;
PUBLIC
  Tag: Integer;
end;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasClassType TButton StructKind=okClass
    MemberList[0]: TPasVariable FOnClick Visibility=visPrivate
      DeclaredType: TPasProcedureType MethodPointer
        ArgumentList[0]: TPasArgument Sender
          DeclaredType: TPasUnresolvedTypeRef TObject
    MemberList[1]: TPasProcedure Click Visibility=visPublic
      Signature: TPasProcedureType Visibility=visPublic
    MemberList[2]: TPasVariable FOnKey Visibility=visProtected
      DeclaredType: TPasFunctionType MethodPointer
        ArgumentList[0]: TPasArgument Key
          DeclaredType: TPasUnresolvedTypeRef Char
        ResultDecl: TPasResultElement Result
          ValueType: TPasUnresolvedTypeRef Boolean
    MemberList[3]: TPasVariable FOnIdle Visibility=visPublic
      DeclaredType: TPasProcedureType
    MemberList[4]: TPasVariable FOnDone Visibility=visPublished
      DeclaredType: TPasProcedureType MethodPointer
    MemberList[5]: TPasVariable Tag Visibility=visPublic
      DeclaredType: TPasUnresolvedTypeRef Integer
  ClassMembers: TButton
)dump"},
    {"an interface with methods and properties",
     R"src(type IStream = interface(IUnknown)
  ['{0C733A30-2A1C-11CE-ADE5-00AA0044773D}']
  function Read(pv: Pointer; cb: Longint): HResult; stdcall;
  property Size: Int64 read GetSize;
end;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasClassType IStream StructKind=okInterface GuidText="'{0C733A30-2A1C-11CE-ADE5-00AA0044773D}'"
    Ancestor: TPasUnresolvedTypeRef IUnknown
    MemberList[0]: TPasFunction Read CallConv=ccStdCall
      Signature: TPasFunctionType
        ArgumentList[0]: TPasArgument pv
          DeclaredType: TPasUnresolvedTypeRef Pointer
        ArgumentList[1]: TPasArgument cb
          DeclaredType: TPasUnresolvedTypeRef LongInt
        ResultDecl: TPasResultElement Result
          ValueType: TPasUnresolvedTypeRef HResult
    MemberList[1]: TPasProperty Size ReaderName="GetSize"
      DeclaredType: TPasUnresolvedTypeRef Int64
  ClassMembers: IStream
)dump"},
    {"record variant parts: a named and an unnamed selector, labels, nested variants",
     R"src(type TRec = record
  Tag: Byte;
  case Kind: TKind of
    kInt, kNum: (I: Integer);
    kText: (S: string[8]; case Boolean of True: (B: Byte); False: ());
end;
  TWord = packed record case Integer of 0: (W: Word); 1: (Lo, Hi: Byte) end;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasRecordType TRec SelectorName="Kind"
    MemberList[0]: TPasVariable Tag
      DeclaredType: TPasUnresolvedTypeRef Byte
    SelectorType: TPasUnresolvedTypeRef TKind
    VariantList[0]: TPasVariant CaseLabels=("kInt", "kNum")
      VariantFields: TPasRecordType
        MemberList[0]: TPasVariable I
          DeclaredType: TPasUnresolvedTypeRef Integer
    VariantList[1]: TPasVariant CaseLabels=("kText")
      VariantFields: TPasRecordType
        MemberList[0]: TPasVariable S
          DeclaredType: TPasUnresolvedTypeRef String
        SelectorType: TPasUnresolvedTypeRef Boolean
        VariantList[0]: TPasVariant CaseLabels=("true")
          VariantFields: TPasRecordType
            MemberList[0]: TPasVariable B
              DeclaredType: TPasUnresolvedTypeRef Byte
        VariantList[1]: TPasVariant CaseLabels=("false")
          VariantFields: TPasRecordType
  AllMembers[1]: TPasRecordType TWord PackedLayout
    SelectorType: TPasUnresolvedTypeRef Integer
    VariantList[0]: TPasVariant CaseLabels=("0")
      VariantFields: TPasRecordType
        MemberList[0]: TPasVariable W
          DeclaredType: TPasUnresolvedTypeRef Word
    VariantList[1]: TPasVariant CaseLabels=("1")
      VariantFields: TPasRecordType
        MemberList[0]: TPasVariable Lo
          DeclaredType: TPasUnresolvedTypeRef Byte
        MemberList[1]: TPasVariable Hi
          DeclaredType: -> TPasUnresolvedTypeRef Byte
  TypeMembers: TRec, TWord
)dump"},
}));

}  // namespace
