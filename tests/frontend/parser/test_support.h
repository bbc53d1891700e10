#pragma once
// A parser over source text in memory, with a container that makes plain elements and
// remembers where each was made.

#include <memory>
#include <string>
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

struct ParserOver {
  explicit ParserOver(const std::string& text, const std::string& name = "test.pp") {
    Scanner.OpenMainSource(std::make_unique<TStringLineReader>(text), name);
  }
  TFileResolver Resolver;
  TPascalScanner Scanner{&Resolver};
  RecordingContainer Container;
  TPasParser Parser{&Scanner, &Resolver, &Container};
};

}  // namespace parser_testing
