#include "rtl/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "rtl/dos_attributes.h"
#include "rtl/dos_errors.h"
#include "rtl/dos_path.h"
#include "rtl/exceptions.h"
#include "rtl/file_descriptor.h"
#include "rtl/regular_file.h"

namespace rtl {

namespace {

// Output is written out once this much is buffered.
constexpr size_t kFlushSize = 64 * 1024;

constexpr char kCtrlZ = '\x1a';

}  // namespace

TextInput::TextInput(const std::string& fileName) : fileName_(fileName), data_(ReadRegularFile(fileName)) {
  const size_t eof = data_.find(kCtrlZ);
  if (eof != std::string::npos) data_.resize(eof);
}

// Hot path: the scanner reads every source line through here. memchr finds the next LF at
// machine speed, and its place is kept, so that a file of CR-only line ends does not search
// to the end of the file for every line; a CR is looked for only before that LF.
bool TextInput::ReadLine(std::string& line) {
  if (pos_ >= data_.size()) return false;
  const char* const base = data_.data();
  const size_t size = data_.size();
  if (nextLf_ == std::string::npos || nextLf_ < pos_) {
    const void* lf = std::memchr(base + pos_, '\n', size - pos_);
    nextLf_ = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - base) : size;
  }
  const void* cr = std::memchr(base + pos_, '\r', nextLf_ - pos_);
  const size_t stop = cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - base) : nextLf_;
  line.assign(base + pos_, stop - pos_);
  if (stop == size) {
    pos_ = size;
    return true;
  }
  pos_ = stop + 1;
  if (base[stop] == '\r' && pos_ < size && base[pos_] == '\n') ++pos_;
  return true;
}

TextOutput::TextOutput(const std::string& fileName) : owned_(true) {
  std::optional<std::string> host = HostPathOf(CutTo255(fileName));
  if (!host) throw EInOutError(kDosPathNotFound);  // a drive that does not exist, or a name without a DOS meaning
  // An existing file whose name differs only in case is the one DOS rewrites; a new name, or
  // a directory written in another case, is found the same way.
  struct stat st;
  if (lstat(host->c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    if (std::optional<std::string> other = HostPathIgnoringCase(*host)) host = std::move(other);
  }
  // DOS refuses to open a read-only file for writing, for every user: the owner's write
  // permission stands for that attribute, so root's power to write is not asked. An existing
  // file is therefore opened without truncation, tested, and only then emptied; a file made
  // here is new whatever the mask left of its permissions.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY;
  FileDescriptor file(open(host->c_str(), kFlags | O_EXCL, 0666));
  if (!file.IsOpen() && errno == EEXIST) {
    file.Reset(open(host->c_str(), kFlags, 0666));
    struct stat opened;
    if (file.IsOpen()) {
      if (fstat(file.Get(), &opened) != 0) throw EInOutError(DosErrorOfErrno(errno));
      if (S_ISREG(opened.st_mode)) {
        if ((opened.st_mode & S_IWUSR) == 0) throw EInOutError(kDosAccessDenied);
        if (ftruncate(file.Get(), 0) != 0) throw EInOutError(DosErrorOfErrno(errno));
      }
    }
  }
  if (!file.IsOpen()) throw EInOutError(DosErrorOfErrno(errno));
  fd_ = file.Release();
}

TextOutput::TextOutput(int fd, bool flushEachLine) : fd_(fd), owned_(false), flushEachLine_(flushEachLine) {}

TextOutput::~TextOutput() {
  try {
    Flush();
  } catch (...) {
    // Nobody is left to hear of it; Close reports the same failure to those who ask.
  }
  if (owned_ && fd_ >= 0) close(fd_);
}

void TextOutput::Write(std::string_view text) {
  if (fd_ < 0) throw EInOutError(kDosFileNotOpen);
  buffer_ += text;
  if (buffer_.size() >= kFlushSize) Flush();
}

void TextOutput::WriteLine(std::string_view text) {
  if (fd_ < 0) throw EInOutError(kDosFileNotOpen);
  buffer_.reserve(buffer_.size() + text.size() + 2);
  buffer_ += text;
  buffer_ += "\r\n";
  if (flushEachLine_ || buffer_.size() >= kFlushSize) Flush();
}

void TextOutput::Flush() {
  if (failed_) {
    failed_ = false;
    buffer_.clear();
    throw EInOutError(kDosDiskWriteError);
  }
  if (buffer_.empty()) return;
  // What failed to go out is dropped, so that the error is raised once, not at every later flush.
  try {
    WriteOut(buffer_);
  } catch (...) {
    buffer_.clear();
    throw;
  }
  buffer_.clear();
}

void TextOutput::Close() {
  if (fd_ < 0) return;
  struct Release {
    TextOutput& Out;
    ~Release() {
      if (Out.owned_) close(Out.fd_);
      Out.fd_ = -1;
    }
  };
  {
    const Release release{*this};
    Flush();
  }
}

void TextOutput::FlushForOther() noexcept {
  if (failed_ || buffer_.empty()) return;
  try {
    Flush();
  } catch (...) {
    failed_ = true;
  }
}

void TextOutput::WriteOut(std::string_view bytes) {
  if (fd_ < 0) throw EInOutError(kDosFileNotOpen);
  if (flushFirst_ != nullptr) flushFirst_->FlushForOther();
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInOutError(kDosDiskWriteError);
    }
    if (n == 0) throw EInOutError(kDosDiskWriteError);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

TextOutput& StdOut() {
  // A terminal sees every line at once; a pipe or file gets large writes.
  static TextOutput out(STDOUT_FILENO, isatty(STDOUT_FILENO) == 1);
  return out;
}

TextOutput& StdErr() {
  // Standard output is made first, so that it outlives standard error at the program's end.
  TextOutput& out = StdOut();
  static TextOutput err(STDERR_FILENO, true);
  static const bool tied = (err.FlushFirst(&out), true);
  (void)tied;
  return err;
}

bool FileExists(const std::string& fileName) {
  // Asking is reading the drive as well: a name that means nothing is an error, not an answer.
  if (!HasDosMeaning(fileName)) throw EInOutError(kDosPathNotFound);
  const std::optional<std::string> host = HostPathOf(CutTo255(fileName));
  if (!host) return false;
  struct stat st;
  if (stat(host->c_str(), &st) == 0) return S_ISREG(st.st_mode);
  if (errno != ENOENT && errno != ENOTDIR) return false;
  const std::optional<std::string> other = HostPathIgnoringCase(*host);
  return other && stat(other->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ReadConsoleLine() {
  StdOut().Flush();
  // Byte by byte, so that nothing past the line is taken from standard input.
  std::string line;
  for (;;) {
    char c;
    const ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the end of input, or input that cannot be read, ends the line
    if (c == '\n') break;
    if (c == '\r') continue;
    if (line.size() < kMaxShortString) line += c;
  }
  return line;
}

}  // namespace rtl
