#pragma once
// Class trees written as one line of text, for the chart and merge tests:
//   "Classes: TObject(TShape@shapes TPen) TFoo"
// is a root element Classes holding TObject (with the children TShape, whose unit attribute
// is shapes, and TPen) and TFoo. A name runs up to a blank, "(" or ")"; "@" starts the unit.

#include <memory>
#include <string>
#include <string_view>

#include "rtl/xml_document.h"

namespace chart_tests {

std::unique_ptr<rtl::xml::Document> BuildTree(std::string_view text);

// The tree in the same notation; elements only, the unit attribute only.
std::string DumpTree(const rtl::xml::Document& doc);

// "C1 C2 ... Cn": n names with a common prefix.
std::string NameRun(std::string_view prefix, int count);

// "Classes: TObject(C1 C2 ... Cn)": a root class with n childless children.
std::string FlatTree(std::string_view rootClass, int children, std::string_view prefix = "C");

}  // namespace chart_tests
