#pragma once
// Shared pieces of tarvik's end-to-end tests: running the program in a scratch directory and
// the fixed texts it writes.

#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace tarvik_test {

// The banner, CR LF included.
std::string Banner();
// The usage text, CR LF included.
std::string Usage();

testing_support::ProcessResult RunTarvik(const testing_support::ScratchDir& dir,
                                         const std::vector<std::string>& args);

// Compiles a .po text into dir/relativeMo with msgfmt; fails the test when msgfmt fails.
void MakeCatalogue(const testing_support::ScratchDir& dir, const std::string& relativeMo,
                   const std::string& poText);

// Matches the run-time's report of an unhandled exception of the given class; the message
// must contain messagePart.
void ExpectUnhandledReport(const std::string& tail, const std::string& className,
                           const std::string& messagePart);

}  // namespace tarvik_test
