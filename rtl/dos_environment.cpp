/*
 * Both functions return their own string and turn a failed lookup into a plain value, not an
 * error.
 */
#include "rtl/dos_environment.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "rtl/dos_path.h"

namespace rtl {

std::string GetEnv(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value == nullptr ? std::string() : std::string(value);
}

std::string ProgramFullPath(std::string_view fallback) {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string(fallback);
  // readlink writes no terminating zero, so the length must come from n.
  return DosPathOfHost(std::string_view(buffer, static_cast<size_t>(n)));
}

}  // namespace rtl
