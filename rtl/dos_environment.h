#pragma once
// The environment and the program's own path, as DOS gives them to a program.

#include <string>
#include <string_view>

namespace rtl {

// The value of an environment variable; empty when it is not set.
std::string GetEnv(std::string_view name);

// The program's own full path (argument 0 as DOS gives it): the DOS form of the running
// executable's host path, or that host path when no drive holds it. fallback (the host's
// argument 0) serves when the executable cannot be found.
std::string ProgramFullPath(std::string_view fallback);

}  // namespace rtl
