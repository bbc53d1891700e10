#pragma once
// Helpers for the grammar tests: a tree container that stands where the documentation
// engine stands for the parser, and parses of source text held in memory.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/parser/parser.h"

namespace parser_testing {

// Makes exactly the class it is handed with the source position, follows the latest module,
// and finds a name the plain way: the first declaration of that name in the latest module's
// interface, walked from the front. Its package holds every module parsed through it. With
// HoldClasses it keeps a reference of its own to each class type, as the class-tree engine
// does, and gives them back before its package.
class TreeContainer : public TPasTreeContainer {
 public:
  TreeContainer();
  ~TreeContainer() override;

  ElementRef<TPasElement> MakeElement(TPTreeElement elementClass, const std::string& name,
                                      TPasElement* parent, TPasMemberVisibility visibility,
                                      const std::string& sourceFileName, int32_t sourceLine) override;
  TPasElement* LookupElement(const std::string& name) override;
  TPasModule* LookupModule(const std::string& name) override;

  TPasModule* LastModule = nullptr;
  bool HoldClasses = false;
  ElementRefList<TPasClassType> HeldClasses;

 private:
  ElementRef<TPasPackage> package_;
};

// Parses source as the main file named name through container: the module read, with the
// caller's reference (the only one when the container has no package).
ElementRef<TPasModule> ParseSourceHeld(TreeContainer& container, const std::string& source,
                                       const std::string& name = "test.pp");
// The same through a container with its package, which holds the module on.
TPasModule* ParseSource(TreeContainer& container, const std::string& source,
                        const std::string& name = "test.pp");

// The message of the EParserError that parsing source raises; "(no error)" when it parses.
std::string ParseErrorOf(const std::string& source);

// A unit whose interface holds declarations (and whose implementation is never read).
std::string UnitWith(const std::string& declarations);

// The first declaration named name in the module's interface (its implementation part for a
// program); nil when there is none.
TPasElement* Declared(TPasModule* module, const std::string& name);

// One case of a grammar table: a source and the dump of what it reads. A unit's
// declarations are given alone and the dump is of its interface section; a whole module is
// given with its heading and the dump is of the module.
struct GrammarCase {
  std::string What;
  std::string Source;
  std::string Dump;
  bool WholeModule = false;
};
inline void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.What; }

// Whether the case's source parses and dumps as the case says.
::testing::AssertionResult ParsesTo(const GrammarCase& c);

}  // namespace parser_testing
