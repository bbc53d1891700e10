#include "rtl/mo_catalogue.h"

#include <cstdint>

#include "rtl/exceptions.h"
#include "rtl/regular_file.h"

namespace rtl {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr size_t kHeaderSize = 28;  // magic, revision, count, two table offsets, hash size and offset

// Reads the catalogue's 32-bit words in its own byte order; every read is bounds-checked by
// its caller.
class MoReader {
 public:
  MoReader(std::string_view data, const std::string& name) : data_(data), name_(name) {}

  [[noreturn]] void Fail(const char* reason) const {
    throw EMOFileError("Invalid message catalogue \"" + name_ + "\": " + reason);
  }

  void ReadByteOrder() {
    if (data_.size() < kHeaderSize) Fail("file too short");
    bigEndian_ = false;
    if (Word(0) == kMagic) return;
    bigEndian_ = true;
    if (Word(0) == kMagic) return;
    Fail("bad magic number");
  }

  uint32_t Word(size_t offset) const {
    const auto* p = reinterpret_cast<const unsigned char*>(data_.data() + offset);
    if (bigEndian_)
      return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
    return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]};
  }

  // The string that the table entry at entryOffset describes (length, then offset).
  std::string_view String(uint64_t entryOffset) const {
    if (entryOffset + 8 > data_.size()) Fail("string table outside the file");
    const uint64_t length = Word(static_cast<size_t>(entryOffset));
    const uint64_t offset = Word(static_cast<size_t>(entryOffset + 4));
    // Each string is followed by its NUL inside the file.
    if (offset >= data_.size() || length >= data_.size() - offset) Fail("string outside the file");
    if (data_[static_cast<size_t>(offset + length)] != '\0') Fail("string without its terminating NUL");
    return data_.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
  }

  size_t Size() const { return data_.size(); }

 private:
  std::string_view data_;
  const std::string& name_;
  bool bigEndian_ = false;
};

// The first of the NUL-separated forms (singular original, first plural translation).
std::string_view FirstForm(std::string_view s) { return s.substr(0, s.find('\0')); }

}  // namespace

MoCatalogue::MoCatalogue(const std::string& fileName) { Parse(ReadRegularFile(fileName), fileName); }

MoCatalogue MoCatalogue::FromBytes(std::string_view data, const std::string& name) {
  MoCatalogue catalogue;
  catalogue.Parse(data, name);
  return catalogue;
}

const std::string* MoCatalogue::Lookup(std::string_view original) const {
  if (original.empty()) return nullptr;  // the header entry is no translation
  const auto it = entries_.find(std::string(original));
  return it == entries_.end() ? nullptr : &it->second;
}

void MoCatalogue::Parse(std::string_view data, const std::string& name) {
  MoReader reader(data, name);
  reader.ReadByteOrder();
  if ((reader.Word(4) >> 16) > 1) reader.Fail("unknown revision");
  const uint64_t count = reader.Word(8);
  const uint64_t originals = reader.Word(12);
  const uint64_t translations = reader.Word(16);
  if (originals > reader.Size() || count * 8 > reader.Size() - originals) reader.Fail("string table outside the file");
  if (translations > reader.Size() || count * 8 > reader.Size() - translations) reader.Fail("string table outside the file");

  entries_.clear();
  entries_.reserve(static_cast<size_t>(count));
  for (uint64_t i = 0; i < count; ++i) {
    const std::string_view original = FirstForm(reader.String(originals + i * 8));
    const std::string_view translation = FirstForm(reader.String(translations + i * 8));
    if (original.empty()) continue;
    entries_.emplace(std::string(original), std::string(translation));
  }
}

}  // namespace rtl
