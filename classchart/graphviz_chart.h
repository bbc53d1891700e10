#pragma once
// TGraphVizClassChartFormatter writes the class tree as a GraphViz digraph: one edge from the
// parent element of each class to the class, the root classes' edges starting at the root
// element ("Classes", "Objects" or "Interfaces"). A name that DOT would not read as a plain
// identifier (a qualified name, a DOT keyword) is written quoted; plain names as they stand.

#include "classchart/text_chart_formatter.h"

class TGraphVizClassChartFormatter : public TTextChartFormatter {
 public:
  using TTextChartFormatter::TTextChartFormatter;

  static const TClassChartFormatterClass ClassInfo;
  const TClassChartFormatterClass& ClassType() const override { return ClassInfo; }

 protected:
  // The edge "parent -> name", whatever the draw mode, which it leaves as it is.
  void OutputClassEntry(rtl::xml::Node element) override;
  // The output opened, then "digraph G {".
  void OpenChart() override;
  // "}", then the output closed.
  void CloseChart() override;
};
