#pragma once
// XML class trees written as one line of text, for the tests of the engines, the merge and
// the charts:
//   "Classes: TObject(TShape[shapes] TPen) TFoo"
// is a root element Classes holding TObject (with the children TShape, whose unit attribute
// is shapes, and TPen) and TFoo. A name runs up to a blank, "[", "(" or ")"; "[...]" is the
// unit attribute, "(...)" the children. Only elements and the unit attribute are written.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/xml_document.h"

namespace testing_support {

// A new document from "Root: elements".
std::unique_ptr<rtl::xml::Document> BuildTree(std::string_view text);
// Makes doc's root element rootName, holding the elements of text.
void InitTree(rtl::xml::Document& doc, std::string_view rootName, std::string_view text = "");
// Appends the elements of text below parent.
void AddTreeText(rtl::xml::Document& doc, rtl::xml::Node parent, std::string_view text);

// The elements below parent in the same notation.
std::string TreeText(rtl::xml::Node parent);
// The whole document as "Root: elements" ("Root:" when the root is empty).
std::string DumpTree(const rtl::xml::Document& doc);

// "C1 C2 ... Cn": n names with a common prefix.
std::string NameRun(std::string_view prefix, int count);
// "Classes: TObject(C1 C2 ... Cn)": a root class with n childless children.
std::string FlatTree(std::string_view rootClass, int children, std::string_view prefix = "C");

// Appends names as a chain below parent, each the only child of the one before; returns the
// deepest element. For trees deeper than any stack.
rtl::xml::Node AppendChain(rtl::xml::Document& doc, rtl::xml::Node parent, const std::vector<std::string>& names);

}  // namespace testing_support
