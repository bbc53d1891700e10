#pragma once
// The exception class tree of the run-time: one root, Exception, and classes named as the
// programs name them. The unhandled-exception report prints ClassName() and Message().

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  virtual const char* ClassName() const noexcept { return "Exception"; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A failed open, read or write of a file or console: the message is the run-time's text for
// ErrorCode (see InOutErrorText).
class EInOutError : public Exception {
 public:
  explicit EInOutError(int code);
  EInOutError(int code, std::string message) : Exception(std::move(message)), ErrorCode(code) {}
  const char* ClassName() const noexcept override { return "EInOutError"; }
  int ErrorCode;
};

// A text or number that does not convert, and a format placeholder that does not fit its argument.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EConvertError"; }
};

class EInvalidCast : public Exception {
 public:
  EInvalidCast() : Exception("Invalid type cast") {}
  const char* ClassName() const noexcept override { return "EInvalidCast"; }
};

class EAbstractError : public Exception {
 public:
  EAbstractError() : Exception("Abstract method called") {}
  const char* ClassName() const noexcept override { return "EAbstractError"; }
};

class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
  const char* ClassName() const noexcept override { return "EOutOfMemory"; }
};

// An index outside a list.
class EListError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EListError"; }
};

// A message catalogue that is not a well-formed .mo file.
class EMOFileError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EMOFileError"; }
};

// An XML file that is not well-formed; the message names the file, the line and the reason.
class EXMLReadError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EXMLReadError"; }
};

namespace rtl {

// The run-time's text for an I/O error code: 2 "File not found", 3 "Path not found",
// 4 "Too many open files", 5 "Access denied", 100 "Disk read error", 101 "Disk write error",
// 103 "File not open"; any other code "I/O error " followed by the code.
std::string InOutErrorText(int code);

}  // namespace rtl
