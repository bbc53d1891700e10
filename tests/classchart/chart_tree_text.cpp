/*
 * Turns a one-line notation into an XML class tree and back, builds very long chains of classes,
 * and reports where two lists of lines differ. BuildTree takes the root name up to the first colon
 * and leaves the rest to a TreeReader, whose nested calls share one position that only moves
 * forward. DumpTree writes a tree in the same notation through DumpChildren. Both directions
 * recurse once per level, while AppendChain uses a loop. CrlfLines cuts a text into the lines that
 * FirstDifference compares.
 */
#include "tests/classchart/chart_tree_text.h"

#include <algorithm>
#include <stdexcept>

namespace chart_tests {

using rtl::xml::Document;
using rtl::xml::Node;
using rtl::xml::NodeType;

namespace {

class TreeReader {
 public:
  TreeReader(std::string_view text, Document& doc) : text_(text), doc_(doc) {}

  // Reads elements into parent until ")" or the end of the text.
  void ReadChildren(Node parent) {
    for (;;) {
      SkipBlanks();
      // The ")" is left unread: a nested call's caller consumes it, and at the top level it makes
      // AtEnd false, so that "Classes: TA)" is refused.
      if (pos_ >= text_.size() || text_[pos_] == ')') return;
      // A name must begin here, so a blank before a bracket, as in "TA (TB)", throws; "TA()" is
      // accepted and gives a childless class.
      Node element = doc_.CreateElement(ReadName());
      if (pos_ < text_.size() && text_[pos_] == '@') {
        ++pos_;
        element.SetAttribute("unit", ReadName());
      }
      parent.AppendChild(element);
      if (pos_ < text_.size() && text_[pos_] == '(') {
        ++pos_;
        ReadChildren(element);
        if (pos_ >= text_.size() || text_[pos_] != ')') throw std::invalid_argument("missing )");
        ++pos_;
      }
    }
  }

  std::string ReadName() {
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '(' && text_[pos_] != ')' &&
           text_[pos_] != '@') {
      ++pos_;
    }
    if (start == pos_) throw std::invalid_argument("empty name in tree text");
    return std::string(text_.substr(start, pos_ - start));
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  // Both the text and the document belong to the caller and must outlive the reader.
  std::string_view text_;
  Document& doc_;
  size_t pos_ = 0;
};

void DumpChildren(Node parent, std::string& out) {
  bool first = true;
  for (Node child = parent.FirstChild(); child; child = child.NextSibling()) {
    // Skipped before first is touched, so text or comments between elements leave no extra blank.
    if (child.Type() != NodeType::Element) continue;
    if (!first) out += ' ';
    first = false;
    out += child.NodeName();
    if (child.HasAttribute("unit")) out += "@" + child.GetAttribute("unit");
    if (child.FirstChild()) {
      // Collected apart, so that a child holding only text, say, gets no empty brackets.
      std::string inner;
      DumpChildren(child, inner);
      if (!inner.empty()) out += "(" + inner + ")";
    }
  }
}

}  // namespace

std::unique_ptr<Document> BuildTree(std::string_view text) {
  auto doc = std::make_unique<Document>();
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) throw std::invalid_argument("tree text without root");
  doc->SetDocumentElement(doc->CreateElement(text.substr(0, colon)));
  TreeReader reader(text.substr(colon + 1), *doc);
  reader.ReadChildren(doc->DocumentElement());
  if (!reader.AtEnd()) throw std::invalid_argument("unbalanced ) in tree text");
  return doc;
}

std::string DumpTree(const Document& doc) {
  const Node root = doc.DocumentElement();
  std::string out = root.NodeName() + ":";
  std::string children;
  DumpChildren(root, children);
  if (!children.empty()) out += " " + children;
  return out;
}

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

rtl::xml::Node AppendChain(rtl::xml::Document& doc, rtl::xml::Node parent,
                           const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    rtl::xml::Node child = doc.CreateElement(name);
    parent.AppendChild(child);
    parent = child;
  }
  return parent;
}

std::string FirstDifference(const std::vector<std::string>& actual,
                            const std::vector<std::string>& expected) {
  // A differing line within the common part is reported first; the counts are compared only when
  // one list begins with the whole of the other.
  const size_t common = std::min(actual.size(), expected.size());
  for (size_t i = 0; i < common; ++i) {
    if (actual[i] != expected[i]) {
      return "line " + std::to_string(i + 1) + " is \"" + actual[i].substr(0, 200) +
             "\", expected \"" + expected[i].substr(0, 200) + "\"";
    }
  }
  if (actual.size() != expected.size()) {
    return std::to_string(actual.size()) + " lines, expected " + std::to_string(expected.size());
  }
  return {};
}

std::vector<std::string> CrlfLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    // A lone CR or LF stays inside its line. A final CR LF adds no empty line: "a\r\n\r\nb\r\n"
    // gives a, an empty line and b.
    const size_t end = text.find("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(text);
      break;
    }
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace chart_tests
