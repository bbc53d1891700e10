// The round trip of a larger unit: every declaration text of its parsed interface, written
// into a unit again, parses to the same declarations, which give the same texts again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/frontend/parser/parse_support.h"
#include "tests/frontend/tree/parsed_declarations.h"

namespace {

using parser_testing::ParseSource;
using parser_testing::TreeContainer;
using text_testing::TextsOfSection;
using text_testing::UnitFromTexts;

// A gauge and meter library as its authors might write it. Left out are the two
// declarations whose texts do not read back as they were declared: a distinct type
// ("= type Integer"), whose text has no "type" word, and a class function, whose text has
// no result type.
constexpr const char* kGauges = R"(
unit Gauges;

interface

uses CoreKit, CoreGraphics;

const
  GaugeVersion = '1.4';
  MaxNeedles = 8;
  FullScale = MaxNeedles * 45 - 1;
  DefaultMask = (1 shl 4) or $0F;
  Ticks: array[0..3] of Word = (0, 90, 180, 270);
  Origin: TGaugePoint = (X: 0; Y: -1);
  Markers = ['a'..'f', 'x'];
  Enabled = not False;

resourcestring
  SGaugeRange = 'Value out of range';
  SGaugeLocked = 'Gauge is locked: ' + 'read only';

type
  TGaugeValue = -1000..1000;
  TGaugeStyle = (gsNeedle, gsBar, gsDigits, gsDial);
  TGaugeStyles = set of TGaugeStyle;
  TGaugeEdges = set of (geLeft, geTop, geRight, geBottom);
  TGaugeCaption = String[31];
  PGaugePoint = ^TGaugePoint;
  TGaugePoint = record
    X, Y: Integer;
  end;
  TGaugeSample = packed record
    Stamp: LongInt;
    Reading: record
      Raw: Word;
      Scaled: record
        Whole, Fraction: Integer;
      end;
    end;
    case Kind: Byte of
      0: (Flags: Word);
      1: (Code: Char);
  end;
  TGaugeBits = bitpacked record
    Armed, Locked: Boolean;
  end deprecated;
  TGaugeBuffer = array[0..255] of Byte;
  TGaugeReadings = array of TGaugeSample;
  TGaugeArgs = array of const;
  TGaugeLog = file of TGaugeSample;
  TGaugeRaw = file;
  TGaugeHandle = Pointer;

  TGauge = class;
  TGaugeClass = class of TGauge;

  TGaugeEvent = procedure(Sender: TGauge) of object;
  TGaugeChangeEvent = procedure(Sender: TGauge; OldValue, NewValue: TGaugeValue;
    var Accept: Boolean) of object;
  TGaugeFormat = function(Value: TGaugeValue; const Units: string): string;
  TGaugeFilter = procedure(var Samples; Count: Integer; out Peak: TGaugeValue);

  IGaugeSource = interface(IInterface)
    ['{1A2B3C4D-0000-4000-8000-00000000A001}']
    function ReadValue: TGaugeValue;
    procedure Subscribe(Gauge: TGauge);
  end;

  TGaugeObject = object
    Value: TGaugeValue;
    procedure Reset; virtual;
  end;

  TGauge = class(TCoreControl, IGaugeSource)
  private
    FValue: TGaugeValue;
    FStyle: TGaugeStyle;
    FOnChange: TGaugeChangeEvent;
    FSource: IGaugeSource;
    function GetNeedle(Index: Integer): TGaugeValue;
    procedure SetNeedle(Index: Integer; Value: TGaugeValue);
    procedure VMPaint(var Message: TCoreMessage); message 15;
  protected
    procedure Paint; override;
    procedure DrawFace(Canvas: TCoreCanvas; const Bounds: TGaugePoint); virtual; abstract;
    procedure Changed; dynamic;
    function Clamp(Value: Integer): TGaugeValue; overload;
    function Clamp(Value: Double): TGaugeValue; overload;
  public
    constructor Create(AOwner: TCoreComponent); override;
    destructor Destroy; override;
    class procedure RegisterStyle(const Name: string; Style: TGaugeStyle); static;
    procedure Assign(Source: TGauge); reintroduce;
    procedure SetRange(LowValue, HighValue: TGaugeValue; Animate: Boolean;
      const Caption: TGaugeCaption; Steps: Integer); virtual;
    function ReadValue: TGaugeValue;
    procedure Subscribe(Gauge: TGauge);
    property Needles[Index: Integer]: TGaugeValue read GetNeedle write SetNeedle; default;
    property Source: IGaugeSource read FSource implements IGaugeSource;
  published
    property Value: TGaugeValue read FValue write FValue default 0;
    property Style: TGaugeStyle read FStyle write FStyle stored True;
    property OnChange: TGaugeChangeEvent read FOnChange write FOnChange;
    property Legacy: Integer read FValue; deprecated;
  end;

  TDialGauge = class(TGauge)
  public
    Size: Integer;
    procedure Size(NewSize: Integer);
    procedure DrawFace(Canvas: TCoreCanvas; const Bounds: TGaugePoint); override;
  end;

var
  GaugeCount: Integer;
  DefaultStyle: TGaugeStyle = gsNeedle;
  GaugeHook: procedure(Gauge: TGauge) of object;
  LastSample: record
    At: LongInt;
    Value: TGaugeValue;
  end;
  ActiveEdges: set of (aeNone, aeAll);
  SharedScale: Integer; cvar; external 'coremeter' name 'shared_scale';

function FormatValue(Value: TGaugeValue; const Units: string): string;
procedure ResetAll; overload;
procedure ResetAll(Style: TGaugeStyle); overload;
procedure ScanGauges(Callback: TGaugeEvent; Recursive: Boolean; const Filter: string;
  MaxDepth: Integer; var Found: Integer);
operator +(A, B: TGaugePoint): TGaugePoint;
operator =(A, B: TGaugePoint) Same: Boolean;

implementation

end.
)";

// Parses source and returns its interface section; fails the test when it does not parse.
const TPasSection* InterfaceOf(TreeContainer& container, const std::string& source) {
  try {
    // The tree comes back as a raw pointer, so this helper holds no part of it. The test below
    // declares one container per parse in its own scope, and those stay in place for as long as
    // the returned section is read.
    TPasModule* module = ParseSource(container, source);
    // A null module becomes a null result without a recorded failure, and a module without an
    // interface part gives null too. Callers therefore have to check the pointer before they use
    // it.
    return module != nullptr ? module->InterfacePart.Get() : nullptr;
  } catch (const EParserError& e) {
    // ADD_FAILURE records the failure and carries on, which a function with a return value needs,
    // since the fatal gtest macros return void. The source is printed because in the second parse
    // it is generated text that stands nowhere in this file. An exception of another type is not
    // caught here and reaches gtest itself.
    ADD_FAILURE() << e.Message() << "\nin:\n" << source;
    return nullptr;
  }
}

// Compares whole lines, so a line that merely contains the wanted text does not count. An expected
// line has to give every field and separator exactly.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Parses kGauges, takes its texts, writes a unit from them, parses that unit and takes the texts
// again. Equal texts show that nothing was lost between the two trees, and the last comparison
// shows that writing has settled: a second pass gives the first pass's unit, character for
// character.
TEST(DeclarationTextRoundTrip, ALibraryUnitReadsBackToTheSameDeclarationsAndTexts) {
  TreeContainer first;
  const TPasSection* original = InterfaceOf(first, kGauges);
  // This check is fatal because the next line dereferences the pointer.
  ASSERT_NE(original, nullptr);
  // As the expected lines below show, an entry holds the node's class and name, then its texts,
  // parted by " | ". Members are indented by two spaces, and a line break inside a text is spelled
  // as a backslash and an n, so each entry stays on one line. Grouped fields come out singly:
  // "Whole, Fraction: Integer" gives two field lines. The field and the method that share the name
  // Size in TDialGauge give an overloaded entry whose declaration text is empty.
  const std::vector<std::string> texts = TextsOfSection(*original);
  // The texts are the declarations' own, not a shared emptiness.
  for (const char* line : {
           "TPasConst FullScale | FullScale = MaxNeedles * 45 - 1 | MaxNeedles * 45 - 1",
           "TPasRecordType TGaugeSample | TGaugeSample = packed record\\n  Stamp : LongInt;\\n"
           "  Reading : record\\n    Raw : Word;\\n    Scaled : record\\n      Whole : Integer;\\n"
           "      Fraction : Integer;\\n    end;\\n  end;\\nend\\n | packed record\\n"
           "  Stamp : LongInt;\\n  Reading : record\\n    Raw : Word;\\n    Scaled : record\\n"
           "      Whole : Integer;\\n      Fraction : Integer;\\n    end;\\n  end;\\nend\\n",
           "  TPasOverloadedProc Size | Size |  | keyword procedure",
           "TPasOperator operator +(TGaugePoint, TGaugePoint): TGaugePoint | operator +(A: "
           "TGaugePoint;B: TGaugePoint) : TGaugePoint | (A: TGaugePoint;B: TGaugePoint) : "
           "TGaugePoint",
       })
    EXPECT_TRUE(Contains(texts, line)) << line;

  // The unit name is passed in beside the section. Both calls in this test must pass the same one,
  // or the final comparison would fail on the name alone.
  const std::string rewritten = UnitFromTexts("Gauges", *original);
  // A second container keeps the new tree apart from the first, so the texts read back come from
  // the rewritten source and not from declarations already parsed.
  TreeContainer second;
  const TPasSection* reread = InterfaceOf(second, rewritten);
  ASSERT_NE(reread, nullptr);
  const std::vector<std::string> again = TextsOfSection(*reread);
  // A different count is recorded without stopping the test, so that the loop below can still show
  // where the two lists part.
  EXPECT_EQ(again.size(), texts.size());
  // Stops at the shorter list, so neither index runs past its end: with 120 texts against 118, the
  // first 118 pairs are compared. One lost entry shifts all that follow, which makes the first
  // reported mismatch the telling one.
  for (size_t i = 0; i < again.size() && i < texts.size(); ++i) EXPECT_EQ(again[i], texts[i]);
  // HasFailure covers the whole test so far, including the expected lines checked before the
  // rewrite. The generated unit is printed only then, as a passing run has no use for it.
  if (HasFailure()) ADD_FAILURE() << "written back as:\n" << rewritten;
  // And the unit written from the texts read back is the same unit again.
  EXPECT_EQ(UnitFromTexts("Gauges", *reread), rewritten);
}

}  // namespace
