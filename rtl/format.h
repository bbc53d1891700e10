#pragma once
// Pascal-style Format: "%s", "%d", "%u", "%x", "%%", the index form "%0:s", with optional
// "-", width and ".precision". Never hands a text to printf and never reads past its
// arguments: a missing argument or a placeholder that does not fit its argument raises
// EConvertError.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rtl {

class FormatArg {
 public:
  enum class Kind { Text, Integer };
  FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const char* text) : kind_(Kind::Text), text_(text) {}
  FormatArg(int value) : kind_(Kind::Integer), integer_(value) {}
  FormatArg(long value) : kind_(Kind::Integer), integer_(value) {}
  FormatArg(long long value) : kind_(Kind::Integer), integer_(value) {}
  FormatArg(unsigned value) : kind_(Kind::Integer), integer_(value) {}
  FormatArg(unsigned long value) : kind_(Kind::Integer), integer_(static_cast<int64_t>(value)) {}

  Kind GetKind() const { return kind_; }
  std::string_view Text() const { return text_; }
  int64_t Integer() const { return integer_; }

 private:
  Kind kind_;
  std::string_view text_;
  int64_t integer_ = 0;
};

std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace rtl
