#pragma once
// TDocNode: a node of the documentation engine's documentation tree. Each node stands for a
// dotted identifier path and points at the description-file element that documents it and at
// that element's parts; the description documents own those elements. A new child is put in
// front of its siblings, so children stand in the reverse order of their creation.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "classchart/quillet_dotted_path.h"

#include "rtl/xml_document.h"

class TDocNode {
 public:
  TDocNode(std::string name, rtl::xml::Node node);
  TDocNode(const TDocNode&) = delete;
  TDocNode& operator=(const TDocNode&) = delete;
  // Frees the whole subtree and every later sibling; the XML elements are not touched.
  ~TDocNode();

  // Raises RefCount by one and returns the new count.
  int32_t BumpRefCount() noexcept { return ++RefCount; }

  // The node at the dotted path (this node for the empty path), or nullptr.
  TDocNode* LookupPath(std::string_view path);
  // The node at the dotted path, every missing component created as an empty node.
  TDocNode* EnsurePath(std::string_view path);

  std::unique_ptr<TDocNode> FirstChild;
  std::unique_ptr<TDocNode> NextSibling;
  std::string Name;
  rtl::xml::Node Node;  // the element that documents this path, or null
  bool SkipFlag = false;
  rtl::xml::Node ShortDescription;
  rtl::xml::Node Descr;
  rtl::xml::Node ErrorsSection;
  rtl::xml::Node SeeAlso;
  rtl::xml::Node FirstExampleElement;
  std::string Link;
  bool TopicFlag = false;
  // Holders that took the node as a package entry; only ever raised, never frees the node.
  int32_t RefCount = 0;
  rtl::xml::Node Version;
  // Built when the node has many children; lookups keep it in step.
  mutable std::unique_ptr<dotted_path::ChildIndex<TDocNode>> Children;
};
