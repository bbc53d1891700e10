#pragma once
// TGraphVizClassChartFormatter writes the class tree as a GraphViz digraph: one edge from the
// parent element of each class to the class, the root classes' edges starting at the root
// element ("Classes", "Objects" or "Interfaces"). A name that DOT would not read as a plain
// identifier (a qualified name, a DOT keyword) is written quoted; plain names as they stand.

#include "classchart/chart_output.h"
#include "classchart/class_chart_formatter.h"

class TGraphVizClassChartFormatter : public TClassChartFormatter {
 public:
  using TClassChartFormatter::TClassChartFormatter;

  static const TClassChartFormatterClass ClassInfo;
  const TClassChartFormatterClass& ClassType() const override { return ClassInfo; }

 protected:
  void OutputClassEntry(rtl::xml::Node element) override;
  void BreakColumn(rtl::xml::Node element) override;
  void AscendLevel(rtl::xml::Node element, bool moreSiblings) override;
  void DescendLevel(rtl::xml::Node firstChild) override;
  void OpenChart() override;
  void CloseChart() override;

 private:
  void PutIndentedLine(std::string_view text) { Output.PutIndentedLine(IndentLevel, text); }

  ChartOutput Output;
  int32_t IndentLevel = 0;
  std::string line_;
};
