#pragma once
// The output text file of a chart formatter: a file named by the formatter's FileName, or
// standard output when the name is empty. Lines are indented two blanks a level and end with
// CR LF; every failed write raises EInOutError.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "rtl/text_file.h"

class ChartOutput {
 public:
  // Binds to the first 255 characters of fileName and creates or truncates that file; the
  // empty name binds to standard output.
  void Open(const std::string& fileName);
  void PutIndentedLine(int32_t indentLevel, std::string_view text);
  // Closes the file, or flushes standard output, which stays open for the program.
  void Close();
  bool IsOpen() const { return out_ != nullptr; }

 private:
  std::unique_ptr<rtl::TextOutput> file_;
  rtl::TextOutput* out_ = nullptr;
  std::string line_;  // reused, so that a line costs no allocation once it has grown
};
