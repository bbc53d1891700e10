// The parser core: token history, required tokens, parse errors, hint words and element
// creation at the scanner's position.

#include "frontend/parser/parser.h"

#include "frontend/parser/parser_messages.h"
#include "rtl/format.h"
#include "rtl/string_list.h"

namespace {

// tkEOF is not in this set, so the skipping loop in ScanSignificantToken stops at the end of the
// input.
bool IsInsignificant(TToken token) {
  return token == tkWhitespace || token == tkComment || token == tkLineEnding || token == tkTab;
}

}  // namespace

// Nothing is scanned here: the history starts empty, so the first ReadNextToken goes to the
// scanner.
TPasParser::TPasParser(TPascalScanner* scanner, TFileResolver* resolver,
                       TPasTreeContainer* container)
    : Resolver(resolver), TokenSource(scanner), Container(container) {}

// Inlined into ReadScannedToken, the parser's hottest step: a call there costs several per
// cent of a whole run.
[[gnu::always_inline]] inline TToken TPasParser::ScanSignificantToken(std::string& text) {
  TToken token;
  // Only EScannerError is converted; any other exception passes through unchanged.
  try {
    do {
      token = TokenSource->ReadNonBlankToken(text);
    } while (IsInsignificant(token));
  } catch (const EScannerError& e) {
    // The scanner's message stays as it is; its position goes into the fields only.
    throw EParserError(e.Message(), TokenSource->SourceName(), TokenSource->LineNumber(),
                       TokenSource->CurrentColumn());
  }
  return token;
}

void TPasParser::ReadScannedToken() {
  // ReadNextToken comes here only when nothing is left to replay, so ReplayIndex equals
  // RecentCount. From 2 and 2 both drop to 1, the former entry 1 becomes entry 0, and Slot(1) is
  // the buffer just given up; the increments at the end restore 2 and 2.
  if (RecentCount == 2) {
    // The oldest entry is dropped by moving the start of the ring; its buffer is refilled
    // below.
    RecentStart ^= 1;
    --RecentCount;
    --ReplayIndex;
  }
  // The scanner writes the text into the history's free entry, the one copy of it; ActiveText
  // views it there.
  const size_t slot = Slot(RecentCount);
  TToken token;
  if (HasLookahead) [[unlikely]] {
    token = LookaheadToken;
    // The swap hands over the text without copying it, but a view that PeekNextToken gave out
    // earlier must not be used after this.
    RecentTexts[slot].swap(LookaheadText);
    HasLookahead = false;
  } else {
    token = ScanSignificantToken(RecentTexts[slot]);
  }
  RecentTokens[slot] = token;
  ActiveToken = token;
  ActiveText = RecentTexts[slot];
  ++RecentCount;
  ++ReplayIndex;
}

TToken TPasParser::PeekNextToken(std::string_view& text) {
  // Tokens put back come before the lookahead, in the same order in which ReadNextToken will
  // deliver them.
  if (ReplayIndex < RecentCount) {
    text = RecentTexts[Slot(ReplayIndex)];
    return RecentTokens[Slot(ReplayIndex)];
  }
  // Peeking again before the next read returns the same waiting token; scanning once more would
  // lose it.
  if (!HasLookahead) {
    LookaheadToken = ScanSignificantToken(LookaheadText);
    HasLookahead = true;
  }
  text = LookaheadText;
  return LookaheadToken;
}

void TPasParser::PushBackToken() {
  // After reading A and B, one step back makes A current and a second leaves no current token; a
  // third fails here, as does a step back before any read.
  if (ReplayIndex == 0) RaiseParseError(pparser::SParserUngetTokenError.Text());
  --ReplayIndex;
  if (ReplayIndex > 0) {
    ActiveToken = RecentTokens[Slot(ReplayIndex - 1)];
    ActiveText = RecentTexts[Slot(ReplayIndex - 1)];
  } else {
    // Nothing earlier is remembered.
    ActiveToken = tkWhitespace;
    ActiveText = {};
  }
}

void TPasParser::RequireToken(TToken token) {
  ReadNextToken();
  // The unexpected token stays current, so the error message can name it.
  if (ActiveToken != token) RaiseExpected(token);
}

std::string TPasParser::RequireIdentifier() {
  RequireToken(tkIdentifier);
  // A copy is returned because ActiveText's buffer is reused by later reads.
  return std::string(ActiveText);
}

void TPasParser::SkipPast(TToken closing, std::string* text) {
  for (;;) {
    ReadNextToken();
    // Nesting is not counted: the first closing token ends the skip, even one that belongs to an
    // inner bracket. Its own text is not appended, and the texts before it are joined without
    // blanks.
    if (ActiveToken == closing) return;
    if (ActiveToken == tkEOF) RaiseExpected(closing);
    if (text != nullptr) *text += TokenDisplayText();
  }
}

void TPasParser::AppendDotIdentifier(std::string& name) {
  ReadNextToken();
  if (ActiveToken != tkDot) {
    PushBackToken();
    return;
  }
  // Reads one step only: "A" followed by "." and "B" becomes "A.B", and a further "." is left for
  // the next call.
  name += '.';
  name += RequireIdentifier();
}

// The position is the scanner's: behind the current token, or behind the last token read
// from the scanner when tokens have been put back.
void TPasParser::RaiseParseError(const std::string& message) const {
  const std::string& file = TokenSource->SourceName();
  const int32_t row = TokenSource->LineNumber();
  const int32_t column = TokenSource->CurrentColumn();
  // The position goes into the message text as well as into the exception's fields.
  throw EParserError(rtl::Format(pparser::SParserErrorAtToken.Text(),
                                 {message, TokenNameForMessage(), file, row, column}),
                     file, row, column);
}

void TPasParser::RaiseExpected(std::string_view what) const {
  RaiseParseError(rtl::Format(pparser::SParserExpectTokenError.Text(), {what}));
}

void TPasParser::RaiseExpected(TToken token) const { RaiseExpected(TokenName(token)); }

std::string TPasParser::TokenNameForMessage() const {
  if (ActiveToken == tkIdentifier) return "Identifier " + std::string(ActiveText);
  return std::string(TokenName(ActiveToken));
}

std::string TPasParser::TokenDisplayText() const {
  switch (ActiveToken) {
    case tkIdentifier:
    case tkString:
    case tkNumber:
    case tkChar:
      return std::string(ActiveText);
    default:
      return std::string(TokenName(ActiveToken));
  }
}

bool TPasParser::TokenIsHint(TPasMemberHint& hint) const {
  // "library" arrives as a keyword token of its own, so the identifier table below cannot match
  // it.
  if (ActiveToken == tklibrary) {
    hint = hLibrary;
    return true;
  }
  if (ActiveToken != tkIdentifier) return false;
  static constexpr std::pair<std::string_view, TPasMemberHint> kHintWords[] = {
      {"deprecated", hDeprecated},
      {"platform", hPlatform},
      {"experimental", hExperimental},
      {"unimplemented", hUnimplemented}};
  for (const auto& [word, value] : kHintWords) {
    if (rtl::SameText(ActiveText, word)) {
      hint = value;
      return true;
    }
  }
  return false;
}

bool TPasParser::IsHintToken() const {
  TPasMemberHint hint;
  return TokenIsHint(hint);
}

TPasMemberHints TPasParser::ReadHints(TPasElement* element, bool semicolonRequired) {
  TPasMemberHints hints;
  TPasMemberHint hint;
  ReadNextToken();
  while (TokenIsHint(hint)) {
    hints.Include(hint);
    ReadNextToken();
  }
  // One step back is enough however many hint words were read, since only the token behind them is
  // returned to the history. For "deprecated platform;" the ";" is put back and "platform" is
  // current again.
  PushBackToken();
  // Replaces the element's earlier hints, with an empty set when no hint word followed.
  if (element != nullptr) element->Hints = hints;
  if (semicolonRequired) RequireToken(tkSemicolon);
  return hints;
}

// The line recorded is where the scanner stands, which can be past the current token after a token
// was put back or peeked at.
ElementRef<TPasElement> TPasParser::MakeElement(TPTreeElement elementClass,
                                                const std::string& name, TPasElement* parent) {
  return Container->MakeElementPlain(elementClass, name, parent, TokenSource->SourceName(),
                                     TokenSource->LineNumber());
}

ElementRef<TPasElement> TPasParser::MakeMember(TPTreeElement elementClass,
                                               const std::string& name, TPasElement* parent,
                                               TPasMemberVisibility visibility) {
  return Container->MakeElement(elementClass, name, parent, visibility, TokenSource->SourceName(),
                                TokenSource->LineNumber());
}

ElementRef<TPasFunctionType> TPasParser::MakeFunctionType(const std::string& name,
                                                          const std::string& resultName,
                                                          TPasElement* parent, bool resultUnderParent) {
  return Container->MakeFunctionType(name, resultName, parent, resultUnderParent, TokenSource->SourceName(),
                                     TokenSource->LineNumber());
}
