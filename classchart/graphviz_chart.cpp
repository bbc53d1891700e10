#include "classchart/graphviz_chart.h"

#include <array>

#include "rtl/string_list.h"

using rtl::xml::Node;

namespace {

// GraphViz counts the bytes 0x80 to 0xFF as letters, so a name with Latin-1 letters stays plain.
bool IsIdStart(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' || b >= 0x80;
}

bool IsIdChar(char c) { return IsIdStart(c) || (c >= '0' && c <= '9'); }

// Words that DOT reserves in any letter case; a node named so must be quoted.
bool IsDotKeyword(std::string_view name) {
  static constexpr std::array<std::string_view, 6> keywords{"node",    "edge",     "graph",
                                                            "digraph", "subgraph", "strict"};
  for (std::string_view keyword : keywords) {
    if (rtl::SameText(name, keyword)) return true;
  }
  return false;
}

bool IsPlainId(std::string_view name) {
  if (name.empty() || !IsIdStart(name.front())) return false;
  for (char c : name) {
    if (!IsIdChar(c)) return false;
  }
  return !IsDotKeyword(name);
}

// Appends a class name as a GraphViz node identifier: as it stands when GraphViz reads it as
// a plain identifier, else between double quotes, so that qualified names and keywords keep
// the digraph valid. Inside the quotes a double quote is escaped, and so is a backslash: a
// name ending in one would otherwise escape the closing quote, and the label GraphViz draws
// from the escaped name shows the backslash as it stands.
void AppendGraphVizId(std::string& out, std::string_view name) {
  if (IsPlainId(name)) {
    out += name;
    return;
  }
  out += '"';
  for (char c : name) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

constinit const TClassChartFormatterClass TGraphVizClassChartFormatter::ClassInfo{
    "TGraphVizClassChartFormatter", &TClassChartFormatter::ClassInfo,
    &ConstructChartFormatter<TGraphVizClassChartFormatter>};

void TGraphVizClassChartFormatter::OutputClassEntry(Node element) {
  line_.clear();
  AppendGraphVizId(line_, element.Parent().NodeName());
  line_ += " -> ";
  AppendGraphVizId(line_, element.NodeName());
  PutIndentedLine(line_);
}

void TGraphVizClassChartFormatter::OpenChart() {
  TTextChartFormatter::OpenChart();
  PutIndentedLine("digraph G {");
}

void TGraphVizClassChartFormatter::CloseChart() {
  PutIndentedLine("}");
  TTextChartFormatter::CloseChart();
}
