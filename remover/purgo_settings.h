#pragma once
// The settings of purgo. The option reader (remover/purgo_options.h) fills a PurgoOptions
// before the first file specification; the road hands it to the walk read-only, as rm hands
// its rm_options to the removal, and the walk keeps what it counts in PurgoCounters of its
// own. The rest is program-wide.

#include <cstdint>
#include <string>

#include "rtl/dos_clock.h"
#include "rtl/program.h"

// What the options set.
struct PurgoOptions {
  bool OptDirectory = false;
  bool OptForce = false;
  bool OptInteractive = false;
  bool OptRecursive = false;
  bool OptVerbose = false;
  int32_t RetryCount = 1;  // attempts in all at a removal that the system refuses with 5
  int32_t RetryWait = 5;   // seconds before each further attempt
};

// What the walk of one specification counts, from 0 for each specification.
struct PurgoCounters {
  int32_t MatchCount = 0;  // entries the file specification reached
  int LastIOResult = 0;    // code of the last erase or directory removal, until read
};

struct PurgoSettings {
  rtl::ExitProcedure SavedExitProc = nullptr;
  std::string ProgramPath;  // argument 0 as DOS gives it, at the front of every error line
  rtl::DosClock* Clock = &rtl::SystemClock();  // what waits are measured on
};

extern PurgoSettings Purgo;

// The settings as they are at start (for tests that run several commands in one process).
void PurgoResetSettings();
