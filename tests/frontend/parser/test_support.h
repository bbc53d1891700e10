#pragma once
// A parser over source text in memory, with a container that makes plain elements and
// remembers where each was made, and the tests' access to the parser's core steps.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/scanner/line_reader.h"
#include "frontend/parser/parser.h"

namespace parser_testing {

class RecordingContainer : public TPasTreeContainer {
 public:
  struct Made {
    std::string Name;
    TPasMemberVisibility Visibility;
    std::string File;
    int32_t Line;
  };

  ElementRef<TPasElement> MakeElement(TPTreeElement elementClass, const std::string& name,
                                      TPasElement* parent, TPasMemberVisibility visibility,
                                      const std::string& sourceFileName,
                                      int32_t sourceLine) override {
    ElementRef<TPasElement> element =
        NewPlacedElement(elementClass, name, parent, visibility, sourceFileName, sourceLine);
    MadeElements.push_back({name, visibility, sourceFileName, sourceLine});
    return element;
  }

  std::vector<Made> MadeElements;
};

// The parser's core steps, which only its readers call, for the tests of the core: the
// token history, required tokens, errors, hint words, operators and element creation.
class ParserAccess {
 public:
  explicit ParserAccess(TPasParser& parser) : parser_(parser) {}

  TToken ActiveToken() const { return parser_.ActiveToken; }
  std::string_view ActiveText() const { return parser_.ActiveText; }
  void ReadNextToken() { parser_.ReadNextToken(); }
  void PushBackToken() { parser_.PushBackToken(); }
  void RequireToken(TToken token) { parser_.RequireToken(token); }
  std::string RequireIdentifier() { return parser_.RequireIdentifier(); }
  [[noreturn]] void RaiseParseError(const std::string& message) const {
    parser_.RaiseParseError(message);
  }
  std::string TokenDisplayText() const { return parser_.TokenDisplayText(); }
  bool TokenIsHint(TPasMemberHint& hint) const { return parser_.TokenIsHint(hint); }
  bool IsHintToken() const { return parser_.IsHintToken(); }
  TPasMemberHints ReadHints(TPasElement* element, bool semicolonRequired) {
    return parser_.ReadHints(element, semicolonRequired);
  }
  TExprOpCode TokenToOpCode(TToken token) { return parser_.TokenToOpCode(token); }
  static int OperatorPriority(TToken token) { return TPasParser::OperatorPriority(token); }
  ElementRef<TPasElement> MakeElement(TPTreeElement elementClass, const std::string& name,
                                      TPasElement* parent) {
    return parser_.MakeElement(elementClass, name, parent);
  }
  ElementRef<TPasElement> MakeMember(TPTreeElement elementClass, const std::string& name,
                                     TPasElement* parent, TPasMemberVisibility visibility) {
    return parser_.MakeMember(elementClass, name, parent, visibility);
  }

 private:
  TPasParser& parser_;
};

// A parser over the text, reached through its core steps (Parser).
struct ParserOver {
  explicit ParserOver(const std::string& text, const std::string& name = "test.pp") {
    Scanner.OpenMainSource(std::make_unique<TStringLineReader>(text), name);
  }
  TFileResolver Resolver;
  TPascalScanner Scanner{&Resolver};
  RecordingContainer Container;
  TPasParser Reader{&Scanner, &Resolver, &Container};
  ParserAccess Parser{Reader};
};

}  // namespace parser_testing
