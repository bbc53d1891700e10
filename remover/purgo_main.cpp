#include "remover/purgo_main.h"

#include "remover/purgo_exit.h"
#include "remover/purgo_messages.h"
#include "remover/purgo_options.h"
#include "remover/purgo_settings.h"
#include "remover/purgo_walk.h"
#include "rtl/dos_environment.h"
#include "rtl/dos_path.h"
#include "rtl/program.h"

namespace {

constexpr std::string_view kNoCurrentDrive =
    ": refusing a name without a drive: the working directory lies on no drive";

}  // namespace

void PurgoSlashesToBackslashes(std::string& text) {
  for (char& c : text)
    if (c == '/') c = '\\';
}

void PurgoMain(const std::vector<std::string>& arguments) {
  Purgo.SavedExitProc = rtl::ExitProc;
  rtl::ExitProc = PurgoExitHandler;

  PurgoOptionReader reader;
  reader.EnvOptions = rtl::CutTo255(rtl::GetEnv("PURGO_OPTS"));
  PurgoTakeEnvironmentOptions(reader);

  if (arguments.empty()) PurgoShowHelp();
  size_t next = 0;
  while (next < arguments.size() && arguments[next].size() > 1 && arguments[next][0] == '-' &&
         !reader.EndOfOptions) {
    reader.CurrentArg = rtl::CutTo255(arguments[next++]);
    PurgoParseOption(reader, reader.CurrentArg);
  }
  if (next == arguments.size()) PurgoShowHelp();  // options alone name nothing to remove

  // From here on the options are settled: the walk only reads them.
  const PurgoOptions& settled = reader.Options;
  for (; next < arguments.size(); ++next) {
    const std::string& argument = arguments[next];
    std::string spec = argument;
    PurgoSlashesToBackslashes(spec);
    PurgoCounters counters;
    // An empty argument would expand to the current directory; it names nothing. A path
    // longer than a text holds is not walked: cut, it would name something else.
    if (spec.empty()) {
    } else if (!rtl::HasDosMeaning(spec)) {
      // No drive's root stands in for a current directory that does not exist.
      PurgoReportError(PurgoJoin(argument, kNoCurrentDrive));
      continue;
    } else {
      const std::string fullPath = rtl::ExpandFileName(spec);
      if (fullPath.size() <= rtl::kMaxShortString) PurgoRemoveSpecification(settled, counters, fullPath);
    }
    if (counters.MatchCount == 0) PurgoReportError(PurgoJoin(argument, ": No such file or directory"));
  }
}
