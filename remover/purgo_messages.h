#pragma once
// The lines purgo writes to standard output: verbose lines, error lines (the program's full
// path, ": ", the text) and the yes/no question. Texts are cut at 255 characters.

#include <cstdint>
#include <string>
#include <string_view>

#include "remover/purgo_settings.h"

// a + b as a text of purgo: cut at 255 characters.
std::string PurgoJoin(std::string_view a, std::string_view b);

// The line, when the verbose option is on.
void PurgoShowVerbose(const PurgoOptions& options, std::string_view text);
void PurgoWriteError(std::string_view text);
void PurgoReportError(std::string_view text);
// The error line with " (" code ")" behind the text; silenced by the force option.
void PurgoReportErrorCode(const PurgoOptions& options, std::string_view text, int code);
std::string PurgoNumberToText(int32_t number);
// Asks "<path>: <prompt>'<name>'? " and reads the answer: yes when it begins with y or Y.
bool PurgoAskUser(std::string_view prompt, std::string_view name);
