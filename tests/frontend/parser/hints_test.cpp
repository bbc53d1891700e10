// Hint words after declarations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/parser/test_support.h"

namespace {

using parser_testing::ParserOver;

TPasMemberHints Hints(std::initializer_list<TPasMemberHint> values) {
  return TPasMemberHints(values);
}

TEST(ParserHints, HintWordsAreReadIntoTheElement) {
  struct Case {
    std::string Source;
    TPasMemberHints Expected;
  };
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
    element->Hints = Hints({hExperimental, hLibrary});  // replaced, not added to
    EXPECT_EQ(p.Parser.ReadHints(element.Get(), true), c.Expected) << c.Source;
    EXPECT_EQ(element->Hints, c.Expected) << c.Source;
    EXPECT_EQ(p.Parser.ActiveToken, tkSemicolon) << c.Source;
  }
}

TEST(ParserHints, WithoutSemicolonTheNextTokenIsPutBack) {
  ParserOver p("deprecated x");
  EXPECT_EQ(p.Parser.ReadHints(nullptr, false), Hints({hDeprecated}));
  EXPECT_EQ(p.Parser.ActiveToken, tkIdentifier);
  EXPECT_EQ(p.Parser.ActiveText, "deprecated");
  p.Parser.ReadNextToken();
  EXPECT_EQ(p.Parser.ActiveText, "x");

  ParserOver none("x");
  EXPECT_EQ(none.Parser.ReadHints(nullptr, false), Hints({}));
  none.Parser.ReadNextToken();
  EXPECT_EQ(none.Parser.ActiveText, "x");
}

TEST(ParserHints, AMissingSemicolonIsAnError) {
  ParserOver p("deprecated x");
  try {
    p.Parser.ReadHints(nullptr, true);
    FAIL() << "no error";
  } catch (const EParserError& e) {
    EXPECT_EQ(e.Message(),
              "Expected \";\" at token \"Identifier x\" in file test.pp at line 1 column 12");
  }
}

TEST(ParserHints, OnlyTheFourWordsAndLibraryAreHints) {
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
  TPasMemberHint untouched = hPlatform;
  p.Parser.TokenIsHint(untouched);
  EXPECT_EQ(untouched, hPlatform);
}

}  // namespace
