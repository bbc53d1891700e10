// Reads constant declarations, typed or not, with their values, and resource strings.

#include <string>

#include "frontend/parser/parser.h"

// Each reader starts with the declared name as the active token, builds a node owned by the given
// declarations, fills in its value and then its hints, and hands the node back for the caller to
// file.
ElementRef<TPasConst> TPasParser::ReadConstDecl(TPasDeclarations* parent) {
  ElementRef<TPasConst> constant = MakeElementOf<TPasConst>(std::string(ActiveText), parent);
  ReadNextToken();
  if (ActiveToken == tkColon)
    constant->DeclaredType = ReadType(nullptr);
  else
    PushBackToken();
  RequireToken(tkEqual);
  ReadNextToken();
  constant->ValueExpr = ReadConstValue(constant.Get());
  // ReadConstValue stops on the token after the value, so that token is given back for ReadHints.
  PushBackToken();
  ReadHints(constant.Get(), true);
  return constant;
}

ElementRef<TPasResString> TPasParser::ReadResourceStringDecl(TPasDeclarations* parent) {
  ElementRef<TPasResString> resString = MakeElementOf<TPasResString>(std::string(ActiveText), parent);
  RequireToken(tkEqual);
  resString->ValueText = ReadExpressionText(resString.Get(), false);
  ReadHints(resString.Get(), true);
  return resString;
}
