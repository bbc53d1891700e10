/*
 * Expands a Pascal-style format in one left-to-right pass. Format builds a FormatReader for a
 * single call; Run copies literal text and leaves placeholders to AppendPlaceholder, which reads
 * index, width and precision through ReadNumber, takes its argument through NextArg and appends
 * the padded result. These methods share two cursors, pos_ in the format and argIndex_ in the
 * arguments, so the order of reads decides which argument a "*" or a type letter gets.
 */
#include "rtl/format.h"

#include <cstdint>
#include <limits>

#include "rtl/exceptions.h"

namespace rtl {

namespace {

// Reads placeholders of one format; every failure names the whole format, as callers show it.
class FormatReader {
 public:
  FormatReader(std::string_view format, std::initializer_list<FormatArg> args)
      : format_(format), args_(args.begin()), argCount_(args.size()) {}

  std::string Run();

 private:
  [[noreturn]] void Invalid() const {
    throw EConvertError("Format \"" + std::string(format_) + "\" invalid or incompatible with argument");
  }
  [[noreturn]] void Missing() const {
    throw EConvertError("No argument for format \"" + std::string(format_) + "\"");
  }

  const FormatArg& NextArg() {
    // Checked on taking, because an index such as "%7:s" may have moved argIndex_ past the end.
    // Arguments left over raise nothing.
    if (argIndex_ >= argCount_) Missing();
    return args_[argIndex_++];
  }

  // Reads a decimal number or "*" (taken from the next integer argument) at pos_; -1 when
  // there is neither.
  long long ReadNumber();
  void AppendPlaceholder(std::string& out);

  std::string_view format_;
  // Borrowed from the caller's initializer_list, whose array lives until the Format call ends.
  const FormatArg* args_;
  size_t argCount_;
  size_t argIndex_ = 0;
  size_t pos_ = 0;
};

long long FormatReader::ReadNumber() {
  if (pos_ < format_.size() && format_[pos_] == '*') {
    ++pos_;
    const FormatArg& arg = NextArg();
    if (arg.GetKind() != FormatArg::Kind::Integer) Invalid();
    long long v = arg.Integer();
    // The range is symmetric, so a width can be negated within int: -2147483647 passes,
    // -2147483648 does not.
    if (v > std::numeric_limits<int>::max() || v < -static_cast<long long>(std::numeric_limits<int>::max()))
      Invalid();
    return v;
  }
  if (pos_ >= format_.size() || format_[pos_] < '0' || format_[pos_] > '9') return -1;
  long long v = 0;
  while (pos_ < format_.size() && format_[pos_] >= '0' && format_[pos_] <= '9') {
    v = v * 10 + (format_[pos_] - '0');
    // Tested after each digit, so v * 10 starts from at most 2147483647 and cannot overflow.
    if (v > std::numeric_limits<int>::max()) Invalid();
    ++pos_;
  }
  return v;
}

// The unsigned value that %u and %x show: a negative 32-bit value as its 32-bit pattern,
// anything wider as its 64-bit pattern.
uint64_t UnsignedPattern(int64_t v) {
  // With %x, -1 gives FFFFFFFF, while -2147483649 gives FFFFFFFF7FFFFFFF.
  if (v < 0 && v >= std::numeric_limits<int32_t>::min()) return static_cast<uint32_t>(static_cast<int32_t>(v));
  return static_cast<uint64_t>(v);
}

// Digits of v in the given base (upper-case hex), into a small buffer read backwards.
std::string_view Digits(uint64_t v, unsigned base, char (&buffer)[24]) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char* end = buffer + sizeof buffer;
  char* p = end;
  // The body runs at least once, so 0 yields "0"; the longest result, 20 decimal digits, fits the
  // buffer.
  do {
    *--p = kDigits[v % base];
    v /= base;
  } while (v != 0);
  return std::string_view(p, static_cast<size_t>(end - p));
}

void FormatReader::AppendPlaceholder(std::string& out) {
  // pos_ is just past the "%".
  long long width = -1;
  bool left = false;
  // What this number means is known only from the next character: "%1:5d" makes 1 an index, "%5d"
  // makes 5 the width.
  long long number = ReadNumber();
  if (pos_ < format_.size() && format_[pos_] == ':') {
    ++pos_;
    // Later placeholders go on from here: "%1:s %s" takes arguments 1 and 2. "%:s" goes back to
    // argument 0.
    argIndex_ = number < 0 ? 0 : static_cast<size_t>(number);
    number = -1;
  }
  if (number >= 0) {
    width = number;
  } else {
    if (pos_ < format_.size() && format_[pos_] == '-') {
      left = true;
      ++pos_;
    }
    width = ReadNumber();
    if (width < 0 && width != -1) {  // a negative "*" width justifies left
      left = true;
      width = -width;
    }
  }
  long long precision = -1;
  if (pos_ < format_.size() && format_[pos_] == '.') {
    ++pos_;
    precision = ReadNumber();
    if (precision < 0) precision = -1;
  }
  // A format ending in a lone "%" also arrives here.
  if (pos_ >= format_.size()) Invalid();
  const char type = static_cast<char>(format_[pos_] | 0x20);  // the type letter in either case
  ++pos_;

  std::string_view body;
  std::string_view sign;
  size_t zeros = 0;
  // Declared outside the switch because body may point into it until the final append.
  char digits[24];
  switch (type) {
    case 'd': case 'u': case 'x': {
      const FormatArg& arg = NextArg();
      if (arg.GetKind() != FormatArg::Kind::Integer) Invalid();
      const int64_t v = arg.Integer();
      if (type == 'd') {
        // Negated as unsigned, since the lowest int64_t has no positive counterpart.
        const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        body = Digits(magnitude, 10, digits);
        if (v < 0) sign = "-";
      } else {
        body = Digits(UnsignedPattern(v), type == 'x' ? 16 : 10, digits);
      }
      // Precision is a minimum digit count, sign excluded: "%8.5d" with -42 has 3 zeros and 2
      // spaces of padding, giving "  -00042".
      if (precision > 0 && static_cast<size_t>(precision) > body.size()) zeros = static_cast<size_t>(precision) - body.size();
      break;
    }
    case 's': {
      const FormatArg& arg = NextArg();
      if (arg.GetKind() != FormatArg::Kind::Text) Invalid();
      body = arg.Text();
      // For text, precision is a maximum in bytes: "%.3s" cuts "abcdef" to "abc".
      if (precision >= 0 && static_cast<size_t>(precision) < body.size()) body = body.substr(0, static_cast<size_t>(precision));
      break;
    }
    default:
      Invalid();
  }
  const size_t length = sign.size() + zeros + body.size();
  const size_t pad = width > 0 && static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
  if (!left) out.append(pad, ' ');
  out += sign;
  out.append(zeros, '0');
  out += body;
  if (left) out.append(pad, ' ');
}

std::string FormatReader::Run() {
  std::string out;
  out.reserve(format_.size() + 16 * argCount_);
  while (pos_ < format_.size()) {
    const size_t percent = format_.find('%', pos_);
    if (percent == std::string_view::npos) {
      out.append(format_.substr(pos_));
      break;
    }
    out.append(format_.substr(pos_, percent - pos_));
    pos_ = percent + 1;
    // "%%" is settled before AppendPlaceholder, so it uses no argument.
    if (pos_ < format_.size() && format_[pos_] == '%') {
      out += '%';
      ++pos_;
      continue;
    }
    AppendPlaceholder(out);
  }
  return out;
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return FormatReader(format, args).Run();
}

}  // namespace rtl
