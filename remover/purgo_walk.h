#pragma once
// The removal walk over one file specification: a drive's root, a directory or a pattern of
// names; the file pass, the directory pass with -r, and the named directory removed last;
// prompts, protection clearing, attempts with waits, and the error and verbose lines.
//
// Below the drive's root the walk never follows a link, whatever changes while it runs: every
// directory it searches is held open (rtl::DosDirectory) while its entries are found, checked
// and removed relative to it, and a subdirectory is opened from the directory that holds it.
// The entry that a search found carries what is known of it to the protection check and to
// the removal. The host's root (rtl::DosDirectory::IsHostRoot) is never walked as a whole, and
// with -r no pattern in it is: a name there walks only the one tree it names.

#include <string>
#include <string_view>

#include "remover/purgo_settings.h"
#include "rtl/dos_directory.h"

// The walk only reads the options; what it counts goes into counters.

// The code of the last erase or directory removal, read and cleared.
int PurgoLastIOResult(PurgoCounters& counters);

// Clears the read-only and system bits of the entry as the walk holds it for its removal. The
// host's mode is never changed: a file that is not removed keeps its mode, and so does every
// other name (a hard link) of one that is.
void PurgoClearProtection(rtl::DosEntry& entry);

// Removes one file or directory named by a full DOS path, looked up first as the walk looks its
// entries up (a name that finds nothing fails with the code of its look-up); the walk itself
// removes the entries its searches found, as they were found.
void PurgoRemoveFile(const PurgoOptions& options, PurgoCounters& counters, const std::string& path);
void PurgoRemoveDirectory(const PurgoOptions& options, PurgoCounters& counters, const std::string& path);

// Walks one specification, a full DOS path.
void PurgoRemoveSpecification(const PurgoOptions& options, PurgoCounters& counters, const std::string& specPath);
