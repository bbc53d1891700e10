// Reads property declarations, of classes and of declaration lists, with their index
// arguments, type and specifiers in their fixed order.

#include <string>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_messages.h"

// Expects text to hold the first identifier already and adds ".Name" for each dot. The token that
// ends the name stays current, so the caller must use it or push it back.
void TPasParser::ReadDottedName(std::string& text) {
  for (;;) {
    ReadNextToken();
    if (ActiveToken != tkDot) return;
    text += '.';
    text += RequireIdentifier();
  }
}

// Returns texts such as "FData.Items[0]". On both paths the accessor's last token is the last one
// consumed, so the caller's next read gives what follows it.
std::string TPasParser::ReadAccessorText() {
  std::string text = RequireIdentifier();
  ReadDottedName(text);
  if (ActiveToken == tkSquaredBraceOpen) {
    // One index; a string index leaves only the brackets.
    text += '[';
    ReadNextToken();
    if (ActiveToken == tkIdentifier || ActiveToken == tkNumber) text += ActiveText;
    // The index is a single token: "[1+2]" fails here at the "+".
    RequireToken(tkSquaredBraceClose);
    text += ']';
  } else {
    PushBackToken();
  }
  return text;
}

// Throughout, the current token is the first one not yet handled: each specifier reads one token
// past itself before the next test. A specifier out of order is therefore not recognised by the
// tests already passed.
void TPasParser::ReadProperty(TPasProperty* property) {
  ReadNextToken();
  const bool isArray = ActiveToken == tkSquaredBraceOpen;
  if (isArray) {
    ReadArgList(property, property->IndexArguments, tkSquaredBraceClose);
    ReadNextToken();
  }
  // Without a colon DeclaredType stays unset.
  if (ActiveToken == tkColon) {
    property->DeclaredType = ReadType(property);
    ReadNextToken();
  }

  // The specifiers in their fixed order; at each position a ";" or another word leaves it
  // empty.
  if (IsWord("INDEX")) {
    property->IndexText = ReadExpressionText(property, true);
    ReadNextToken();
  }
  if (IsWord("READ")) {
    property->ReaderName = ReadAccessorText();
    ReadNextToken();
  }
  if (IsWord("WRITE")) {
    property->WriterName = ReadAccessorText();
    ReadNextToken();
  } else if (IsWord("IMPLEMENTS")) {
    property->ImplementsText = ReadAccessorText();
    ReadNextToken();
  }
  if (IsWord("STORED")) {
    ReadNextToken();
    // The two constants get one spelling, so "stored TRUE" is kept as "True".
    if (ActiveToken == tktrue)
      property->StoredText = "True";
    else if (ActiveToken == tkfalse)
      property->StoredText = "False";
    else if (ActiveToken == tkIdentifier)
      property->StoredText = ActiveText;
    else
      RaiseParseError(pparser::SParserSyntaxError.Text());
    ReadNextToken();
  }
  if (IsWord("DEFAULT")) {
    // Before the ";" this word introduces a value, which an array property cannot have; after it,
    // the same word marks the default property.
    if (isArray) RaiseParseError(std::string(pparser::SArrayPropertyDefault));
    property->DefaultText = ReadExpressionText(property, false);
    ReadNextToken();  // the token that ended the value
    ReadNextToken();
  } else if (IsWord("NODEFAULT")) {
    property->NoDefault = true;
    ReadNextToken();
  }

  // After "default 5;" the ";" has already been passed.
  if (ActiveToken == tkSemicolon) ReadNextToken();
  if (IsWord("DEFAULT")) {
    if (!isArray) RaiseParseError(std::string(pparser::SDefaultPropertyNotArray));
    ReadNextToken();
    if (ActiveToken == tkSemicolon) {
      property->DefaultProperty = true;
      ReadNextToken();
    }
  }
  TPasMemberHint hint;
  while (TokenIsHint(hint)) {
    property->Hints.Include(hint);
    ReadNextToken();
    if (ActiveToken == tkSemicolon) ReadNextToken();
  }
  // The first token beyond the property goes back for the caller to read.
  PushBackToken();
}
