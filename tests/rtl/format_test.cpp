/*
 * Checks rtl::Format with tables of format strings and arguments. FormatVector turns each row's
 * vector into the initializer list that Format takes. The first table compares the output; the
 * second expects an EConvertError whose message quotes the format. A separate test covers a NUL
 * inside an argument.
 */
#include "rtl/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "rtl/exceptions.h"

namespace {

using rtl::FormatArg;

// Format takes an initializer list; the tables hold their arguments as vectors.
std::string FormatVector(std::string_view format, const std::vector<FormatArg>& a) {
  // The length of an initializer list is fixed in the source, so each argument count needs its own
  // call. A row with five arguments needs a new case here.
  switch (a.size()) {
    case 0: return rtl::Format(format, {});
    case 1: return rtl::Format(format, {a[0]});
    case 2: return rtl::Format(format, {a[0], a[1]});
    case 3: return rtl::Format(format, {a[0], a[1], a[2]});
    case 4: return rtl::Format(format, {a[0], a[1], a[2], a[3]});
  }
  // This is not an EConvertError, so a row that is too long fails its test even in the table that
  // expects exceptions.
  throw std::logic_error("too many arguments for the test helper");
}

// Expected is the output in the first table, but in the table of failures it only describes the
// fault for the trace.
struct FormatCase {
  const char* Format;
  std::vector<FormatArg> Args;
  const char* Expected;
};

TEST(Format, Placeholders) {
  // For "%d" the precision is a minimum number of digits without the sign: "%6.3d" turns -5 into
  // "-005", then pads it to six characters. For "%s" it is a maximum length. Negative numbers
  // under "%x" and "%u" are shown in 32 bits if they fit, so -1 gives FFFFFFFF, while -0x100000000
  // needs all 64. An explicit index also moves the position for what follows: in "%s %0:s %s" the
  // second placeholder goes back to "a", so the third takes "b".
  const std::vector<FormatCase> cases = {
      {"", {}, ""},
      {"plain text", {}, "plain text"},
      {"%s", {"x"}, "x"},
      {"<%s>", {""}, "<>"},
      {"%s and %s", {"a", "b"}, "a and b"},
      {"%S", {"upper type"}, "upper type"},
      {"%d", {42}, "42"},
      {"%d", {-7}, "-7"},
      {"%d", {0}, "0"},
      {"%D", {5}, "5"},
      {"%d", {1234567890123LL}, "1234567890123"},
      {"%d", {LLONG_MIN}, "-9223372036854775808"},
      {"%%", {}, "%"},
      {"100%%", {}, "100%"},
      {"%%s", {}, "%s"},
      {"%d%%", {50}, "50%"},
      {"%5s|", {"ab"}, "   ab|"},
      {"%-5s|", {"ab"}, "ab   |"},
      {"%1s", {"abc"}, "abc"},
      {"%.2s", {"abcdef"}, "ab"},
      {"%.10s", {"abc"}, "abc"},
      {"%.0s|", {"abc"}, "|"},
      {"%5.2s|", {"abcdef"}, "   ab|"},
      {"%-5.2s|", {"abcdef"}, "ab   |"},
      {"%4d", {42}, "  42"},
      {"%-4d|", {42}, "42  |"},
      {"%.5d", {42}, "00042"},
      {"%.3d", {-5}, "-005"},
      {"%6.3d", {-5}, "  -005"},
      {"%.1d", {123}, "123"},
      {"%x", {255}, "FF"},
      {"%x", {0}, "0"},
      {"%X", {0xabc}, "ABC"},
      {"%.4x", {255}, "00FF"},
      {"%6x", {255}, "    FF"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%x", {-0x100000000LL}, "FFFFFFFF00000000"},
      {"%u", {7}, "7"},
      {"%u", {-1}, "4294967295"},
      {"%u", {4294967296LL}, "4294967296"},
      {"%*d", {5, 42}, "   42"},
      {"%-*d|", {4, 1}, "1   |"},
      {"%.*s", {2, "abc"}, "ab"},
      {"%0:s %1:s %0:s", {"a", "b"}, "a b a"},
      {"%1:s %s", {"a", "b", "c"}, "b c"},
      {"%s %0:s %s", {"a", "b"}, "a a b"},
      {"%1:d-%0:s", {"x", 9}, "9-x"},
      {"%1:5s|", {"a", "b"}, "    b|"},
      {"%0:-3s|", {"a"}, "a  |"},
      {"%s", {"%d %s %"}, "%d %s %"},  // an argument is never read as a format
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string("format \"") + c.Format + "\"");
    EXPECT_EQ(FormatVector(c.Format, c.Args), c.Expected);
  }
}

TEST(Format, EmbeddedNulInArgumentIsKept) {
  // The length is given because a string built from the bare literal would end at the NUL; the
  // result has five characters, brackets included.
  const std::string withNul("a\0b", 3);
  EXPECT_EQ(rtl::Format("[%s]", {withNul}), std::string("[a\0b]", 5));
}

TEST(Format, PlaceholdersThatDoNotFitRaiseConvertError) {
  // "%0:s %s %s" takes arguments 0 and 1, then fails on 2. In "%*d" the star uses up the 5 as the
  // width, which leaves nothing for the number.
  const std::vector<FormatCase> cases = {
      {"%d", {"text"}, "text for %d"},
      {"%u", {"text"}, "text for %u"},
      {"%x", {"text"}, "text for %x"},
      {"%s", {5}, "integer for %s"},
      {"%s", {}, "no argument"},
      {"%d", {}, "no argument"},
      {"%s %s", {"one"}, "too few arguments"},
      {"%2:s", {"a", "b"}, "index past the arguments"},
      {"%0:s %s %s", {"a", "b"}, "index then past the end"},
      {"%", {}, "lone percent"},
      {"abc%", {"x"}, "percent at the end"},
      {"%5", {"x"}, "no type after the width"},
      {"%-", {"x"}, "no type after the dash"},
      {"%.", {"x"}, "no type after the dot"},
      {"%f", {1}, "unsupported type"},
      {"%e", {1}, "unsupported type"},
      {"%p", {1}, "unsupported type"},
      {"%z", {"x"}, "unknown type"},
      {"%*d", {"w", 1}, "text for the width"},
      {"%*d", {5}, "width consumed the only argument"},
      {"%99999999999d", {1}, "width too large"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::string("format \"") + c.Format + "\" (" + c.Expected + ")");
    try {
      const std::string out = FormatVector(c.Format, c.Args);
      // Reached only if Format returned normally; the output shows how the bad placeholder was
      // read.
      ADD_FAILURE() << "no exception; gave \"" << out << "\"";
    } catch (const EConvertError& e) {
      // The format must stand in the message in double quotes, so that a caller can tell which
      // string was wrong.
      EXPECT_NE(e.Message().find(std::string("\"") + c.Format + "\""), std::string::npos)
          << "message does not name the format: " << e.Message();
    }
  }
}

}  // namespace
