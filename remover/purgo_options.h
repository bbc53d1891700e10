#pragma once
// Options of purgo, from PURGO_OPTS and from the command line, with the help screen, the
// version line and the report of a bad option (each of which ends the program).

#include <array>
#include <string>
#include <string_view>

#include "remover/purgo_settings.h"

// The version behind "purgo - version ": the release date, year, month, day.
inline constexpr std::string_view kPurgoVersion = "20261219";

// Handles one word that begins with "-": a long option, "--" (Purgo.EndOfOptions), or a
// cluster of short ones.
void PurgoParseOption(PurgoOptions& options, std::string_view word);

// Reads the retry number, and the wait behind a ",", that follow the T or the Y of TRY at
// position p of word, stores them and leaves p on the last character taken.
void PurgoParseRetryOption(PurgoOptions& options, const std::string& word, size_t& p);

// Takes the options of Purgo.EnvOptions word by word; "--" ends the variable only.
void PurgoTakeEnvironmentOptions(PurgoOptions& options);

// The help screen; its fifth line begins with the program's full path.
std::array<std::string, 28> PurgoHelpLines();

[[noreturn]] void PurgoShowHelp();
[[noreturn]] void PurgoShowVersion();
[[noreturn]] void PurgoReportBadOption(std::string_view text);
