// Reads type declarations of a type section, field lists of records and classes, variable
// declarations with their modifiers, and the formal arguments of routines and array
// properties.

#include <string>
#include <vector>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "rtl/format.h"
#include "rtl/string_list.h"


namespace {

// The one type of a list of names declared together, handed to each of them: every holder
// gets a reference of its own, and the list's own reference goes when the reading ends.
template <typename Element>
void ShareType(const ElementRef<TPasType>& type, Element* element) {
  element->DeclaredType.Share(type.Get());
}

bool IsUpperWord(const TPasParser& parser, std::string_view word) {
  return parser.ActiveToken == tkIdentifier && rtl::SameText(parser.ActiveText, word);
}

}  // namespace

ElementRef<TPasType> TPasParser::ReadTypeDecl(TPasDeclarations* parent) {
  const std::string name(ActiveText);
  RequireToken(tkEqual);
  ReadNextToken();
  const auto [packed, bitpacked] = ReadPackedMark();

  // Each element made here is given back when reading the rest of it fails.
  switch (ActiveToken) {
    case tkrecord: {
      ElementRef<TPasRecordType> record = MakeElementOf<TPasRecordType>(name, parent);
      ReadRecordMembers(record.Get(), false);
      ReadHints(record.Get(), true);
      record->PackedLayout = packed;
      if (packed) record->BitPackedLayout = bitpacked;
      return record;
    }
    case tkclass:
    case tkobject: {
      ElementRef<TPasType> type = ReadClassDecl(parent, name, ActiveToken == tkclass ? okClass : okObject);
      if (type->IsExactly<TPasClassType>()) static_cast<TPasClassType*>(type.Get())->PackedLayout = packed;
      return type;
    }
    case tkinterface:
      return ReadClassDecl(parent, name, okInterface);
    case tkCaret: {
      ElementRef<TPasPointerType> pointer = MakeElementOf<TPasPointerType>(name, parent);
      pointer->Target = ReadType(nullptr);
      ReadHints(pointer.Get(), true);
      return pointer;
    }
    case tkIdentifier: {
      const std::string first(ActiveText);
      std::string last = first;  // the identifier before what follows
      std::string unitName;
      ReadNextToken();
      if (ActiveToken == tkDot) {
        last = RequireIdentifier();  // read again by the type reader below
        unitName = first;
        ReadNextToken();
      }
      if (ActiveToken == tkSemicolon || IsHintToken()) {
        // An alias: the type reader starts again at the type identifier.
        PushBackToken();
        PushBackToken();
        ElementRef<TPasAliasType> alias = MakeElementOf<TPasAliasType>(name, parent);
        alias->Target = ReadTypeWithPrefix(nullptr, unitName);
        ReadHints(alias.Get(), true);
        return alias;
      }
      if (ActiveToken == tkSquaredBraceOpen) {
        // A type with a length, such as a string type with a maximum length; the length is
        // not kept. The placeholder is made by its class, not through the container.
        ElementRef<TPasAliasType> alias = MakeElementOf<TPasAliasType>(name, parent);
        alias->Target = NewElement<TPasUnresolvedTypeRef>(last, nullptr);
        ReadExpressionText(alias.Get(), false);
        RequireToken(tkSquaredBraceClose);
        ReadHints(alias.Get(), true);
        return alias;
      }
      // A range whose low bound begins with the last identifier read.
      PushBackToken();
      PushBackToken();
      return ReadRangeDecl(parent, name);
    }
    case tkfile: {
      ElementRef<TPasFileType> file = MakeElementOf<TPasFileType>(name, parent);
      ReadFileType(file.Get());
      ReadHints(file.Get(), true);
      return file;
    }
    case tkarray: {
      ElementRef<TPasArrayType> array = MakeElementOf<TPasArrayType>(name, parent);
      ReadArrayType(array.Get());
      array->PackedLayout = packed;
      ReadHints(array.Get(), true);
      return array;
    }
    case tkset: {
      ElementRef<TPasSetType> set = MakeElementOf<TPasSetType>(name, parent);
      RequireToken(tkof);
      set->ItemType = ReadType(set.Get());
      ReadHints(set.Get(), true);
      return set;
    }
    case tkBraceOpen: {
      ElementRef<TPasEnumType> enumType = MakeElementOf<TPasEnumType>(name, parent);
      ReadEnumValues(enumType.Get());
      ReadHints(enumType.Get(), true);
      return enumType;
    }
    case tkprocedure: {
      ElementRef<TPasProcedureType> procType = MakeElementOf<TPasProcedureType>(name, parent);
      ReadProcHeader(procType.Get(), procType.Get(), rkProcedure, true);
      return procType;
    }
    case tkfunction: {
      ElementRef<TPasFunctionType> funcType = Container->MakeFunctionType(
          name, "Result", parent, false, TokenSource->SourceName, TokenSource->LineNumber);
      ReadProcHeader(funcType.Get(), funcType.Get(), rkFunction, true);
      return funcType;
    }
    case tktype: {
      ElementRef<TPasTypeAliasType> alias = MakeElementOf<TPasTypeAliasType>(name, parent);
      alias->Target = ReadType(nullptr);
      ReadHints(alias.Get(), true);
      return alias;
    }
    default:
      PushBackToken();
      return ReadRangeDecl(parent, name);
  }
}

ElementRef<TPasRangeType> TPasParser::ReadRangeDecl(TPasDeclarations* parent, const std::string& name) {
  ElementRef<TPasRangeType> range = ReadTypeRange(parent, name);
  ReadHints(range.Get(), true);
  return range;
}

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
    ReadNextToken();
    if (ActiveToken == tkDot) {
      location += '.';
      location += RequireIdentifier();
    } else {
      PushBackToken();
    }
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
    if (IsUpperWord(*this, "CVAR")) {
      modifiers += "; cvar";
      RequireToken(tkSemicolon);
      continue;
    }
    const bool external = IsUpperWord(*this, "EXTERNAL");
    if (!external && !IsUpperWord(*this, "PUBLIC") && !IsUpperWord(*this, "EXPORT")) {
      PushBackToken();  // the word begins the next declaration
      break;
    }
    modifiers += ';';
    modifiers += ActiveText;
    ReadNextToken();
    if (external && (ActiveToken == tkString ||
                     (ActiveToken == tkIdentifier && !IsUpperWord(*this, "NAME")))) {
      modifiers += ' ';
      modifiers += ActiveText;  // the library
      ReadNextToken();
    }
    if (IsUpperWord(*this, "NAME")) {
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
      } else if (IsUpperWord(*this, "OUT")) {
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
