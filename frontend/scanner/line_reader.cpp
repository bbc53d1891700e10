#include "frontend/scanner/line_reader.h"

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
// only the stretch before it is searched for a CR. The LF's place is kept until the scan
// passes it: a file of CR-only line ends would otherwise be searched to its end for every
// line.
void TStringLineReader::NextLineInto(std::string& line) {
  const size_t size = Text.size();
  if (Pos >= size) {
    line.clear();
    return;
  }
  const char* const base = Text.data();
  if (NextLf == kUnknown || NextLf < Pos) {
    const void* lf = std::memchr(base + Pos, '\n', size - Pos);
    NextLf = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - base) : size;
  }
  const void* cr = std::memchr(base + Pos, '\r', NextLf - Pos);
  const size_t stop =
      cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - base) : NextLf;
  line.assign(base + Pos, stop - Pos);
  size_t next = stop;
  if (next < size) {
    ++next;  // the CR or the LF
    if (base[stop] == '\r' && next < size && base[next] == '\n') ++next;  // CR LF
  }
  Pos = next;
}

TFileLineReader::TFileLineReader(const std::string& fileName)
    : TStringLineReader(rtl::ReadRegularFile(rtl::CutTo255(fileName))), PathName(fileName) {}
