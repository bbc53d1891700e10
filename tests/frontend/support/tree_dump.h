#pragma once
// A syntax tree as indented text, for tests: one element a line, two blanks deeper per level,
// each line the element's class, its name and the fields that matter, then its children.
// Parser tests are tables of (source, expected dump), as the scanner's are of tokens.
//
//   TPasModule Shapes
//     InterfacePart: TInterfaceSection
//       AllMembers[0]: TPasClassType TShape StructKind=okClass
//         Ancestor: TPasUnresolvedTypeRef TSketch
//         MemberList[0]: TPasVariable FName Visibility=visPrivate
//           DeclaredType: TPasUnresolvedTypeRef string
//       ClassMembers: TShape
//
// A child line begins with the field that holds it ("Ancestor:", "MemberList[0]:"). Values:
// texts in double quotes (with \", \\ and \xNN for other bytes below 32), enumerations by
// their value names, sets as names joined by ",", true flags by their name alone; fields at
// their initial value (empty, nil, false, the first value) are left out. Borrowing fields
// are shown without walking into them: an index list of a declarations container as the
// names of its items (an item missing from AllMembers gets " (not in AllMembers)"), a
// statement field that points into StatementList as the item's position there. An element
// met a second time (a shared type, a class named in its own members) is one line,
// "-> Class Name", without its children.
//
// The walk keeps its own stack: a tree as deep as its input does not nest calls. Lines more
// than 50 levels deep begin with their depth in angle brackets ("<51> ") instead of blanks,
// so that the dump stays linear in the tree's size.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "frontend/tree/element.h"

namespace tree_dump {

struct DumpOptions {
  // Append "@file:line" to the elements that have a source position.
  bool Positions = false;
};

// The dump of root and everything below it; "nil\n" for no element. Every line ends in "\n".
std::string DumpTree(const TPasElement* root, DumpOptions options = {});

// Whether root dumps as expected; when not, the message shows both dumps and the first line
// that differs. One leading line end of expected is ignored, so that a raw string can begin
// on the line after its opening: EXPECT_TRUE(DumpIs(module, R"(
// TPasModule Shapes
// )"));
::testing::AssertionResult DumpIs(const TPasElement* root, std::string_view expected,
                                  DumpOptions options = {});

}  // namespace tree_dump
