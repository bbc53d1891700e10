#pragma once
// A set of small enumeration values held in 32 bits, value n as bit n: the Pascal set types
// of the front end (hints, visibilities, routine directives, dialect options).

#include <cstdint>
#include <initializer_list>

namespace rtl {

template <typename Enum>
class EnumSet {
 public:
  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<Enum> values) {
    for (Enum v : values) Include(v);
  }
  constexpr void Include(Enum v) { bits_ |= Bit(v); }
  constexpr void Exclude(Enum v) { bits_ &= ~Bit(v); }
  constexpr bool Contains(Enum v) const { return (bits_ & Bit(v)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr uint32_t Bits() const { return bits_; }
  constexpr bool operator==(const EnumSet&) const = default;

 private:
  static constexpr uint32_t Bit(Enum v) { return uint32_t{1} << static_cast<uint32_t>(v); }
  uint32_t bits_ = 0;
};

}  // namespace rtl
