#pragma once
// A host file descriptor held by one owner, closed when the owner lets it go, so that a
// failure between open and close (an allocation that throws) loses none.

#include <unistd.h>

#include <utility>

namespace rtl {

class FileDescriptor {
 public:
  FileDescriptor() noexcept = default;
  // Takes over fd (negative: holds nothing).
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Reset(); }

  int Get() const noexcept { return fd_; }
  bool IsOpen() const noexcept { return fd_ >= 0; }
  // Hands the descriptor on to the caller, who closes it; nothing is held after.
  [[nodiscard]] int Release() noexcept { return std::exchange(fd_, -1); }
  // Closes the descriptor held, if any, and takes over fd.
  void Reset(int fd = -1) noexcept {
    if (const int old = std::exchange(fd_, fd); old >= 0) close(old);
  }

 private:
  int fd_ = -1;
};

}  // namespace rtl
