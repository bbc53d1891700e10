/*
 * Builds purgo's output lines and hands them to the console functions, with the program path in
 * front of errors and questions. In the error lines the 255-character cut applies to the text
 * alone, so a long path does not shorten the message.
 */
#include "remover/purgo_messages.h"

#include <algorithm>

#include "remover/purgo_console.h"
#include "remover/purgo_settings.h"
#include "rtl/dos_path.h"
#include "rtl/text_file.h"

std::string PurgoJoin(std::string_view a, std::string_view b) {
  std::string out;
  out.reserve(std::min(a.size() + b.size(), rtl::kMaxShortString));
  out += a.substr(0, rtl::kMaxShortString);
  // b gets only the room left: behind 250 characters of a, 5 of b survive.
  if (out.size() < rtl::kMaxShortString) out += b.substr(0, rtl::kMaxShortString - out.size());
  return out;
}

void PurgoShowVerbose(const PurgoOptions& options, std::string_view text) {
  if (options.OptVerbose) ConsoleWriteLine(text.substr(0, rtl::kMaxShortString));
}

void PurgoWriteError(std::string_view text) {
  std::string line = Purgo.ProgramPath;
  line += ": ";
  line += text.substr(0, rtl::kMaxShortString);
  ConsoleWriteLine(line);
}

void PurgoReportError(std::string_view text) { PurgoWriteError(text); }

void PurgoReportErrorCode(const PurgoOptions& options, std::string_view text, int code) {
  if (options.OptForce) return;
  std::string line = Purgo.ProgramPath;
  line += ": ";
  line += text.substr(0, rtl::kMaxShortString);
  // Added after the cut, so the code is shown even behind a text of full length.
  line += " (";
  line += std::to_string(code);
  line += ")";
  ConsoleWriteLine(line);
}

std::string PurgoNumberToText(int32_t number) { return std::to_string(number); }

bool PurgoAskUser(std::string_view prompt, std::string_view name) {
  std::string question = Purgo.ProgramPath;
  question += ": ";
  question += prompt;
  question += "'";
  question += name;
  question += "'? ";
  ConsoleWrite(question);
  const std::string answer = rtl::ReadConsoleLine();
  // Only the first character counts; an empty answer means no.
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}
