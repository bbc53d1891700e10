// Sources parsed through the class-tree engine, as tarvik charts each input: which classes
// reach the XML tree, under which ancestors, with which unit; and that a parse error
// leaves the engine and the tree it gathered from sound.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "classchart/class_tree_engine.h"
#include "frontend/parser/parse_entry.h"
#include "frontend/parser/parser.h"
#include "tests/support/class_tree_text.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing_support::InitTree;
using testing_support::TreeText;
using testing_support::ScratchDir;

void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

struct ChartCase {
  std::string Name;
  std::map<std::string, std::string> Files;  // written to a scratch directory
  std::vector<std::string> Inputs;           // command lines; "$" stands for the directory
  TPasObjKind Kind = okClass;
  std::string Tree;  // the tree in TreeText's form
  std::vector<int32_t> Added;  // InsertGatheredClasses per input
};
void PrintTo(const ChartCase& c, std::ostream* os) { *os << c.Name; }

std::string Expand(const std::string& commandLine, const std::string& dir) {
  std::string out;
  for (char c : commandLine) {
    if (c == '$')
      out += dir;
    else
      out += c;
  }
  return out;
}

class ParsedChartTest : public ::testing::TestWithParam<ChartCase> {};

TEST_P(ParsedChartTest, PlacesTheParsedClasses) {
  const ChartCase& c = GetParam();
  ScratchDir dir;
  for (const auto& [name, text] : c.Files) WriteText(dir / name, text);
  rtl::xml::Document doc;
  InitTree(doc, "Root");
  std::vector<int32_t> added;
  for (const std::string& input : c.Inputs) {
    TClassTreeEngine engine(doc, c.Kind);
    ParseSourceCommandLine(&engine, Expand(input, dir.Path()).c_str(), "Go32v2", "i386");
    added.push_back(engine.InsertGatheredClasses());
  }
  EXPECT_EQ(TreeText(doc.DocumentElement()), c.Tree);
  EXPECT_EQ(added, c.Added);
}

const char kShapes[] = R"(unit Shapes;
interface
uses Classes, Graphics;
type
  TShape = class;
  IPaintable = interface(IInterface)
    ['{5A1E2D00-0000-4000-8000-00000000A001}']
    procedure Paint;
  end;
  IResizable = interface
    procedure Resize(Factor: Double);
  end;
  TShapeClass = class of TShape;
  TShape = class(TGraphicControl, IPaintable)
  private
    FOnResize: TNotifyEvent;
  public
    procedure Paint; virtual; abstract;
  published
    property OnResize: TNotifyEvent read FOnResize write FOnResize;
  end;
  TCircle = class(TShape)
  end;
  TOval = class(TCircle, IPaintable, IResizable);
  TSolid = class sealed(TShape) end;
  TFrame = object
    Left, Top: Integer;
  end;
  TOrphan = class;
implementation
this is never read
)";

INSTANTIATE_TEST_SUITE_P(
    Sources, ParsedChartTest,
    ::testing::Values(
        // A forward declaration gives way to the full one; one that stays forward is not
        // charted; an ancestor from a unit that is not read hangs under the root; a heading
        // with an ancestor list and ";" is a complete class.
        ChartCase{"Classes",
                  {{"shapes.pas", kShapes}},
                  {"$/shapes.pas"},
                  okClass,
                  "TGraphicControl(TShape[Shapes](TCircle[Shapes](TOval[Shapes]) TSolid[Shapes]))",
                  {5}},
        ChartCase{"Interfaces",
                  {{"shapes.pas", kShapes}},
                  {"$/shapes.pas"},
                  okInterface,
                  "IInterface(IPaintable[Shapes] IResizable[Shapes])",
                  {3}},
        ChartCase{"Objects",
                  {{"shapes.pas", kShapes}},
                  {"$/shapes.pas"},
                  okObject,
                  "TObject(TFrame[Shapes])",
                  {2}},
        // A class of a program has no unit. An ancestor declared later is not found when the
        // heading is read; its placeholder is then found in the tree by name.
        ChartCase{"Program",
                  {{"prog.pp", "program Prog;\ntype TB = class(TA) end;\n  TA = class end;\nbegin\nend.\n"}},
                  {"$/prog.pp"},
                  okClass,
                  "TObject(TA(TB))",
                  {3}},
        // Conditional branches and an include file decide what is declared; the include
        // directory's file name is found in another letter case than written.
        ChartCase{"Conditionals",
                  {{"cond.pas",
                    "unit Cond;\ninterface\n{$I SETTINGS.INC}\ntype\n"
                    "{$IFDEF WIDE} TText = class(TWideBase) end; {$ELSE} TText = class end; {$ENDIF}\n"
                    "{$IFNDEF FAST} TSlow = class(TText) end; {$ENDIF}\nimplementation\n"},
                   {"inc/settings.inc", "{$DEFINE FAST}\n"}},
                  {"-dWide -I$/inc $/cond.pas", "$/cond.pas -I$/inc"},
                  okClass,
                  "TWideBase(TText[Cond]) TObject(TText[Cond])",
                  {2, 2}},
        // Inputs meet in the tree: a class found there is reused, not added again.
        ChartCase{"Two inputs",
                  {{"a.pas", "unit A; interface type TBase = class end; TMid = class(TBase) end; implementation"},
                   {"b.pas", "unit B; interface uses A; type TMid = class(TBase) end; TTop = class(TMid) end; implementation"}},
                  {"$/a.pas", "$/b.pas"},
                  okClass,
                  "TObject(TBase[A](TMid[A](TTop[B])))",
                  {3, 1}}));

// A class that replaces an earlier one of its name takes that element itself out of the
// declarations, even when another declaration of the name comes first.
TEST(ParsedDeclarations, AReplacedClassLeavesTheOtherDeclarationsOfItsName) {
  rtl::xml::Document doc;
  InitTree(doc, "Classes");
  ScratchDir dir;
  WriteText(dir / "u.pas",
            "unit U; interface\nprocedure TDoc;\nconst TView = 1;\n"
            "type TDoc = class; TView = class; TDoc = class end; TView = class(TBase) end;\n"
            "implementation\n");
  TClassTreeEngine engine(doc, okClass);
  ElementRef<TPasModule> module = ParseSourceCommandLine(&engine, (dir / "u.pas").c_str(), "Go32v2", "i386");
  std::vector<std::string> all;
  for (const TPasElement* member : module->InterfacePart->AllMembers())
    all.push_back(std::string(member->ClassName()) + " " + member->Name);
  const std::vector<std::string> expected = {"TPasProcedure TDoc", "TPasConst TView",
                                             "TPasClassType TDoc", "TPasClassType TView"};
  EXPECT_EQ(all, expected);
  ASSERT_EQ(module->InterfacePart->ClassMembers().size(), 2u);
  EXPECT_FALSE(static_cast<TPasClassType*>(module->InterfacePart->ClassMembers()[0])->ForwardOnly);
  EXPECT_FALSE(static_cast<TPasClassType*>(module->InterfacePart->ClassMembers()[1])->ForwardOnly);
  // The engine still reads the forward declarations it gathered; they are not charted.
  EXPECT_EQ(engine.GatheredClasses.Count(), 4u);
  EXPECT_EQ(engine.InsertGatheredClasses(), 4);
  EXPECT_EQ(TreeText(doc.DocumentElement()), "TObject(TDoc[U]) TBase(TView[U])");
}

// A parse error inside a class body: the class the engine gathered is given back once by
// the parser and once by the engine (the sanitizer build sees a second release or a leak).
TEST(ParsedDeclarations, AParseErrorLeavesTheGatheredClassesToTheEngine) {
  const std::vector<std::string> sources = {
      "unit U; interface type TA = class; TA = class procedure X; virtual end;",
      "unit U; interface type TA = class(TB) FList: array[1..2 of Integer; end;",
      "unit U; interface type TA = class end; TB = class(TA) property P: Integer read F default; end;",
      "unit U; interface type I = interface ['{x}' end;",
  };
  for (const std::string& source : sources) {
    rtl::xml::Document doc;
    InitTree(doc, "Classes");
    ScratchDir dir;
    WriteText(dir / "u.pas", source);
    TClassTreeEngine engine(doc, okClass);
    EXPECT_THROW(ParseSourceCommandLine(&engine, (dir / "u.pas").c_str(), "Go32v2", "i386"),
                 EParserError)
        << source;
    EXPECT_GE(engine.GatheredClasses.Count(), 1u) << source;
  }
}

}  // namespace
