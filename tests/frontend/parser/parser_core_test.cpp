// The parser core: token history, required tokens, parse errors and their texts, scanner
// errors arriving as parse errors, and elements made at the scanner's position.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/parser/parser_messages.h"
#include "frontend/scanner/scanner_messages.h"
#include "frontend/parser/word_characters.h"
#include "rtl/dos_errors.h"
#include "rtl/regular_file.h"
#include "rtl/resource_string.h"
#include "tests/frontend/parser/test_support.h"
#include "tests/frontend/scanner/test_support.h"
#include "tests/support/scratch_dir.h"

namespace {

using parser_testing::ParserOver;

// Runs a parser over short sources held in strings and compares what it shows at each stop with
// literal values. A read makes the next significant token current, a put-back returns to the one
// before it, and a required token is read first and then compared. Token names and texts come from
// the parser's current token, while error positions and the places of made elements come from the
// scanner behind it, so the two can differ after a put-back. The parsers are built inside the
// tests; the message table is shared, so a test that changes it has to restore it.
struct Current {
  TToken Token;
  std::string Text;
};

// Compares token names instead of enum values so that a mismatch prints readable words. The step
// text tells which of several calls in one test failed, and since these are EXPECT checks the
// calls after it still run.
void ExpectCurrent(const parser_testing::ParserAccess& parser, const Current& expected, const std::string& step) {
  EXPECT_EQ(TokenName(parser.ActiveToken()), TokenName(expected.Token)) << step;
  EXPECT_EQ(parser.ActiveText(), expected.Text) << step;
}

// The message of the EParserError that body raises, with its fields.
template <typename Body>
EParserError CatchParseError(Body body) {
  // Only EParserError is caught. Another exception type leaves the helper and fails the calling
  // test by itself.
  try {
    body();
  } catch (const EParserError& e) {
    // Returned by value, because the caller inspects the error after this handler has ended.
    return e;
  }
  ADD_FAILURE() << "no EParserError";
  // Reached only when body returned normally. The empty texts and the -1 positions match no
  // expected value in these tests, so the caller's comparisons fail too instead of having no
  // object to read.
  return EParserError("", "", -1, -1);
}

TEST(ParserHistory, OnlySignificantTokensBecomeCurrent) {
  // Comments of three styles, blanks, line ends and a directive surround the two identifiers, so
  // just two reads may stop before the end.
  ParserOver p("{c} a (*x*) // y\n\tb {$DEFINE Q}\n  \n");
  // A parser that has read nothing already answers as if at the end of input, with an empty text.
  ExpectCurrent(p.Parser, {tkEOF, ""}, "before the first read");
  p.Parser.ReadNextToken();
  ExpectCurrent(p.Parser, {tkIdentifier, "a"}, "first");
  p.Parser.ReadNextToken();
  ExpectCurrent(p.Parser, {tkIdentifier, "b"}, "second");
  p.Parser.ReadNextToken();
  ExpectCurrent(p.Parser, {tkEOF, ""}, "end");
  // Reading on at the end is allowed and gives tkEOF again, which lets the error tests below loop
  // a fixed number of times.
  p.Parser.ReadNextToken();
  ExpectCurrent(p.Parser, {tkEOF, ""}, "after the end");
}

// The history holds two tokens. After reading x, := and 'v', putting back 'v' makes := current
// again; putting back := leaves no remembered token, which shows as tkWhitespace with an empty
// text, and a third put-back raises. The x has dropped out of the history, so it does not come
// again.
TEST(ParserHistory, TwoTokensGoBackAndComeAgainInOrder) {
  ParserOver p("x := 'v' ; y");
  p.Parser.ReadNextToken();
  p.Parser.ReadNextToken();
  p.Parser.ReadNextToken();
  ExpectCurrent(p.Parser, {tkString, "'v'"}, "third read");
  p.Parser.PushBackToken();
  ExpectCurrent(p.Parser, {tkAssign, ""}, "one back");
  p.Parser.PushBackToken();
  ExpectCurrent(p.Parser, {tkWhitespace, ""}, "two back");
  const EParserError e = CatchParseError([&] { p.Parser.PushBackToken(); });
  // Column 8 is the closing quote of 'v', the last character scanned; putting tokens back did not
  // move it.
  EXPECT_EQ(e.Message(),
            "Internal error: Cannot unget more tokens, history buffer is full at token "
            "\"Whitespace\" in file test.pp at line 1 column 8");
  const std::vector<Current> again = {
      {tkAssign, ""}, {tkString, "'v'"}, {tkSemicolon, ""}, {tkIdentifier, "y"}, {tkEOF, ""}};
  // The first two reads replay := and 'v' from the history, and from the semicolon on the tokens
  // come fresh from the scanner. The switch must neither repeat nor lose one.
  for (size_t i = 0; i < again.size(); ++i) {
    p.Parser.ReadNextToken();
    ExpectCurrent(p.Parser, again[i], "again " + std::to_string(i));
  }
  // After a replay the history still holds the last two tokens.
  p.Parser.PushBackToken();
  p.Parser.PushBackToken();
  // The two put-backs undid the end of input and then y, so the next read has to give y, the older
  // of the two.
  p.Parser.ReadNextToken();
  ExpectCurrent(p.Parser, {tkIdentifier, "y"}, "y again");
}

// Having room for two tokens does not allow two put-backs: the limit is the number actually read,
// here one.
TEST(ParserHistory, PuttingBackTheOnlyTokenRemembersNothingEarlier) {
  ParserOver p("first second");
  p.Parser.ReadNextToken();
  p.Parser.PushBackToken();
  ExpectCurrent(p.Parser, {tkWhitespace, ""}, "put back");
  EXPECT_THROW(p.Parser.PushBackToken(), EParserError);
  // The refused put-back must leave the history as it was, so the token put back before it is
  // still the next one read.
  p.Parser.ReadNextToken();
  ExpectCurrent(p.Parser, {tkIdentifier, "first"}, "again");
  p.Parser.ReadNextToken();
  ExpectCurrent(p.Parser, {tkIdentifier, "second"}, "next");
  // With no token read at all, even the first put-back raises.
  EXPECT_THROW(ParserOver("").Parser.PushBackToken(), EParserError);
}

TEST(ParserErrors, MessagesNameTheCurrentTokenAndPosition) {
  struct Case {
    std::string Source;
    std::string Message;
    int32_t Row;
    int32_t Column;
  };
  // The column is that of the token's last character: foo ends at 3, and BEGIN behind two blanks
  // ends at 2 + 5 = 7. In "x:=" it stays at 1, so the scanner has not run ahead into the := sign.
  // Only an identifier adds its own text to the token name; strings, numbers and characters show
  // just their kind. An empty source has no line yet and reports 0, 0.
  const std::vector<Case> cases = {
      {"foo", "Expected \";\" at token \"Identifier foo\" in file test.pp at line 1 column 3", 1,
       3},
      {"\n  BEGIN", "Expected \";\" at token \"begin\" in file test.pp at line 2 column 7", 2, 7},
      {"'it''s'", "Expected \";\" at token \"string\" in file test.pp at line 1 column 7", 1, 7},
      {"12.5", "Expected \";\" at token \"Number\" in file test.pp at line 1 column 4", 1, 4},
      {"#65", "Expected \";\" at token \"Character\" in file test.pp at line 1 column 3", 1, 3},
      {"x:=", "Expected \";\" at token \"Identifier x\" in file test.pp at line 1 column 1", 1, 1},
      {"a\n", "Expected \";\" at token \"Identifier a\" in file test.pp at line 1 column 1", 1, 1},
      {"", "Expected \";\" at token \"EOF\" in file test.pp at line 0 column 0", 0, 0},
      {"{ comment }\n", "Expected \";\" at token \"EOF\" in file test.pp at line 1 column 0", 1, 0},
  };
  for (const Case& c : cases) {
    ParserOver p(c.Source);
    // No read comes before this call, because RequireToken fetches the next token itself before
    // comparing it.
    const EParserError e = CatchParseError([&] { p.Parser.RequireToken(tkSemicolon); });
    EXPECT_EQ(e.Message(), c.Message) << c.Source;
    EXPECT_EQ(e.ErrorFile, "test.pp") << c.Source;
    EXPECT_EQ(e.ErrorRow, c.Row) << c.Source;
    EXPECT_EQ(e.ErrorColumn, c.Column) << c.Source;
    EXPECT_STREQ(e.ClassName(), "EParserError");
  }
}

TEST(ParserErrors, RequireTokenNamesWhatItExpected) {
  const std::vector<std::pair<TToken, std::string>> cases = {
      {tkSemicolon, "Expected \";\""},
      {tkbegin, "Expected \"begin\""},
      {tkIdentifier, "Expected \"Identifier\""},
      {tkAssign, "Expected \":=\""},
      {tkResourceString, "Expected \"resourcestring\""},
      {tkEOF, "Expected \"EOF\""}};
  for (const auto& [token, expected] : cases) {
    // A new parser for each expected token, since the check must meet 123 as its first token
    // again. The part after "Expected" then stays the same, and only the wanted token's name
    // varies.
    ParserOver p("123");
    const EParserError e = CatchParseError([&] { p.Parser.RequireToken(token); });
    EXPECT_EQ(e.Message(), expected + " at token \"Number\" in file test.pp at line 1 column 3");
  }
  ParserOver p("Name begin");
  // Returns the identifier's text as written; the next requirement goes on from the token behind
  // it.
  EXPECT_EQ(p.Parser.RequireIdentifier(), "Name");
  EXPECT_NO_THROW(p.Parser.RequireToken(tkbegin));
  EXPECT_EQ(p.Parser.ActiveText(), "begin");
}

TEST(ParserErrors, AfterPutBacksThePositionIsTheScannersLast) {
  ParserOver p("aa bb");
  p.Parser.ReadNextToken();
  p.Parser.ReadNextToken();
  p.Parser.PushBackToken();
  // The token named is aa, which the put-back made current, but column 5 is the end of bb, the
  // furthest point the scanner has reached.
  const EParserError e = CatchParseError([&] { p.Parser.RaiseParseError("Syntax error"); });
  EXPECT_EQ(e.Message(),
            "Syntax error at token \"Identifier aa\" in file test.pp at line 1 column 5");
}

TEST(ParserErrors, APercentInTheMessageIsKeptAsText) {
  ParserOver p("x");
  p.Parser.ReadNextToken();
  // The caller's text is put into the "%s at token" pattern as a value. If it were used as a
  // pattern itself, its %s and %d would ask for arguments that do not exist.
  const EParserError e = CatchParseError([&] { p.Parser.RaiseParseError("100% %s %d"); });
  EXPECT_EQ(e.Message(), "100% %s %d at token \"Identifier x\" in file test.pp at line 1 column 1");
}

TEST(ParserErrors, ScannerErrorsArriveWithTheScannersMessageAndPosition) {
  struct Case {
    std::string Source;
    std::string Message;
    int32_t Row;
    int32_t Column;
  };
  // These messages carry no "at token" part. The invalid character is reported at the column
  // before it: two blanks precede the exclamation mark, hence 2. The open string ends its line at
  // 10, and the two directives are reported at their closing brace, 8 and 18.
  const std::vector<Case> cases = {
      {"a\n  !", "Invalid character '!'", 2, 2},
      {"x := 'open", "string exceeds end of line", 1, 10},
      {"{$ENDIF}", "$ENDIF without matching $IFxxx", 1, 8},
      {"a {$I missing.inc}", "Could not find include file 'missing.inc'", 1, 18},
  };
  // Nothing is written into this directory, so the include file named in the last case is not
  // there.
  testing_support::ScratchDir dir;
  for (const Case& c : cases) {
    ParserOver p(c.Source, dir / "main.pp");
    const EParserError e = CatchParseError([&] {
      // Ten reads are more than any of these sources has tokens, so the bad spot is reached
      // without counting them case by case.
      for (int i = 0; i < 10; ++i) p.Parser.ReadNextToken();
    });
    EXPECT_EQ(e.Message(), c.Message) << c.Source;
    EXPECT_EQ(e.ErrorFile, dir / "main.pp") << c.Source;
    EXPECT_EQ(e.ErrorRow, c.Row) << c.Source;
    EXPECT_EQ(e.ErrorColumn, c.Column) << c.Source;
  }
}

TEST(ParserErrors, AnIncludedFileIsInvisibleToTheParser) {
  testing_support::ScratchDir dir;
  scanner_testing::WriteFile(dir / "decl.inc", "  b\n  c");
  ParserOver p("a {$I decl.inc} d", dir / "main.pp");
  std::vector<std::string> texts;
  // Stops at the first tkEOF. If the end of decl.inc were passed on as an end of input, the loop
  // would stop after c and d would be missing.
  for (p.Parser.ReadNextToken(); p.Parser.ActiveToken() != tkEOF; p.Parser.ReadNextToken())
    texts.emplace_back(p.Parser.ActiveText());
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(ParserErrors, AScannerErrorInAnIncludedFileNamesThatFile) {
  testing_support::ScratchDir dir;
  scanner_testing::WriteFile(dir / "bad.inc", "ok\n ok ?");
  ParserOver p("a\n{$I bad.inc}", dir / "main.pp");
  const EParserError e = CatchParseError([&] {
    for (int i = 0; i < 10; ++i) p.Parser.ReadNextToken();
  });
  EXPECT_EQ(e.Message(), "Invalid character '?'");
  EXPECT_EQ(e.ErrorFile, dir / "bad.inc");
  EXPECT_EQ(e.ErrorRow, 2);
  EXPECT_EQ(e.ErrorColumn, 4);
}

// Only scanner errors become parse errors: an input error reading an included file passes
// as it is.
TEST(ParserErrors, AnInputErrorPassesUnchanged) {
  testing_support::ScratchDir dir;
  // Reading this process's memory from offset 0 fails after the open succeeds.
  std::filesystem::create_symlink("/proc/self/mem", dir / "broken.inc");
  // Tries the file directly first. The test is skipped if the read succeeds or fails with another
  // code, because the parser would then not meet the error this test is about.
  try {
    rtl::ReadRegularFile(dir / "broken.inc");
    GTEST_SKIP() << "no file here fails to read after opening";
  } catch (const EInOutError& e) {
    if (e.ErrorCode != rtl::kDosDiskReadError) GTEST_SKIP() << "the file does not open here: " << e.ErrorCode;
  }
  ParserOver p("a {$I broken.inc}", dir / "main.pp");
  // Takes the a in front of the directive, so that the next read is the one that opens the
  // included file.
  p.Parser.ReadNextToken();
  try {
    p.Parser.ReadNextToken();
    ADD_FAILURE() << "no error";
  } catch (const EParserError& e) {
    // Landing here means the input error was turned into a parse error. The expected one keeps its
    // own class and a message without token or position.
    ADD_FAILURE() << "converted: " << e.Message();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Disk read error");
  }
}

TEST(ParserTokens, DisplayTextRebuildsTheSource) {
  // Reserved words and signs are shown from the token, so BEGIN becomes begin and := appears
  // although its stored text is empty. Names, strings and numbers are shown as they were written.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Name", "Name"},   {"'s'#10", "'s'#10"}, {"$FF", "$FF"}, {"#9", "#9"},
      {"BEGIN", "begin"}, {":=", ":="},         {"..", ".."},   {"", "EOF"}};
  for (const auto& [source, display] : cases) {
    ParserOver p(source);
    p.Parser.ReadNextToken();
    EXPECT_EQ(p.Parser.TokenDisplayText(), display) << source;
  }
}

TEST(ParserElements, ElementsAreMadeAtTheScannersFileAndLine) {
  ParserOver p("\n\nx", "unit.pas");
  p.Parser.ReadNextToken();
  ElementRef<TPasElement> plain(p.Parser.MakeElement(ClassRef<TPasElement>, "Plain", nullptr));
  ElementRef<TPasElement> member(
      p.Parser.MakeMember(ClassRef<TPasElement>, "Member", plain.Get(), visProtected));
  // Must stop the test on failure, because the checks below index both entries.
  ASSERT_EQ(p.Container.MadeElements.size(), 2u);
  EXPECT_EQ(p.Container.MadeElements[0].Visibility, visDefault);
  EXPECT_EQ(p.Container.MadeElements[0].File, "unit.pas");
  EXPECT_EQ(p.Container.MadeElements[0].Line, 3);
  EXPECT_EQ(p.Container.MadeElements[1].Visibility, visProtected);
  EXPECT_EQ(member->Parent, plain.Get());
  EXPECT_EQ(member->Name, "Member");
}

TEST(ParserTables, WordCharactersAreLettersAndUnderscore) {
  // The bytes on both sides of each range of the rule, and bytes that some character sets
  // count as letters.
  const std::vector<std::pair<int, bool>> cases = {
      {'A', true},  {'Z', true},  {'a', true},   {'z', true},   {'_', true},  {'@', false},
      {'[', false}, {'`', false}, {'{', false},  {'0', false},  {'9', false}, {'$', false},
      {' ', false}, {0, false},   {0x7F, false}, {0x80, false}, {0xC4, false}, {0xE9, false},
      {0xFF, false}};
  // The index is an int from 0 to 255. Taken as a signed char, a byte such as 0xE9 would be
  // negative and index in front of the table.
  for (const auto& [c, word] : cases) EXPECT_EQ(kIsLetterOrUnderscore[c], word) << "byte " << c;
}

// Texts chosen where a slip is easy to make and hard to see (quotes, placeholders, the
// capital of "End"), found by their identifiers in the one table of both units. Most are
// raised by grammar readers still to come, whose tests will carry every text.
TEST(ParserTables, MessagesHaveTheirTexts) {
  // An identifier is the unit's name, a dot and the string's name, in lower case:
  // SParserErrorAtToken of pparser is found as pparser.sparsererrorattoken.
  const std::vector<std::pair<std::string, std::string>> messages = {
      {"pparser.sparsererrorattoken", "%s at token \"%s\" in file %s at line %d column %d"},
      {"pparser.sparserexpectedsemicolonend", "Expected \";\" or \"End\""},
      {"pparser.sparserexpectedconstvarid", "Expected \"const\", \"var\" or identifier"},
      {"pparser.sparserexpectedlbracketsemicolon", "Expected \"(\" or \";\""},
      {"pparser.sparserarraytypesyntaxerror", "Syntax error in array type"},
      {"pparser.serrmultiplesourcefiles", "Please specify only one source file"},
      {"pscanner.serrifxxxnestinglimitreached", "Nesting of $IFxxx too deep"},
      {"pscanner.serrinvalidppelse", "$ELSE without matching $IFxxx"},
  };
  // Referenced so that the linker keeps both message tables.
  EXPECT_FALSE(pparser::SParserSyntaxError.Text().empty());
  EXPECT_FALSE(pscanner::SErrOpenString.Text().empty());
  for (const auto& [identifier, text] : messages) {
    const rtl::ResourceString* found = rtl::FindResourceString(identifier);
    // Stops here for an unknown identifier, since the next check dereferences the result.
    ASSERT_NE(found, nullptr) << identifier;
    EXPECT_EQ(found->BuiltIn(), text) << identifier;
  }
}

TEST(ParserTables, ATranslatedMessageIsUsed) {
  // Changes the table for the whole process. The translation keeps the order and kinds of the five
  // placeholders: message, token, file, line, column.
  pparser::SParserErrorAtToken.SetText("%s bij \"%s\" in %s regel %d kolom %d");
  ParserOver p("x");
  p.Parser.ReadNextToken();
  const EParserError e = CatchParseError([&] { p.Parser.RaiseParseError("Fout"); });
  // Done before the check, so that the built-in texts are back whatever it finds. The error has
  // its finished message by now and is not affected.
  rtl::ResetResourceStrings();
  EXPECT_EQ(e.Message(), "Fout bij \"Identifier x\" in test.pp regel 1 kolom 1");
}

}  // namespace
