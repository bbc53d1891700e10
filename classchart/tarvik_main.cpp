// tarvik: charts the class hierarchy of Pascal sources.

#include <string>
#include <vector>

#include "classchart/build_info.h"
#include "classchart/chart_all_inputs.h"
#include "classchart/tarvik_command_line.h"
#include "classchart/tarvik_messages.h"
#include "frontend/tree/element_pool.h"
#include "rtl/format.h"
#include "rtl/program.h"
#include "rtl/text_file.h"

namespace {

int RunClassChart(const std::vector<std::string>& args) {
  rtl::TextOutput& out = rtl::StdOut();
  out.WriteLine(tarvik::STitle.Text());
  out.WriteLine(rtl::Format(tarvik::SVersion.Text(), {kTarvikVersion, kTarvikBuildDate}));
  out.WriteLine(tarvik::SNotice.Text());

  TarvikSettings settings;
  ReadArguments(settings, args);
  out.WriteLine();
  ChartAllInputs(settings);
  rtl::StdErr().WriteLine(tarvik::SDone.Text());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Each input's syntax tree is thousands of small elements freed at once; free lists by
  // size reuse their blocks without the general heap's sorting and merging.
  element_pool::UseFreeLists();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return rtl::RunProgram([&] { return RunClassChart(args); });
}
