/*
 * Holds the program-wide settings; a reset keeps only the program path.
 */
#include "remover/purgo_settings.h"

PurgoSettings Purgo;

void PurgoResetSettings() {
  const std::string programPath = Purgo.ProgramPath;
  Purgo = PurgoSettings{};
  Purgo.ProgramPath = programPath;
}
