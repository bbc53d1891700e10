// Scanner throughput over a generated Pascal source of more than 20 MB: from a file, as a
// run reads it, and from memory, the raw tokenising alone, also with CR-only line ends.
// Reports MB/s (10^6 bytes).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "frontend/scanner/file_resolver.h"
#include "frontend/scanner/line_reader.h"
#include "frontend/scanner/scanner.h"

namespace {

constexpr size_t kMinimumSize = 20u * 1000u * 1000u;

// Declarations, routines, comments, directives, strings and numbers in the mix that real
// units have, with names varied so that keyword lookup sees many different words.
std::string GenerateSource() {
  std::string source = "unit Generated;\r\n\r\ninterface\r\n\r\nuses WidgetBase, WidgetLists;\r\n\r\n";
  for (int i = 0; source.size() < kMinimumSize; ++i) {
    const std::string n = std::to_string(i);
    source +=
        "type\r\n"
        "  { TWidget" +
        n + " keeps a value and a caption; see also TWidget" + n +
        "List }\r\n"
        "  TWidget" +
        n +
        " = class(TBaseWidget)\r\n"
        "  private\r\n"
        "    FValue" +
        n +
        ": Integer;\r\n"
        "    FCaption: string;\r\n"
        "    FItems: array[0..15] of Double;\r\n"
        "  protected\r\n"
        "    procedure SetValue(const AValue: Integer); virtual;\r\n"
        "    function GetCaption: string; override;\r\n"
        "  public\r\n"
        "    constructor Create(AOwner: TBaseWidget); override;\r\n"
        "    destructor Destroy; override;\r\n"
        "    property Value: Integer read FValue" +
        n + " write SetValue default " + n +
        ";\r\n"
        "  end;\r\n"
        "\r\n"
        "{$IFDEF DEBUG}\r\n"
        "const TraceName" +
        n + " = 'trace ''" + n +
        "''' + #13#10;\r\n"
        "{$ELSE}\r\n"
        "const Limit" +
        n + " = $FF" + n + " + 1.5e-3 * " + n +
        ";\r\n"
        "{$ENDIF}\r\n"
        "\r\n"
        "procedure TWidget" +
        n +
        ".SetValue(const AValue: Integer);\r\n"
        "var\r\n"
        "  I: Integer; // loop counter\r\n"
        "begin\r\n"
        "  (* only changes notify *)\r\n"
        "  if FValue" +
        n +
        " <> AValue then\r\n"
        "  begin\r\n"
        "    for I := Low(FItems) to High(FItems) do FItems[I] := I * 0.5;\r\n"
        "    FValue" +
        n +
        " := AValue;\r\n"
        "    FCaption := Format('%d items', [AValue]);\r\n"
        "  end;\r\n"
        "end;\r\n\r\n";
  }
  return source + "implementation\r\n\r\nend.\r\n";
}

const std::string& Source() {
  static const std::string source = GenerateSource();
  return source;
}

// The same source with old Macintosh line ends (CR alone), which the line reader must split
// as fast as CR LF.
const std::string& CrOnlySource() {
  static const std::string source = [] {
    std::string text;
    text.reserve(Source().size());
    for (size_t i = 0; i < Source().size(); ++i)
      if (!(Source()[i] == '\n' && i > 0 && Source()[i - 1] == '\r')) text += Source()[i];
    return text;
  }();
  return source;
}

// The generated source as a file, removed when the program ends.
class SourceFile {
 public:
  SourceFile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/norvale-bench-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    path_ = pattern;
    std::ofstream out(path_, std::ios::binary);
    out << Source();
    if (!out) throw std::runtime_error("cannot write " + path_);
  }
  ~SourceFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

size_t ScanToEnd(TPascalScanner& scanner) {
  size_t tokens = 0;
  while (scanner.ReadToken() != tkEOF) ++tokens;
  return tokens;
}

void Report(benchmark::State& state, size_t tokens, const std::string& source = Source()) {
  const double bytes =
      static_cast<double>(source.size()) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
  state.counters["tokens"] = static_cast<double>(tokens);
}

void BM_ScanFile(benchmark::State& state) {
  static const SourceFile file;
  size_t tokens = 0;
  for (auto _ : state) {
    TFileResolver resolver;
    TPascalScanner scanner(&resolver);
    scanner.OpenMainFile(file.Path());
    tokens = ScanToEnd(scanner);
    benchmark::DoNotOptimize(tokens);
  }
  Report(state, tokens);
}

// Scans text held in memory, so that only the scanner is measured.
void ScanMemory(benchmark::State& state, const std::string& source) {
  size_t tokens = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto reader = std::make_unique<TStringLineReader>(source);
    state.ResumeTiming();
    TFileResolver resolver;
    TPascalScanner scanner(&resolver);
    scanner.OpenMainSource(std::move(reader), "generated.pp");
    tokens = ScanToEnd(scanner);
    benchmark::DoNotOptimize(tokens);
  }
  Report(state, tokens, source);
}

void BM_ScanMemory(benchmark::State& state) { ScanMemory(state, Source()); }
void BM_ScanMemoryCrOnly(benchmark::State& state) { ScanMemory(state, CrOnlySource()); }

BENCHMARK(BM_ScanFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanMemoryCrOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
