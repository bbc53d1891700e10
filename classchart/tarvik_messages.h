#pragma once
// The messages of tarvik's program unit. A message catalogue loaded while the command line is
// read may replace their texts; the banner is written before that and so shows the built-in
// texts.

#include "rtl/resource_string.h"

namespace tarvik {

extern rtl::ResourceString STitle;                 // banner line 1
extern rtl::ResourceString SVersion;               // banner line 2: version, build date
extern rtl::ResourceString SNotice;                // banner line 3
extern rtl::ResourceString SCmdLineInvalidOption;  // option word not recognised
extern rtl::ResourceString SDone;                  // last line of a run
extern rtl::ResourceString SSkipMerge;             // saved root name, tree root name
extern rtl::ResourceString SErrNoSuchMergeFile;    // merge file name
extern rtl::ResourceString SMergedFile;            // count, merge file name
extern rtl::ResourceString SClassesAdded;          // count, number of inputs

}  // namespace tarvik
