/*
 * Walks dotted paths with the shared dotted_path routines; of these methods only EnsurePath adds
 * nodes.
 */
#include "classchart/quillet_doc_node.h"

#include "classchart/quillet_dotted_path.h"

TDocNode::TDocNode(std::string name, rtl::xml::Node node) : Name(std::move(name)), Node(node) {}

TDocNode::~TDocNode() { dotted_path::FreeChain(*this); }

TDocNode* TDocNode::LookupPath(std::string_view path) { return dotted_path::Lookup(*this, path); }

TDocNode* TDocNode::EnsurePath(std::string_view path) {
  TDocNode* node = this;
  while (!path.empty()) {
    // An empty component counts too: "a..b" puts a node with an empty name between a and b.
    const dotted_path::Step step = dotted_path::Split(path);
    TDocNode* child = dotted_path::FindChild(*node, step.Head);
    if (child == nullptr) {
      auto created = std::make_unique<TDocNode>(std::string(step.Head), rtl::xml::Node());
      // The old chain must move behind the new node first, or assigning FirstChild would free it.
      created->NextSibling = std::move(node->FirstChild);
      node->FirstChild = std::move(created);
      child = node->FirstChild.get();
    }
    if (!step.HasRest) return child;
    node = child;
    path = step.Rest;
  }
  // Reached for an empty path or one ending in a dot.
  return node;
}
