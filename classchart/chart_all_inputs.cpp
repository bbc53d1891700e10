/*
 * Carries one run from settings to finished chart on a single in-memory tree. The root element is
 * made first, because both the merges and the name index work on it; saved trees come next, then
 * the inputs, and the output is written last. Nothing here catches exceptions, so one that leaves
 * a merge or an input ends the run before any chart is written.
 */
#include "classchart/chart_all_inputs.h"

#include <memory>

#include "classchart/chart_input.h"
#include "classchart/graphviz_chart.h"
#include "classchart/merge_saved_tree.h"
#include "classchart/postscript_chart.h"
#include "classchart/tarvik_messages.h"
#include "rtl/format.h"
#include "rtl/text_file.h"
#include "rtl/xml_document.h"

namespace {

// Each saved document is freed at the end of its turn, so the tree must not keep nodes that belong
// to it.
void MergeSavedTrees(rtl::xml::Document& tree, const TarvikSettings& settings) {
  for (const auto& entry : settings.MergeFileNames.Entries()) {
    std::unique_ptr<rtl::xml::Document> saved = rtl::xml::Document::ReadFile(entry.Text);
    const int merged = MergeSavedTree(tree, *saved);
    rtl::StdErr().WriteLine(rtl::Format(tarvik::SMergedFile.Text(), {merged, entry.Text}));
  }
}

void WriteTree(rtl::xml::Document& tree, const TarvikSettings& settings) {
  switch (settings.ChosenFormat) {
    case ofXML:
      rtl::xml::WriteXmlFile(tree, settings.OutputFileName);
      break;
    case ofPostscript:
    case ofGraphViz: {
      const TClassChartFormatterClass& formatterClass =
          settings.ChosenFormat == ofPostscript ? TPostScriptClassChartFormatter::ClassInfo
                                                : TGraphVizClassChartFormatter::ClassInfo;
      std::unique_ptr<TClassChartFormatter> formatter = formatterClass.Create(tree);
      // Set before rendering; an empty name means standard output.
      formatter->SetFileName(settings.OutputFileName);
      formatter->RenderChart();
      break;
    }
  }
}

}  // namespace

void ChartAllInputs(const TarvikSettings& settings) {
  rtl::xml::Document tree;
  tree.SetDocumentElement(tree.CreateElement(RootElementNames[settings.SelectedObjectKind]));

  MergeSavedTrees(tree, settings);

  // Built on the first search, after the merges; from then on only the engines add to the
  // tree, and each tells the index what it adds.
  ClassTreeNameIndex treeIndex(tree.DocumentElement());
  // Counts only what the inputs add, not the merged classes.
  int total = 0;
  for (const auto& entry : settings.InputSpecs.Entries())
    total += ChartInput(tree, treeIndex, settings, entry.Text);

  WriteTree(tree, settings);
  // Goes to standard error, so it cannot mix with a chart written to standard output.
  rtl::StdErr().WriteLine(
      rtl::Format(tarvik::SClassesAdded.Text(), {total, static_cast<long>(settings.InputSpecs.Count())}));
}
