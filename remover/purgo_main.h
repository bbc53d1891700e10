#pragma once
// The road of purgo: exit procedure, options, then each file specification in turn.

#include <string>
#include <vector>

// Replaces every "/" of text by "\".
void PurgoSlashesToBackslashes(std::string& text);

// The program block; arguments without argument 0.
void PurgoMain(const std::vector<std::string>& arguments);
