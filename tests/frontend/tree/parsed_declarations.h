#pragma once
// Declarations parsed from source for the declaration-text tests: finding one by its path in
// a parsed unit, and writing a section's declarations back into a unit from their texts.

#include <string>
#include <vector>

#include "frontend/tree/tree.h"

namespace text_testing {

// The element at path below the module's interface (its implementation part for a
// program): names joined by ".", each found ignoring case among the children of the element
// before it (a section's declarations, the members of a class or record, the arguments of a
// routine, procedure type or array property), and "#n" for the n-th routine of an overload
// group, counted from 0. Nil when a step finds nothing.
const TPasElement* FindDeclaration(const TPasModule* module, const std::string& path);

// The section's declarations written back as the interface of a unit named unitName, each
// from its full declaration text under the section word of its kind ("type", "const" ...).
// An overload group is written as its routines; a class, whose text is its name only, as its
// heading (kind and ancestor) and its members' texts.
std::string UnitFromTexts(const std::string& unitName, const TPasSection& section);

// One line per declaration of the section, class members and the routines of overload
// groups under their holder: the element's class, then its full and its short text (line
// breaks shown as "|"), and an overload group's keyword.
std::vector<std::string> TextsOfSection(const TPasSection& section);

}  // namespace text_testing
