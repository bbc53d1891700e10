// libFuzzer target: any bytes as a main source, scanned to the end. Included files come
// from a small fixed directory beside this file. Besides crashes, hangs and leaks it checks
// that the scan position stays on its line and that the nesting limits hold.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "frontend/scanner/file_resolver.h"
#include "frontend/scanner/line_reader.h"
#include "frontend/scanner/scanner.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  TFileResolver resolver;
  TPascalScanner scanner(&resolver);
  scanner.DefinedSymbols.Add("X");
  scanner.DefinedSymbols.Add("X");
  // The first byte picks the dialect, so both comment rules get explored.
  if (size > 0 && (data[0] & 1) != 0) scanner.DialectOptions.Include(po_delphi);
  scanner.OpenMainSource(std::make_unique<TStringLineReader>(std::move(text)),
                         FUZZ_INCLUDE_DIR "/fuzz.pp");
  try {
    for (TToken token = scanner.ReadToken(); token != tkEOF; token = scanner.ReadToken()) {
      Check(token >= tkEOF && token <= tkTab);
      Check(static_cast<size_t>(scanner.CurrentColumn()) <= scanner.LineText().size());
      Check(scanner.SkipDepth() >= 0 && scanner.SkipDepth() <= TPascalScanner::kMaxSkipDepth);
      Check(scanner.IncludeDepth() <= TPascalScanner::kMaxIncludeDepth);
      if (token == tkIdentifier || token == tkNumber || token == tkString || token == tkChar)
        Check(!scanner.ScannedText().empty());
    }
    Check(scanner.ReadToken() == tkEOF);
  } catch (const EScannerError&) {
    // Malformed input is reported, which is all that is asked of it.
  }
  return 0;
}
