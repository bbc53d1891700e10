#pragma once
// The parser's messages ("pparser.*"), its whole table; a message catalogue may replace
// their texts.

#include <string_view>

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
extern rtl::ResourceString SParserNestingTooDeep;

// Texts of the parser that are fixed, not resource strings.
inline constexpr std::string_view SNotAnOperand = "Not an operand: (%d : %s)";
inline constexpr std::string_view SStrangeStrictVisibility = "strange strict visiblity";
inline constexpr std::string_view SArrayPropertyDefault = "Array properties cannot have default value";
inline constexpr std::string_view SDefaultPropertyNotArray =
    "The default property must be an array property";
// What "Expected" names after "packed" or "bitpacked".
inline constexpr std::string_view SPackedTypeWords = "ARRAY, RECORD, OBJECT or CLASS";

}  // namespace pparser
