// Reads statements: routine begin blocks, the statements of initialization and
// finalization parts and a program's main block, and label declarations.
//
// Not built yet. Until it is, the parse stops with a parse error wherever a statement list
// or a label declaration starts, so that nothing is charted as if it had been read.

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"

void TPasParser::ReadBeginBlock(TProcedureBody* /*body*/) {
  RaiseParseError(pparser::SParserStatementsNotSupported.Text());
}

void TPasParser::ReadStatement(TPasImplBlock* /*parent*/, TPasImplElement*& first) {
  first = nullptr;
  RaiseParseError(pparser::SParserStatementsNotSupported.Text());
}

void TPasParser::ReadLabelDecls(TPasDeclarations* /*declarations*/) {
  RaiseParseError(pparser::SParserStatementsNotSupported.Text());
}
