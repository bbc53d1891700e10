#pragma once
// tarvik's command line: the option words, the "@" list files, the usage and the loading of
// the message catalogues of the language given.

#include <string>
#include <vector>

#include "classchart/tarvik_settings.h"

// Hands every argument to HandleArgument, then loads the catalogues of CatalogueLanguage.
// With no argument at all it shows the usage and ends the program with exit code 0.
void ReadArguments(TarvikSettings& settings, const std::vector<std::string>& args);

// One argument: "-h"/"--help" end the run with 0 after the usage; an option word that is not
// recognised (or a kind or format value that names nothing) ends it with 1.
void HandleArgument(TarvikSettings& settings, const std::string& arg);

// Appends one input; a value beginning with "@" names a list file whose every line is an
// input (EInOutError when it cannot be read).
void AppendInputSpec(TarvikSettings& settings, const std::string& value);

void PrintUsage();
