#pragma once
// The program-wide settings and counters of purgo: filled while the options are read, and
// only read afterwards, mostly by the walk.

#include <cstdint>
#include <string>

#include "remover/purgo_runtime.h"
#include "rtl/dos_clock.h"

struct PurgoSettings {
  // What the options set.
  bool OptDirectory = false;
  bool OptForce = false;
  bool OptInteractive = false;
  bool OptRecursive = false;
  bool OptVerbose = false;
  int32_t RetryCount = 1;  // attempts in all at a removal that the system refuses with 5
  int32_t RetryWait = 5;   // seconds before each further attempt
  bool EndOfOptions = false;

  // Reading the options.
  std::string EnvOptions;  // the value of PURGO_OPTS, at most 255 characters
  std::string CurrentArg;  // the option word being handled

  // The walk.
  int32_t MatchCount = 0;  // entries the current specification reached
  int LastIOResult = 0;    // code of the last erase or directory removal, until read

  ExitProcedure SavedExitProc = nullptr;
  std::string ProgramPath;  // argument 0 as DOS gives it, at the front of every error line
  rtl::DosClock* Clock = &rtl::SystemClock();  // what waits are measured on
};

extern PurgoSettings Purgo;

// The settings as they are at start (for tests that run several commands in one process).
void PurgoResetSettings();
