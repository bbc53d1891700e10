/*
 * Cuts text into CR LF lines and describes where two line lists first differ, an empty result
 * meaning they are equal.
 */
#include "tests/classchart/chart_lines.h"

#include <algorithm>

namespace chart_tests {

std::string FirstDifference(const std::vector<std::string>& actual,
                            const std::vector<std::string>& expected) {
  const size_t common = std::min(actual.size(), expected.size());
  for (size_t i = 0; i < common; ++i) {
    if (actual[i] != expected[i]) {
      return "line " + std::to_string(i + 1) + " is \"" + actual[i].substr(0, 200) +
             "\", expected \"" + expected[i].substr(0, 200) + "\"";
    }
  }
  // The shared lines all agree here, so a missing or extra tail shows as counts.
  if (actual.size() != expected.size()) {
    return std::to_string(actual.size()) + " lines, expected " + std::to_string(expected.size());
  }
  return {};
}

// A closing CR LF adds no empty line: "a\r\n" and "a" both give one line. A lone LF stays inside
// its line.
std::vector<std::string> CrlfLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(text);
      break;
    }
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace chart_tests
