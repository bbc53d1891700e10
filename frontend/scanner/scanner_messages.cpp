#include "frontend/scanner/scanner_messages.h"

namespace pscanner {

rtl::ResourceString SErrInvalidCharacter("pscanner.serrinvalidcharacter", "Invalid character '%s'");
rtl::ResourceString SErrOpenString("pscanner.serropenstring", "string exceeds end of line");
rtl::ResourceString SErrIncludeFileNotFound("pscanner.serrincludefilenotfound",
                                            "Could not find include file '%s'");
rtl::ResourceString SErrIfXXXNestingLimitReached("pscanner.serrifxxxnestinglimitreached",
                                                 "Nesting of $IFxxx too deep");
rtl::ResourceString SErrInvalidPPElse("pscanner.serrinvalidppelse",
                                      "$ELSE without matching $IFxxx");
rtl::ResourceString SErrInvalidPPEndif("pscanner.serrinvalidppendif",
                                       "$ENDIF without matching $IFxxx");
// A file that includes itself would otherwise be reopened until opening fails, and be
// reported as a missing include file.
rtl::ResourceString SErrIncludeNestingTooDeep("pscanner.serrincludenestingtoodeep",
                                              "Include files nested too deeply (more than %d)");

}  // namespace pscanner
