#pragma once
// The parser's messages ("pparser.*"), its whole table; a message catalogue may replace
// their texts.

#include "rtl/resource_string.h"

namespace pparser {

extern rtl::ResourceString SErrNoSourceGiven;
extern rtl::ResourceString SErrMultipleSourceFiles;
extern rtl::ResourceString SParserErrorAtToken;
extern rtl::ResourceString SParserUngetTokenError;
extern rtl::ResourceString SParserExpectTokenError;
extern rtl::ResourceString SParserExpectedCommaRBracket;
extern rtl::ResourceString SParserExpectedCommaSemicolon;
extern rtl::ResourceString SParserExpectedCommaColon;
extern rtl::ResourceString SParserExpectedLBracketColon;
extern rtl::ResourceString SParserExpectedLBracketSemicolon;
extern rtl::ResourceString SParserExpectedSemiColonEnd;
extern rtl::ResourceString SParserExpectedConstVarID;
extern rtl::ResourceString SParserExpectedColonID;
extern rtl::ResourceString SParserSyntaxError;
extern rtl::ResourceString SParserArrayTypeSyntaxError;
extern rtl::ResourceString SParserExpectedIdentifier;

}  // namespace pparser
