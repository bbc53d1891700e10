// End-to-end: tarvik over sources whose names are spelled like words the parser also reads
// as hints or visibilities, charting them as it charts any other source.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/classchart/tarvik_test_support.h"

namespace {

using tarvik_test::Banner;
using tarvik_test::RunTarvik;
using testing_support::Crlf;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// One source and what a successful run makes of it. The sources are written with plain line feeds;
// the test converts Source and Tree alike through Crlf.
struct WordNamesCase {
  std::string What;
  std::string FileName;
  std::string Source;
  std::string Tree;  // the XML class tree written, without its CR LF
  // Counts the elements below the root, not just the classes that the source declares: levels.pas
  // declares TGauge and TDial, and their ancestor TObject makes it 3.
  int Added;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// WordNamesCase. With it a failing case is shown by its description instead of a dump of the
// struct's bytes.
void PrintTo(const WordNamesCase& c, std::ostream* os) { *os << c.What; }

class TarvikWordNamesTest : public ::testing::TestWithParam<WordNamesCase> {};

// Exit code, both output streams and the tree are checked with EXPECT, so one run shows every
// difference. Standard output is printed with a wrong exit code because the report of an unhandled
// exception goes there.
TEST_P(TarvikWordNamesTest, ChartsTheSource) {
  const WordNamesCase& c = GetParam();
  ScratchDir dir;
  WriteFileBytes(dir / c.FileName, Crlf(c.Source));
  auto r = RunTarvik(dir, {"--input=" + c.FileName, "--output=tree.xml"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_EQ(r.Stdout, Banner() + "\r\n");
  // The summary goes to standard error, which is why standard output above holds the banner and an
  // empty line and nothing else. The "1 files" is fixed, since each case passes a single input.
  EXPECT_EQ(r.Stderr,
            Crlf("Added " + std::to_string(c.Added) + " classes from 1 files.\nDone.\n"));
  EXPECT_EQ(ReadFileBytes(dir / "tree.xml"), Crlf(c.Tree));
}

// No name generator is given, so GoogleTest numbers the cases from 0, and inserting one in the
// middle renames those after it. In the first case position decides how a word reads: in
// "Unimplemented..Platform platform" the first two words are constants that bound the range and
// the last is a hint. The second is a program, so TMeter has no unit attribute. In the third, the
// semicolon after "of object" is followed directly by "public", which has to open a new section
// and not be taken as a directive of the procedural type.
INSTANTIATE_TEST_SUITE_P(Sources, TarvikWordNamesTest, ::testing::ValuesIn(std::vector<WordNamesCase>{
    // "library" is a keyword, so it cannot name a constant; it stays a hint.
    {"a unit with every hint word as a constant name", "levels.pas", R"(unit Levels;

interface

const
  Base = 1;
  Deprecated = Base + 1;
  Platform = Deprecated * 2;
  Experimental = Ord(Platform) + Deprecated;
  Unimplemented = -Experimental;
  Legacy = 0 deprecated;

type
  TLevel = 0..Experimental;
  TSpan = Unimplemented..Platform platform;

var
  Start: Integer = Base + Platform;

type
  TGauge = class(TObject)
  private
    FLevel: TLevel;
  public
    procedure Reset(ToLevel: Integer = Unimplemented);
    property Level: TLevel read FLevel default Experimental;
  end;

  TDial = class(TGauge)
  end library;

implementation

end.
)",
     R"(<?xml version="1.0" encoding="utf-8"?>
<Classes>
  <TObject>
    <TGauge unit="Levels">
      <TDial unit="Levels"/>
    </TGauge>
  </TObject>
</Classes>
)",
     3},
    {"a program with hint words as names in its statements", "gauges.pas", R"(program Gauges;

const
  Platform = 2;

type
  TMeter = class
    Value: Integer;
  end;

var
  Meter: TMeter;
  Experimental: Integer;

begin
  Experimental := Platform + 1;
  Meter.Value := Experimental * Platform;
  WriteLn(Platform, [Experimental]);
end.
)",
     R"(<?xml version="1.0" encoding="utf-8"?>
<Classes>
  <TObject>
    <TMeter/>
  </TObject>
</Classes>
)",
     2},
    {"a class with a procedural field directly before public", "buttons.pas", R"(unit Buttons;

interface

type
  TButton = class(TObject)
  private
    FOnClick: procedure(Sender: TObject) of object;
  public
    property OnClick: TNotify read FOnClick write FOnClick;
  end;

  TToggle = class(TButton)
  end;

implementation

end.
)",
     R"(<?xml version="1.0" encoding="utf-8"?>
<Classes>
  <TObject>
    <TButton unit="Buttons">
      <TToggle unit="Buttons"/>
    </TButton>
  </TObject>
</Classes>
)",
     3},
}));

}  // namespace
