#pragma once
// Class trees written as one line of text, for the chart and merge tests:
//   "Classes: TObject(TShape@shapes TPen) TFoo"
// is a root element Classes holding TObject (with the children TShape, whose unit attribute
// is shapes, and TPen) and TFoo. A name runs up to a blank, "(" or ")"; "@" starts the unit.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/xml_document.h"

namespace chart_tests {

std::unique_ptr<rtl::xml::Document> BuildTree(std::string_view text);

// The tree in the same notation; elements only, the unit attribute only.
std::string DumpTree(const rtl::xml::Document& doc);

// "C1 C2 ... Cn": n names with a common prefix.
std::string NameRun(std::string_view prefix, int count);

// "Classes: TObject(C1 C2 ... Cn)": a root class with n childless children.
std::string FlatTree(std::string_view rootClass, int children, std::string_view prefix = "C");

// Appends names as a chain below parent, each the only child of the one before; returns the
// deepest element. Built without recursion, for trees deeper than any stack.
rtl::xml::Node AppendChain(rtl::xml::Document& doc, rtl::xml::Node parent,
                           const std::vector<std::string>& names);

// Where two long sequences of lines part, for a failure message that fits on a screen; empty
// when they are equal.
std::string FirstDifference(const std::vector<std::string>& actual,
                            const std::vector<std::string>& expected);

// The lines of a text with CR LF line ends; anything after the last line end is a line too.
std::vector<std::string> CrlfLines(std::string_view text);

}  // namespace chart_tests
