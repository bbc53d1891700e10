#include "classchart/chart_input.h"

#include "rtl/exceptions.h"

// The Pascal parser and the class-tree engine are not part of this build yet, so an input
// cannot be charted: it ends the run as a parse failure would, instead of being skipped.
int ChartInput(rtl::xml::Document&, ClassTreeNameIndex&, const TarvikSettings&,
               const std::string& commandLine) {
  throw Exception("Cannot chart input \"" + commandLine +
                  "\": this build of tarvik has no Pascal parser yet");
}
