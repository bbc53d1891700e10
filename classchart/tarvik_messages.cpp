/*
 * Pairs each message of the program unit with its key and its built-in English text. The
 * placeholders are filled from an argument list in order, as the version and build date are in
 * SVersion, so a changed text must keep its %s and %d in number, order and kind.
 */
#include "classchart/tarvik_messages.h"

namespace tarvik {

rtl::ResourceString STitle("tarvik.stitle", "Norvale - Create class tree from pascal sources");
rtl::ResourceString SVersion("tarvik.sversion", "Version %s [%s]");
rtl::ResourceString SNotice("tarvik.snotice",
                            "Norvale comes with no warranty; use it at your own risk.");
rtl::ResourceString SCmdLineInvalidOption("tarvik.scmdlineinvalidoption",
                                          "Ignoring unknown option \"%s\"");
rtl::ResourceString SDone("tarvik.sdone", "Done.");
rtl::ResourceString SSkipMerge("tarvik.sskipmerge", "Cannot merge %s into %s tree.");
rtl::ResourceString SErrNoSuchMergeFile("tarvik.serrnosuchmergefile",
                                        "Merge file %s does not exist.");
rtl::ResourceString SMergedFile("tarvik.smergedfile", "Merged %d classes from file %s.");
rtl::ResourceString SClassesAdded("tarvik.sclassesadded", "Added %d classes from %d files.");

}  // namespace tarvik
