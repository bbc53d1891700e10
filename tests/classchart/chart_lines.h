#pragma once
// Chart output as lines, for the chart tests: split at CR LF, and where two long sequences
// of lines part.

#include <string>
#include <string_view>
#include <vector>

namespace chart_tests {

// Where two long sequences of lines part, for a failure message that fits on a screen; empty
// when they are equal.
std::string FirstDifference(const std::vector<std::string>& actual,
                            const std::vector<std::string>& expected);

// The lines of a text with CR LF line ends; anything after the last line end is a line too.
std::vector<std::string> CrlfLines(std::string_view text);

}  // namespace chart_tests
