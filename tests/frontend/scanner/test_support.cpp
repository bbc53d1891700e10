/*
 * Runs Pascal source held in memory through a real scanner and hands back its tokens, or the
 * message of the error it raised, so that tests compare plain values. Each scan function builds
 * its own ScannerOver, so no scanner state carries over between calls. The file helpers write real
 * files and probe how the run-time matches names.
 */
#include "tests/frontend/scanner/test_support.h"

#include <fstream>
#include <memory>
#include <stdexcept>

#include "frontend/scanner/line_reader.h"
#include "rtl/text_file.h"
#include "tests/support/scratch_dir.h"

namespace scanner_testing {

std::string Describe(const std::vector<Tok>& tokens) {
  std::string result;
  for (const Tok& t : tokens) {
    if (!result.empty()) result += ' ';
    result += TokenName(t.Kind);
    if (!t.Text.empty()) result += "[" + t.Text + "]";
  }
  return result;
}

ScannerOver::ScannerOver(const std::string& text, TPOptionSet options, const std::string& name) {
  Scanner.DialectOptions = options;
  Scanner.OpenMainSource(std::make_unique<TStringLineReader>(text), name);
}

std::vector<Tok> ScannerOver::All() {
  std::vector<Tok> tokens;
  for (TToken t = Scanner.ReadToken(); t != tkEOF; t = Scanner.ReadToken()) {
    tokens.push_back({t, Scanner.ScannedText()});
    // A scanner that stops advancing would never give tkEOF; the cap turns that hang into a failed
    // test.
    if (tokens.size() > 100000) throw std::runtime_error("scanner does not end");
  }
  return tokens;
}

std::vector<Tok> ScannerOver::Significant() {
  std::vector<Tok> tokens;
  for (const Tok& t : All())
    if (t.Kind != tkWhitespace && t.Kind != tkTab && t.Kind != tkLineEnding && t.Kind != tkComment)
      tokens.push_back(t);
  return tokens;
}

std::vector<Tok> ScanAll(const std::string& text, TPOptionSet options) {
  return ScannerOver(text, options).All();
}

std::vector<Tok> ScanSignificant(const std::string& text, TPOptionSet options) {
  return ScannerOver(text, options).Significant();
}

std::string ScanError(const std::string& text, TPOptionSet options) {
  ScannerOver over(text, options);
  try {
    over.All();
  } catch (const EScannerError& e) {
    return e.Message();
  }
  return "";
}

void WriteFile(const std::string& path, const std::string& contents) {
  // Binary mode keeps every "\r" and "\n" as given, which the line-end tests depend on.
  std::ofstream out(path, std::ios::binary);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool RunTimeIgnoresNameCase() {
  testing_support::ScratchDir dir;
  WriteFile(dir / "Probe.txt", "");
  return rtl::FileExists(dir / "PROBE.TXT");
}

}  // namespace scanner_testing
