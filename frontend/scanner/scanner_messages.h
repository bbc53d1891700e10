#pragma once
// The scanner's messages ("pscanner.*"); a message catalogue may replace their texts.

#include "rtl/resource_string.h"

namespace pscanner {

extern rtl::ResourceString SErrInvalidCharacter;
extern rtl::ResourceString SErrOpenString;
extern rtl::ResourceString SErrIncludeFileNotFound;
extern rtl::ResourceString SErrIfXXXNestingLimitReached;
extern rtl::ResourceString SErrInvalidPPElse;
extern rtl::ResourceString SErrInvalidPPEndif;
extern rtl::ResourceString SErrIncludeNestingTooDeep;

}  // namespace pscanner
