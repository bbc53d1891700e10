#include "classchart/class_tree_name_index.h"

#include "rtl/string_list.h"

namespace {

using rtl::xml::Node;
using rtl::xml::NodeType;

bool IsBelow(Node start, Node node, uint64_t& stepped) {
  for (Node n = node.Parent(); n && n.Type() == NodeType::Element; n = n.Parent(), ++stepped)
    if (n == start) return true;
  return false;
}

}  // namespace

void ClassTreeNameIndex::Build() {
  built_ = true;
  if (!root_) return;
  // Every element below the root, walked without recursion.
  std::vector<Node> pending;
  for (Node child = root_.FirstChild(); child; child = child.NextSibling()) pending.push_back(child);
  while (!pending.empty()) {
    const Node node = pending.back();
    pending.pop_back();
    if (node.Type() != NodeType::Element) continue;
    byName_[rtl::LowerCase(node.NodeName())].push_back(node);
    for (Node child = node.FirstChild(); child; child = child.NextSibling()) pending.push_back(child);
  }
}

bool ClassTreeNameIndex::Add(Node element) {
  if (!built_) {
    Build();  // the tree already holds the element
    return byName_[rtl::LowerCase(element.NodeName())].size() > 1;
  }
  std::vector<Node>& sameName = byName_[rtl::LowerCase(element.NodeName())];
  const bool known = !sameName.empty();
  sameName.push_back(element);
  return known;
}

Node ClassTreeNameIndex::Search(Node start, std::string_view name) {
  if (!built_) Build();
  const auto found = byName_.find(rtl::LowerCase(name));
  if (found == byName_.end() || !start) return {};
  const std::vector<Node>& candidates = found->second;
  if (candidates.size() == 1) return IsBelow(start, candidates.front(), stepped_) ? candidates.front() : Node();
  // Deciding between the elements of a name by their places costs a climb from each of them
  // for every search, which a tree of many elements of one name turns into the square of its
  // size; the walk from start stops at the first it meets and never leaves start's subtree.
  return SearchByWalk(start, name, stepped_);
}

// The pending stack holds, for each level entered, the next child whose subtree is due.
Node ClassTreeNameIndex::SearchByWalk(Node start, std::string_view name, uint64_t& stepped) {
  const auto matchingChild = [&](Node parent) {
    for (Node child = parent.FirstChild(); child; child = child.NextSibling(), ++stepped)
      if (child.Type() == NodeType::Element && rtl::SameText(child.NodeName(), name)) return child;
    return Node();
  };
  if (const Node found = matchingChild(start)) return found;
  std::vector<Node> pending{start.FirstChild()};
  while (!pending.empty()) {
    Node& next = pending.back();
    while (next && next.Type() != NodeType::Element) next = next.NextSibling();
    if (!next) {
      pending.pop_back();
      continue;
    }
    const Node entered = next;
    next = next.NextSibling();
    if (const Node found = matchingChild(entered)) return found;
    pending.push_back(entered.FirstChild());
  }
  return {};
}
