#pragma once
// The path walk shared by the link tree and the documentation tree: both are first-child,
// next-sibling trees whose nodes are addressed by dotted paths, each component matched
// against a node's Name without regard to ASCII case.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

// A node's children by name (lower case), for nodes with many children: a description file
// or a link tree can put tens of thousands of entries under one module, and a walk along the
// siblings for each of them would cost the square of their number. It learns of children
// put in front of those it knows (the documentation tree) or after them (the link tree), by
// whatever code links them; nothing takes a child out of a tree while it lives.
template <typename Node>
class ChildIndex {
 public:
  // Brings the index up to date with the children of parent.
  void Refresh(const Node& parent) {
    Node* head = parent.FirstChild.get();
    if (head != first_) {
      std::vector<Node*> front;
      Node* n = head;
      for (; n != nullptr && n != first_; n = n->NextSibling.get()) front.push_back(n);
      if (n == nullptr && first_ != nullptr) {
        // The chain was replaced as a whole: start again.
        byName_.clear();
        last_ = nullptr;
      }
      // The first child of a name in sibling order is the one found, so the nearest to the
      // front is entered last.
      for (auto it = front.rbegin(); it != front.rend(); ++it) byName_[rtl::LowerCase((*it)->Name)] = *it;
      if (last_ == nullptr && !front.empty()) last_ = front.back();
      first_ = head;
    }
    if (last_ != nullptr) {
      for (Node* next = last_->NextSibling.get(); next != nullptr; next = next->NextSibling.get()) {
        byName_.try_emplace(rtl::LowerCase(next->Name), next);
        last_ = next;
      }
    }
  }
  Node* Find(std::string_view name) const {
    const auto found = byName_.find(rtl::LowerCase(name));
    return found == byName_.end() ? nullptr : found->second;
  }
  Node* Last() const noexcept { return last_; }

 private:
  std::unordered_map<std::string, Node*> byName_;
  const Node* first_ = nullptr;
  Node* last_ = nullptr;
};

// Up to this many children are searched by walking them; a node with more gets an index.
inline constexpr int kChildrenWalked = 8;

// The first child of node whose name equals name ignoring ASCII case, or nullptr.
template <typename Node>
Node* FindChild(const Node& node, std::string_view name) {
  if (!node.Children) {
    int walked = 0;
    for (Node* child = node.FirstChild.get(); child != nullptr; child = child->NextSibling.get()) {
      if (rtl::SameText(child->Name, name)) return child;
      if (++walked == kChildrenWalked) break;
    }
    if (walked < kChildrenWalked) return nullptr;
    node.Children = std::make_unique<ChildIndex<Node>>();
  }
  node.Children->Refresh(node);
  return node.Children->Find(name);
}

// The slot behind node's last child, where a child is appended.
template <typename Node>
std::unique_ptr<Node>* EndOfChildren(Node& node) {
  if (node.Children) {
    node.Children->Refresh(node);
    if (Node* last = node.Children->Last()) return &last->NextSibling;
  }
  std::unique_ptr<Node>* slot = &node.FirstChild;
  while (*slot) slot = &(*slot)->NextSibling;
  return slot;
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
