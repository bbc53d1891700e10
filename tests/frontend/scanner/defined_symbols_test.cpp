// The defined symbols: case, copies, removal of every copy, order, and the cost of a lookup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/scanner/defined_symbols.h"
#include "tests/frontend/scanner/test_support.h"

namespace {

struct Step {
  char Action;  // 'a' Add, 'i' Include, 'r' Remove
  std::string Symbol;
};

struct SymbolCase {
  std::vector<Step> Steps;
  std::vector<std::string> Expected;  // Symbols() afterwards
};

TEST(DefinedSymbols, KeepCaseCopiesAndOrder) {
  const std::vector<SymbolCase> cases = {
      {{{'a', "debug"}, {'a', "Debug"}}, {"DEBUG", "DEBUG"}},
      {{{'i', "x"}, {'i', "X"}, {'i', "y"}}, {"X", "Y"}},
      {{{'a', "x"}, {'a', "y"}, {'a', "x"}, {'r', "X"}}, {"Y"}},
      {{{'r', "absent"}, {'a', "z"}}, {"Z"}},
      // A symbol defined again after its removal comes last, where it was added.
      {{{'a', "a"}, {'a', "b"}, {'r', "a"}, {'a', "a"}}, {"B", "A"}},
      // Enough removals that the stored order is compacted on the way.
      {{{'a', "1"}, {'a', "2"}, {'a', "3"}, {'a', "4"}, {'a', "5"}, {'r', "2"}, {'r', "4"},
        {'r', "1"}, {'a', "2"}, {'r', "5"}, {'a', "6"}, {'i', "3"}},
       {"3", "2", "6"}},
      // Bytes above 127 are kept and compared as they are.
      {{{'a', "\xe9t\xe9"}, {'i', "\xc9T\xc9"}}, {"\xe9T\xe9", "\xc9T\xc9"}},
  };
  for (const SymbolCase& c : cases) {
    TDefinedSymbols symbols;
    std::string steps;
    for (const Step& step : c.Steps) {
      steps += std::string(1, step.Action) + ":" + step.Symbol + " ";
      if (step.Action == 'a') symbols.Add(step.Symbol);
      if (step.Action == 'i') symbols.Include(step.Symbol);
      if (step.Action == 'r') symbols.Remove(step.Symbol);
    }
    EXPECT_EQ(symbols.Symbols(), c.Expected) << steps;
    EXPECT_EQ(symbols.Count(), c.Expected.size()) << steps;
    for (const std::string& symbol : c.Expected) {
      EXPECT_TRUE(symbols.Contains(symbol)) << steps << "| " << symbol;
      std::string lower = symbol;
      for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      EXPECT_TRUE(symbols.Contains(lower)) << steps << "| " << lower;
    }
  }
}

TEST(DefinedSymbols, RemovedSymbolsAreNoLongerDefined) {
  TDefinedSymbols symbols;
  symbols.Add("TRACE");
  symbols.Add("trace");
  symbols.Add("OTHER");
  symbols.Remove("Trace");
  EXPECT_FALSE(symbols.Contains("TRACE"));
  EXPECT_TRUE(symbols.Contains("other"));
  EXPECT_FALSE(symbols.Contains("OTHE"));
  EXPECT_FALSE(symbols.Contains(" OTHER"));
}

// A source that defines many symbols and tests each of them, the last defined first: a walk
// over the list would compare about n * n / 2 symbols, a lookup by name a few per test.
TEST(DefinedSymbols, EachTestComparesAFewSymbolsWhateverTheirNumber) {
  constexpr int kSymbols = 20000;
  std::string source;
  for (int i = 0; i < kSymbols; ++i) source += "{$DEFINE SETTING_" + std::to_string(i) + "}\n";
  for (int i = kSymbols - 1; i >= 0; --i) {
    const std::string name = "setting_" + std::to_string(i);
    source += "{$IFDEF " + name + "}d{$ENDIF}{$UNDEF " + name + "}{$IFNDEF " + name + "}u{$ENDIF}\n";
  }
  scanner_testing::ScannerOver over(source);
  size_t defined = 0;
  size_t undefined = 0;
  for (TToken token = over.Scanner.ReadToken(); token != tkEOF; token = over.Scanner.ReadToken()) {
    if (token != tkIdentifier) continue;
    if (over.Scanner.ScannedText() == "d") ++defined;
    if (over.Scanner.ScannedText() == "u") ++undefined;
  }
  EXPECT_EQ(defined, static_cast<size_t>(kSymbols));
  EXPECT_EQ(undefined, static_cast<size_t>(kSymbols));
  EXPECT_EQ(over.Scanner.DefinedSymbols.Count(), 0u);
  // 3 * kSymbols tests and defines look symbols up; a walk would make about 3 * 10^8 comparisons.
  EXPECT_LT(over.Scanner.DefinedSymbols.ComparisonsMade(), 10u * kSymbols);
}

}  // namespace
