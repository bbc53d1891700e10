#pragma once
// Builds GNU gettext .mo catalogue bytes in either byte order, for tests that need a form
// msgfmt does not write or a file to damage on purpose.

#include <string>
#include <utility>
#include <vector>

namespace rtl_test {

// entries: (original, translation) pairs, written in the order given, with no hash table.
std::string BuildMoBytes(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian);

}  // namespace rtl_test
