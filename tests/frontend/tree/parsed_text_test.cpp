// Declaration texts of small declarations parsed from source: one case per element class
// and per modifier, the wrapping at its limits, nested records indented per level, and the
// keyword texts of routines, procedure types and overload groups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/parser/parser_messages.h"
#include "tests/frontend/parser/parse_support.h"
#include "tests/frontend/tree/parsed_declarations.h"
#include "tests/support/small_stack.h"

namespace {

using parser_testing::ParseSource;
using parser_testing::TreeContainer;
using parser_testing::UnitWith;
using text_testing::FindDeclaration;

// The unit with these declarations in its interface, parsed; nil (and a failure) when it
// does not parse.
TPasModule* Parsed(TreeContainer& container, const std::string& declarations) {
  // A parse error is caught here and recorded as a non-fatal failure, so it appears under the
  // caller's trace, and a table loop can skip the case and go on. The module comes back as a plain
  // pointer, so callers keep the container in scope for as long as they use it.
  try {
    return ParseSource(container, UnitWith(declarations));
  } catch (const EParserError& e) {
    ADD_FAILURE() << e.Message();
    return nullptr;
  }
}

// One declaration source, the path to an element in it, and the two texts that element must give.
// The texts are compared character by character, CR LF breaks and trailing blanks included. They
// are std::string and not plain literals because some rows join a counted run of blanks to a
// literal.
struct TextCase {
  const char* Declarations;  // the interface of a unit
  // Follows the rules of FindDeclaration: "TShape.Draw" for a member, "Log.#1" for the second
  // routine of a group. An operator's name includes its argument types and result, so its path is
  // the whole of "operator +(TVec, TVec): TVec".
  const char* Path;          // of the element whose texts are taken
  // Starts with the name, or with the keyword for a routine, then " = " for types and untyped
  // constants or " : " for variables. Expressions are written from the tree, with brackets only
  // where precedence needs them: "(1 shl 4) - 1" becomes "1 shl 4 - 1", while "2 * (Max + 1)"
  // keeps its pair.
  std::string Full;          // DeclarationText(true)
  // The same text without the name, and for routines without the keyword too. "function Count:
  // Integer" leaves " : Integer", "procedure Paint" leaves nothing, and "procedure Hide; dynamic"
  // leaves "; Dynamic". Names that are their element's whole text, such as "Red" of an
  // enumeration, leave an empty string.
  std::string Short;         // DeclarationText(false)
};

// Shapes that the cases below share.
constexpr const char* kShape = R"(
type
  TShape = class(TObject)
    FCount: Integer;
    procedure Draw(x: Integer); virtual; abstract;
    procedure Hide; dynamic;
    procedure Show; override;
    procedure Place(p: Integer); overload;
    procedure Again; reintroduce;
    class procedure Register; static;
    procedure Paint(var Msg: TMessage); message 15;
    constructor Create(AOwner: TShape); override;
    destructor Destroy; override;
    class function Make(x: Integer): Boolean;
    function Area: Double; virtual;
    procedure Quiet; cdecl; export; inline; deprecated;
    procedure All; message 'wm'; static; reintroduce; overload; abstract; override;
      dynamic; virtual;
    property Count: Integer read FCount write FCount;
    property Items[i: Integer]: String read GetItem; default;
    property Cells[Col, Row: Integer]: String read GetCell;
    property Named[const Key: String; var Slot; n: Integer]: Integer read GetNamed;
    property Service: IService read FService implements IService;
    property Old: Integer read FCount; deprecated;
    property Tag;
  end;
)";

// The shared text closes the class with "end;" and a line break, so the added part begins outside
// the class and has to bring its own section words.
std::string Shape(const std::string& more = "") { return kShape + more; }

// The expected texts are normalised and are not copies of the source. "x, y: Integer" becomes two
// items, list separators lose their blanks, "String[40]" becomes "String", and "(lLow = 1, lHigh
// := 9)" loses its values. Modifiers come out in a fixed order whatever the source order:
// TShape.All lists message first and virtual last, and its text runs from Virtual to Message.
// Calling conventions, export, varargs and inline are not written for routines.
const std::vector<TextCase>& Cases() {
  // Wrapping counts the whole line, so the full and short text of one declaration can break at
  // different places. "TNarrow = (" is 11 characters and its values with commas and bracket bring
  // it to 72, which fits. "TWider = (...)" would reach 73, so its last value moves down, while its
  // short text, 9 shorter at 64, stays whole. In the last row the indent is the length of the
  // keyword and name, 10 + 68 = 78 blanks, though no argument list follows.
  static const std::vector<TextCase> cases = {
      // Resource strings and constants.
      {"resourcestring SHello = 'Hello';", "SHello", "SHello = 'Hello'", "'Hello'"},
      {"const Max = 100;", "Max", "Max = 100", "100"},
      {"const Mask = (1 shl 4) - 1;", "Mask", "Mask = 1 shl 4 - 1", "1 shl 4 - 1"},
      {"const Wide = 2 * (Max + 1);", "Wide", "Wide = 2 * (Max + 1)", "2 * (Max + 1)"},
      {"const Vowels = ['a', 'e'..'i'];", "Vowels", "Vowels = ['a', 'e'..'i']", "['a', 'e'..'i']"},
      {"const Origin: TPoint = (x: 0; y: -1);", "Origin", "Origin : TPoint = (x: 0; y: -1)",
       "TPoint = (x: 0; y: -1)"},
      {"const Primes: array[0..2] of Byte = (2, 3, 5);", "Primes",
       "Primes : Array[0..2] of Byte = (2, 3, 5)", "Array[0..2] of Byte = (2, 3, 5)"},
      // Variables.
      {"var Count: Integer;", "Count", "Count : Integer", "Integer"},
      {"var Limit: Integer = 10;", "Limit", "Limit : Integer = 10", "Integer = 10"},
      {"var Shared: Integer; cvar;", "Shared", "Shared : Integer; cvar", "Integer; cvar"},
      {"var Ext: Integer; cvar; external 'core' name 'ext';", "Ext",
       "Ext : Integer; cvar;external 'core' name 'ext'",
       "Integer; cvar;external 'core' name 'ext'"},
      {"var Mode: (mRead, mWrite);", "Mode", "Mode : (mRead,mWrite)", "(mRead,mWrite)"},
      {"var Handler: procedure(Code: Integer) of object;", "Handler",
       "Handler : procedure(Code: Integer) of object", "procedure(Code: Integer) of object"},
      {"var Flags: set of (fA, fB);", "Flags", "Flags : Set of (fA,fB)", "Set of (fA,fB)"},
      {"var Pt: record x, y: Integer; end;", "Pt",
       "Pt : record\r\n  x : Integer;\r\n  y : Integer;\r\nend\r\n",
       "record\r\n  x : Integer;\r\n  y : Integer;\r\nend\r\n"},
      // Types that name another type.
      {"type PInt = ^Integer;", "PInt", "PInt = ^Integer", "^Integer"},
      {"type TMyInt = Integer;", "TMyInt", "TMyInt = Integer", "Integer"},
      {"type TCount = type Integer;", "TCount", "TCount = Integer", "Integer"},
      {"type TName = String[40];", "TName", "TName = String", "String"},
      {"type TShapeClass = class of TShape;", "TShapeClass", "TShapeClass = Class of TShape",
       "Class of TShape"},
      {"type TDigit = 0..9;", "TDigit", "TDigit = 0..9", "0..9"},
      {"type TInts = array of Integer;", "TInts", "TInts = Array of Integer", "Array of Integer"},
      {"type TBytes = packed array[0..7] of Byte;", "TBytes", "TBytes = packed Array[0..7] of Byte",
       "packed Array[0..7] of Byte"},
      {"type TArgs = array of const;", "TArgs", "TArgs = Array of const", "Array of const"},
      {"type TBin = file of Byte;", "TBin", "TBin = File of Byte", "File of Byte"},
      {"type TRaw = file;", "TRaw", "TRaw = File", "File"},
      // Enumerations and sets.
      {"type TColor = (Red, Green, Blue);", "TColor", "TColor = (Red,Green,Blue)",
       "(Red,Green,Blue)"},
      {"type TLevel = (lLow = 1, lHigh := 9);", "TLevel", "TLevel = (lLow,lHigh)", "(lLow,lHigh)"},
      {"type TColor = (Red, Green, Blue); TColors = set of TColor;", "TColors",
       "TColors = Set of (Red,Green,Blue)", "Set of (Red,Green,Blue)"},
      {"type TChars = set of Char;", "TChars", "TChars = Set of Char", "Set of Char"},
      {"type TFlags = set of (fA, fB);", "TFlags", "TFlags = Set of (fA,fB)", "Set of (fA,fB)"},
      // Records: members one a line, records in members indented two blanks per level.
      {"type TPair = record a: Integer; b: String; end;", "TPair",
       "TPair = record\r\n  a : Integer;\r\n  b : String;\r\nend\r\n",
       "record\r\n  a : Integer;\r\n  b : String;\r\nend\r\n"},
      {"type TEmpty = record end;", "TEmpty", "TEmpty = record\r\nend\r\n", "record\r\nend\r\n"},
      {"type TPacked = packed record a: Byte; end;", "TPacked",
       "TPacked = packed record\r\n  a : Byte;\r\nend\r\n",
       "packed record\r\n  a : Byte;\r\nend\r\n"},
      {"type TBits = bitpacked record a: Byte; end;", "TBits",
       "TBits = bitpacked record\r\n  a : Byte;\r\nend\r\n",
       "bitpacked record\r\n  a : Byte;\r\nend\r\n"},
      {R"(type TOuter = record
            inner: record
              x: Integer;
              deep: record y: Byte; end;
            end;
            z: Word;
          end;)",
       "TOuter",
       "TOuter = record\r\n"
       "  inner : record\r\n"
       "    x : Integer;\r\n"
       "    deep : record\r\n"
       "      y : Byte;\r\n"
       "    end;\r\n"
       "  end;\r\n"
       "  z : Word;\r\n"
       "end\r\n",
       "record\r\n"
       "  inner : record\r\n"
       "    x : Integer;\r\n"
       "    deep : record\r\n"
       "      y : Byte;\r\n"
       "    end;\r\n"
       "  end;\r\n"
       "  z : Word;\r\n"
       "end\r\n"},
      {"type TOld = record a: Integer; end deprecated platform;", "TOld",
       "TOld = record\r\n  a : Integer;\r\nend\r\n deprecated; platform;",
       "record\r\n  a : Integer;\r\nend\r\n deprecated; platform;"},
      {"type TVar = record tag: Byte; case k: Byte of 0: (a: Integer); 1: (b: Char); end;", "TVar",
       "TVar = record\r\n  tag : Byte;\r\nend\r\n", "record\r\n  tag : Byte;\r\nend\r\n"},
      // Procedure and function types.
      {"type TProc = procedure;", "TProc", "TProc = procedure", "procedure"},
      {"type TEvent = procedure of object;", "TEvent", "TEvent = procedure of object",
       "procedure of object"},
      {"type TNotify = procedure(Sender: TObject) of object;", "TNotify",
       "TNotify = procedure(Sender: TObject) of object", "procedure(Sender: TObject) of object"},
      {"type TSwap = procedure(const a: Integer; var b: String; out c; var buf);", "TSwap",
       "TSwap = procedure(const a: Integer;var b: String;out c;var buf)",
       "procedure(const a: Integer;var b: String;out c;var buf)"},
      {"type F = function(x: Integer): Boolean;", "F", "F = function(x: Integer) : Boolean",
       "function(x: Integer) : Boolean"},
      {"type TGetter = function: Integer of object;", "TGetter",
       "TGetter = function : Integer of object", "function : Integer of object"},
      {"type TMaker = function(n: Integer): record a: Byte; end;", "TMaker",
       "TMaker = function(n: Integer) : record\r\n  a : Byte;\r\nend\r\n",
       "function(n: Integer) : record\r\n  a : Byte;\r\nend\r\n"},
      // Arguments: "name: type"; the access word and the default are the list's.
      {"type TSwap = procedure(const a: Integer = 4; var buf);", "TSwap.a", "a: Integer",
       "Integer"},
      {"type TSwap = procedure(const a: Integer = 4; var buf);", "TSwap.buf", "buf", ""},
      {"type TPick = procedure(Which: (wOne, wTwo));", "TPick.Which", "Which: (wOne,wTwo)",
       "(wOne,wTwo)"},
      // Routines of a section.
      {"procedure Paint;", "Paint", "procedure Paint", ""},
      {"function Count: Integer;", "Count", "function Count : Integer", " : Integer"},
      {"procedure Move(x, y: Integer; const Name: String);", "Move",
       "procedure Move(x: Integer;y: Integer;const Name: String)",
       "(x: Integer;y: Integer;const Name: String)"},
      {"procedure Fill(var buf; Count: Integer);", "Fill", "procedure Fill(var buf;Count: Integer)",
       "(var buf;Count: Integer)"},
      {"procedure Log(const s: String); overload;", "Log",
       "procedure Log(const s: String); Overload", "(const s: String); Overload"},
      {"function Pick(n: Integer): record a: Byte; end;", "Pick",
       "function Pick(n: Integer) : record\r\n  a : Byte;\r\nend\r\n",
       "(n: Integer) : record\r\n  a : Byte;\r\nend\r\n"},
      {"procedure Stop; cdecl; export; varargs; deprecated;", "Stop", "procedure Stop", ""},
      // Operators name their token once, then arguments and result as a function does.
      {"operator +(A, B: TVec): TVec;", "operator +(TVec, TVec): TVec",
       "operator +(A: TVec;B: TVec) : TVec", "(A: TVec;B: TVec) : TVec"},
      {"operator *(A: TVec; k: Double) R: TVec;", "operator *(TVec, Double): TVec",
       "operator *(A: TVec;k: Double) : TVec", "(A: TVec;k: Double) : TVec"},
      {"operator :=(A: Integer): TVec;", "operator :=(Integer): TVec",
       "operator :=(A: Integer) : TVec", "(A: Integer) : TVec"},
      {"operator =(A, B: TVec): Boolean;", "operator =(TVec, TVec): Boolean",
       "operator =(A: TVec;B: TVec) : Boolean", "(A: TVec;B: TVec) : Boolean"},
      // Methods: one case per modifier that the texts write, the others left out.
      {kShape, "TShape.Draw", "procedure Draw(x: Integer); Virtual; Abstract",
       "(x: Integer); Virtual; Abstract"},
      {kShape, "TShape.Hide", "procedure Hide; Dynamic", "; Dynamic"},
      {kShape, "TShape.Show", "procedure Show; Override", "; Override"},
      {kShape, "TShape.Place", "procedure Place(p: Integer); Overload", "(p: Integer); Overload"},
      {kShape, "TShape.Again", "procedure Again; Reintroduce", "; Reintroduce"},
      {kShape, "TShape.Register", "class procedure Register; Static", "; Static"},
      {kShape, "TShape.Paint", "procedure Paint(var Msg: TMessage); Message",
       "(var Msg: TMessage); Message"},
      {kShape, "TShape.Create", "constructor Create(AOwner: TShape); Override",
       "(AOwner: TShape); Override"},
      {kShape, "TShape.Destroy", "destructor Destroy; Override", "; Override"},
      {kShape, "TShape.Make", "class function Make(x: Integer)", "(x: Integer)"},
      {kShape, "TShape.Area", "function Area : Double; Virtual", " : Double; Virtual"},
      {kShape, "TShape.Quiet", "procedure Quiet", ""},
      {kShape, "TShape.All",
       "procedure All; Virtual; Dynamic; Override; Abstract; Overload\r\n"
       "             ; Reintroduce; Static; Message",
       "; Virtual; Dynamic; Override; Abstract; Overload; Reintroduce; Static\r\n"
       "         ; Message"},
      // Fields and properties.
      {kShape, "TShape.FCount", "FCount : Integer", "Integer"},
      {kShape, "TShape.Count", "Count : Integer", "Integer"},
      {kShape, "TShape.Items", "Items[i: Integer]: String; default", "String; default"},
      {kShape, "TShape.Cells", "Cells[Col: Integer;Row: Integer]: String", "String"},
      {kShape, "TShape.Named", "Named[Key: String;Slot;n: Integer]: Integer", "Integer"},
      {kShape, "TShape.Service", "Service : IService implements IService", "IService"},
      {kShape, "TShape.Old", "Old : Integer; deprecated;", "Integer; deprecated;"},
      {kShape, "TShape.Tag", "Tag : ", ""},
      // Classes, enumeration values and overload groups write only their names.
      {kShape, "TShape", "TShape", ""},
      {"type TColor = (Red, Green);", "TColor.Red", "Red", ""},
      {"procedure Log(s: String); overload; procedure Log(i: Integer); overload;", "Log", "Log",
       ""},
      {"procedure Log(s: String); procedure Log(i: Integer);", "Log.#1",
       "procedure Log(i: Integer)", "(i: Integer)"},
      // Wrapping: a line breaks before the item that would carry it past column 72, and the
      // next line starts under the "(" (routines, procedure types) or the first value.
      {"procedure Configure(const Name: String; Width, Height: Integer; Visible: Boolean);",
       "Configure",
       "procedure Configure(const Name: String;Width: Integer;Height: Integer;\r\n"
       "                   Visible: Boolean)",
       "(const Name: String;Width: Integer;Height: Integer;Visible: Boolean)"},
      // 72 characters exactly stay on one line; one more breaks.
      {"type TNarrow = (Alpha, Bravo, Charlie, Delta, Echo, Foxtrot, Golf, Hotel, Indigoblue);",
       "TNarrow", "TNarrow = (Alpha,Bravo,Charlie,Delta,Echo,Foxtrot,Golf,Hotel,Indigoblue)",
       "(Alpha,Bravo,Charlie,Delta,Echo,Foxtrot,Golf,Hotel,Indigoblue)"},
      {"type TWider = (Alpha, Bravo, Charlie, Delta, Echo, Foxtrot, Golf, Hotel, Indigobluish);",
       "TWider",
       "TWider = (Alpha,Bravo,Charlie,Delta,Echo,Foxtrot,Golf,Hotel,\r\n"
       "          Indigobluish)",
       "(Alpha,Bravo,Charlie,Delta,Echo,Foxtrot,Golf,Hotel,Indigobluish)"},
      {"type TMonth = (January, February, March, April, May, June, July, August, September,"
       " October, November, December);",
       "TMonth",
       "TMonth = (January,February,March,April,May,June,July,August,September,\r\n"
       "          October,November,December)",
       "(January,February,March,April,May,June,July,August,September,October,\r\n"
       " November,December)"},
      {"type TMonths = set of (January, February, March, April, May, June, July, August,"
       " September, October);",
       "TMonths",
       "TMonths = Set of (January,February,March,April,May,June,July,August,\r\n"
       "                  September,October)",
       "Set of (January,February,March,April,May,June,July,August,September,\r\n"
       "        October)"},
      {"type TCallback = procedure(const Source: String; var Target: String; Count: Integer)"
       " of object;",
       "TCallback",
       "TCallback = procedure(const Source: String;var Target: String;\r\n"
       "                      Count: Integer) of object",
       "procedure(const Source: String;var Target: String;Count: Integer)\r\n" +
           std::string(10, ' ') + " of object"},
      // A first item longer than the line is moved to a line of its own.
      {"procedure AVeryLongProcedureNameThatRunsOnAndOnWellPastTheWrapColumnOfTheTexts;",
       "AVeryLongProcedureNameThatRunsOnAndOnWellPastTheWrapColumnOfTheTexts",
       "\r\n" + std::string(78, ' ') +
           "procedure AVeryLongProcedureNameThatRunsOnAndOnWellPastTheWrapColumnOfTheTexts",
       ""},
  };
  return cases;
}

TEST(ParsedDeclarationText, EachDeclarationWritesItselfBack) {
  for (const TextCase& c : Cases()) {
    SCOPED_TRACE(std::string(c.Path) + " in: " + c.Declarations);
    // Each case gets its own container because the rows reuse names such as TColor, TSwap and Log,
    // which must not meet in one tree. The tree goes with the container at the end of the turn,
    // and no element pointer is kept past it.
    TreeContainer container;
    TPasModule* module = Parsed(container, c.Declarations);
    // Parsed has already recorded the failure, so the remaining rows still run. A path that finds
    // nothing is treated more strictly by the ASSERT below, which ends the whole test.
    if (module == nullptr) continue;
    const TPasElement* element = FindDeclaration(module, c.Path);
    ASSERT_NE(element, nullptr);
    // The full text is always asked for first. For a constant that call stores the value's text,
    // so the short text checked next is made from the stored one; the test of InitialText further
    // down takes them the other way round.
    EXPECT_EQ(element->DeclarationText(true), c.Full);
    EXPECT_EQ(element->DeclarationText(false), c.Short);
  }
}

TEST(ParsedDeclarationText, ModulesAndProgramsAreUnits) {
  // A unit and a program must give the same word, "Unit", and the flag must make no difference to
  // either.
  for (const char* source :
       {"unit Shapes; interface implementation", "program Shapes; begin end."}) {
    SCOPED_TRACE(source);
    TreeContainer container;
    // Parsed directly and not through Parsed, which would wrap the source in a unit of its own. A
    // parse error therefore leaves the test as an exception.
    TPasModule* module = ParseSource(container, source);
    EXPECT_EQ(module->DeclarationText(true), "Unit Shapes");
    EXPECT_EQ(module->DeclarationText(false), "Unit Shapes");
  }
}

// The path has to lead to an overload group, since the loop casts to that class before asking for
// the keyword.
struct KeywordCase {
  const char* Declarations;
  const char* Path;
  std::string Keyword;
};

// Routines and procedure types name their kind; an overload group names the kind of its
// first routine's signature, passing over a field or property of the same name.
TEST(ParsedDeclarationText, KeywordsNameTheKind) {
  // Groups form from repeated names even without the word "overload". The first two rows share a
  // second routine and differ in the first, which decides the keyword. Two constructors give
  // "procedure", because the answer comes from the signature and not from the routine's own class.
  // The operators have different argument names but the same types, so they meet under one name.
  // In the last two rows a field or a property comes first and is passed over.
  const std::vector<KeywordCase> cases = {
      {"procedure Log(s: String); procedure Log(i: Integer);", "Log", "procedure"},
      {"function Log(s: String): Integer; procedure Log(i: Integer);", "Log", "function"},
      {"operator +(A, B: TVec): TVec; operator +(C, D: TVec): TVec;",
       "operator +(TVec, TVec): TVec", "function"},
      {"type TThing = class constructor Make; constructor Make(n: Integer); end;", "TThing.Make",
       "procedure"},
      {"type TThing = class class function Make: TThing; class function Make(n: Integer): TThing;"
       " end;",
       "TThing.Make", "function"},
      {"type TThing = class Size: Integer; function Size(k: Integer): Integer; end;", "TThing.Size",
       "function"},
      {"type TThing = class property Size: Integer read FSize; procedure Size(k: Integer); end;",
       "TThing.Size", "procedure"},
  };
  for (const KeywordCase& c : cases) {
    SCOPED_TRACE(c.Declarations);
    TreeContainer container;
    TPasModule* module = Parsed(container, c.Declarations);
    if (module == nullptr) continue;
    // The cast gives null both when the path finds nothing and when it finds an element of another
    // class, so the one ASSERT covers both.
    const auto* group = dynamic_cast<const TPasOverloadedProc*>(FindDeclaration(module, c.Path));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->KeywordText(), c.Keyword);
  }

  // Single routines, in contrast to the groups above: here the routine's own class decides, so a
  // constructor answers "constructor" and a class method includes the word "class".
  struct Kind {
    const char* Path;
    const char* Keyword;
  };
  // One parse serves all the checks that follow, so its container lives to the end of the test.
  TreeContainer container;
  // The addition opens a type section after TShape, then declares routines and a unary minus. That
  // operator takes one argument, so its name is "operator -(TVec): TVec".
  TPasModule* module = Parsed(container, Shape(R"(
type
  TProc = procedure;
  TFunc = function: Integer;
procedure Paint;
function Count: Integer;
operator -(A: TVec): TVec;
)"));
  // Every check below searches this module, so nothing useful could run without it.
  ASSERT_NE(module, nullptr);
  for (const Kind& k : std::vector<Kind>{{"TShape.Draw", "procedure"},
                                         {"TShape.Area", "function"},
                                         {"TShape.Create", "constructor"},
                                         {"TShape.Destroy", "destructor"},
                                         {"TShape.Register", "class procedure"},
                                         {"TShape.Make", "class function"},
                                         {"Paint", "procedure"},
                                         {"Count", "function"},
                                         {"operator -(TVec): TVec", "operator"}}) {
    SCOPED_TRACE(k.Path);
    // The base class is enough for the cast, as the rows cover procedures, functions,
    // constructors, destructors, class methods and an operator.
    const auto* routine = dynamic_cast<const TPasProcedureBase*>(FindDeclaration(module, k.Path));
    ASSERT_NE(routine, nullptr);
    EXPECT_EQ(routine->KeywordText(), k.Keyword);
  }
  // Procedure types are types and not routines, so they need a cast of their own and are checked
  // outside the loop.
  const auto* proc = dynamic_cast<const TPasProcedureType*>(FindDeclaration(module, "TProc"));
  const auto* func = dynamic_cast<const TPasProcedureType*>(FindDeclaration(module, "TFunc"));
  ASSERT_NE(proc, nullptr);
  ASSERT_NE(func, nullptr);
  EXPECT_EQ(proc->KeywordText(), "procedure");
  EXPECT_EQ(func->KeywordText(), "function");
}

// The first text of a constant stores its value's text, which later texts and other readers
// then see.
TEST(ParsedDeclarationText, TheFirstTextOfAConstantStoresItsValueText) {
  TreeContainer container;
  TPasModule* module = Parsed(container, "const Limit = 2 * (Base + 1);");
  ASSERT_NE(module, nullptr);
  const auto* limit = dynamic_cast<const TPasConst*>(FindDeclaration(module, "Limit"));
  ASSERT_NE(limit, nullptr);
  // Parsing leaves the text empty. It is checked before any call to DeclarationText, because the
  // first such call changes it.
  EXPECT_EQ(limit->InitialText, "");
  // Called through a pointer to const, and yet InitialText is filled afterwards. Code that reads
  // InitialText therefore gets a different answer depending on whether a text has been asked for
  // before.
  EXPECT_EQ(limit->DeclarationText(false), "2 * (Base + 1)");
  EXPECT_EQ(limit->InitialText, "2 * (Base + 1)");
  // The stored text stands from now on, whatever the tree says.
  auto* value = dynamic_cast<TBinaryExpr*>(limit->ValueExpr.Get());
  ASSERT_NE(value, nullptr);
  // Turns the outer multiplication into an addition. Were the text built from the tree again, the
  // "*" would now be a "+"; the next line still expects "2 * (Base + 1)", with the full form only
  // putting the name in front.
  value->OperatorCode = eopAdd;
  EXPECT_EQ(limit->DeclarationText(true), "Limit = 2 * (Base + 1)");
}

// Records nested in their fields as deep as the parser reads them give their text on a
// stack that holds a few frames of the text builder and nothing like one frame per level.
TEST(ParsedDeclarationText, RecordsNestedAsDeepAsTheParserReadsAreWrittenOnASmallStack) {
  // Gives depth records, each the only field of the one around it, with an Integer field in the
  // innermost. For depth 2 that is "type TDeep = record f: record f: Integer; end; end;".
  auto source = [](int depth) {
    std::string declaration = "type TDeep = ";
    for (int level = 0; level < depth; ++level) declaration += "record f: ";
    declaration += "Integer;";
    for (int level = 0; level < depth; ++level) declaration += " end;";
    return declaration;
  };
  // The deepest nesting that parses: one more level is refused as too deep.
  TreeContainer container;
  TPasModule* module = nullptr;
  int depth = 1;
  // Looks for the limit instead of naming it, so the test follows the parser if the limit moves.
  // Each turn tries one level more than depth, so when a try is refused, depth is the deepest
  // nesting that is accepted. The loop has no bound of its own and ends only by that refusal.
  for (;; ++depth) {
    // A fresh container per try, so that the trees of earlier tries are dropped and do not pile
    // up.
    TreeContainer attempt;
    try {
      ParseSource(attempt, UnitWith(source(depth + 1)));
    } catch (const EParserError& e) {
      // Only the refusal for depth may end the search. Any other parse error would stop it too
      // early and leave a shallow tree that proves little. The message is compared with the
      // resource string's current text, not with a copied literal.
      ASSERT_NE(e.Message().find(pparser::SParserNestingTooDeep.Text()), std::string::npos)
          << e.Message();
      break;
    }
  }
  // Parsed again into the outer container, since the trees of the search are gone by now.
  module = ParseSource(container, UnitWith(source(depth)));
  const TPasElement* deep = FindDeclaration(module, "TDeep");
  ASSERT_NE(deep, nullptr);

  // Built with loops, so that the expectation itself needs no deep stack. For depth 2 the lines
  // are "TDeep = record", "  f : record", "    f : Integer;", "  end;" and "end". The outermost
  // "end" has no ";", and the indent is two blanks per level.
  std::string expected = "TDeep = record\r\n";
  for (int level = 1; level < depth; ++level)
    expected += std::string(2 * level, ' ') + "f : record\r\n";
  expected += std::string(2 * depth, ' ') + "f : Integer;\r\n";
  // Closes the inner records from the deepest outwards, so the indent shrinks from 2 * (depth - 1)
  // to 2 blanks.
  for (int level = depth - 1; level >= 1; --level)
    expected += std::string(2 * level, ' ') + "end;\r\n";
  expected += "end\r\n";
  // Only building and comparing the text runs on the 64 KiB stack. Parsing and the building of the
  // expected string are finished before, so their stack use does not count.
  testing_support::RunOnSmallStack(size_t{64} << 10,
                                   [&] { EXPECT_EQ(deep->DeclarationText(true), expected); });
}

// Expressions the reader builds without nesting (a sum of many terms, a chain of calls or
// of dereferences) are as deep as they are long; their texts need no deeper
// stack than a short one's.
TEST(ParsedDeclarationText, LongExpressionsAreWrittenOnASmallStack) {
  constexpr int kTerms = 20000;
  std::string sum = "t0";
  std::string calls = "f";
  std::string carets = "p";
  // With three terms the strings would be "t0 + t1 + t2", "f(1)(2)" and "p^^". The real run has
  // 19999 operators, calls or dereferences in each. All are written exactly as the short text is
  // expected to give them, so each string serves as both source and expectation.
  for (int i = 1; i < kTerms; ++i) {
    sum += " + t" + std::to_string(i);
    calls += "(" + std::to_string(i) + ")";
    carets += "^";
  }
  const std::string declarations =
      "const Sum = " + sum + "; Calls = " + calls + "; Carets = " + carets + ";";
  TreeContainer container;
  TPasModule* module = Parsed(container, declarations);
  ASSERT_NE(module, nullptr);
  struct Long {
    const char* Name;
    // A reference, so the long strings are not copied into the table. They are locals of the test
    // and outlive it.
    const std::string& Text;
  };
  for (const Long& expression :
       std::vector<Long>{{"Sum", sum}, {"Calls", calls}, {"Carets", carets}}) {
    SCOPED_TRACE(expression.Name);
    const TPasElement* constant = FindDeclaration(module, expression.Name);
    ASSERT_NE(constant, nullptr);
    // The parse has been done on the normal stack; what is limited here is the text builder. It
    // has to get through the chain without a frame per link.
    testing_support::RunOnSmallStack(testing_support::kSmallStackBytes, [&] {
      // A plain comparison, because EXPECT_EQ would print both strings on a failure, and the sum
      // alone has 168887 characters. Only the first 200 are shown instead, and that second call to
      // DeclarationText is made only when the check fails. The equality also shows that a long
      // constant value is not wrapped.
      EXPECT_TRUE(constant->DeclarationText(false) == expression.Text)
          << constant->DeclarationText(false).substr(0, 200);
    });
  }
}

}  // namespace
