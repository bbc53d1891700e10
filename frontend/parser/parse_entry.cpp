// The parse entry: the predefined conditional symbols, the parts of the input command line,
// and the parse of its one source file.

#include "frontend/parser/parse_entry.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_messages.h"
#include "frontend/scanner/file_resolver.h"
#include "frontend/scanner/scanner.h"
#include "rtl/string_list.h"

namespace {

// Further symbols that a target operating system implies.
struct ImpliedSymbols {
  std::string_view Os;
  std::string_view First;
  std::string_view Second;
};
constexpr ImpliedSymbols kImpliedSymbols[] = {
    {"LINUX", "UNIX", ""},     {"FREEBSD", "BSD", "UNIX"}, {"NETBSD", "BSD", "UNIX"},
    {"SUNOS", "SOLARIS", "UNIX"}, {"GO32V2", "DPMI", ""},  {"BEOS", "UNIX", ""},
    {"QNX", "UNIX", ""}};

void DefinePredefinedSymbols(TPascalScanner& scanner, const std::string& osTarget,
                             const std::string& cpuTarget) {
  TDefinedSymbols& symbols = scanner.DefinedSymbols;
  symbols.Add("ZRV");
  symbols.Add("QMR");
  const std::string os = rtl::UpperCase(osTarget);
  symbols.Add(os);
  for (const ImpliedSymbols& implied : kImpliedSymbols) {
    if (os != implied.Os) continue;
    symbols.Add(implied.First);
    if (!implied.Second.empty()) symbols.Add(implied.Second);
    break;
  }
  symbols.Add("CPU" + rtl::UpperCase(cpuTarget));
  symbols.Add(rtl::SameText(cpuTarget, "x86_64") ? "CPU64" : "CPU32");
}

// The local state of one parse entry call that the command-line parts change.
struct CommandLineState {
  TPascalScanner& Scanner;
  TFileResolver& Resolver;
  std::string FileName;
  bool HaveFileName = false;

  void AddIncludeDir(std::string_view directory) {
    // An empty directory is the current one, as DOS expands an empty name.
    Resolver.AddIncludeDir(directory.empty() ? std::string_view(".") : directory);
  }

  // One part, at least one character long.
  void HandleCommandLinePart(std::string_view part) {
    if (part.size() >= 2 && part[0] == '-') {
      switch (part[1]) {
        case 'd':
          Scanner.DefinedSymbols.Add(rtl::UpperCase(part.substr(2)));
          break;
        case 'I':
          AddIncludeDir(part.substr(2));
          break;
        case 'F':
          if (part.size() >= 3 && part[2] == 'i') AddIncludeDir(part.substr(3));
          break;
        case 'S':
          if (part.size() >= 3 && part[2] == 'd') Scanner.DialectOptions.Include(po_delphi);
          break;
        default:
          break;  // other options are ignored
      }
      return;
    }
    if (HaveFileName) throw Exception(pparser::SErrMultipleSourceFiles.Text());
    FileName = std::string(part);
    HaveFileName = true;
  }
};

}  // namespace

ElementRef<TPasModule> ParseSourceCommandLine(TPasTreeContainer* container, const char* commandLine,
                                              const std::string& osTarget, const std::string& cpuTarget) {
  // Declared in this order so that they are freed parser first, then scanner, then resolver.
  auto resolver = std::make_unique<TFileResolver>();
  auto scanner = std::make_unique<TPascalScanner>(resolver.get());
  DefinePredefinedSymbols(*scanner, osTarget, cpuTarget);
  auto parser = std::make_unique<TPasParser>(scanner.get(), resolver.get(), container);

  // Parts end at every blank; there is no quoting. Options after the file name still count,
  // since the parse starts only after all parts are handled.
  CommandLineState state{*scanner, *resolver, {}, false};
  const std::string_view line =
      commandLine == nullptr ? std::string_view() : std::string_view(commandLine);
  size_t start = 0;
  while (start <= line.size()) {
    size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    if (end > start) state.HandleCommandLinePart(line.substr(start, end - start));
    start = end + 1;
  }
  if (!state.HaveFileName) throw Exception(pparser::SErrNoSourceGiven.Text());

  scanner->OpenMainFile(state.FileName);
  return parser->ReadMain();
}
