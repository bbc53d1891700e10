#pragma once
// A GNU gettext .mo catalogue read whole into memory, either byte order.

#include <string>
#include <string_view>
#include <unordered_map>

namespace rtl {

class MoCatalogue {
 public:
  // Opens and reads the file (a DOS path): EInOutError when it cannot be opened or read,
  // EMOFileError when it is not a well-formed catalogue.
  explicit MoCatalogue(const std::string& fileName);

  // Parses catalogue bytes already in memory; name is used in error messages.
  static MoCatalogue FromBytes(std::string_view data, const std::string& name);

  // The translation of an original text (with its context, "context\x04text"), or nullptr.
  const std::string* Lookup(std::string_view original) const;

  size_t Count() const { return entries_.size(); }

 private:
  MoCatalogue() = default;
  void Parse(std::string_view data, const std::string& name);
  std::unordered_map<std::string, std::string> entries_;
};

}  // namespace rtl
