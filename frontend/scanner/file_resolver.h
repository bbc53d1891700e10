#pragma once
// TFileResolver finds and opens the scanner's source files: the main file as named, and
// included files through the include directories and then the main file's directory.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/scanner/line_reader.h"
#include "rtl/exceptions.h"

// A main source file that does not exist; the message is the file name as given.
class EFileNotFoundError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EFileNotFoundError"; }
};

class TFileResolver {
 public:
  // The main file's directory ending in a path delimiter, set when the scanner opens the
  // main file; nothing before. The empty text stands for the current directory: a main file
  // named without a directory part searches beside itself there; likewise a lone drive
  // ("C:" for "C:b.pp") stands for that drive's current directory.
  std::optional<std::string> MainFileDir;
  // The include directories in the order given, each expanded and ending in a delimiter.
  std::vector<std::string> IncludeDirs;

  // Expands the directory to a full path, appends "\" unless it ends in "/" or "\", and
  // appends it to IncludeDirs (twice when given twice).
  void AddIncludeDir(std::string_view directory);

  // The main file, by its name exactly: EFileNotFoundError when no such file exists;
  // EInOutError when it exists but cannot be opened.
  std::unique_ptr<TFileLineReader> OpenSourceFile(const std::string& fileName);

  // An included file, searched in IncludeDirs in order and then in MainFileDir, each name
  // tried as written, with its file part in lower case and in upper case. A name with a drive
  // or beginning with a delimiter is tried by itself only. Nothing when no place gives a
  // reader; the reader's PathName is the name under which the file was opened. A file found
  // that opens but cannot be read raises EInOutError.
  std::unique_ptr<TFileLineReader> OpenIncludeFile(const std::string& includeName);
};

// The directory part of a main file's name as TFileResolver.MainFileDir holds it: up to its
// last "/", "\" or ":", with "\" appended unless it ends in "/" or "\"; the empty text for a
// name without a directory part, and the drive alone ("C:") for a name such as "C:b.pp".
std::string MainFileDirOf(std::string_view fileName);

// The candidate name if a file exists under it, else the candidate with its file part in
// lower case, else in upper case, when one of those exists; the empty text otherwise.
std::string TryCaseVariants(const std::string& candidate);
