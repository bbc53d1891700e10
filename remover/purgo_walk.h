#pragma once
// The removal walk over one file specification: a drive's root, a directory or a pattern of
// names; the file pass, the directory pass with -r, and the named directory removed last;
// prompts, protection clearing, attempts with waits, and the error and verbose lines.

#include <string>
#include <string_view>

#include "remover/purgo_settings.h"

// The walk only reads the options; what it counts goes into counters.

// The code of the last erase or directory removal, read and cleared.
int PurgoLastIOResult(PurgoCounters& counters);

// Clears the read-only and system bits of the entry itself (a link is left as it is).
void PurgoClearProtection(std::string_view path);

void PurgoRemoveFile(const PurgoOptions& options, PurgoCounters& counters, const std::string& path);
void PurgoRemoveDirectory(const PurgoOptions& options, PurgoCounters& counters, const std::string& path);

// True when a DOS path leads to the host's root "/" (through a drive, a link or ".."): the
// walk never takes that as a whole.
bool PurgoIsHostRoot(const std::string& dosPath);

// Walks one specification, a full DOS path.
void PurgoRemoveSpecification(const PurgoOptions& options, PurgoCounters& counters, const std::string& specPath);
