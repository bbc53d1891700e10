// Hint words after declarations, and the same words as names where an operand is due.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/parser/parse_support.h"
#include "tests/frontend/parser/test_support.h"

namespace {

using parser_testing::GrammarCase;
using parser_testing::ParserOver;
using parser_testing::ParsesTo;

// Checks how the parser tells a hint word such as "deprecated" after a declaration from the same
// word used as a name. The ParserHints tests drive ReadHints, IsHintToken and TokenIsHint directly
// on a few tokens, and the HintWordNamesTest cases parse whole declarations and compare dumps.
// ReadHints fetches its own tokens and is called on a fresh parser, while the other two judge the
// current token and need one read beforehand. This helper builds the expected set from a braced
// list, which also lets sets be written inside the comparison macros.
TPasMemberHints Hints(std::initializer_list<TPasMemberHint> values) {
  return TPasMemberHints(values);
}

TEST(ParserHints, HintWordsAreReadIntoTheElement) {
  struct Case {
    std::string Source;
    TPasMemberHints Expected;
  };
  // The words are matched in any case, and comments between them are skipped. The result is a set,
  // so "deprecated deprecated" gives one member, and a lone ";" gives the empty set without an
  // error.
  const std::vector<Case> cases = {
      {"deprecated platform;", Hints({hDeprecated, hPlatform})},
      {"DEPRECATED Experimental UnImplemented library ;",
       Hints({hDeprecated, hExperimental, hUnimplemented, hLibrary})},
      {"deprecated deprecated;", Hints({hDeprecated})},
      {"LIBRARY;", Hints({hLibrary})},
      {";", Hints({})},
      {"{ note } platform (* x *) ;", Hints({hPlatform})},
  };
  for (const Case& c : cases) {
    ParserOver p(c.Source);
    ElementRef<TPasElement> element = ClassRef<TPasElement>->Create("E", nullptr);
    // The lone ";" case depends on this start value: the element must end with no hints at all, so
    // an empty result has to be stored too. In the second case both values are expected anyway, so
    // it alone could not tell replacing from adding.
    element->Hints = Hints({hExperimental, hLibrary});  // replaced, not added to
    EXPECT_EQ(p.Parser.ReadHints(element.Get(), true), c.Expected) << c.Source;
    EXPECT_EQ(element->Hints, c.Expected) << c.Source;
    // The semicolon is taken and not put back, so the caller's next read starts behind it.
    EXPECT_EQ(p.Parser.ActiveToken(), tkSemicolon) << c.Source;
  }
}

TEST(ParserHints, WithoutSemicolonTheNextTokenIsPutBack) {
  ParserOver p("deprecated x");
  // Without an element the hints are only returned. The reader has to fetch x to learn that the
  // hints have ended, and x is not its own to keep.
  EXPECT_EQ(p.Parser.ReadHints(nullptr, false), Hints({hDeprecated}));
  // Putting x back makes the last hint word current again. It is an ordinary identifier token, so
  // it is recognised by its text.
  EXPECT_EQ(p.Parser.ActiveToken(), tkIdentifier);
  EXPECT_EQ(p.Parser.ActiveText(), "deprecated");
  p.Parser.ReadNextToken();
  // The next read delivers x a second time, so nothing is lost to the caller.
  EXPECT_EQ(p.Parser.ActiveText(), "x");

  ParserOver none("x");
  // With no hint at all the first token is still fetched and put back, so a caller can ask for
  // optional hints without checking beforehand.
  EXPECT_EQ(none.Parser.ReadHints(nullptr, false), Hints({}));
  none.Parser.ReadNextToken();
  EXPECT_EQ(none.Parser.ActiveText(), "x");
}

TEST(ParserHints, AMissingSemicolonIsAnError) {
  ParserOver p("deprecated x");
  try {
    // The true argument makes the ";" mandatory. The error names the x found in its place, at
    // column 12: ten letters, a blank and the x itself.
    p.Parser.ReadHints(nullptr, true);
    FAIL() << "no error";
  } catch (const EParserError& e) {
    EXPECT_EQ(e.Message(),
              "Expected \";\" at token \"Identifier x\" in file test.pp at line 1 column 12");
  }
}

TEST(ParserHints, OnlyTheFourWordsAndLibraryAreHints) {
  // The whole word has to match: "deprecate" and "platforms" fail by one letter. A string literal
  // with the right letters is no hint, and neither is another keyword such as program; library is
  // the one keyword that counts.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"deprecated", true}, {"Platform", true},   {"experimental", true},  {"unimplemented", true},
      {"library", true},    {"deprecate", false}, {"'deprecated'", false}, {"program", false},
      {"platforms", false}, {"inline", false}};
  for (const auto& [source, hint] : cases) {
    ParserOver p(source);
    p.Parser.ReadNextToken();
    EXPECT_EQ(p.Parser.IsHintToken(), hint) << source;
    TPasMemberHint value = hUnimplemented;
    EXPECT_EQ(p.Parser.TokenIsHint(value), hint) << source;
  }
  ParserOver p("x");
  p.Parser.ReadNextToken();
  // On a token that is no hint, TokenIsHint leaves its argument as it was, so the value means
  // something only when the call returned true. The loop above checks just the returned flag.
  TPasMemberHint untouched = hPlatform;
  p.Parser.TokenIsHint(untouched);
  EXPECT_EQ(untouched, hPlatform);
}

// Names spelled like hint words are read as names where an operand is due (at the start of
// a text or a list, after an operator), in the texts of declarations and in the trees of
// constant values; right after an operand the word is still the declaration's hint.
class HintWordNamesTest : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(HintWordNamesTest, ReadsTheTreeOfTheDump) { EXPECT_TRUE(ParsesTo(GetParam())); }

// The place decides, not the word. In "Deprecated platform" the first word follows "=" where an
// operand is due and becomes the text; the second follows a complete operand and becomes the hint.
// A number, nil or a closing bracket completes an operand too, as in "5 deprecated", "nil
// experimental" and "Ord(Experimental) deprecated". After an operator or "..", an operand is due
// again, so Base + Platform has no hint. For string[Unimplemented] the dump shows no length, so
// that line only proves that the word is accepted there.
INSTANTIATE_TEST_SUITE_P(Grammar, HintWordNamesTest, ::testing::ValuesIn(std::vector<GrammarCase>{
    {"range bounds",
     R"src(type
  TR = 0..Platform;
  TLevel = Experimental..Unimplemented deprecated;
  TX = X..Y deprecated;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasRangeType TR LowText="0" HighText="Platform"
  AllMembers[1]: TPasRangeType TLevel Hints=hDeprecated LowText="Experimental" HighText="Unimplemented"
  AllMembers[2]: TPasRangeType TX Hints=hDeprecated LowText="X" HighText="Y"
  TypeMembers: TR, TLevel, TX
)dump"},
    {"initial values and default values of arguments",
     R"src(var
  X: Integer = Base + Platform;
  Y: Integer = 5 deprecated;
  Z: Integer = Deprecated platform;
  W: Pointer = nil experimental;
procedure P(A: Integer = Unimplemented; B: Integer = Experimental - 1);)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasVariable X InitialText="Base+Platform"
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[1]: TPasVariable Y Hints=hDeprecated InitialText="5"
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[2]: TPasVariable Z Hints=hPlatform InitialText="Deprecated"
    DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[3]: TPasVariable W Hints=hExperimental InitialText="nil"
    DeclaredType: TPasUnresolvedTypeRef Pointer
  AllMembers[4]: TPasProcedure P
    Signature: TPasProcedureType
      ArgumentList[0]: TPasArgument A DefaultText="Unimplemented"
        DeclaredType: TPasUnresolvedTypeRef Integer
      ArgumentList[1]: TPasArgument B DefaultText="Experimental-1"
        DeclaredType: TPasUnresolvedTypeRef Integer
  RoutineMembers: P
  VariableMembers: X, Y, Z, W
)dump"},
    {"the other texts: enumeration values, lengths, variant labels, property values, resource strings",
     R"src(type
  TE = (eA = Platform, eB = Base + Experimental);
  TS = string[Unimplemented];
  TV = record
    case Integer of
      Platform: (A: Integer);
      Deprecated, Experimental: (B: Char);
  end;
  TC = class
    property P: Integer index Platform read GetP default Unimplemented;
  end;
resourcestring
  S = Deprecated + 'x';)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasEnumType TE
    ValueList[0]: TPasEnumValue eA ValueText="Platform"
    ValueList[1]: TPasEnumValue eB ValueText="Base+Experimental"
  AllMembers[1]: TPasAliasType TS
    Target: TPasUnresolvedTypeRef string
  AllMembers[2]: TPasRecordType TV
    SelectorType: TPasUnresolvedTypeRef Integer
    VariantList[0]: TPasVariant CaseLabels=("Platform")
      VariantFields: TPasRecordType
        MemberList[0]: TPasVariable A
          DeclaredType: TPasUnresolvedTypeRef Integer
    VariantList[1]: TPasVariant CaseLabels=("Deprecated", "Experimental")
      VariantFields: TPasRecordType
        MemberList[0]: TPasVariable B
          DeclaredType: TPasUnresolvedTypeRef Char
  AllMembers[3]: TPasClassType TC StructKind=okClass
    MemberList[0]: TPasProperty P IndexText="Platform" ReaderName="GetP" DefaultText="Unimplemented"
      DeclaredType: TPasUnresolvedTypeRef Integer
  AllMembers[4]: TPasResString S ValueText="Deprecated+'x'"
  ResStringMembers: S
  TypeMembers: TE, TS, TV
  ClassMembers: TC
)dump"},
    {"constant values: operands after an operator and in lists",
     R"src(const
  C = Base + Platform;
  D = Ord(Experimental) deprecated;
  E = [Unimplemented, Platform];
  F = 5 platform;)src",
     R"dump(
TInterfaceSection
  AllMembers[0]: TPasConst C
    ValueExpr: TBinaryExpr NodeKind=pekBinary OperatorCode=eopAdd
      LeftExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Base"
      RightExpr: TPrimitiveExpr NodeKind=pekIdent SourceText="Platform"
  AllMembers[1]: TPasConst D Hints=hDeprecated
    ValueExpr: TParamsExpr NodeKind=pekFuncParams
      Target: TPrimitiveExpr NodeKind=pekIdent SourceText="Ord"
      ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="Experimental"
  AllMembers[2]: TPasConst E
    ValueExpr: TParamsExpr NodeKind=pekSet
      ParamList[0]: TPrimitiveExpr NodeKind=pekIdent SourceText="Unimplemented"
      ParamList[1]: TPrimitiveExpr NodeKind=pekIdent SourceText="Platform"
  AllMembers[3]: TPasConst F Hints=hPlatform
    ValueExpr: TPrimitiveExpr NodeKind=pekNumber SourceText="5"
  ConstMembers: C, D, E, F
)dump"},
}));

}  // namespace
