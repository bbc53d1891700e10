#include "classchart/merge_saved_tree.h"

#include <string>
#include <unordered_map>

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

int32_t MergeElementLevel(rtl::xml::Document& treeDocument, Node destination, Node source) {
  int32_t count = 0;
  // The first element child of destination under each name, so that a level of many
  // children is matched in one pass instead of one search per saved child. Elements the
  // merge appends are the first of their name, since it appends only names not yet there.
  std::unordered_map<std::string, Node> firstOfName;
  bool indexed = false;
  for (Node saved = source.FirstChild(); saved; saved = saved.NextSibling()) {
    if (saved.Type() != NodeType::Element) continue;
    if (!indexed) {
      for (Node child = destination.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() == NodeType::Element) firstOfName.try_emplace(child.NodeName(), child);
      }
      indexed = true;
    }
    std::string name = saved.NodeName();
    auto found = firstOfName.find(name);
    if (found == firstOfName.end()) {
      Node created = treeDocument.CreateElement(name);
      const std::string unit = saved.GetAttribute("unit");
      if (!unit.empty()) created.SetAttribute("unit", unit);
      destination.AppendChild(created);
      ++count;
      found = firstOfName.emplace(std::move(name), created).first;
    }
    count += MergeElementLevel(treeDocument, found->second, saved);
  }
  return count;
}
