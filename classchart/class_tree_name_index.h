#pragma once
// ClassTreeNameIndex: the elements below one XML element by name, ignoring ASCII case, so
// that the class-tree engine finds a class's element without walking the whole tree for
// every class it places. A search gives the element that the walk of
// TClassTreeEngine::SearchTreeElement would give: among the elements of that name below the
// start node, a direct child before any deeper one, and below that the first in the order
// of the start node's subtrees, applied again inside each subtree. The one element of a
// name is checked by a climb from it to the start node; between several, that walk decides.
//
// The index is built on first use from the tree as it stands and must then be told of every
// element appended below its root (Add). It serves one engine's pass of insertions, or the
// passes of every engine of a run, as long as only they add to the tree meanwhile.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rtl/xml_document.h"

class ClassTreeNameIndex {
 public:
  explicit ClassTreeNameIndex(rtl::xml::Node root) : root_(root) {}

  rtl::xml::Node Root() const noexcept { return root_; }

  // The element named name found from start, which is the root or an element below it;
  // a null node when there is none.
  rtl::xml::Node Search(rtl::xml::Node start, std::string_view name);
  // Records an element just appended below the root. True when an element of the same name
  // was already known: a search for that name may then give another result than before.
  bool Add(rtl::xml::Node element);

  // The first element below start named name, ignoring ASCII case, in the order the
  // class-tree engine searches (direct children first, then each element child's subtree
  // in turn by the same rule), found by walking the tree; stepped counts the nodes looked at.
  static rtl::xml::Node SearchByWalk(rtl::xml::Node start, std::string_view name, uint64_t& stepped);

  // The nodes that searches stepped through (climbs and walks), for the tests that bound what
  // a search costs.
  uint64_t NodesStepped() const noexcept { return stepped_; }

 private:
  void Build();

  rtl::xml::Node root_;
  bool built_ = false;
  uint64_t stepped_ = 0;
  std::unordered_map<std::string, std::vector<rtl::xml::Node>> byName_;  // key in lower case
};
