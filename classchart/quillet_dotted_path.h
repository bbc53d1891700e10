#pragma once
// The path walk shared by the link tree and the documentation tree: both are first-child,
// next-sibling trees whose nodes are addressed by dotted paths, each component matched
// against a node's Name without regard to ASCII case.

#include <memory>
#include <string_view>

#include "rtl/string_list.h"

namespace dotted_path {

// One step of a path: the component up to the first "." and what follows that ".".
struct Step {
  std::string_view Head;
  std::string_view Rest;
  bool HasRest = false;  // the path had a "." (Rest may still be empty: "a." ends at a)
};

inline Step Split(std::string_view path) {
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos) return {path, {}, false};
  return {path.substr(0, dot), path.substr(dot + 1), true};
}

// The first child of node whose name equals name ignoring ASCII case, or nullptr.
template <typename Node>
Node* FindChild(const Node& node, std::string_view name) {
  for (Node* child = node.FirstChild.get(); child != nullptr; child = child->NextSibling.get())
    if (rtl::SameText(child->Name, name)) return child;
  return nullptr;
}

// The node at path below node (node itself for the empty path), or nullptr. Only the first
// child matching a component is followed; later children of the same name are not tried.
template <typename Node>
Node* Lookup(Node& node, std::string_view path) {
  Node* current = &node;
  while (!path.empty()) {
    const Step step = Split(path);
    current = FindChild(*current, step.Head);
    if (current == nullptr || !step.HasRest) return current;
    path = step.Rest;
  }
  return current;
}

// Frees the children and the later siblings of node without recursing along them and
// without allocating, so that neither a long sibling chain nor a deep path can exhaust the
// stack, and freeing cannot fail. A node that still has a child is rotated behind that
// child (the child's later siblings become the node's children); a node without children
// goes at once, handing on its next sibling.
template <typename Node>
void FreeChain(Node& node) noexcept {
  for (std::unique_ptr<Node>* start : {&node.FirstChild, &node.NextSibling}) {
    std::unique_ptr<Node> current = std::move(*start);
    while (current) {
      if (current->FirstChild) {
        std::unique_ptr<Node> child = std::move(current->FirstChild);
        current->FirstChild = std::move(child->NextSibling);
        child->NextSibling = std::move(current);
        current = std::move(child);
      } else {
        // The node goes here with nothing left under or after it.
        current = std::move(current->NextSibling);
      }
    }
  }
}

}  // namespace dotted_path
