#include "classchart/class_tree_name_index.h"

#include <algorithm>

#include "rtl/string_list.h"

namespace {

using rtl::xml::Node;
using rtl::xml::NodeType;

// The nodes from just below start down to node, or nothing when node is not below start.
std::vector<Node> PathBelow(Node start, Node node) {
  std::vector<Node> path;
  for (Node n = node; n && n.Type() == NodeType::Element; n = n.Parent()) {
    if (n == start) {
      std::reverse(path.begin(), path.end());
      return path;
    }
    path.push_back(n);
  }
  return {};
}

bool IsBelow(Node start, Node node) {
  for (Node n = node.Parent(); n && n.Type() == NodeType::Element; n = n.Parent())
    if (n == start) return true;
  return false;
}

// True when sibling a comes before sibling b.
bool SiblingBefore(Node a, Node b) {
  for (Node n = a.NextSibling(); n; n = n.NextSibling())
    if (n == b) return true;
  return false;
}

// True when the search from start meets the end of path a before the end of path b (both
// paths from just below start, ending at distinct nodes).
bool FoundBefore(const std::vector<Node>& a, const std::vector<Node>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size()) return true;   // a ends at an ancestor of b's node: checked first
  if (i == b.size()) return false;
  // a[i] and b[i] are children of one node: its direct children are checked before any
  // of its subtrees is entered, and both go in sibling order.
  const bool aDirect = i + 1 == a.size();
  const bool bDirect = i + 1 == b.size();
  if (aDirect != bDirect) return aDirect;
  return SiblingBefore(a[i], b[i]);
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
  if (candidates.size() == 1) return IsBelow(start, candidates.front()) ? candidates.front() : Node();

  Node best;
  std::vector<Node> bestPath;
  for (const Node candidate : candidates) {
    std::vector<Node> path = PathBelow(start, candidate);
    if (path.empty()) continue;
    if (!best || FoundBefore(path, bestPath)) {
      best = candidate;
      bestPath = std::move(path);
    }
  }
  return best;
}
