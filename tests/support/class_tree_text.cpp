/*
 * Converts between XML element trees and a one-line notation such as "Classes: TA[u](TB TC) TD",
 * so that tests can state and compare trees as strings. BuildTree takes the root name before the
 * first colon, InitTree creates that root, and AddTreeText parses the rest into it. TreeText walks
 * the tree back into text and DumpTree puts the root name in front. Only names, nesting and the
 * unit attribute have a place in the notation. Malformed text raises std::invalid_argument.
 */
#include "tests/support/class_tree_text.h"

#include <stdexcept>

namespace testing_support {

using rtl::xml::Document;
using rtl::xml::Node;
using rtl::xml::NodeType;

namespace {

bool EndsName(char c) { return c == ' ' || c == '[' || c == '(' || c == ')'; }

// Element children only: a tree read with its whitespace keeps text nodes between them.
Node FirstElement(Node node) {
  while (node && node.Type() != NodeType::Element) node = node.NextSibling();
  // Null when no element is left, which callers test as a condition.
  return node;
}

}  // namespace

void AddTreeText(Document& doc, Node parent, std::string_view text) {
  // The open elements; the innermost is the one new elements go into.
  std::vector<Node> open{parent};
  size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == ' ') {
      ++pos;
    } else if (c == ')') {
      // The bottom entry is the caller's parent and is never popped, so size 1 means no
      // parenthesis is open.
      if (open.size() == 1) throw std::invalid_argument("tree text: unbalanced ) at " + std::to_string(pos));
      open.pop_back();
      ++pos;
    } else {
      const size_t start = pos;
      while (pos < text.size() && !EndsName(text[pos])) ++pos;
      // Only '[' or '(' can get here without a name, as in "TA (TB)", where the blank cuts the
      // parenthesis off from its element.
      if (pos == start) throw std::invalid_argument("tree text: name expected at " + std::to_string(pos));
      Node element = doc.CreateElement(text.substr(start, pos - start));
      open.back().AppendChild(element);
      if (pos < text.size() && text[pos] == '[') {
        // Text up to the first ']' is taken as it stands, blanks and parentheses included.
        const size_t close = text.find(']', pos);
        if (close == std::string_view::npos) throw std::invalid_argument("tree text: ] expected");
        element.SetAttribute("unit", text.substr(pos + 1, close - pos - 1));
        pos = close + 1;
      }
      if (pos < text.size() && text[pos] == '(') {
        open.push_back(element);
        ++pos;
      }
    }
  }
  if (open.size() != 1) throw std::invalid_argument("tree text: ) expected");
}

void InitTree(Document& doc, std::string_view rootName, std::string_view text) {
  doc.SetDocumentElement(doc.CreateElement(rootName));
  AddTreeText(doc, doc.DocumentElement(), text);
}

std::unique_ptr<Document> BuildTree(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) throw std::invalid_argument("tree text without root");
  auto doc = std::make_unique<Document>();
  InitTree(*doc, text.substr(0, colon), text.substr(colon + 1));
  return doc;
}

std::string TreeText(Node parent) {
  std::string out;
  // Walks the elements in document order without recursion: down into children, then on to
  // the next sibling of the nearest open element.
  Node node = FirstElement(parent.FirstChild());
  while (node) {
    out += node.NodeName();
    if (node.HasAttribute("unit")) out += "[" + node.GetAttribute("unit") + "]";
    if (const Node child = FirstElement(node.FirstChild())) {
      out += '(';
      node = child;
      continue;
    }
    // Climbs until a sibling turns up, closing one parenthesis per level. In "TA(TB(TC)) TD",
    // leaving TC writes two before TD is found.
    for (;;) {
      if (const Node next = FirstElement(node.NextSibling())) {
        out += ' ';
        node = next;
        break;
      }
      node = node.Parent();
      // The starting node's children are not enclosed, so no parenthesis is written here; the null
      // node ends the outer loop.
      if (node == parent) {
        node = Node();
        break;
      }
      out += ')';
    }
  }
  return out;
}

std::string DumpTree(const Document& doc) {
  const Node root = doc.DocumentElement();
  const std::string elements = TreeText(root);
  // A root without elements gives "Classes:" with no trailing blank.
  return root.NodeName() + ":" + (elements.empty() ? "" : " " + elements);
}

// NameRun("T", 3) gives "T1 T2 T3"; a count of 0 gives an empty string.
std::string NameRun(std::string_view prefix, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) text += ' ';
    text += std::string(prefix) + std::to_string(i);
  }
  return text;
}

std::string FlatTree(std::string_view rootClass, int children, std::string_view prefix) {
  return "Classes: " + std::string(rootClass) + "(" + NameRun(prefix, children) + ")";
}

// Nests each name inside the previous one and returns the innermost element, or parent itself when
// names is empty.
Node AppendChain(Document& doc, Node parent, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    Node child = doc.CreateElement(name);
    parent.AppendChild(child);
    parent = child;
  }
  return parent;
}

}  // namespace testing_support
