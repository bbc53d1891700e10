#pragma once
// TLinkNode: a node of the documentation engine's link tree. Each path of names from the root
// is a dotted identifier path (package, module, class, member); each node carries the link
// registered for its path. Children stand in the order in which they were created.

#include <memory>
#include <string>
#include <string_view>

#include "classchart/quillet_dotted_path.h"

class TLinkNode {
 public:
  TLinkNode(std::string name, std::string link);
  TLinkNode(const TLinkNode&) = delete;
  TLinkNode& operator=(const TLinkNode&) = delete;
  // Frees the whole subtree and every later sibling.
  ~TLinkNode();

  // The node at the dotted path (this node for the empty path), or nullptr.
  TLinkNode* LookupPath(std::string_view path);
  // The node at the dotted path; an existing node keeps its link. When a component is
  // missing, a node named by it and carrying link is appended under the last node found,
  // and that node is the result: the components after it are not created, and when there
  // were some, the line "Link path does not exist: " and the remaining path is written to
  // standard output.
  TLinkNode* EnsurePath(std::string_view path, const std::string& link);

  std::unique_ptr<TLinkNode> FirstChild;
  std::unique_ptr<TLinkNode> NextSibling;
  std::string Name;
  std::string Link;
  // Built when the node has many children; lookups keep it in step.
  mutable std::unique_ptr<dotted_path::ChildIndex<TLinkNode>> Children;
};
