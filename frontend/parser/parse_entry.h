#pragma once
// The one entry into the front end: one compiler-style command line naming one Pascal source
// file, parsed through a tree container.

#include <string>

#include "frontend/tree/tree.h"

// Sets up a file resolver, a scanner with the predefined conditional symbols and a parser,
// applies the command line's parts ("-d" symbols, "-I"/"-Fi" include directories, "-Sd"
// Delphi mode, one source file name; split at blanks), and reads the source file as a unit
// or a program. Resolver, scanner and parser are freed on every path. commandLine may be
// nil (taken as empty). The module read comes with a reference of the caller's own; the
// container's package, when there is one, holds it as well. Raises Exception for no or two
// source files, EFileNotFoundError for a source file that does not exist, EParserError for
// errors in the source.
ElementRef<TPasModule> ParseSourceCommandLine(TPasTreeContainer* container, const char* commandLine,
                                              const std::string& osTarget, const std::string& cpuTarget);
