// Numbers, string literals and the three kinds of comment, at their edges.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frontend/scanner/test_support.h"

namespace {

using scanner_testing::Describe;
using scanner_testing::ScanAll;
using scanner_testing::ScanError;
using scanner_testing::ScanSignificant;

// Checks where the scanner ends a number, a string literal or a comment when the input is unusual
// or cut short. Most tests walk a table of sources, render the tokens with Describe and compare
// the text; sources that must fail go through ScanError, which gives the message or an empty
// string. Numbers and strings are scanned for significant tokens, comments with blanks and line
// ends included.
struct TokenCase {
  std::string Source;
  std::string Expected;  // Describe() of the tokens
};

TEST(ScannerLiterals, Numbers) {
  // A dot joins the number before a digit or an exponent, so "1..9" splits into 1, the range sign
  // and 9. Digits outside the base end the token: "&178" gives &17 and 8. A bare prefix still
  // counts as a number.
  const std::vector<TokenCase> cases = {
      {"123", "Number[123]"},
      {"1.5e-3", "Number[1.5e-3]"},
      {"1e+5 1E5 2e", "Number[1e+5] Number[1E5] Number[2e]"},
      {"1..9", "Number[1] .. Number[9]"},
      {"1.x", "Number[1] . Identifier[x]"},
      {"1.e5", "Number[1.e5]"},
      {"3.14.15", "Number[3.14] . Number[15]"},
      {"1.5e+3e-2", "Number[1.5e+3e-2]"},
      {"1e5.3", "Number[1e5] . Number[3]"},
      {"1.", "Number[1] ."},
      {"$1fZ", "Number[$1f] Identifier[Z]"},
      {"$FFff", "Number[$FFff]"},
      {"$ & %", "Number[$] Number[&] Number[%]"},
      {"&178", "Number[&17] Number[8]"},
      {"%1012", "Number[%101] Number[2]"},
      {"12abc", "Number[12] Identifier[abc]"},
      {"-7", "- Number[7]"},
  };
  for (const TokenCase& c : cases)
    EXPECT_EQ(Describe(ScanSignificant(c.Source)), c.Expected) << c.Source;
}

TEST(ScannerLiterals, StringsKeepTheirSourceText) {
  // One # piece alone is a Character; a quoted piece or a second # piece makes the token a string.
  // Adjacent pieces join, but a blank between them separates two strings.
  const std::vector<TokenCase> cases = {
      {"'abc'", "string['abc']"},
      {"''", "string['']"},
      {"'it''s'#13#$0A'x'", "string['it''s'#13#$0A'x']"},
      {"''''", "string['''']"},
      {"#65", "Character[#65]"},
      {"#65#66", "string[#65#66]"},
      {"#$41", "Character[#$41]"},
      {"#$4g", "Character[#$4] Identifier[g]"},
      {"#a1", "Character[#a1]"},
      {"#", "Character[#]"},
      {"#$", "Character[#$]"},
      {"'a'#", "string['a'#]"},
      {"'a' 'b'", "string['a'] string['b']"},
      {"'{$DEFINE X}'", "string['{$DEFINE X}']"},
      {"x:='(*'", "Identifier[x] := string['(*']"},
  };
  for (const TokenCase& c : cases)
    EXPECT_EQ(Describe(ScanSignificant(c.Source)), c.Expected) << c.Source;
}

TEST(ScannerLiterals, AQuotedPieceLeftOpenRaises) {
  // In "'abc''" the doubled apostrophe stands for one inside the string, so nothing closes it.
  for (const std::string source : {"'abc", "x := 'a", "'abc''", "'a'#1'b", "'\nx'"})
    EXPECT_EQ(ScanError(source), "string exceeds end of line") << source;
}

TEST(ScannerLiterals, Comments) {
  // A LineEnding closes the list even without a line feed in the source, except where the input
  // ends inside a comment. In "(*)" the star belongs to the opening and cannot also close it.
  const std::vector<TokenCase> cases = {
      {"{a{b}c}d", "Comment[a{b}c] Identifier[d] LineEnding"},
      {"{a\nb}", "Comment[a\nb] LineEnding"},
      {"{a\n\n}x", "Comment[a\n\n] Identifier[x] LineEnding"},
      {"{}", "Comment LineEnding"},
      {"(* a { b *) c", "Comment Whitespace Identifier[c] LineEnding"},
      {"(* a (* b *) c *)", "Comment Whitespace Identifier[c] Whitespace * ) LineEnding"},
      {"(*\n*)x", "Comment Identifier[x] LineEnding"},
      {"(**)", "Comment LineEnding"},
      {"// a {b}", "Comment[ a {b}] LineEnding"},
      {"a//b", "Identifier[a] Comment[b] LineEnding"},
      {"//", "Comment LineEnding"},
      // The end of the input inside a comment ends the input.
      {"x (*)", "Identifier[x] Whitespace"},
      {"x { open\nmore", "Identifier[x] Whitespace"},
      {"x {a{b}", "Identifier[x] Whitespace"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(Describe(ScanAll(c.Source)), c.Expected) << c.Source;
}

TEST(ScannerLiterals, DelphiModeEndsBraceCommentsAtTheFirstBrace) {
  const TPOptionSet delphi{po_delphi};
  EXPECT_EQ(Describe(ScanAll("{a{b}c", delphi)), "Comment[a{b] Identifier[c] LineEnding");
  EXPECT_EQ(Describe(ScanAll("{a\n{b}", delphi)), "Comment[a\n{b] LineEnding");
  // The comment ends after "b", leaving "c" and a stray brace; with nesting, as below, the same
  // text is one comment.
  EXPECT_EQ(ScanError("{a{b}c}", delphi), "Invalid character '}'");
  EXPECT_EQ(ScanError("{a{b}c}"), "");
}

}  // namespace
