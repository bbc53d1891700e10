// Raw tokenising: one token at a time from the current line, fetching further lines where a
// token runs on. The directives found in brace comments are carried out in
// scanner_directives.cpp.
//
// This is the hot path of every run. Each token is scanned with a pointer into lineText_,
// which always ends in a NUL byte; a NUL inside a line counts as its end as well, so one test
// covers both. Texts go into the reused scannedText_ buffer (or the one ReadNonBlankToken's
// caller gives); nothing else is allocated per token.

#include "frontend/scanner/scanner.h"

#include <utility>

#include "frontend/scanner/scanner_messages.h"
#include "rtl/restore_on_exit.h"

namespace {

// What the character at the scan position starts. Every symbol that may begin a two-character
// token or a comment has a class of its own, so that one switch dispatches every token.
enum CharClass : uint8_t {
  ccInvalid,
  ccLineEnd,
  ccBlank,
  ccTab,
  ccString,  // "'" and "#"
  ccDollar,
  ccAmpersand,
  ccPercent,
  ccDigit,
  ccWordStart,
  ccSingle,  // a symbol that is always a token of one character
  ccParen,
  ccStar,
  ccDot,
  ccSlash,
  ccColon,
  ccLess,
  ccGreater,
  ccBrace,
};

constexpr std::array<CharClass, 256> BuildCharClasses() {
  std::array<CharClass, 256> table{};  // ccInvalid
  table[0] = ccLineEnd;
  table[' '] = ccBlank;
  table['\t'] = ccTab;
  table['\''] = ccString;
  table['#'] = ccString;
  table['$'] = ccDollar;
  table['&'] = ccAmpersand;
  table['%'] = ccPercent;
  for (int c = '0'; c <= '9'; ++c) table[c] = ccDigit;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = ccWordStart;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = ccWordStart;
  table['_'] = ccWordStart;
  for (unsigned char c : std::string_view(")+,-;=@[]^\\")) table[c] = ccSingle;
  table['('] = ccParen;
  table['*'] = ccStar;
  table['.'] = ccDot;
  table['/'] = ccSlash;
  table[':'] = ccColon;
  table['<'] = ccLess;
  table['>'] = ccGreater;
  table['{'] = ccBrace;
  return table;
}

constexpr std::array<TToken, 256> BuildSingleSymbols() {
  std::array<TToken, 256> table{};
  table[')'] = tkBraceClose;
  table['+'] = tkPlus;
  table[','] = tkComma;
  table['-'] = tkMinus;
  table[';'] = tkSemicolon;
  table['='] = tkEqual;
  table['@'] = tkAt;
  table['['] = tkSquaredBraceOpen;
  table[']'] = tkSquaredBraceClose;
  table['^'] = tkCaret;
  table['\\'] = tkBackslash;
  return table;
}

constexpr std::array<TToken, 256> kSingleSymbols = BuildSingleSymbols();
constexpr std::array<CharClass, 256> kCharClasses = BuildCharClasses();

constexpr std::array<bool, 256> BuildTable(bool digits, bool hexLetters, bool wordChars) {
  std::array<bool, 256> table{};
  if (digits)
    for (int c = '0'; c <= '9'; ++c) table[c] = true;
  if (hexLetters)
    for (int c = 0; c < 6; ++c) table['A' + c] = table['a' + c] = true;
  if (wordChars) {
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
    table['_'] = true;
  }
  return table;
}

constexpr std::array<bool, 256> kIsDigit = BuildTable(true, false, false);
constexpr std::array<bool, 256> kIsHexDigit = BuildTable(true, true, false);
constexpr std::array<bool, 256> kIsWordChar = BuildTable(true, false, true);

inline unsigned char At(const char* p) { return static_cast<unsigned char>(*p); }

// The text buffer is emptied before each token, so appending sets it; append is the cheaper
// call for the short texts of most tokens.
inline void AppendRange(std::string& text, const char* from, const char* to) {
  text.append(from, static_cast<size_t>(to - from));
}

}  // namespace

TPascalScanner::TPascalScanner(TFileResolver* resolver) : Resolver(resolver) {}

TPascalScanner::~TPascalScanner() = default;

void TPascalScanner::OpenMainFile(const std::string& fileName) {
  LineSource = Resolver->OpenSourceFile(fileName);
  sourceName_ = fileName;
  Resolver->MainFileDir = MainFileDirOf(fileName);
}

void TPascalScanner::OpenMainSource(std::unique_ptr<TLineReader> reader,
                                    const std::string& sourceName) {
  LineSource = std::move(reader);
  sourceName_ = sourceName;
  Resolver->MainFileDir = MainFileDirOf(sourceName);
}

void TPascalScanner::RaiseError(const std::string& message) const { throw EScannerError(message); }

void TPascalScanner::RaiseErrorFmt(std::string_view format,
                                   std::initializer_list<rtl::FormatArg> args) const {
  throw EScannerError(rtl::Format(format, args));
}

// Loads the current reader's next line; at its end the line is emptied, the scan position
// becomes none and the fetch fails.
bool TPascalScanner::FetchLine() {
  if (!LineSource || LineSource->AtEnd()) {
    lineText_.clear();
    ScanPos = kNoPos;
    return false;
  }
  LineSource->NextLineInto(lineText_);
  ScanPos = 0;
  ++lineNumber_;
  return true;
}

TToken TPascalScanner::ReadToken() { return NextToken(false); }

TToken TPascalScanner::ReadNonBlankToken(std::string& text) {
  const rtl::RestoreOnExit<std::string*> restore(TextBuffer, &text);
  return NextToken(true);
}

TToken TPascalScanner::NextToken(bool passBlanks) {
  for (;;) {
    if (passBlanks) PassBlanks();
    const TToken token = ScanToken();
    if (token == tkEOF) {
      if (IncludeStack.empty()) return tkEOF;
      PopIncludeFile();
      continue;
    }
    if (!Skipping) return token;
  }
}

// Passes over what ScanToken would give as blank, tab and line-end tokens: blanks and tabs,
// and the ends of lines (loading the next line). Stops on any other character, or with no
// line loaded when the reader has ended (ScanToken then gives tkEOF). Blanks are a third of
// the tokens of a source file, so they are passed over here without the token round.
void TPascalScanner::PassBlanks() {
  while (ScanPos != kNoPos) {
    const char* const line = lineText_.data();
    const char* p = line + ScanPos;
    while (*p == ' ' || *p == '\t') ++p;
    ScanPos = static_cast<size_t>(p - line);
    if (*p != 0) return;
    FetchLine();
  }
}

// Be careful when changing this function: it decides the scanner's speed.
TToken TPascalScanner::ScanToken() {
  TextBuffer->clear();
  if (ScanPos == kNoPos && !FetchLine()) return scannedToken_ = tkEOF;

  const size_t start = ScanPos;
  const char* const line = lineText_.data();
  const char* p = line + start;
  TToken token;
  switch (kCharClasses[At(p)]) {
    case ccLineEnd:
      FetchLine();  // a failure shows at the next call
      return scannedToken_ = tkLineEnding;
    case ccBlank:
      return scannedToken_ = ScanWhitespace(' ');
    case ccTab:
      return scannedToken_ = ScanWhitespace('\t');
    case ccString:
      return scannedToken_ = ScanStringLiteral(start);
    case ccDollar:
      ++p;
      while (kIsHexDigit[At(p)]) ++p;
      token = tkNumber;
      break;
    case ccAmpersand:
      ++p;
      while (*p >= '0' && *p <= '7') ++p;
      token = tkNumber;
      break;
    case ccPercent:
      ++p;
      while (*p == '0' || *p == '1') ++p;
      token = tkNumber;
      break;
    case ccDigit:
      return scannedToken_ = ScanNumber(start);
    case ccWordStart:
      ++p;
      while (kIsWordChar[At(p)]) ++p;
      token = LookupKeyword(line + start, static_cast<size_t>(p - line) - start);
      AppendRange(*TextBuffer, line + start, p);
      ScanPos = static_cast<size_t>(p - line);
      return scannedToken_ = token;
    case ccSingle:
      token = kSingleSymbols[At(p)];
      ++p;
      break;
    case ccParen:
      if (p[1] == '*') return scannedToken_ = ScanParenComment(start);
      ++p;
      token = tkBraceOpen;
      break;
    case ccStar:
      token = p[1] == '*' ? tkPower : tkMul;
      p += token == tkPower ? 2 : 1;
      break;
    case ccDot:
      token = p[1] == '.' ? tkDotDot : tkDot;
      p += token == tkDotDot ? 2 : 1;
      break;
    case ccSlash:
      if (p[1] == '/') {
        // The text runs to the line end, which stays for the next token.
        const char* const textStart = p + 2;
        p = textStart;
        while (*p != 0) ++p;
        AppendRange(*TextBuffer, textStart, p);
        token = tkComment;
      } else {
        ++p;
        token = tkDivision;
      }
      break;
    case ccColon:
      token = p[1] == '=' ? tkAssign : tkColon;
      p += token == tkAssign ? 2 : 1;
      break;
    case ccLess:
      token = p[1] == '>' ? tkNotEqual : p[1] == '=' ? tkLessEqualThan : tkLessThan;
      p += token == tkLessThan ? 1 : 2;
      break;
    case ccGreater:
      token = p[1] == '='   ? tkGreaterEqualThan
              : p[1] == '<' ? tkSymmetricalDifference
                            : tkGreaterThan;
      p += token == tkGreaterThan ? 1 : 2;
      break;
    case ccBrace:
      token = ScanBraceComment(start);
      if (token == tkComment && !TextBuffer->empty() && (*TextBuffer)[0] == '$')
        token = HandleDirective(token);
      return scannedToken_ = token;
    default:  // ccInvalid
      if (!Skipping) RaiseErrorFmt(pscanner::SErrInvalidCharacter.Text(), {std::string_view(p, 1)});
      // Passed over while skipping; ReadToken drops whatever this is, as long as it is not EOF.
      ++p;
      token = tkWhitespace;
      break;
  }
  // Numbers keep their source text; symbols have none.
  if (token == tkNumber) AppendRange(*TextBuffer, line + start, p);
  ScanPos = static_cast<size_t>(p - line);
  return scannedToken_ = token;
}

// A run of blanks (or of tabs) that goes on into the following lines for as long as they
// begin with the same character; the line ends passed over give no token of their own.
TToken TPascalScanner::ScanWhitespace(char blank) {
  const TToken token = blank == ' ' ? tkWhitespace : tkTab;
  for (;;) {
    const char* const line = lineText_.data();
    const char* p = line + ScanPos;
    while (*p == blank) ++p;
    ScanPos = static_cast<size_t>(p - line);
    if (*p != 0) return token;
    if (!FetchLine()) return token;
    if (lineText_.empty() || lineText_[0] != blank) return token;
  }
}

// A decimal number: digits, then either an exponent or a fraction of digits and exponents.
TToken TPascalScanner::ScanNumber(size_t start) {
  const char* const line = lineText_.data();
  const char* p = line + start;
  while (kIsDigit[At(p)]) ++p;
  if (*p == 'E' || *p == 'e') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    while (kIsDigit[At(p)]) ++p;
  } else if (*p == '.' && (kIsDigit[At(p + 1)] || p[1] == 'E' || p[1] == 'e')) {
    // Only a fraction takes the ".": 1..9 is a number, a range and a number.
    ++p;
    while (kIsDigit[At(p)] || *p == 'E' || *p == 'e') {
      if (*p == 'E' || *p == 'e') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
      } else {
        ++p;
      }
    }
  }
  AppendRange(*TextBuffer, line + start, p);
  ScanPos = static_cast<size_t>(p - line);
  return tkNumber;
}

// A run of quoted pieces and "#" code pieces, kept as written: tkChar for one code piece
// alone, tkString for anything else.
TToken TPascalScanner::ScanStringLiteral(size_t start) {
  const char* const line = lineText_.data();
  const char* p = line + start;
  int pieces = 0;
  bool quoted = false;
  for (;;) {
    if (*p == '\'') {
      quoted = true;
      ++p;
      for (;;) {
        if (*p == 0) {
          ScanPos = static_cast<size_t>(p - line);
          // Skipped text need not be Pascal: a lone apostrophe there, as in "don't", ends
          // its piece at the line end.
          if (Skipping) {
            AppendRange(*TextBuffer, line + start, p);
            return tkString;
          }
          RaiseError(pscanner::SErrOpenString.Text());
        }
        if (*p == '\'') {
          if (p[1] != '\'') break;
          ++p;  // a doubled quote belongs to the piece
        }
        ++p;
      }
      ++p;  // the closing quote
    } else if (*p == '#') {
      ++p;
      if (*p == '$') {
        ++p;
        if (*p != 0) ++p;  // taken without a test, but never the line end
        while (kIsHexDigit[At(p)]) ++p;
      } else {
        if (*p != 0) ++p;
        while (kIsDigit[At(p)]) ++p;
      }
    } else {
      break;
    }
    ++pieces;
  }
  AppendRange(*TextBuffer, line + start, p);
  ScanPos = static_cast<size_t>(p - line);
  return pieces == 1 && !quoted ? tkChar : tkString;
}

// "(*" to the first "*)", over as many lines as needed; no nesting and no text. The end of
// the input inside it gives tkEOF.
TToken TPascalScanner::ScanParenComment(size_t start) {
  size_t pos = start + 2;
  for (;;) {
    const char* const line = lineText_.data();
    for (const char* p = line + pos; *p != 0; ++p) {
      if (p[0] == '*' && p[1] == ')') {
        ScanPos = static_cast<size_t>(p + 2 - line);
        return tkComment;
      }
    }
    if (!FetchLine()) return tkEOF;
    pos = 0;
  }
}

// "{" to its matching "}", over as many lines as needed; braces nest unless po_delphi is set.
// The text is what lies between the outer braces, each line end inside stored as LF. The end
// of the input inside it gives tkEOF.
TToken TPascalScanner::ScanBraceComment(size_t start) {
  const bool nests = !DialectOptions.Contains(po_delphi);
  int depth = 1;
  size_t pos = start + 1;
  for (;;) {
    const char* const line = lineText_.data();
    const char* textStart = line + pos;
    const char* p = textStart;
    for (; *p != 0; ++p) {
      if (*p == '}') {
        if (--depth == 0) {
          AppendRange(*TextBuffer, textStart, p);
          ScanPos = static_cast<size_t>(p + 1 - line);
          return tkComment;
        }
      } else if (*p == '{' && nests) {
        ++depth;
      }
    }
    AppendRange(*TextBuffer, textStart, p);
    *TextBuffer += '\n';
    if (!FetchLine()) {
      TextBuffer->clear();
      return tkEOF;
    }
    pos = 0;
  }
}
