#pragma once
// The path walk shared by the link tree and the documentation tree: both are first-child,
// next-sibling trees whose nodes are addressed by dotted paths, each component matched
// against a node's Name without regard to ASCII case.

#include <memory>
#include <string_view>
#include <vector>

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

// Frees the children and the later siblings of node without recursing along them, so that
// neither a long sibling chain nor a deep path can exhaust the stack.
template <typename Node>
void FreeChain(Node& node) {
  std::vector<std::unique_ptr<Node>> pending;
  if (node.FirstChild) pending.push_back(std::move(node.FirstChild));
  if (node.NextSibling) pending.push_back(std::move(node.NextSibling));
  while (!pending.empty()) {
    std::unique_ptr<Node> doomed = std::move(pending.back());
    pending.pop_back();
    if (doomed->FirstChild) pending.push_back(std::move(doomed->FirstChild));
    if (doomed->NextSibling) pending.push_back(std::move(doomed->NextSibling));
    // doomed goes here with nothing left under it.
  }
}

}  // namespace dotted_path
