// purgo: removes files and directory trees named by DOS file specifications.

#include <string>
#include <vector>

#include "remover/purgo_main.h"
#include "remover/purgo_runtime.h"
#include "remover/purgo_settings.h"
#include "rtl/dos_environment.h"
#include "rtl/dos_path.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  Purgo.ProgramPath = rtl::CutTo255(rtl::ProgramFullPath(argc > 0 ? argv[0] : "purgo"));
  return PurgoRunProgram([&] { PurgoMain(arguments); });
}
