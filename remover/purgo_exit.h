#pragma once
// The exit procedure of purgo: turns a run-time error stop into one of its own messages.

#include <string>

// The line for run-time error number.
std::string PurgoExitMessage(int number);

// Puts the saved exit procedure back; after a run-time error stop, clears the error (so the
// run-time writes no report of its own), writes its line and an empty line and leaves the
// number as the exit code.
void PurgoExitHandler();
