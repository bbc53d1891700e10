/*
 * Leaves splitting, searching and freeing to dotted_path and adds the growth of the tree.
 * EnsurePath goes down one path component per turn and stops at the end of the path or at the
 * first missing name.
 */
#include "classchart/quillet_link_node.h"

#include "classchart/quillet_dotted_path.h"
#include "rtl/text_file.h"

TLinkNode::TLinkNode(std::string name, std::string link)
    : Name(std::move(name)), Link(std::move(link)) {}

TLinkNode::~TLinkNode() { dotted_path::FreeChain(*this); }

TLinkNode* TLinkNode::LookupPath(std::string_view path) { return dotted_path::Lookup(*this, path); }

TLinkNode* TLinkNode::EnsurePath(std::string_view path, const std::string& link) {
  TLinkNode* node = this;
  while (!path.empty()) {
    const dotted_path::Step step = dotted_path::Split(path);
    if (TLinkNode* child = dotted_path::FindChild(*node, step.Head)) {
      if (!step.HasRest) return child;
      node = child;
      path = step.Rest;
      continue;
    }
    // With only "a" present, "a.b.c" reports "b.c", and the node made below is "b".
    if (step.HasRest) rtl::StdOut().WriteLine(std::string("Link path does not exist: ").append(path));
    std::unique_ptr<TLinkNode>* slot = dotted_path::EndOfChildren(*node);
    *slot = std::make_unique<TLinkNode>(std::string(step.Head), link);
    return slot->get();
  }
  return node;
}
