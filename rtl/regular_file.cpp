#include "rtl/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>

#include "rtl/dos_errors.h"
#include "rtl/dos_path.h"
#include "rtl/exceptions.h"
#include "rtl/file_descriptor.h"

namespace rtl {

std::optional<std::string> ReadRegularFileUpTo(const std::string& fileName, size_t maxSize) {
  std::optional<std::string> host = HostPathOf(CutTo255(fileName));
  if (!host) throw EInOutError(kDosPathNotFound);  // a drive that does not exist, or a name without a DOS meaning
  // Checked before opening so that a FIFO or a device is never opened at all, and again on
  // the descriptor in case the name changed in between.
  struct stat st;
  if (stat(host->c_str(), &st) != 0) {
    const int err = errno;
    // Only a name not found as written is looked up ignoring case, so the common case costs nothing.
    std::optional<std::string> other;
    if (err == ENOENT || err == ENOTDIR) other = HostPathIgnoringCase(*host);
    if (!other) throw EInOutError(DosErrorOfErrno(err));
    host = std::move(other);
    if (stat(host->c_str(), &st) != 0) throw EInOutError(DosErrorOfErrno(errno));
  }
  if (!S_ISREG(st.st_mode)) throw EInOutError(kDosAccessDenied);
  const FileDescriptor file(open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.IsOpen()) throw EInOutError(DosErrorOfErrno(errno));
  const int fd = file.Get();
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw EInOutError(kDosAccessDenied);

  if (static_cast<unsigned long long>(st.st_size) > maxSize) return std::nullopt;

  // One byte more than the size lets the final read see the end without growing the buffer,
  // and one byte past the limit is enough to see that a file is too large.
  const size_t readLimit = maxSize < SIZE_MAX ? maxSize + 1 : SIZE_MAX;
  std::string data(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t used = 0;
  for (;;) {
    if (used == data.size()) {
      if (used == readLimit) return std::nullopt;
      data.resize(data.size() <= readLimit / 2 ? data.size() * 2 : readLimit);
    }
    const ssize_t n = read(fd, data.data() + used, data.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(kDosDiskReadError);
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  data.resize(used);
  return data;
}

std::string ReadRegularFile(const std::string& fileName) { return *ReadRegularFileUpTo(fileName, SIZE_MAX); }

}  // namespace rtl
