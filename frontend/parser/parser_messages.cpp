/*
 * Defines the message objects the parser raises its errors with, each pairing a lookup key with
 * its built-in English text. The readers take a message's text through Text() at the point of
 * failure and pass it to RaiseParseError, so they name the message and not its wording. Texts with
 * % placeholders are patterns that need their arguments filled in first; the others are complete
 * as they stand.
 */
#include "frontend/parser/parser_messages.h"

namespace pparser {

rtl::ResourceString SErrNoSourceGiven("pparser.serrnosourcegiven", "No source file specified");
rtl::ResourceString SErrMultipleSourceFiles("pparser.serrmultiplesourcefiles",
                                            "Please specify only one source file");
// Takes three strings and then two integers: message, token text, file, line, column. A
// replacement text has to keep these placeholders in kind and order.
rtl::ResourceString SParserErrorAtToken("pparser.sparsererrorattoken",
                                        "%s at token \"%s\" in file %s at line %d column %d");
rtl::ResourceString SParserUngetTokenError(
    "pparser.sparserungettokenerror",
    "Internal error: Cannot unget more tokens, history buffer is full");
rtl::ResourceString SParserExpectTokenError("pparser.sparserexpecttokenerror", "Expected \"%s\"");
// "RBracket" is the round ")" here; ReadEnumValues raises this when a value is followed by
// neither.
rtl::ResourceString SParserExpectedCommaRBracket("pparser.sparserexpectedcommarbracket",
                                                 "Expected \",\" or \")\"");
rtl::ResourceString SParserExpectedCommaSemicolon("pparser.sparserexpectedcommasemicolon",
                                                  "Expected \",\" or \";\"");
rtl::ResourceString SParserExpectedCommaColon("pparser.sparserexpectedcommacolon",
                                              "Expected \",\" or \":\"");
// For functions: "function F;" ends here, because a result type is required even without
// arguments.
rtl::ResourceString SParserExpectedLBracketColon("pparser.sparserexpectedlbracketcolon",
                                                 "Expected \"(\" or \":\"");
rtl::ResourceString SParserExpectedLBracketSemicolon("pparser.sparserexpectedlbracketsemicolon",
                                                     "Expected \"(\" or \";\"");
rtl::ResourceString SParserExpectedSemiColonEnd("pparser.sparserexpectedsemicolonend",
                                                "Expected \";\" or \"End\"");
rtl::ResourceString SParserExpectedConstVarID("pparser.sparserexpectedconstvarid",
                                              "Expected \"const\", \"var\" or identifier");
// For operators, whose result may be named before the colon.
rtl::ResourceString SParserExpectedColonID("pparser.sparserexpectedcolonid",
                                           "Expected \":\" or identifier");
rtl::ResourceString SParserSyntaxError("pparser.sparsersyntaxerror", "Syntax error");
rtl::ResourceString SParserArrayTypeSyntaxError("pparser.sparserarraytypesyntaxerror",
                                                "Syntax error in array type");
rtl::ResourceString SParserExpectedIdentifier("pparser.sparserexpectedidentifier",
                                              "Identifier expected");
rtl::ResourceString SParserNestingTooDeep("pparser.sparsernestingtoodeep", "Nesting too deep");

}  // namespace pparser
