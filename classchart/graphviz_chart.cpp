#include "classchart/graphviz_chart.h"

#include <array>

#include "rtl/string_list.h"

using rtl::xml::Node;

namespace {

bool IsIdStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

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
// a plain identifier, else between double quotes with its double quotes escaped, so that
// qualified names and keywords keep the digraph valid.
void AppendGraphVizId(std::string& out, std::string_view name) {
  if (IsPlainId(name)) {
    out += name;
    return;
  }
  out += '"';
  for (char c : name) {
    if (c == '"') out += '\\';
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

void TGraphVizClassChartFormatter::BreakColumn(Node element) {
  TClassChartFormatter::BreakColumn(element);
  IndentLevel = 0;
}

void TGraphVizClassChartFormatter::AscendLevel(Node, bool) {
  if (IndentLevel > 0) --IndentLevel;
}

void TGraphVizClassChartFormatter::DescendLevel(Node firstChild) {
  TClassChartFormatter::DescendLevel(firstChild);
  ++IndentLevel;
}

void TGraphVizClassChartFormatter::OpenChart() {
  Output.Open(FileName);
  PutIndentedLine("digraph G {");
}

void TGraphVizClassChartFormatter::CloseChart() {
  PutIndentedLine("}");
  Output.Close();
}
