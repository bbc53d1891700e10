// Token kinds, keywords, blanks, line ends and positions of the raw scan.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frontend/scanner/tokens.h"
#include "rtl/format.h"
#include "tests/frontend/scanner/test_support.h"

namespace {

using scanner_testing::Describe;
using scanner_testing::ScanAll;
using scanner_testing::ScanError;
using scanner_testing::ScannerOver;
using scanner_testing::ScanSignificant;

struct TokenCase {
  std::string Source;
  std::string Expected;  // Describe() of the tokens
};

TEST(ScannerTokens, TokenNamesFollowTheTokenOrder) {
  EXPECT_EQ(kTokenCount, 103u);
  const std::vector<std::pair<TToken, std::string_view>> checks = {
      {tkEOF, "EOF"},
      {tkString, "string"},
      {tkChar, "Character"},
      {tkBackslash, "\\"},
      {tkSymmetricalDifference, "><"},
      {tkabsolute, "absolute"},
      {tkResourceString, "resourcestring"},
      {tkxor, "xor"},
      {tkLineEnding, "LineEnding"},
      {tkTab, "Tab"}};
  for (const auto& [token, name] : checks) EXPECT_EQ(TokenName(token), name) << int(token);
  // The ordinals pin the enum itself: a token added or removed before tkxor shifts these numbers
  // even when its name is moved in step, a change the name checks alone would let through.
  EXPECT_EQ(int(tkabsolute), 32);
  EXPECT_EQ(int(tkResourceString), 83);
  EXPECT_EQ(int(tkxor), 100);
}

TEST(ScannerTokens, EveryKeywordIsFoundInAnyCaseAndNothingElseIs) {
  for (int t = kFirstKeyword; t <= kLastKeyword; ++t) {
    const std::string lower(TokenNames[t]);
    std::string upper = lower, mixed = lower;
    for (size_t i = 0; i < lower.size(); ++i) {
      // Keywords are lower-case ASCII letters, so subtracting 32 gives the capital: 'b' is 98 and
      // 'B' is 66. With every even index raised, "begin" becomes "BeGiN" in mixed.
      upper[i] = static_cast<char>(lower[i] - 32);
      if (i % 2 == 0) mixed[i] = upper[i];
    }
    for (const std::string& word : {lower, upper, mixed}) {
      EXPECT_EQ(LookupKeyword(word), TToken(t)) << word;
      EXPECT_EQ(LookupKeyword(word + "_"), tkIdentifier) << word;
      EXPECT_EQ(LookupKeyword(word + "1"), tkIdentifier) << word;
      EXPECT_EQ(LookupKeyword("_" + word), tkIdentifier) << word;
    }
    const std::string shorter = lower.substr(0, lower.size() - 1);
    // Cutting the last letter may leave a different keyword, so the shortened word is expected to
    // be an identifier only when it is not itself in the table.
    std::set<std::string> keywords(TokenNames.begin() + kFirstKeyword,
                                   TokenNames.begin() + kLastKeyword + 1);
    if (!keywords.count(shorter)) {
      EXPECT_EQ(LookupKeyword(shorter), tkIdentifier) << shorter;
    }
  }
  // Near misses: words one letter too long or too short, or with one letter changed. "string" is
  // the name of the tkString token, yet as a word in the source it is an ordinary identifier.
  for (const char* word : {"string", "private", "deprecated", "a", "x", "implementations",
                           "initializatio", "e_d", "en1", "ifdef", "BEGIN_", "sel", "resource"})
    EXPECT_EQ(LookupKeyword(word), tkIdentifier) << word;
}

TEST(ScannerTokens, SignificantTokensAsTheParserSeesThem) {
  // Operators take the longest match from the left. "***..." splits into ** and *, then .. and a
  // single dot; "<<>>=><" gives <, <>, >= and ><. A number ends at the first character that cannot
  // continue it, so "12abc" is two tokens with no blank between them.
  const std::vector<TokenCase> cases = {
      {"( ) * + , - . / : ; < = > @ [ ] ^ \\", "( ) * + , - . / : ; < = > @ [ ] ^ \\"},
      {".. := <> <= >= ** ><", ".. := <> <= >= ** ><"},
      {"a:=b..c", "Identifier[a] := Identifier[b] .. Identifier[c]"},
      {"<<>>=><", "< <> >= ><"},
      {"***...", "** * .. ."},
      {"x^.y[1]", "Identifier[x] ^ . Identifier[y] [ Number[1] ]"},
      {"BEGIN Begin begin", "begin[BEGIN] begin[Begin] begin[begin]"},
      {"ResourceString resourcestring",
       "resourcestring[ResourceString] resourcestring[resourcestring]"},
      {"string private deprecated",
       "Identifier[string] Identifier[private] Identifier[deprecated]"},
      {"_a1 a_b A9z", "Identifier[_a1] Identifier[a_b] Identifier[A9z]"},
      {"begins beg ends end_ xend",
       "Identifier[begins] Identifier[beg] Identifier[ends] Identifier[end_] Identifier[xend]"},
      {"12abc", "Number[12] Identifier[abc]"},
      {"if a<>b then", "if[if] Identifier[a] <> Identifier[b] then[then]"},
  };
  for (const TokenCase& c : cases)
    EXPECT_EQ(Describe(ScanSignificant(c.Source)), c.Expected) << c.Source;
}

TEST(ScannerTokens, BlanksTabsAndLineEnds) {
  // A run of spaces is one token and a run of tabs another, so "a \tb" gives both. The last line
  // gets a LineEnding even without a "\n" in the source, unless trailing blanks have swallowed it,
  // as in "a ". In "a \n\nb" the blank takes the first line end, but the empty line after it stops
  // the run, so the second line end is a token of its own.
  const std::vector<TokenCase> cases = {
      {"", ""},
      {"a", "Identifier[a] LineEnding"},
      {"a\n", "Identifier[a] LineEnding"},
      {"a\r\nb\rc\n\nd",
       "Identifier[a] LineEnding Identifier[b] LineEnding Identifier[c] LineEnding LineEnding "
       "Identifier[d] LineEnding"},
      {"a  b", "Identifier[a] Whitespace Identifier[b] LineEnding"},
      {"a\t\tb", "Identifier[a] Tab Identifier[b] LineEnding"},
      {"a \tb", "Identifier[a] Whitespace Tab Identifier[b] LineEnding"},
      // Blanks at a line end swallow it as long as the next line begins with a blank.
      {"a  \n  b", "Identifier[a] Whitespace Identifier[b] LineEnding"},
      {"a \n \n b", "Identifier[a] Whitespace Identifier[b] LineEnding"},
      {"a \nb", "Identifier[a] Whitespace Identifier[b] LineEnding"},
      {"a \n\nb", "Identifier[a] Whitespace LineEnding Identifier[b] LineEnding"},
      {"a\t\n\tb", "Identifier[a] Tab Identifier[b] LineEnding"},
      {"a\t\n b", "Identifier[a] Tab Whitespace Identifier[b] LineEnding"},
      {"a ", "Identifier[a] Whitespace"},
      // A NUL byte ends its line.
      {std::string("a\0b c\nd", 7), "Identifier[a] LineEnding Identifier[d] LineEnding"},
      {std::string("a \0b\n c", 7), "Identifier[a] Whitespace Identifier[c] LineEnding"},
      // Ctrl-Z ends the input.
      {"a\x1A b", "Identifier[a] LineEnding"},
      {"x // note\ny",
       "Identifier[x] Whitespace Comment[ note] LineEnding Identifier[y] LineEnding"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(Describe(ScanAll(c.Source)), c.Expected) << c.Source;
}

TEST(ScannerTokens, InvalidCharactersRaiseUnlessSkipped) {
  // The characters that may begin a token or a blank run. The digits and letters added below bring
  // the 27 here to 89.
  std::string valid = " \t'#$&%_()*+,-./:;<=>@[]^\\{";
  for (char c = '0'; c <= '9'; ++c) valid += c;
  for (char c = 'A'; c <= 'Z'; ++c) valid += c;
  for (char c = 'a'; c <= 'z'; ++c) valid += c;
  int invalid = 0;
  for (int code = 1; code < 256; ++code) {
    const char c = static_cast<char>(code);
    // Line ends and Ctrl-Z are consumed as the input is split into lines, so they cannot be
    // invalid characters. NUL ends its line, which is why the loop starts at 1.
    if (code == '\n' || code == '\r' || code == 0x1A || valid.find(c) != std::string::npos)
      continue;
    ++invalid;
    const std::string text(1, c);
    EXPECT_EQ(ScanError("a " + text + " b"), rtl::Format("Invalid character '%s'", {text})) << code;
    // The same character inside a branch that is not compiled must pass without an error.
    EXPECT_EQ(ScanError("{$IFDEF NONE}" + text + "{$ENDIF}"), "") << code;
  }
  // 255 codes less the 3 skipped and the 89 valid ones leave 163. A character listed twice in
  // valid would raise its size without skipping another code, and so break this count.
  EXPECT_EQ(invalid, 255 - 3 - int(valid.size()));
}

TEST(ScannerTokens, LineNumbersAndColumnsFollowTheScan) {
  ScannerOver over("ab cd\n  ef\n");
  struct Position {
    TToken Token;
    int32_t Line;
    int32_t Column;
  };
  const std::vector<Position> expected = {
      {tkIdentifier, 1, 2}, {tkWhitespace, 1, 3}, {tkIdentifier, 1, 5},
      {tkLineEnding, 2, 0}, {tkWhitespace, 2, 2}, {tkIdentifier, 2, 4},
      {tkLineEnding, 2, 0}, {tkEOF, 2, 0},        {tkEOF, 2, 0}};
  // No line has been fetched before the first read, so the number starts at 0.
  EXPECT_EQ(over.Scanner.LineNumber(), 0);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(over.Scanner.ReadToken(), expected[i].Token) << i;
    EXPECT_EQ(over.Scanner.LineNumber(), expected[i].Line) << i;
    EXPECT_EQ(over.Scanner.CurrentColumn(), expected[i].Column) << i;
  }
}

// ReadNonBlankToken must give exactly ReadToken's tokens other than blanks, tabs and line
// ends, with the same texts (in the caller's buffer) and at the same lines and columns, also
// where blank runs cross lines, a NUL ends a line, a skipped branch holds blanks, a directive
// gives a token or the scan fails.
TEST(ScannerTokens, ReadNonBlankTokenGivesReadTokensOtherTokensWhereTheyStand) {
  struct Seen {
    TToken Token;
    std::string Text;
    int32_t Line;
    int32_t Column;
    bool operator==(const Seen&) const = default;
  };
  // Every token of the kind that the reader gives, then the error message if the scan fails.
  auto read = [](const std::string& source, bool nonBlank) {
    ScannerOver over(source);
    std::vector<Seen> seen;
    // One buffer serves all the reads of a scan, so text left over from an earlier token would
    // show up as a difference from ScannedText.
    std::string ownText;  // ReadNonBlankToken's
    try {
      for (;;) {
        const TToken t =
            nonBlank ? over.Scanner.ReadNonBlankToken(ownText) : over.Scanner.ReadToken();
        if (t != tkWhitespace && t != tkTab && t != tkLineEnding)
          seen.push_back({t, nonBlank ? ownText : over.Scanner.ScannedText(),
                          over.Scanner.LineNumber(), over.Scanner.CurrentColumn()});
        // The test comes after the push, so the position at the end of the input is compared as
        // well.
        if (t == tkEOF) break;
      }
      // Its own reads leave ScannedText as it was.
      if (nonBlank) {
        EXPECT_EQ(over.Scanner.ScannedText(), "");
      }
    } catch (const EScannerError& e) {
      // A failed scan ends in a tkEOF entry that carries the message, so both readers must fail
      // with the same words at the same place.
      seen.push_back({tkEOF, e.Message(), over.Scanner.LineNumber(), over.Scanner.CurrentColumn()});
    }
    return seen;
  };
  const std::vector<std::string> sources = {
      "",
      "   ",
      "a",
      "  a  b\t\tc \t d  ",
      "a\n\n\n  b\r\n\tc\r\n",
      "a   \n   \n   b",
      "\t\n\tx\n  \n\t\t y",
      std::string("a  \0 b\n c", 10),
      "x { c } (* d *) // e\n  y",
      "{$IFDEF NONE}  a \n  b {$ELSE}  c  {$ENDIF}  d",
      "{$DEFINE X}\n  {$IFDEF X}\n    a\n  {$ENDIF}\n",
      "a  \n  ! b",
      "  'open\n",
      "x {$I %DATE%} y",
      "{$DEFINE A}{$IFDEF A} 12 'q'#13 {$ENDIF} (z)",
  };
  for (const std::string& source : sources) {
    // ReadToken is the reference here. Each call to read builds a new scanner, so neither pass can
    // influence the other, for example through a {$DEFINE}.
    const std::vector<Seen> expected = read(source, false);
    EXPECT_EQ(read(source, true), expected) << source;
  }
}

TEST(ScannerTokens, AScannerWithoutSourceGivesEOF) {
  TFileResolver resolver;
  TPascalScanner scanner(&resolver);
  // No source was opened, yet reading is allowed and keeps giving tkEOF rather than failing.
  EXPECT_EQ(scanner.ReadToken(), tkEOF);
  EXPECT_EQ(scanner.ReadToken(), tkEOF);
}

}  // namespace
