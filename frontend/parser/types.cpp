// Reads types written in place: type names (built in, found by the container, or
// placeholders), pointer, file, array, set, enumeration, record, procedure and function
// types, and subranges.

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "rtl/format.h"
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

void TPasParser::SkipPast(TToken closing, std::string* text) {
  for (;;) {
    ReadNextToken();
    if (ActiveToken == closing) return;
    if (ActiveToken == tkEOF)
      RaiseParseError(rtl::Format(pparser::SParserExpectTokenError.Text(), {TokenName(closing)}));
    if (text != nullptr) *text += TokenDisplayText();
  }
}

ElementRef<TPasType> TPasParser::ReadType(TPasElement* parent) {
  return ReadTypeWithPrefix(parent, "");
}

TPasParser::TPackedMark TPasParser::ReadPackedMark() {
  if (ActiveToken != tkpacked && ActiveToken != tkbitpacked) return {false, false};
  const bool bitpacked = ActiveToken == tkbitpacked;
  ReadNextToken();
  if (ActiveToken != tkarray && ActiveToken != tkclass && ActiveToken != tkobject &&
      ActiveToken != tkrecord)
    RaiseParseError(rtl::Format(pparser::SParserExpectTokenError.Text(), {pparser::SPackedTypeWords}));
  return {true, bitpacked};
}

ElementRef<TPasType> TPasParser::ReadTypeWithPrefix(TPasElement* parent, const std::string& prefix) {
  NestingGuard nesting(*this);
  ReadNextToken();
  const auto [packed, bitpacked] = ReadPackedMark();

  // Each element made here is given back when reading the rest of it fails.
  switch (ActiveToken) {
    case tkIdentifier:
      return ReadTypeName(prefix);
    case tkCaret: {
      ElementRef<TPasPointerType> pointer = MakeElementOf<TPasPointerType>("", parent);
      pointer->Target = ReadType(nullptr);
      return pointer;
    }
    case tkfile: {
      ElementRef<TPasFileType> file = MakeElementOf<TPasFileType>("", parent);
      ReadFileType(file.Get());
      return file;
    }
    case tkarray: {
      ElementRef<TPasArrayType> array = MakeElementOf<TPasArrayType>("", parent);
      array->PackedLayout = packed;
      ReadArrayType(array.Get());
      return array;
    }
    case tkBraceOpen: {
      ElementRef<TPasEnumType> enumType = MakeElementOf<TPasEnumType>("", parent);
      ReadEnumValues(enumType.Get());
      return enumType;
    }
    case tkset: {
      ElementRef<TPasSetType> set = MakeElementOf<TPasSetType>("", parent);
      RequireToken(tkof);
      set->ItemType = ReadType(set.Get());
      return set;
    }
    case tkrecord: {
      ElementRef<TPasRecordType> record = MakeElementOf<TPasRecordType>("", parent);
      record->PackedLayout = packed;
      if (packed) record->BitPackedLayout = bitpacked;
      ReadRecordMembers(record.Get(), false);
      return record;
    }
    case tkprocedure: {
      ElementRef<TPasProcedureType> procType = MakeElementOf<TPasProcedureType>("", parent);
      ReadProcHeader(procType.Get(), procType.Get(), rkProcedure, true);
      return procType;
    }
    case tkfunction: {
      ElementRef<TPasFunctionType> funcType = Container->MakeFunctionType(
          "", "Result", parent, false, TokenSource->SourceName, TokenSource->LineNumber);
      ReadProcHeader(funcType.Get(), funcType.Get(), rkFunction, true);
      return funcType;
    }
    default:
      // A number, a string, a sign, a bracket, and "class" or "object" after "packed" (which
      // then fail as a subrange).
      PushBackToken();
      return ReadTypeRange(parent, "");
  }
}

// On the type name's first identifier.
ElementRef<TPasType> TPasParser::ReadTypeName(const std::string& prefix) {
  std::string name = prefix;
  if (!name.empty()) name += '.';
  name += ActiveText;
  ReadNextToken();
  if (ActiveToken == tkDot) {
    name += '.';
    name += RequireIdentifier();
  } else {
    PushBackToken();
  }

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

ElementRef<TPasType> TPasParser::ReadVariableType(TPasElement* parent) {
  ReadNextToken();
  if (ActiveToken == tkfunction) {
    ElementRef<TPasFunctionType> funcType = Container->MakeFunctionType(
        "", "Result", parent, false, TokenSource->SourceName, TokenSource->LineNumber);
    ReadProcHeader(funcType.Get(), funcType.Get(), rkFunction, true);
    if (ActiveToken == tkSemicolon) PushBackToken();
    return funcType;
  }
  if (ActiveToken == tkprocedure) {
    ElementRef<TPasProcedureType> procType = MakeElementOf<TPasProcedureType>("", parent);
    ReadProcHeader(procType.Get(), procType.Get(), rkProcedure, true);
    if (ActiveToken == tkSemicolon) PushBackToken();
    return procType;
  }
  PushBackToken();
  return ReadType(parent);
}
