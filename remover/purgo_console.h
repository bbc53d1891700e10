#pragma once
// purgo's standard output: every write reaches the descriptor at once, so a line stands
// before the step it announces is taken, and a failed write is run-time error 101.

#include <string_view>

// Standard output, or another descriptor for tests.
void SetConsoleOutput(int fd);
// Writes text at once; a failed write is run-time error 101.
void ConsoleWrite(std::string_view text);
// text + CR LF, in one write.
void ConsoleWriteLine(std::string_view text = {});
// For the exit procedure: a write that fails is given up.
void ConsoleWriteQuietly(std::string_view text);
