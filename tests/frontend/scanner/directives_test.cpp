// Conditional directives, symbols and the nesting limit; the "%" include form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/scanner/test_support.h"

namespace {

using scanner_testing::Describe;
using scanner_testing::ScanError;
using scanner_testing::ScannerOver;

struct ConditionalCase {
  std::string Source;
  std::vector<std::string> Defined;
  std::string Expected;  // Describe() of the significant tokens
};

std::string ScanWith(const ConditionalCase& c) {
  ScannerOver over(c.Source);
  for (const std::string& symbol : c.Defined) over.Scanner.DefinedSymbols.Add(symbol);
  return Describe(over.Significant());
}

TEST(ScannerDirectives, ConditionalsChooseTheirBranches) {
  const std::vector<ConditionalCase> cases = {
      {"{$IFDEF X}a{$ELSE}b{$ENDIF}", {}, "Identifier[b]"},
      {"{$IFDEF X}a{$ELSE}b{$ENDIF}", {"X"}, "Identifier[a]"},
      {"{$DEFINE X}{$IFDEF x}a{$ELSE}b{$ENDIF}", {}, "Identifier[a]"},
      {"{$define x}{$ifdef X}a{$else}b{$endif}", {}, "Identifier[a]"},
      {"{$IFNDEF X}a{$ELSE}b{$ENDIF}", {}, "Identifier[a]"},
      {"{$IFNDEF X}a{$ELSE}b{$ENDIF}", {"X"}, "Identifier[b]"},
      {"{$IF defined(X)}a{$ELSE}b{$IFEND}", {"X"}, "Identifier[b]"},
      {"{$IFOPT R+}a{$ELSE}b{$ENDIF}", {}, "Identifier[b]"},
      {"{$IFDEF X}a{$ENDIF}b", {}, "Identifier[b]"},
      // A second ELSE acts like the first.
      {"{$IFDEF X}a{$ELSE}b{$ELSE}c{$ENDIF}", {}, "Identifier[b] Identifier[c]"},
      {"{$IFDEF X}a{$ELSE}b{$ELSE}c{$ENDIF}", {"X"}, "Identifier[a]"},
      // Inside a skipped branch the whole conditional is skipped.
      {"{$IFDEF X}{$IFNDEF Y}a{$ELSE}b{$ENDIF}c{$ELSE}d{$ENDIF}e",
       {},
       "Identifier[d] Identifier[e]"},
      {"{$IFDEF X}{$IFNDEF Y}a{$ELSE}b{$ENDIF}c{$ELSE}d{$ENDIF}e",
       {"X"},
       "Identifier[a] Identifier[c] Identifier[e]"},
      {"{$IFDEF X}{$DEFINE Y}{$ENDIF}{$IFDEF Y}a{$ENDIF}b", {}, "Identifier[b]"},
      {"{$DEFINE X}{$UNDEF x}{$IFDEF X}a{$ENDIF}b", {}, "Identifier[b]"},
      {"{$IFNDEF X}{$UNDEF X}{$ENDIF}{$IFDEF X}a{$ENDIF}", {"X"}, "Identifier[a]"},
      // A symbol given twice is undefined by one UNDEF.
      {"{$UNDEF dpmi}{$IFDEF DPMI}a{$ENDIF}b", {"DPMI", "DPMI"}, "Identifier[b]"},
      // The parameter is taken whole: two blanks test a symbol beginning with a blank.
      {"{$IFDEF  X}a{$ENDIF}b", {"X"}, "Identifier[b]"},
      // A name ends only at a blank: "ENDIF" followed by a line end is no directive.
      {"{$IFDEF X}a{$ENDIF\n}b{$ENDIF}c", {}, "Identifier[c]"},
      {"{$IFDEF X}! ? } ~ \x80{$ENDIF}a", {}, "Identifier[a]"},
      // A lone apostrophe in skipped text ends its piece at the line end, with no error; what
      // follows it on that line is part of the string, directives included.
      {"{$IFDEF X}\n  don't\n{$ENDIF}a", {}, "Identifier[a]"},
      {"{$IF 0}it's {$ELSE}b{$ENDIF}\n{$ELSE}c{$ENDIF}d", {}, "Identifier[c] Identifier[d]"},
      {"{$IFDEF X}a{$ELSE}'b\n{$ENDIF}c", {"X"}, "Identifier[a] Identifier[c]"},
      {"(*$DEFINE X*){$IFDEF X}a{$ENDIF}b", {}, "Identifier[b]"},
      {"//{$DEFINE X}\n{$IFDEF X}a{$ENDIF}b", {}, "Identifier[b]"},
      // Directives the scanner does not know, and empty names, have no effect.
      {"{$MODE norvale}{$}{$ }a", {}, "Identifier[a]"},
      // Conditionals left open at the end are no error.
      {"{$IFDEF X}a", {}, ""},
      {"a{$IFDEF X}b{$ELSE}", {"X"}, "Identifier[a] Identifier[b]"},
      {"{$IFDEF X}{$I nowhere.inc}{$ENDIF}a", {}, "Identifier[a]"},
      {"{$I %DATE%}", {}, "string[{$i %DATE%}]"},
      {"{$INCLUDE %FILE% x}", {}, "string[{$i %FILE% x}]"},
  };
  for (const ConditionalCase& c : cases) EXPECT_EQ(ScanWith(c), c.Expected) << c.Source;
}

// Outside skipped text the open piece is still an error, also after a skipped one.
TEST(ScannerDirectives, AQuotedPieceLeftOpenRaisesOnlyOutsideSkippedText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{$IFDEF X}'a\n{$ENDIF}'b", "string exceeds end of line"},
      {"{$IFNDEF X}'a\n{$ENDIF}", "string exceeds end of line"},
      {"{$IFDEF X}'a\n{$ELSE}'b\n{$ENDIF}", "string exceeds end of line"},
      {"{$IFDEF X}'a\n{$ENDIF}'b'", ""},
  };
  for (const auto& [source, message] : cases) EXPECT_EQ(ScanError(source), message) << source;
}

TEST(ScannerDirectives, DirectiveCommentsAreStillComments) {
  ScannerOver over("{$DEFINE X}{$ifdef X}");
  EXPECT_EQ(Describe(over.All()), "Comment[$DEFINE X] Comment[$ifdef X] LineEnding");
  EXPECT_EQ(over.Scanner.SkipDepth(), 1);
  EXPECT_EQ(over.Scanner.SkipMode(), ppSkipElseBranch);
  EXPECT_FALSE(over.Scanner.IsSkipping());
  EXPECT_EQ(over.Scanner.DefinedSymbols.Symbols(), std::vector<std::string>{"X"});
}

TEST(ScannerDirectives, DefineAddsASymbolOnce) {
  ScannerOver over("{$DEFINE abc}{$DEFINE ABC}{$define Abc}");
  over.All();
  EXPECT_EQ(over.Scanner.DefinedSymbols.Symbols(), std::vector<std::string>{"ABC"});
}

TEST(ScannerDirectives, UnmatchedElseAndEndifRaise) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{$ELSE}", "$ELSE without matching $IFxxx"},
      {"{$ENDIF}", "$ENDIF without matching $IFxxx"},
      {"{$IFEND}", "$ENDIF without matching $IFxxx"},
      {"{$IFDEF X}{$ENDIF}{$ENDIF}", "$ENDIF without matching $IFxxx"},
      {"{$IFDEF X}{$ENDIF}{$ELSE}", "$ELSE without matching $IFxxx"},
  };
  for (const auto& [source, message] : cases) EXPECT_EQ(ScanError(source), message) << source;
}

TEST(ScannerDirectives, AtMost255ConditionalsOpenAtOnce) {
  for (const char* symbol : {"X", "UNDEFINED"}) {
    std::string open;
    for (int i = 0; i < 255; ++i) open += std::string("{$IFDEF ") + symbol + "}";
    std::string closing;
    for (int i = 0; i < 255; ++i) closing += "{$ENDIF}";

    ScannerOver accepted(open + "a" + closing + "b");
    accepted.Scanner.DefinedSymbols.Add("X");
    EXPECT_EQ(Describe(accepted.Significant()),
              std::string(symbol) == "X" ? "Identifier[a] Identifier[b]" : "Identifier[b]");

    ScannerOver refused(open + "{$IFNDEF Y}");
    refused.Scanner.DefinedSymbols.Add("X");
    try {
      refused.All();
      ADD_FAILURE() << "the 256th conditional was accepted";
    } catch (const EScannerError& e) {
      EXPECT_EQ(e.Message(), "Nesting of $IFxxx too deep");
      EXPECT_EQ(refused.Scanner.SkipDepth(), 255);
    }
  }
}

}  // namespace
