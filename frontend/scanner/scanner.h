#pragma once
// TPascalScanner turns a Pascal source file, and the files it includes, into tokens: words,
// keywords, numbers, strings, symbols, comments, blanks and line ends. It carries out the
// conditional and include directives found in brace comments and keeps the file name, line
// number and column of the scan for messages.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/scanner/defined_symbols.h"
#include "frontend/scanner/file_resolver.h"
#include "frontend/scanner/line_reader.h"
#include "frontend/scanner/tokens.h"
#include "rtl/enum_set.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"

// A scanner error; it carries only its message.
class EScannerError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EScannerError"; }
};

// How the innermost open conditional treats its branches.
enum TPascalScannerPPSkipMode : int32_t {
  ppSkipNone,        // no conditional is open
  ppSkipIfBranch,    // the first branch is skipped, an ELSE branch is read
  ppSkipElseBranch,  // the first branch is read, an ELSE branch is skipped
  ppSkipAll,         // the conditional lies inside a skipped branch
};

// Dialect options: po_delphi makes brace comments end at the first "}".
enum TPOptions : int32_t { po_delphi };
using TPOptionSet = rtl::EnumSet<TPOptions>;

// The state of the including file at an include directive.
struct TIncludeStackItem {
  std::unique_ptr<TLineReader> SavedSource;
  std::string SavedName;
  std::string SavedLine;
  int32_t SavedLineNumber = 0;
  size_t SavedPos = 0;  // just behind the directive
};

class TPascalScanner {
 public:
  // Open conditionals allowed at once.
  static constexpr int32_t kMaxSkipDepth = 255;
  // Include files allowed open at once, so that a file including itself ends with an error.
  static constexpr size_t kMaxIncludeDepth = 64;

  explicit TPascalScanner(TFileResolver* resolver);
  TPascalScanner(const TPascalScanner&) = delete;
  TPascalScanner& operator=(const TPascalScanner&) = delete;
  ~TPascalScanner();

  // Opens the main file through the resolver (EFileNotFoundError passes through), names it
  // exactly as passed and sets the resolver's main-file directory from the name.
  void OpenMainFile(const std::string& fileName);
  // Makes the reader the main source under the name, for source text that is not a file;
  // included files are still found through the resolver, beside sourceName.
  void OpenMainSource(std::unique_ptr<TLineReader> reader, const std::string& sourceName);

  // The next token that is not skipped, its text in ScannedText(); tkEOF after the end of the
  // main file, on every call.
  TToken ReadToken();
  // ReadToken for a reader that has no use for blanks, tabs and line ends and keeps the texts
  // of tokens itself: blanks, tabs and line ends are passed over without being made tokens,
  // the token returned is ReadToken's next one of another kind, and its text goes into text
  // (ScannedText() keeps what it held). The parser reads every token this way, into its token
  // history, so that a token's text is copied once.
  TToken ReadNonBlankToken(std::string& text);

  // Where the scan stands, for messages and element positions. The name of the file being
  // read: the main file's name as passed, an included file's as the resolver opened it.
  const std::string& SourceName() const { return sourceName_; }
  // The current line's number in that file: 0 before its first line.
  int32_t LineNumber() const { return lineNumber_; }
  // Characters of the current line before the scan position; 0 while no line is loaded.
  int32_t CurrentColumn() const { return ScanPos == kNoPos ? 0 : static_cast<int32_t>(ScanPos); }
  // The text of the token ReadToken gave last; one buffer, reused for every token.
  const std::string& ScannedText() const { return scannedText_; }
  // The current line without its line end.
  const std::string& LineText() const { return lineText_; }

  // Conditional state, read by tests.
  TPascalScannerPPSkipMode SkipMode() const { return SkipModeValue; }
  bool IsSkipping() const { return Skipping; }
  int32_t SkipDepth() const { return Depth; }
  size_t IncludeDepth() const { return IncludeStack.size(); }

  // --- Set by the parse entry before the main file is opened.
  // Defined conditional symbols, upper case, in the order defined; looked up ignoring case.
  TDefinedSymbols DefinedSymbols;
  TPOptionSet DialectOptions;

 private:
  static constexpr size_t kNoPos = static_cast<size_t>(-1);

  [[noreturn]] void RaiseError(const std::string& message) const;
  [[noreturn]] void RaiseErrorFmt(std::string_view format,
                                  std::initializer_list<rtl::FormatArg> args) const;

  // Raw tokenising (scanner.cpp).
  // One raw token from the current line; ReadToken's step.
  TToken ScanToken();
  TToken NextToken(bool passBlanks);
  void PassBlanks();
  bool FetchLine();
  TToken ScanWhitespace(char blank);
  TToken ScanNumber(size_t start);
  TToken ScanStringLiteral(size_t start);
  TToken ScanBraceComment(size_t start);
  TToken ScanParenComment(size_t start);

  // Directives, conditionals and includes (scanner_directives.cpp).
  TToken HandleDirective(TToken token);
  TToken HandleInclude(std::string_view param);
  void OpenConditional(TPascalScannerPPSkipMode modeWhenReading, bool startSkipping);
  void HandleElse();
  void HandleEndif();
  bool IsDefined(std::string_view symbol) const;
  void Define(std::string_view symbol);
  void Undefine(std::string_view symbol);
  void PopIncludeFile();

  // Immutable after creation.
  TFileResolver* Resolver;  // not owned

  // Scanning state.
  std::string sourceName_;
  int32_t lineNumber_ = 0;
  TToken scannedToken_ = tkEOF;
  std::string scannedText_;
  std::string lineText_;
  std::string* TextBuffer = &scannedText_;      // where a token's text goes (ReadNonBlankToken)
  std::unique_ptr<TLineReader> LineSource;      // the file being read; none before the main file
  size_t ScanPos = kNoPos;                      // into LineText; none while no line is loaded
  std::vector<TIncludeStackItem> IncludeStack;  // innermost last

  // Conditional state: it belongs to the scanner, not to a file.
  TPascalScannerPPSkipMode SkipModeValue = ppSkipNone;
  bool Skipping = false;
  int32_t Depth = 0;
  std::array<TPascalScannerPPSkipMode, kMaxSkipDepth + 1> SavedSkipModes{};
  std::array<bool, kMaxSkipDepth + 1> SavedSkipFlags{};
};
