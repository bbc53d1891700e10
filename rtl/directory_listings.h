#pragma once
// The names in host directories for the case-blind name lookup (dos_path.h), kept from one
// lookup to the next: a run that opens a thousand files, each naming an include file in
// another case than the disk has it, would otherwise list the include directory again for
// every one of them.
//
// A kept listing answers only while the directory's stamp (device, inode, size and the times
// of its last change) is the one it had when it was listed, and the caller's stat of the
// directory gives the stamp to compare. A file system's clock moves in ticks (of up to two
// seconds), and two changes within one tick leave the same stamp; so a listing is kept only
// when the directory's last change lies further back than that when it is read, and a later
// change then always gives another stamp. Each thread keeps listings of its own, a few
// directories of a bounded size.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// The entry of the host directory whose name equals name ignoring ASCII case, the first in
// byte order; nothing when none does or the directory cannot be read. hostDir is the
// directory's host path ("" for the working directory) and dirStat its stat, just taken.
std::optional<std::string> FindListedEntryIgnoringCase(const std::string& hostDir,
                                                       const struct stat& dirStat,
                                                       std::string_view name);

}  // namespace rtl
