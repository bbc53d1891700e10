#include "frontend/line_reader.h"

#include <cstring>

#include "rtl/dos_path.h"
#include "rtl/regular_file.h"

TStringLineReader::TStringLineReader(std::string text) : Text(std::move(text)) {
  const size_t ctrlZ = Text.find('\x1A');
  if (ctrlZ != std::string::npos) Text.resize(ctrlZ);
}

bool TStringLineReader::AtEnd() { return Pos >= Text.size(); }

std::string TStringLineReader::NextLine() {
  std::string line;
  NextLineInto(line);
  return line;
}

// A line ends at LF, CR LF or CR. LF ends almost every line, so it is found with memchr and
// only the stretch before it is searched for a CR.
void TStringLineReader::NextLineInto(std::string& line) {
  const size_t size = Text.size();
  if (Pos >= size) {
    line.clear();
    return;
  }
  const char* const begin = Text.data() + Pos;
  const char* const stop = Text.data() + size;
  const char* lf =
      static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(stop - begin)));
  if (lf == nullptr) lf = stop;
  const char* end =
      static_cast<const char*>(std::memchr(begin, '\r', static_cast<size_t>(lf - begin)));
  if (end == nullptr) end = lf;
  line.assign(begin, end);
  const char* next = end;
  if (next < stop && *next == '\r') ++next;
  if (next < stop && *next == '\n' && (next == lf)) ++next;  // LF, or the LF of CR LF
  Pos = static_cast<size_t>(next - Text.data());
}

TFileLineReader::TFileLineReader(const std::string& fileName)
    : TStringLineReader(rtl::ReadRegularFile(rtl::CutTo255(fileName))), PathName(fileName) {}
