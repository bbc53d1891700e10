#include "remover/purgo_exit.h"

#include "remover/purgo_console.h"
#include "remover/purgo_settings.h"
#include "rtl/dos_errors.h"
#include "rtl/program.h"

std::string PurgoExitMessage(int number) {
  switch (number) {
    case rtl::kDosTooManyOpenFiles:
      return "Increase the FILES directive in CONFIG.SYS!!";
    case rtl::kDosAccessDenied:
    case rtl::kDosDiskWriteError:
    case rtl::kDosWriteProtected:
    // The run-time's numbers for the critical errors a disk may give.
    case 151:
    case 152:
    case 154:
    case 156:
    case 157:
    case 158:
    case 160:
    case 161:
    case 162:
      return "I/O error (" + std::to_string(number) + ")!!";
    case 202:  // stack overflow
      return "Directory tree too deep!!";
    default:
      return "Internal error (" + std::to_string(number) + ")!!";
  }
}

void PurgoExitHandler() {
  rtl::ExitProc = Purgo.SavedExitProc;
  if (!rtl::RunErrorPending) return;
  rtl::RunErrorPending = false;
  // Standard output may be what failed; a line that cannot be written is given up.
  ConsoleWriteQuietly(PurgoExitMessage(rtl::ExitCode) + "\r\n\r\n");
}
