// The documentation engine's two trees with many entries under one module: a description file
// documenting every element of a large unit, and the links registered for them. Time should
// grow in proportion to the number of entries.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "classchart/quillet_engine.h"

namespace {

// The process id in the name keeps simultaneous runs from sharing a file.
std::string ScratchFile(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name + "." + std::to_string(getpid());
}

void BM_LoadDescriptionFileOfOneModule(benchmark::State& state) {
  const std::string path = ScratchFile("bench_descriptions.xml");
  {
    // The enclosing block ends the stream's life here, which flushes and closes the file before
    // the first load reads it.
    std::ofstream file(path, std::ios::binary);
    file << "<?xml version=\"1.0\"?>\n<descriptions><package name=\"lib\"><module name=\"Widgets\">\n";
    // Every element has its own name, so the single module gets as many different entries as the
    // range asks for.
    for (int64_t i = 0; i < state.range(0); ++i)
      file << "<element name=\"TWidget" << i << "\"><short>A widget</short></element>\n";
    file << "</module></package></descriptions>\n";
  }
  for (auto _ : state) {
    // A new engine for each iteration starts with no entries from the last one; its construction
    // and destruction are timed too.
    TQuilletEngine engine;
    engine.LoadDescriptionFile(path, false);
    benchmark::DoNotOptimize(engine.DocTreeRoot.get());
  }
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Runs 4096, 16384, 65536 and 262144 entries; linear growth shows as about four times the time per
// step.
BENCHMARK(BM_LoadDescriptionFileOfOneModule)
    ->RangeMultiplier(4)
    ->Range(4096, 262144)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Needs no scratch file. Building the name and link strings is timed along with the registration,
// a small cost for each link.
void BM_RegisterLinksOfOneModule(benchmark::State& state) {
  for (auto _ : state) {
    TQuilletEngine engine;
    // The package and module are registered before the links below them, so the loop adds only
    // entries under an existing module.
    engine.RegisterLink("#lib", "lib/index.html");
    engine.RegisterLink("#lib.Widgets", "lib/widgets/index.html");
    for (int64_t i = 0; i < state.range(0); ++i) {
      const std::string name = "TWidget" + std::to_string(i);
      engine.RegisterLink("#lib.Widgets." + name, "lib/widgets/" + name + ".html");
    }
    benchmark::DoNotOptimize(engine.LinkTreeRoot.get());
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegisterLinksOfOneModule)
    ->RangeMultiplier(4)
    ->Range(4096, 262144)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
