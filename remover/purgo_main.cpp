#include "remover/purgo_main.h"

#include "remover/purgo_exit.h"
#include "remover/purgo_messages.h"
#include "remover/purgo_options.h"
#include "remover/purgo_runtime.h"
#include "remover/purgo_settings.h"
#include "remover/purgo_walk.h"
#include "rtl/dos_environment.h"
#include "rtl/dos_path.h"

void PurgoSlashesToBackslashes(std::string& text) {
  for (char& c : text)
    if (c == '/') c = '\\';
}

void PurgoMain(const std::vector<std::string>& arguments) {
  Purgo.SavedExitProc = ExitProc;
  ExitProc = PurgoExitHandler;

  Purgo.EnvOptions = rtl::CutTo255(rtl::GetEnv("PURGO_OPTS"));
  PurgoTakeEnvironmentOptions();

  if (arguments.empty()) PurgoShowHelp();
  size_t next = 0;
  while (next < arguments.size() && arguments[next].size() > 1 && arguments[next][0] == '-' &&
         !Purgo.EndOfOptions) {
    Purgo.CurrentArg = rtl::CutTo255(arguments[next++]);
    PurgoParseOption(Purgo.CurrentArg);
  }
  if (next == arguments.size()) PurgoShowHelp();  // options alone name nothing to remove

  for (; next < arguments.size(); ++next) {
    const std::string& argument = arguments[next];
    std::string spec = argument;
    PurgoSlashesToBackslashes(spec);
    Purgo.MatchCount = 0;
    // An empty argument would expand to the current directory; it names nothing. A path
    // longer than a text holds is not walked: cut, it would name something else.
    if (!spec.empty()) {
      const std::string fullPath = rtl::ExpandFileName(spec);
      if (fullPath.size() <= rtl::kMaxShortString) PurgoRemoveSpecification(fullPath);
    }
    if (Purgo.MatchCount == 0) PurgoReportError(PurgoJoin(argument, ": No such file or directory"));
  }
}
