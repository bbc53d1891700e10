// Reading and writing content files of generated packages: classes spread over many modules,
// each naming an ancestor declared after it and an interface from another module, with their
// members and a link for each. Time should grow in proportion to the number of classes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "classchart/quillet_engine.h"

namespace {

// GenerateContentFile rounds the module count up with this: 4096 classes make 41 modules, the last
// holding 96.
constexpr int kClassesPerModule = 100;

// The process id keeps runs going on at the same time apart; within one process, each file needs
// its own name.
std::string ScratchFile(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name + "." + std::to_string(getpid());
}

// A content file of classes classes, each with four members.
std::string GenerateContentFile(int classes) {
  const int modules = (classes + kClassesPerModule - 1) / kClassesPerModule;
  std::string links = "#lib lib/index.html\r\n";
  std::string text;
  for (int m = 0; m < modules; ++m) {
    const std::string module = "Unit" + std::to_string(m);
    links += " " + module + " lib/" + module + "/index.html\r\n";
    // The first bound ends the last module early when it is not full.
    for (int c = m * kClassesPerModule; c < classes && c < (m + 1) * kClassesPerModule; ++c) {
      const std::string name = "TWidget" + std::to_string(c);
      // Within a module each class descends from the next: class 98 names TWidget99, and class 99
      // ends the chain at TObject. A chain is thus at most 100 classes deep, however many classes
      // there are.
      const std::string ancestor = c + 1 < (m + 1) * kClassesPerModule && c + 1 < classes
                                       ? "#lib." + module + ".TWidget" + std::to_string(c + 1)
                                       : std::string("#rtl.System.TObject");
      links += "  " + name + " lib/" + module + "/" + name + ".html\r\n";
      // The remainder picks one of IWidget0 to IWidget6, so it must stay in step with the loop
      // below that declares those seven.
      text += "#lib." + module + "." + name + " " + ancestor + ",#lib.Unit0.IWidget" + std::to_string(c % 7) +
              "\r\n1VFValue\r\n1MSetValue\r\n3PValue rw\r\n3MPaint\r\n";
    }
  }
  // Built last because links is complete only after the loop.
  std::string head =
      "# Quillet Content File\r\n:link tree\r\n" + links + "\r\n:classes\r\n#rtl.System.TObject \r\n";
  for (int i = 0; i < 7; ++i) head += "#lib.Unit0.IWidget" + std::to_string(i) + " \r\n";
  return head + text;
}

void WriteFile(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // benchmark loads it.
  std::ofstream(path, std::ios::binary) << text;
}

// The file is made once, outside the timing. Each iteration times a fresh engine from construction
// to destruction, so no load meets entries left by an earlier one.
void BM_LoadContentFile(benchmark::State& state) {
  const std::string path = ScratchFile("bench_load.cnt");
  WriteFile(path, GenerateContentFile(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    TQuilletEngine engine;
    engine.LoadContentFile(path, "");
    benchmark::DoNotOptimize(engine.PackageList.size());
  }
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadContentFile)
    ->RangeMultiplier(4)
    ->Range(4096, 65536)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Loading happens once, before the timed loop; each iteration then saves the same engine over the
// same output file.
void BM_SaveContentFile(benchmark::State& state) {
  const std::string in = ScratchFile("bench_save_in.cnt");
  const std::string out = ScratchFile("bench_save_out.cnt");
  WriteFile(in, GenerateContentFile(static_cast<int>(state.range(0))));
  TQuilletEngine engine;
  // The name matches the #lib prefix of the generated classes and links.
  engine.OpenOwnPackage("lib");
  engine.LoadContentFile(in, "");
  for (auto _ : state) engine.SaveContentFile(out);
  std::remove(in.c_str());
  std::remove(out.c_str());
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveContentFile)
    ->RangeMultiplier(4)
    ->Range(4096, 65536)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
