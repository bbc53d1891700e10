#pragma once
// Line sources for the scanner: the abstract TLineReader, TFileLineReader over a text file,
// and TStringLineReader over text held in memory. Lines end at LF, CR LF or CR; a Ctrl-Z
// byte ends the input.

#include <string>

class TLineReader {
 public:
  TLineReader() = default;
  TLineReader(const TLineReader&) = delete;
  TLineReader& operator=(const TLineReader&) = delete;
  virtual ~TLineReader() = default;

  // No more lines can be read.
  virtual bool AtEnd() = 0;
  // The next line without its line end; the empty text at the end.
  virtual std::string NextLine() = 0;
  // The same into line, reusing its buffer: the scanner reads every line this way.
  virtual void NextLineInto(std::string& line) { line = NextLine(); }
};

// The lines of a text held whole in memory, up to its first Ctrl-Z.
class TStringLineReader : public TLineReader {
 public:
  explicit TStringLineReader(std::string text);

  bool AtEnd() override;
  std::string NextLine() override;
  void NextLineInto(std::string& line) override;

 private:
  static constexpr size_t kUnknown = static_cast<size_t>(-1);
  std::string Text;
  size_t Pos = 0;
  size_t NextLf = kUnknown;  // the first LF at or behind Pos, or Text.size() when none
};

// The lines of a text file. The file is read whole when it is opened, as the run-time's text
// files read it (a regular file only), and split here: the scanner's line reading is on the
// hot path.
class TFileLineReader : public TStringLineReader {
 public:
  // Opens and reads the file (its name cut at 255 characters); a failed open or read raises
  // EInOutError.
  explicit TFileLineReader(const std::string& fileName);

  // The file name given at creation, whole.
  const std::string PathName;
};
