// Reads field lists of records and classes, variable declarations with their modifiers, and
// the formal arguments of routines and array properties.

#include <string>
#include <vector>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_messages.h"

namespace {

// The one type of a list of names declared together, handed to each of them: every holder
// gets a reference of its own, and the list's own reference goes when the reading ends.
template <typename Element>
void ShareType(const ElementRef<TPasType>& type, Element* element) {
  element->DeclaredType.Share(type.Get());
}

}  // namespace

void TPasParser::ReadFields(TPasElement* parent, ElementRefList<TPasElement>& fields,
                            TPasMemberVisibility visibility, bool closingBracketEnds) {
  std::vector<std::string> names;
  names.reserve(4);
  names.emplace_back(ActiveText);
  for (;;) {
    ReadNextToken();
    if (ActiveToken == tkColon) break;
    if (ActiveToken != tkComma) RaiseParseError(pparser::SParserExpectedCommaColon.Text());
    names.push_back(RequireIdentifier());
  }
  const ElementRef<TPasType> type = ReadVariableType(parent);
  const TPasMemberHints hints = ReadHints(nullptr, false);
  ReadNextToken();
  // Made at the token that ends the list, so they carry its line.
  for (const std::string& name : names) {
    ElementRef<TPasVariable> field = MakeMemberOf<TPasVariable>(name, parent, visibility);
    ShareType(type, field.Get());
    field->Hints = hints;
    fields.Add(std::move(field));
  }
  if (ActiveToken != tkend && ActiveToken != tkSemicolon &&
      !(closingBracketEnds && ActiveToken == tkBraceClose))
    RaiseParseError(pparser::SParserExpectedSemiColonEnd.Text());
}

void TPasParser::ReadVarDecls(TPasElement* parent, ElementRefList<TPasElement>& variables) {
  const size_t firstIndex = variables.size();
  for (;;) {
    variables.Add(MakeElementOf<TPasVariable>(std::string(ActiveText), parent));
    ReadNextToken();
    if (ActiveToken == tkColon) break;
    if (ActiveToken != tkComma) RaiseParseError(pparser::SParserExpectedCommaColon.Text());
    RequireIdentifier();
  }
  auto forEach = [&](auto action) {
    for (size_t i = firstIndex; i < variables.size(); ++i)
      action(static_cast<TPasVariable*>(variables[i]));
  };

  {
    const ElementRef<TPasType> type = ReadVariableType(nullptr);
    forEach([&](TPasVariable* v) { ShareType(type, v); });
  }

  ReadNextToken();
  if (ActiveToken == tkEqual) {
    const std::string initial = ReadExpressionText(parent, false);
    forEach([&](TPasVariable* v) { v->InitialText = initial; });
    ReadNextToken();
  }

  if (ActiveToken == tkabsolute) {
    std::string location = RequireIdentifier();
    AppendDotIdentifier(location);
    forEach([&](TPasVariable* v) { v->AbsoluteTarget = location; });
  } else {
    PushBackToken();
  }

  const TPasMemberHints hints = ReadHints(nullptr, true);
  if (!hints.Empty()) forEach([&](TPasVariable* v) { v->Hints = hints; });

  // Modifiers, kept as text with the words as written.
  std::string modifiers;
  for (;;) {
    ReadNextToken();
    if (ActiveToken != tkIdentifier) {
      PushBackToken();
      break;
    }
    if (IsWord("CVAR")) {
      modifiers += "; cvar";
      RequireToken(tkSemicolon);
      continue;
    }
    const bool external = IsWord("EXTERNAL");
    if (!external && !IsWord("PUBLIC") && !IsWord("EXPORT")) {
      PushBackToken();  // the word begins the next declaration
      break;
    }
    modifiers += ';';
    modifiers += ActiveText;
    ReadNextToken();
    if (external && (ActiveToken == tkString ||
                     (ActiveToken == tkIdentifier && !IsWord("NAME")))) {
      modifiers += ' ';
      modifiers += ActiveText;  // the library
      ReadNextToken();
    }
    if (IsWord("NAME")) {
      modifiers += " name ";
      ReadNextToken();
      if (ActiveToken != tkString && ActiveToken != tkIdentifier)
        RaiseParseError(pparser::SParserSyntaxError.Text());
      modifiers += ActiveText;
      const TPasMemberHints nameHints = ReadHints(nullptr, true);
      if (!nameHints.Empty()) forEach([&](TPasVariable* v) { v->Hints = nameHints; });
    } else if (ActiveToken != tkSemicolon) {
      RaiseParseError(pparser::SParserSyntaxError.Text());
    }
  }
  if (!modifiers.empty()) forEach([&](TPasVariable* v) { v->ModifierText = modifiers; });
}

void TPasParser::ReadArgList(TPasElement* parent, ElementRefList<TPasArgument>& arguments,
                             TToken endToken) {
  // The names of one group; one buffer serves every group of the list.
  std::vector<std::string> names;
  names.reserve(4);
  for (;;) {
    // One group: names with one access word, then an optional type and default value.
    TArgumentAccess access = argDefault;
    names.clear();
    bool typed = false;
    for (;;) {
      ReadNextToken();
      if (ActiveToken == tkconst) {
        access = argConst;
        RequireIdentifier();
      } else if (ActiveToken == tkvar) {
        access = argVar;
        RequireIdentifier();
      } else if (IsWord("OUT")) {
        access = argOut;
        RequireIdentifier();
      } else if (ActiveToken != tkIdentifier) {
        RaiseParseError(pparser::SParserExpectedConstVarID.Text());
      }
      names.emplace_back(ActiveText);
      ReadNextToken();
      if (ActiveToken == tkColon) {
        typed = true;
        break;
      }
      if ((ActiveToken == tkSemicolon || ActiveToken == tkBraceClose) && access != argDefault) {
        PushBackToken();  // an untyped group
        break;
      }
      if (ActiveToken != tkComma) RaiseParseError(pparser::SParserExpectedCommaColon.Text());
    }

    ElementRef<TPasType> type;
    std::string defaultText;
    if (typed) {
      type = ReadType(nullptr);
      ReadNextToken();
      if (ActiveToken == tkEqual)
        defaultText = ReadExpressionText(parent, false);
      else
        PushBackToken();
    }
    for (const std::string& name : names) {
      ElementRef<TPasArgument> argument = MakeElementOf<TPasArgument>(name, parent);
      argument->AccessKind = access;
      argument->DefaultText = defaultText;
      ShareType(type, argument.Get());
      arguments.Add(std::move(argument));
    }

    ReadNextToken();
    if (ActiveToken == endToken) return;
  }
}
