/*
 * Turns each step of the class tree walk into one indented line calling a PostScript procedure,
 * leaving the walk itself and the column and level bookkeeping to the base class.
 */
#include "classchart/postscript_chart.h"

using rtl::xml::Node;

constinit const TClassChartFormatterClass TPostScriptClassChartFormatter::ClassInfo{
    "TPostScriptClassChartFormatter", &TClassChartFormatter::ClassInfo,
    &ConstructChartFormatter<TPostScriptClassChartFormatter>};

void TPostScriptClassChartFormatter::OutputClassEntry(Node element) {
  // Names go into the PostScript string as the tree holds them.
  std::string_view procedure;
  // Each text begins with the parenthesis that closes the string opened below, so TFoo under
  // dmLargeBox gives "(TFoo) Ready drawlargebox".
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
  // The base breaks the column first, so that "newcolumn" lands at the left margin.
  TTextChartFormatter::BreakColumn(element);
  PutIndentedLine("newcolumn");
}

void TPostScriptClassChartFormatter::AscendLevel(Node element, bool moreSiblings) {
  // Written before the base call moves up a level, which keeps the line at the children's
  // indentation.
  PutIndentedLine(moreSiblings ? "onelevelback" : "onelevelbackempty");
  TTextChartFormatter::AscendLevel(element, moreSiblings);
}
