// Reads types: the one reader of a type's form, for types written in place and for the
// declarations of a type section; type names (built in, found by the container, or
// placeholders), aliases, pointer, file, array, set, enumeration, procedure and function
// types, subranges, and records with their variant parts.

#include <string>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "rtl/string_list.h"

namespace {

// Type names that are never looked up, with the spelling the reference gets.
struct BuiltInType {
  std::string_view Upper;
  std::string_view Name;
};
constexpr BuiltInType kBuiltInTypes[] = {
    {"BYTE", "Byte"},         {"BOOLEAN", "Boolean"},   {"CHAR", "Char"},
    {"INTEGER", "Integer"},   {"INT64", "Int64"},       {"LONGINT", "LongInt"},
    {"LONGWORD", "LongWord"}, {"SHORTINT", "ShortInt"}, {"SMALLINT", "SmallInt"},
    {"STRING", "String"},     {"WORD", "Word"}};

const BuiltInType* FindBuiltInType(std::string_view name) {
  // Every type name is tested: the length rules out most at once.
  if (name.size() < 4 || name.size() > 8) return nullptr;
  for (const BuiltInType& type : kBuiltInTypes)
    if (rtl::SameText(name, type.Upper)) return &type;
  return nullptr;
}

}  // namespace

ElementRef<TPasType> TPasParser::ReadType(TPasElement* parent) {
  return ReadTypeWithPrefix(parent, "");
}

ElementRef<TPasType> TPasParser::ReadTypeWithPrefix(TPasElement* parent, const std::string& prefix) {
  NestingGuard nesting(*this);
  ReadNextToken();
  return ReadTypeForm(parent, "", prefix, TypePlace::InPlace);
}

ElementRef<TPasType> TPasParser::ReadTypeDecl(TPasDeclarations* parent) {
  const std::string name(ActiveText);
  RequireToken(tkEqual);
  ReadNextToken();
  ElementRef<TPasType> type = ReadTypeForm(parent, name, "", TypePlace::Declared);
  // Classes and routine types read their own ending; every other declaration ends with its
  // hint words and ";".
  if (!type->Is<TPasClassType>() && !type->Is<TPasClassOfType>() &&
      !type->Is<TPasProcedureType>())
    ReadHints(type.Get(), true);
  return type;
}

TPasParser::TPackedMark TPasParser::ReadPackedMark() {
  if (ActiveToken != tkpacked && ActiveToken != tkbitpacked) return {false, false};
  const bool bitpacked = ActiveToken == tkbitpacked;
  ReadNextToken();
  if (ActiveToken != tkarray && ActiveToken != tkclass && ActiveToken != tkobject &&
      ActiveToken != tkrecord)
    RaiseExpected(pparser::SPackedTypeWords);
  return {true, bitpacked};
}

ElementRef<TPasType> TPasParser::ReadTypeForm(TPasElement* parent, const std::string& name,
                                              const std::string& prefix, TypePlace place) {
  const bool declared = place == TypePlace::Declared;
  const auto [packed, bitpacked] = ReadPackedMark();

  // Each element made here is given back when reading the rest of it fails.
  switch (ActiveToken) {
    case tkIdentifier:
      if (declared) return ReadNamedTypeDecl(parent, name);
      return ReadTypeName(prefix);
    case tkCaret: {
      ElementRef<TPasPointerType> pointer = MakeElementOf<TPasPointerType>(name, parent);
      pointer->Target = ReadType(nullptr);
      return pointer;
    }
    case tkfile: {
      ElementRef<TPasFileType> file = MakeElementOf<TPasFileType>(name, parent);
      ReadFileType(file.Get());
      return file;
    }
    case tkarray: {
      ElementRef<TPasArrayType> array = MakeElementOf<TPasArrayType>(name, parent);
      array->PackedLayout = packed;
      ReadArrayType(array.Get());
      return array;
    }
    case tkBraceOpen: {
      ElementRef<TPasEnumType> enumType = MakeElementOf<TPasEnumType>(name, parent);
      ReadEnumValues(enumType.Get());
      return enumType;
    }
    case tkset: {
      ElementRef<TPasSetType> set = MakeElementOf<TPasSetType>(name, parent);
      RequireToken(tkof);
      set->ItemType = ReadType(set.Get());
      return set;
    }
    case tkrecord: {
      ElementRef<TPasRecordType> record = MakeElementOf<TPasRecordType>(name, parent);
      record->PackedLayout = packed;
      if (packed) record->BitPackedLayout = bitpacked;
      ReadRecordMembers(record.Get(), false);
      return record;
    }
    case tkprocedure: {
      ElementRef<TPasProcedureType> procType = MakeElementOf<TPasProcedureType>(name, parent);
      ReadProcHeader(procType.Get(), procType.Get(), rkProcedure, true);
      return procType;
    }
    case tkfunction: {
      ElementRef<TPasFunctionType> funcType = MakeFunctionType(name, "Result", parent, false);
      ReadProcHeader(funcType.Get(), funcType.Get(), rkFunction, true);
      return funcType;
    }
    case tkclass:
    case tkobject: {
      if (!declared) break;
      ElementRef<TPasType> type = ReadClassDecl(parent, name, ActiveToken == tkclass ? okClass : okObject);
      if (type->IsExactly<TPasClassType>()) static_cast<TPasClassType*>(type.Get())->PackedLayout = packed;
      return type;
    }
    case tkinterface:
      if (!declared) break;
      return ReadClassDecl(parent, name, okInterface);
    case tktype: {
      if (!declared) break;
      ElementRef<TPasTypeAliasType> alias = MakeElementOf<TPasTypeAliasType>(name, parent);
      alias->Target = ReadType(nullptr);
      return alias;
    }
    default:
      break;
  }
  // A number, a string, a sign or a bracket begins a subrange; so do the words of the
  // declared forms in place, and "class" or "object" after "packed", which then fail as one.
  PushBackToken();
  return ReadTypeRange(parent, name);
}

ElementRef<TPasType> TPasParser::ReadNamedTypeDecl(TPasElement* parent, const std::string& name) {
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
    return alias;
  }
  if (ActiveToken == tkSquaredBraceOpen) {
    // A type with a length, such as a string type with a maximum length; the length is
    // not kept. The placeholder is made by its class, not through the container.
    ElementRef<TPasAliasType> alias = MakeElementOf<TPasAliasType>(name, parent);
    alias->Target = NewElement<TPasUnresolvedTypeRef>(last, nullptr);
    ReadExpressionText(alias.Get(), false);
    RequireToken(tkSquaredBraceClose);
    return alias;
  }
  // A range whose low bound begins with the last identifier read.
  PushBackToken();
  PushBackToken();
  return ReadTypeRange(parent, name);
}

ElementRef<TPasType> TPasParser::ReadVariableType(TPasElement* parent) {
  ReadNextToken();
  if (ActiveToken != tkfunction && ActiveToken != tkprocedure) {
    PushBackToken();
    return ReadType(parent);
  }
  ElementRef<TPasType> type = ReadTypeForm(parent, "", "", TypePlace::InPlace);
  if (ActiveToken == tkSemicolon) PushBackToken();
  return type;
}

ElementRef<TPasType> TPasParser::ReadTypeName(const std::string& prefix) {
  std::string name = prefix;
  if (!name.empty()) name += '.';
  name += ActiveText;
  AppendDotIdentifier(name);

  ElementRef<TPasType> type;
  if (const BuiltInType* builtIn = FindBuiltInType(name)) {
    name = builtIn->Name;
    type = MakeElementOf<TPasUnresolvedTypeRef>(name, nullptr);
  } else if (TPasElement* found = Container->LookupElement(name)) {
    // The type gets a holder more.
    type.Share(found->As<TPasType>());
  } else {
    type = MakeElementOf<TPasUnresolvedTypeRef>(name, nullptr);
  }

  if (name == "String") {
    // A maximum length is not kept.
    ReadNextToken();
    if (ActiveToken == tkSquaredBraceOpen)
      SkipPast(tkSquaredBraceClose, nullptr);
    else
      PushBackToken();
  }
  return type;
}

// After "(": the values up to ")".
void TPasParser::ReadEnumValues(TPasEnumType* enumType) {
  for (;;) {
    ReadNextToken();
    ElementRef<TPasEnumValue> made = MakeElementOf<TPasEnumValue>(std::string(ActiveText), enumType);
    TPasEnumValue* value = made.Get();
    enumType->ValueList.Add(std::move(made));
    ReadNextToken();
    if (ActiveToken == tkBraceClose) return;
    if (ActiveToken == tkEqual || ActiveToken == tkAssign) {
      value->ValueText = ReadExpressionText(enumType, false);
      ReadNextToken();
      if (ActiveToken == tkBraceClose) return;
    }
    if (ActiveToken != tkComma) RaiseParseError(pparser::SParserExpectedCommaRBracket.Text());
  }
}

ElementRef<TPasRangeType> TPasParser::ReadTypeRange(TPasElement* parent, const std::string& name) {
  ElementRef<TPasRangeType> range = MakeElementOf<TPasRangeType>(name, parent);
  // ".." ends an expression text, so the low bound stops there.
  range->LowText = ReadExpressionText(range.Get(), false);
  RequireToken(tkDotDot);
  range->HighText = ReadExpressionText(range.Get(), false);
  return range;
}

void TPasParser::ReadArrayType(TPasArrayType* arrayType) {
  ReadNextToken();
  if (ActiveToken == tkSquaredBraceOpen) {
    // The tokens' texts without blanks: array [ 1 .. 10 ] gives 1..10.
    std::string index;
    SkipPast(tkSquaredBraceClose, &index);
    arrayType->IndexText = std::move(index);
    RequireToken(tkof);
    arrayType->ItemType = ReadType(nullptr);
  } else if (ActiveToken == tkof) {
    ReadNextToken();
    if (ActiveToken == tkconst) return;  // an array of const has no item type
    PushBackToken();
    arrayType->ItemType = ReadType(nullptr);
  } else {
    RaiseParseError(pparser::SParserArrayTypeSyntaxError.Text());
  }
}

void TPasParser::ReadFileType(TPasFileType* fileType) {
  ReadNextToken();
  if (ActiveToken == tkof)
    fileType->ItemType = ReadType(nullptr);
  else
    PushBackToken();  // an untyped file
}

void TPasParser::ReadRecordMembers(TPasRecordType* record, bool inVariant) {
  NestingGuard nesting(*this);
  const TToken closing = inVariant ? tkBraceClose : tkend;
  for (;;) {
    if (ActiveToken == closing) return;
    ReadNextToken();
    if (ActiveToken == closing) return;
    if (ActiveToken == tkcase)
      ReadVariantPart(record);
    else
      ReadFields(record, record->MemberList, visDefault, inVariant);
  }
}

// After "case": the selector and the variants, each a nested record of fields.
void TPasParser::ReadVariantPart(TPasRecordType* record) {
  const std::string selector = RequireIdentifier();
  ReadNextToken();
  if (ActiveToken == tkColon) {
    record->SelectorName = selector;
  } else {
    // The identifier is the selector's type.
    PushBackToken();
    PushBackToken();
  }
  record->SelectorType = ReadType(record);
  if (!record->VariantList) record->VariantList.emplace();
  RequireToken(tkof);
  for (;;) {
    ElementRef<TPasVariant> made = MakeElementOf<TPasVariant>("", record);
    TPasVariant* variant = made.Get();
    record->VariantList->Add(std::move(made));
    for (;;) {
      variant->CaseLabels.push_back(ReadExpressionText(variant, false));
      ReadNextToken();
      if (ActiveToken == tkColon) break;
      if (ActiveToken != tkComma) RaiseParseError(pparser::SParserExpectedCommaColon.Text());
    }
    RequireToken(tkBraceOpen);
    variant->VariantFields = MakeElementOf<TPasRecordType>("", variant);
    ReadRecordMembers(variant->VariantFields.Get(), true);
    ReadNextToken();
    if (ActiveToken == tkSemicolon) ReadNextToken();
    // The variant part is the last thing in a member list.
    if (ActiveToken == tkend || ActiveToken == tkBraceClose) return;
    PushBackToken();
  }
}
