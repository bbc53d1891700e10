#pragma once
// TPostScriptClassChartFormatter writes one PostScript procedure call per event of the walk
// ("(TFoo) Ready newclass", "onelevelback", "newcolumn", ...) for a PostScript program that
// defines those procedures; the output has no prolog or trailer of its own.

#include "classchart/text_chart_formatter.h"

class TPostScriptClassChartFormatter : public TTextChartFormatter {
 public:
  using TTextChartFormatter::TTextChartFormatter;

  static const TClassChartFormatterClass ClassInfo;
  const TClassChartFormatterClass& ClassType() const override { return ClassInfo; }

 protected:
  // "(name) Ready newclass", newchildclass, newlargeheadclass or drawlargebox by DrawMode,
  // which it leaves as it is.
  void OutputClassEntry(rtl::xml::Node element) override;
  // The column break, then the line "newcolumn" at the left margin.
  void BreakColumn(rtl::xml::Node element) override;
  // "onelevelback" when further siblings follow, else "onelevelbackempty", at the
  // children's indentation; then one level up.
  void AscendLevel(rtl::xml::Node element, bool moreSiblings) override;
};
