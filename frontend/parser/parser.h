#pragma once
// TPasParser, the recursive-descent parser of the front end: here its core, on which every
// grammar reader stands. It reads significant tokens from the scanner with a history that
// lets two tokens be put back, requires tokens and identifiers, raises parse errors that
// name the file, line and column, reads hint words, and creates elements through the tree
// container at the scanner's position. The grammar readers (types, expressions, statements,
// modules and declarations, routines and classes) are members of this class as well.

#include <array>
#include <cstdint>
#include <string>

#include "frontend/scanner/file_resolver.h"
#include "frontend/scanner/scanner.h"
#include "frontend/scanner/tokens.h"
#include "frontend/tree/enums.h"
#include "frontend/tree/tree.h"
#include "rtl/exceptions.h"

// A parse error, with the position where it arose. Scanner errors met while the parser reads
// tokens arrive as this class too.
class EParserError : public Exception {
 public:
  // EParserError.CreateAt: the message as given, and the position.
  EParserError(std::string message, std::string fileName, int32_t row, int32_t column)
      : Exception(std::move(message)),
        ErrorFile(std::move(fileName)),
        ErrorRow(row),
        ErrorColumn(column) {}
  const char* ClassName() const noexcept override { return "EParserError"; }

  std::string ErrorFile;
  int32_t ErrorRow;     // first line 1
  int32_t ErrorColumn;  // 0-based
};

class TPasParser {
 public:
  // The parser owns none of the three.
  TPasParser(TPascalScanner* scanner, TFileResolver* resolver, TPasTreeContainer* container);
  TPasParser(const TPasParser&) = delete;
  TPasParser& operator=(const TPasParser&) = delete;

  // Makes the next significant token current: a token put back first, else the scanner's
  // next one that is no blank, tab, comment or line end.
  void ReadNextToken();
  // Steps back one token; at most two in a row (one while only one has been read).
  void PushBackToken();
  // Reads the next token; a parse error unless it is the given one.
  void RequireToken(TToken token);
  // RequireToken(tkIdentifier), then the identifier's text.
  std::string RequireIdentifier();
  // Raises an EParserError for the message at the scanner's position.
  [[noreturn]] void RaiseParseError(const std::string& message) const;

  // The current token as messages name it: "Identifier " and the text for an identifier,
  // else its name in TokenNames.
  std::string TokenNameForMessage() const;
  // The current token as source text: the text of an identifier, string, number or
  // character, else its name in TokenNames.
  std::string TokenDisplayText() const;

  // Whether the current token is a hint word, and which (hint is left alone when not).
  bool TokenIsHint(TPasMemberHint& hint) const;
  bool IsHintToken() const;
  // Reads the hint words that follow; they become the element's hints when one is given.
  // The token behind them is put back, or required to be ";" when semicolonRequired.
  TPasMemberHints ReadHints(TPasElement* element, bool semicolonRequired);

  // New elements through the container, at the scanner's file and line: with visibility
  // visDefault, or with the member's visibility. The caller gets the one reference and hands
  // it on to the element's holder.
  ElementRef<TPasElement> MakeElement(TPTreeElement elementClass, const std::string& name,
                                      TPasElement* parent);
  ElementRef<TPasElement> MakeMember(TPTreeElement elementClass, const std::string& name,
                                     TPasElement* parent, TPasMemberVisibility visibility);
  template <typename T>
  ElementRef<T> MakeElementOf(const std::string& name, TPasElement* parent) {
    return Container->MakeElementOf<T>(name, parent, visDefault, TokenSource->SourceName,
                                       TokenSource->LineNumber);
  }
  template <typename T>
  ElementRef<T> MakeMemberOf(const std::string& name, TPasElement* parent,
                             TPasMemberVisibility visibility) {
    return Container->MakeElementOf<T>(name, parent, visibility, TokenSource->SourceName,
                                       TokenSource->LineNumber);
  }

  // Immutable after creation; not owned.
  TFileResolver* const Resolver;
  TPascalScanner* const TokenSource;
  TPasTreeContainer* const Container;

  // The current token and its text, as the scanner gave them; tkEOF before the first read.
  TToken ActiveToken = tkEOF;
  std::string ActiveText;
  // The unit or program being read, while its readers run; not owned.
  TPasModule* ModuleInProgress = nullptr;

 private:
  // The last tokens taken from the scanner, oldest first. Entries below ReplayIndex have been
  // delivered; entries from it on were put back and come again before the scanner is asked.
  std::array<TToken, 2> RecentTokens{};
  std::array<std::string, 2> RecentTexts;
  int32_t ReplayIndex = 0;
  int32_t RecentCount = 0;
};
