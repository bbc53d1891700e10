#include "classchart/chart_input.h"

#include "classchart/class_tree_engine.h"
#include "frontend/parser/parse_entry.h"

// One engine per input: the classes it gathered go into the tree, and the engine releases
// what was parsed for the input when it goes, on every path.
int ChartInput(rtl::xml::Document& tree, ClassTreeNameIndex& treeIndex, const TarvikSettings& settings,
               const std::string& commandLine) {
  TClassTreeEngine engine(tree, settings.SelectedObjectKind, &treeIndex);
  ParseSourceCommandLine(&engine, commandLine.c_str(), settings.TargetOS, settings.TargetCPU);
  return engine.InsertGatheredClasses();
}
