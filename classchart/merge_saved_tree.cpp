#include "classchart/merge_saved_tree.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "classchart/tarvik_messages.h"
#include "rtl/format.h"
#include "rtl/text_file.h"

using rtl::xml::Node;
using rtl::xml::NodeType;

int32_t MergeSavedTree(rtl::xml::Document& treeDocument, const rtl::xml::Document& savedDocument) {
  const Node treeRoot = treeDocument.DocumentElement();
  const Node savedRoot = savedDocument.DocumentElement();
  if (!treeRoot || !savedRoot) return 0;
  const std::string treeName = treeRoot.NodeName();
  const std::string savedName = savedRoot.NodeName();
  if (treeName != savedName) {
    rtl::StdErr().WriteLine(rtl::Format(tarvik::SSkipMerge.Text(), {savedName, treeName}));
    return 0;
  }
  return MergeElementLevel(treeDocument, treeRoot, savedRoot);
}

namespace {

Node FirstElementFrom(Node node) {
  while (node && node.Type() != NodeType::Element) node = node.NextSibling();
  return node;
}

}  // namespace

int32_t MergeElementLevel(rtl::xml::Document& treeDocument, Node destination, Node source,
                          MergeWork* work) {
  // A saved ancestor chain nests as deep as it is long, so the levels being merged are kept
  // on a stack of our own rather than on the call stack. Each level still finishes the whole
  // subtree of one saved child before it moves on to the next.
  // The first element child of a tree element under each name, so that a level of many
  // children is matched in one pass instead of one search per saved child. It is kept for
  // the whole merge: saved elements that repeat a name at one level all merge into one tree
  // element, which is indexed once, not once for each of them. Elements the merge appends
  // are the first of their name, since it appends only names not yet there.
  using FirstOfName = std::unordered_map<std::string, Node>;
  std::unordered_map<const _xmlNode*, FirstOfName> indexes;
  struct Level {
    Node Destination;
    Node Saved;                    // the saved element child being merged; null when the level is done
    FirstOfName* Names = nullptr;  // the destination's index, once a saved child needs it
  };
  int32_t count = 0;
  std::vector<Level> levels;
  levels.push_back({destination, FirstElementFrom(source.FirstChild())});
  while (!levels.empty()) {
    Level& level = levels.back();
    if (!level.Saved) {
      levels.pop_back();
      if (!levels.empty()) {
        Level& parent = levels.back();
        parent.Saved = FirstElementFrom(parent.Saved.NextSibling());
      }
      continue;
    }
    if (level.Names == nullptr) {
      const auto [entry, fresh] = indexes.try_emplace(level.Destination.Raw());
      if (fresh) {
        for (Node child = level.Destination.FirstChild(); child; child = child.NextSibling()) {
          if (child.Type() != NodeType::Element) continue;
          entry->second.try_emplace(child.NodeName(), child);
          if (work != nullptr) ++work->TreeChildrenIndexed;
        }
      }
      level.Names = &entry->second;
    }
    const Node saved = level.Saved;
    std::string name = saved.NodeName();
    auto found = level.Names->find(name);
    if (found == level.Names->end()) {
      Node created = treeDocument.CreateElement(name);
      const std::string unit = saved.GetAttribute("unit");
      if (!unit.empty()) created.SetAttribute("unit", unit);
      level.Destination.AppendChild(created);
      ++count;
      found = level.Names->emplace(std::move(name), created).first;
    }
    const Node target = found->second;
    // level is not used past this point: the push may move it.
    levels.push_back({target, FirstElementFrom(saved.FirstChild())});
  }
  return count;
}
