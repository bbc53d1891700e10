#pragma once
// Text files and the console. Every line written ends with CR LF; every failed write raises
// EInOutError (101). Reading: a line ends at LF, CR LF or CR, a Ctrl-Z byte ends the file.
// File names are DOS paths (see dos_path.h); names handed here are cut at 255 characters, and a
// name not found as written is matched ignoring ASCII case (HostPathIgnoringCase).

#include <string>
#include <string_view>

namespace rtl {

// A text file opened for reading. Only a regular file opens: a directory, a device or a FIFO
// is an open failure (EInOutError with its DOS code; a missing file is 2).
class TextInput {
 public:
  explicit TextInput(const std::string& fileName);
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // Reads the next line without its line end into line; false at the end of the file.
  bool ReadLine(std::string& line);
  bool AtEnd() const { return pos_ >= data_.size(); }
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  std::string data_;  // the whole file up to its Ctrl-Z
  size_t pos_ = 0;
  // Where the first LF at or after pos_ is (the size when there is none); npos until searched.
  size_t nextLf_ = std::string::npos;
};

// A text file or console stream opened for writing. Output is buffered; Flush, Close and
// a full buffer write it out, and any failure raises EInOutError (101).
class TextOutput {
 public:
  // Creates or truncates the file (EInOutError with its DOS code when it cannot be created).
  // A read-only file (its owner's write permission clear) is access denied for every user,
  // root too, as DOS has it, and is left as it was.
  explicit TextOutput(const std::string& fileName);
  // Writes to an open descriptor that this object does not close; flushEachLine makes every
  // WriteLine reach the descriptor at once (standard error).
  TextOutput(int fd, bool flushEachLine);
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;
  // Flushes what is left, swallowing errors; call Close to see them.
  ~TextOutput();

  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});  // text + CR LF
  void Flush();
  void Close();

  // Output that is flushed before this one writes anything (standard error flushes standard
  // output), so that lines keep their order where both streams go to one file or pipe.
  void FlushFirst(TextOutput* other) { flushFirst_ = other; }

 private:
  void WriteOut(std::string_view bytes);
  // Flush for another stream's sake: a failure is kept and raised by this stream's next Flush.
  void FlushForOther() noexcept;
  int fd_ = -1;
  bool owned_ = false;
  bool flushEachLine_ = false;
  bool failed_ = false;
  TextOutput* flushFirst_ = nullptr;
  std::string buffer_;
};

TextOutput& StdOut();
TextOutput& StdErr();

// True for an existing regular file (a symbolic link counts by its target). A name without a
// DOS meaning (see HasDosMeaning) raises EInOutError 3, as opening it would.
bool FileExists(const std::string& fileName);

// Reads one line of standard input (CR and LF dropped, at most 255 characters kept); the
// empty text at the end of input. Flushes standard output first so a prompt is seen.
std::string ReadConsoleLine();

}  // namespace rtl
