#pragma once
// TTextChartFormatter is the common ground of the charts written as text lines: the output
// file bound to FileName, the indentation that follows the levels of the walk (two blanks a
// level, back to 0 at a column break, never below 0) and the line writer. It writes no line of
// its own; TPostScriptClassChartFormatter and TGraphVizClassChartFormatter say what each
// hook writes. It is no formatter to choose: it has no class reference of its own, and the
// two charts' class references name TClassChartFormatter as their parent.

#include <cstdint>
#include <string>
#include <string_view>

#include "classchart/chart_output.h"
#include "classchart/class_chart_formatter.h"

class TTextChartFormatter : public TClassChartFormatter {
 public:
  using TClassChartFormatter::TClassChartFormatter;

 protected:
  // Empties the column and starts the next line at the left margin.
  void BreakColumn(rtl::xml::Node element) override;
  // One level up, never below 0; the draw mode is left as it is.
  void AscendLevel(rtl::xml::Node element, bool moreSiblings) override;
  // The first child's mode, and one level down.
  void DescendLevel(rtl::xml::Node firstChild) override;
  // Binds the output to FileName (its first 255 characters; empty: standard output) and
  // creates or truncates the file.
  void OpenChart() override;
  void CloseChart() override;

  // Writes 2 * IndentLevel blanks, the text and CR LF; a failed write raises EInOutError.
  void PutIndentedLine(std::string_view text) { Output.PutIndentedLine(IndentLevel, text); }

  ChartOutput Output;
  int32_t IndentLevel = 0;
  std::string line_;  // the line being put together, reused from one class to the next
};
