#pragma once
// Options of purgo, from PURGO_OPTS and from the command line, with the help screen, the
// version line and the report of a bad option (each of which ends the program).

#include <array>
#include <string>
#include <string_view>

#include "remover/purgo_settings.h"

// The version behind "purgo - version ": the release date, year, month, day.
inline constexpr std::string_view kPurgoVersion = "20261219";

// The reading of the options: what they set, and the state of the reading itself, which
// ends with the reader.
struct PurgoOptionReader {
  PurgoOptions Options;
  bool EndOfOptions = false;  // set by the word "--"
  std::string EnvOptions;     // the value of PURGO_OPTS, at most 255 characters
  std::string CurrentArg;     // the option word being handled
};

// Handles one word that begins with "-": a long option, "--" (EndOfOptions), or a cluster of
// short ones.
void PurgoParseOption(PurgoOptionReader& reader, std::string_view word);

// Reads the retry number, and the wait behind a ",", that follow the T or the Y of TRY at
// position p of word, stores them and leaves p on the last character taken.
void PurgoParseRetryOption(PurgoOptions& options, const std::string& word, size_t& p);

// Takes the options of EnvOptions word by word; "--" ends the variable only.
void PurgoTakeEnvironmentOptions(PurgoOptionReader& reader);

// The help screen; its fifth line begins with the program's full path.
std::array<std::string, 28> PurgoHelpLines();

[[noreturn]] void PurgoShowHelp();
[[noreturn]] void PurgoShowVersion();
[[noreturn]] void PurgoReportBadOption(std::string_view text);
