#pragma once
// TPostScriptClassChartFormatter writes one PostScript procedure call per event of the walk
// ("(TFoo) Ready newclass", "onelevelback", "newcolumn", ...) for a PostScript program that
// defines those procedures; the output has no prolog or trailer of its own.

#include "classchart/chart_output.h"
#include "classchart/class_chart_formatter.h"

class TPostScriptClassChartFormatter : public TClassChartFormatter {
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
