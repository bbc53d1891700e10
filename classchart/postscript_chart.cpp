#include "classchart/postscript_chart.h"

using rtl::xml::Node;

constinit const TClassChartFormatterClass TPostScriptClassChartFormatter::ClassInfo{
    "TPostScriptClassChartFormatter", &TClassChartFormatter::ClassInfo,
    &ConstructChartFormatter<TPostScriptClassChartFormatter>};

void TPostScriptClassChartFormatter::OutputClassEntry(Node element) {
  // Names go into the PostScript string as the tree holds them.
  std::string_view procedure;
  switch (DrawMode) {
    case dmNewChildClass:
      procedure = ") Ready newchildclass";
      break;
    case dmLargeHead:
      procedure = ") Ready newlargeheadclass";
      break;
    case dmLargeBox:
      procedure = ") Ready drawlargebox";
      break;
    default:
      procedure = ") Ready newclass";
      break;
  }
  line_.clear();
  line_ += '(';
  line_ += element.NodeName();
  line_ += procedure;
  PutIndentedLine(line_);
}

void TPostScriptClassChartFormatter::BreakColumn(Node element) {
  TClassChartFormatter::BreakColumn(element);
  IndentLevel = 0;
  PutIndentedLine("newcolumn");
}

void TPostScriptClassChartFormatter::AscendLevel(Node, bool moreSiblings) {
  PutIndentedLine(moreSiblings ? "onelevelback" : "onelevelbackempty");
  if (IndentLevel > 0) --IndentLevel;
}

void TPostScriptClassChartFormatter::DescendLevel(Node firstChild) {
  TClassChartFormatter::DescendLevel(firstChild);
  ++IndentLevel;
}

void TPostScriptClassChartFormatter::OpenChart() { Output.Open(FileName); }

void TPostScriptClassChartFormatter::CloseChart() { Output.Close(); }
