#pragma once
// Helpers for the scanner tests: a scanner over text in memory, the token stream it gives,
// and a readable form of tokens for failure messages.

#include <string>
#include <vector>

#include "frontend/scanner/file_resolver.h"
#include "frontend/scanner/scanner.h"

namespace scanner_testing {

struct Tok {
  TToken Kind;
  std::string Text;
  bool operator==(const Tok&) const = default;
};

// "Identifier[foo] ;" style, one entry per token.
std::string Describe(const std::vector<Tok>& tokens);

// A resolver and a scanner reading the given text as the main source named name.
struct ScannerOver {
  explicit ScannerOver(const std::string& text, TPOptionSet options = {},
                       const std::string& name = "test.pp");
  TFileResolver Resolver;
  TPascalScanner Scanner{&Resolver};

  // ReadToken until tkEOF (not included).
  std::vector<Tok> All();
  // The same without blanks, tabs, line ends and comments: what the parser would see.
  std::vector<Tok> Significant();
};

std::vector<Tok> ScanAll(const std::string& text, TPOptionSet options = {});
std::vector<Tok> ScanSignificant(const std::string& text, TPOptionSet options = {});

// The scanner error's message for text scanned to its end, or "" when none is raised.
std::string ScanError(const std::string& text, TPOptionSet options = {});

// Writes a file (creating no directories).
void WriteFile(const std::string& path, const std::string& contents);

// Whether the run-time finds a file under a name that differs from it only in case, as DOS
// does: then every case variant of a name is found as written.
bool RunTimeIgnoresNameCase();

}  // namespace scanner_testing
