/*
 * Keeps an indent level in step with the walk over the class tree and ties the output file's
 * lifetime to the chart: lines belong between OpenChart and CloseChart.
 */
#include "classchart/text_chart_formatter.h"

using rtl::xml::Node;

void TTextChartFormatter::BreakColumn(Node element) {
  TClassChartFormatter::BreakColumn(element);
  IndentLevel = 0;
}

void TTextChartFormatter::AscendLevel(Node, bool) {
  if (IndentLevel > 0) --IndentLevel;
}

void TTextChartFormatter::DescendLevel(Node firstChild) {
  TClassChartFormatter::DescendLevel(firstChild);
  ++IndentLevel;
}

void TTextChartFormatter::OpenChart() { Output.Open(FileName); }

void TTextChartFormatter::CloseChart() { Output.Close(); }
