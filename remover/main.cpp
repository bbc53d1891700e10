// purgo: removes files and directory trees named by DOS file specifications.

#include <string>
#include <vector>

#include "remover/purgo_main.h"
#include "remover/purgo_settings.h"
#include "rtl/dos_environment.h"
#include "rtl/dos_path.h"
#include "rtl/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  Purgo.ProgramPath = rtl::CutTo255(rtl::ProgramFullPath(argc > 0 ? argv[0] : "purgo"));
  // purgo reports by run-time error numbers: whatever escapes the road stops with one.
  return rtl::RunProgram(
      [&] {
        PurgoMain(arguments);
        return 0;
      },
      rtl::UncaughtException::RunError);
}
