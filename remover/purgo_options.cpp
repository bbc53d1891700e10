/*
 * Turns option words into PurgoOptions fields. PurgoParseOption sends a word to the long or the
 * short parser, and both pass the retry option to PurgoParseRetryOption, which reports through a
 * position how far it read. Words from the environment take the same path into the same reader, so
 * a number parsed later overwrites an earlier one while switches only add up. Help, version and
 * bad options end the program through rtl::Halt, and the code after such calls relies on their not
 * returning.
 */
#include "remover/purgo_options.h"

#include <cstdint>

#include "remover/purgo_messages.h"
#include "remover/purgo_console.h"
#include "remover/purgo_settings.h"
#include "rtl/ascii_case.h"
#include "rtl/program.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits at word[from..]: its end, and its value when it fits a signed 32-bit
// number. Read digit by digit, so no run overflows, leading zeros included.
bool ReadNumber(const std::string& word, size_t from, size_t& end, int32_t& value) {
  // Wide enough for the step past the limit: number is at most 2147483647 before it is multiplied
  // by 10, so the result cannot overflow 64 bits.
  int64_t number = 0;
  bool fits = true;
  end = from;
  while (end < word.size() && IsDigit(word[end])) {
    if (fits) {
      number = number * 10 + (word[end] - '0');
      if (number > INT32_MAX) fits = false;
    }
    // Digits behind an overflow are still passed over, so that end covers the whole run and the
    // error message can quote it in full.
    ++end;
  }
  // A run without digits also returns true with value 0; callers tell it from a typed 0 by end
  // being equal to from.
  value = static_cast<int32_t>(fits ? number : 0);
  return fits;
}

void ParseLongOption(PurgoOptions& options, const std::string& word) {
  std::string name = word.substr(2);
  for (char& c : name) c = rtl::AsciiUpper(c);
  // Neither of these two calls returns, so HELP and VERSION never reach the unrecognized branch
  // below.
  if (name == "HELP") PurgoShowHelp();
  if (name == "VERSION") PurgoShowVersion();
  if (name == "DIRECTORY") {
    options.OptDirectory = true;
  } else if (name == "FORCE") {
    options.OptForce = true;
  } else if (name == "INTERACTIVE") {
    options.OptInteractive = true;
  } else if (name == "RECURSIVE") {
    options.OptRecursive = true;
  } else if (name == "VERBOSE") {
    options.OptVerbose = true;
  } else {
    bool taken = false;
    if (name.starts_with("TRY")) {
      // Index of the Y. The option counts only if the whole name was used up: TRY5 leaves p at 3,
      // and 3 + 1 is its size, while TRY5X also leaves p at 3 but has size 5 and is rejected.
      size_t p = 2;
      PurgoParseRetryOption(options, name, p);
      taken = p + 1 == name.size();
    }
    if (!taken) PurgoReportBadOption(PurgoJoin("unrecognized option '", name + "'"));
  }
}

void ParseShortCluster(PurgoOptions& options, const std::string& word) {
  for (size_t i = 1; i < word.size(); ++i) {
    switch (rtl::AsciiUpper(word[i])) {
      case 'D':
        options.OptDirectory = true;
        break;
      case 'F':
        options.OptForce = true;
        break;
      case 'I':
        options.OptInteractive = true;
        break;
      case 'R':
        options.OptRecursive = true;
        break;
      case 'V':
        options.OptVerbose = true;
        break;
      case 'H':
      case '?':
        // Does not return, so control cannot fall into the next case.
        PurgoShowHelp();
      case 'T':
        // Moves i to the last character taken and the loop steps past it: in -t3v, i goes from 1
        // to 2, and v is then read as an option of its own.
        PurgoParseRetryOption(options, word, i);
        break;
      default:
        PurgoReportBadOption(std::string("invalid option -- ") + word[i]);
    }
  }
}

}  // namespace

void PurgoParseOption(PurgoOptionReader& reader, std::string_view word) {
  const std::string copy(word);
  if (copy.size() >= 2 && copy[1] == '-') {
    if (copy.size() == 2) {
      reader.EndOfOptions = true;
    } else {
      ParseLongOption(reader.Options, copy);
    }
  } else {
    ParseShortCluster(reader.Options, copy);
  }
}

void PurgoParseRetryOption(PurgoOptions& options, const std::string& word, size_t& p) {
  size_t end = 0;
  int32_t value = 0;
  if (!ReadNumber(word, p + 1, end, value)) {
    PurgoReportBadOption(PurgoJoin("invalid value for retry attempts '", word.substr(p + 1, end - p - 1) + "'"));
  }
  // Without digits p stays where it is, so in -tv the v is still read as an option.
  if (end == p + 1) {
    options.RetryCount = 3;
    return;
  }
  options.RetryCount = value;
  p = end - 1;
  // The "," is taken only when something follows it.
  if (end < word.size() && word[end] == ',' && end + 1 < word.size()) {
    // The comma is used up even if no digits follow it: -t5,v leaves the wait as it was and goes
    // on with v.
    p = end;
    const size_t from = end + 1;
    if (!ReadNumber(word, from, end, value)) {
      PurgoReportBadOption(PurgoJoin("invalid value for retry wait time '", word.substr(from, end - from) + "'"));
    }
    if (end == from) return;
    options.RetryWait = value;
    // For -t3,10v this is index 5, the 0, so the cluster continues at v.
    p = end - 1;
  }
}

void PurgoTakeEnvironmentOptions(PurgoOptionReader& reader) {
  const std::string& value = reader.EnvOptions;
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && value[i] == ' ') ++i;
    if (i == value.size()) break;
    size_t end = value.find(' ', i);
    // The last word has no space behind it and runs to the end of the value.
    if (end == std::string::npos) end = value.size();
    const std::string word = value.substr(i, end - i);
    i = end;
    if (word[0] != '-') PurgoShowHelp();  // the variable holds options only
    if (word.size() == 1) continue;      // a lone "-" names no option
    reader.CurrentArg = word;
    PurgoParseOption(reader, reader.CurrentArg);
    if (reader.EndOfOptions) {
      // "--" ends the variable only; the command line still takes options.
      reader.EndOfOptions = false;
      break;
    }
  }
}

std::array<std::string, 28> PurgoHelpLines() {
  return {
      "",
      "Purgo - remove (delete) file(s) with optional retries",
      "",
      "Syntax:",
      Purgo.ProgramPath + " [<options>...] [<file specifications>...]",
      "",
      "<file specifications> may contain wildcards '*' and '?'.",
      "",
      "Options:",
      " -d, --directory                 remove directory. even if non-empty",
      " -f, --force                     ignore non-existent files, never prompt",
      " -i, --interactive               prompt before any removal",
      " -r, -R, --recursive             remove the contents of directories recursively",
      " -v, --verbose                   explain what is being done",
      " --version                       output version information and exit",
      " -h, -?, --help                  display this help and exit",
      " -t[<N>[,<T>]], --try[<N>[,<T>]] in case of errors, retry deleting N times",
      "                                 (default 3 times) waiting T seconds between",
      "                                 individual attempts (default 5 seconds)",
      " --                              stop processing of options",
      "",
      "Options may also be passed via environment variable PURGO_OPTS.",
      "",
      "To remove a file whose name starts with a '-', for example '-file',",
      "use one of these commands:",
      " rm -- -file",
      " rm ./-file",
      "",
  };
}

void PurgoShowHelp() {
  for (const std::string& line : PurgoHelpLines()) ConsoleWriteLine(line);
  rtl::Halt(0);
}

void PurgoShowVersion() {
  ConsoleWriteLine(std::string("purgo - version ") + std::string(kPurgoVersion));
  rtl::Halt(0);
}

void PurgoReportBadOption(std::string_view text) {
  PurgoWriteError(text);
  ConsoleWriteLine();
  PurgoShowHelp();
}
