// Reads what follows a routine's name (arguments, result, "of object", directives and the
// body where one follows), routine bodies, and property declarations with their specifiers.

#include <string>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "rtl/format.h"
#include "rtl/string_list.h"

namespace {

bool IsWord(const TPasParser& parser, std::string_view word) {
  return parser.ActiveToken == tkIdentifier && rtl::SameText(parser.ActiveText, word);
}

TPasResultElement* ResultOf(TPasProcedureType* signature) {
  return signature->As<TPasFunctionType>()->ResultDecl.Get();
}

// Calling conventions and routine modifiers of the header's directive loop that only need
// their word and a ";".
struct HeaderWord {
  std::string_view Word;
  bool IsCallConv;
  TCallingConvention CallConv;
  TProcedureModifier Modifier;
};
constexpr HeaderWord kHeaderWords[] = {
    {"CDECL", true, ccCDecl, pmVirtual},
    {"EXPORT", false, ccDefault, pmExported},
    {"PASCAL", true, ccPascal, pmVirtual},
    {"STDCALL", true, ccStdCall, pmVirtual},
    {"OLDQMRCALL", true, ccOldQMRCall, pmVirtual},
    {"EXTDECL", false, ccDefault, pmExtdecl},
};
constexpr HeaderWord kLaterHeaderWords[] = {
    {"REGISTER", true, ccRegister, pmVirtual},
    {"COMPILERPROC", false, ccDefault, pmCompilerProc},
    {"VARARGS", false, ccDefault, pmVarargs},
};
constexpr HeaderWord kLastHeaderWords[] = {
    {"OVERLOAD", false, ccDefault, pmOverload},
    {"ASSEMBLER", false, ccDefault, pmAssembler},
};

template <size_t N>
const HeaderWord* FindHeaderWord(const TPasParser& parser, const HeaderWord (&words)[N]) {
  for (const HeaderWord& word : words)
    if (IsWord(parser, word.Word)) return &word;
  return nullptr;
}

void Apply(const HeaderWord& word, TPasProcedure* routine) {
  if (routine == nullptr) return;  // a procedural type records none of them
  if (word.IsCallConv)
    routine->CallConv = word.CallConv;
  else
    routine->IncludeModifier(word.Modifier);
}

}  // namespace

void TPasParser::ReadProcHeader(TPasElement* owner, TPasProcedureType* signature,
                                TRoutineKind kind, bool procType) {
  NestingGuard nesting(*this);
  auto* routine = owner->Is<TPasProcedure>() ? static_cast<TPasProcedure*>(owner) : nullptr;

  ReadNextToken();
  if (kind == rkFunction || kind == rkClassFunction) {
    if (ActiveToken == tkBraceOpen) {
      ReadNextToken();
      if (ActiveToken != tkBraceClose) {
        PushBackToken();
        ReadArgList(owner, signature->ArgumentList, tkBraceClose);
      }
      RequireToken(tkColon);
    } else if (ActiveToken != tkColon) {
      RaiseParseError(pparser::SParserExpectedLBracketColon.Text());
    }
    ResultOf(signature)->ValueType = ReadType(owner);
  } else if (kind == rkOperator) {
    // The current token is the opening bracket.
    ReadArgList(signature, signature->ArgumentList, tkBraceClose);
    ReadNextToken();
    if (ActiveToken == tkIdentifier) {
      ResultOf(signature)->Name = ActiveText;
      RequireToken(tkColon);
    } else if (ActiveToken == tkColon) {
      ResultOf(signature)->Name = "Result";
    } else {
      RaiseParseError(pparser::SParserExpectedColonID.Text());
    }
    ResultOf(signature)->ValueType = ReadType(owner);
  } else if (ActiveToken == tkBraceOpen) {
    ReadNextToken();
    if (ActiveToken != tkBraceClose) {
      PushBackToken();
      ReadArgList(signature, signature->ArgumentList, tkBraceClose);
    }
  } else if (ActiveToken == tkSemicolon ||
             (procType && (ActiveToken == tkEqual || ActiveToken == tkof))) {
    PushBackToken();
  } else {
    RaiseParseError(pparser::SParserExpectedLBracketSemicolon.Text());
  }

  ReadNextToken();
  if (procType && ActiveToken == tkof) {
    RequireToken(tkobject);
    signature->MethodPointer = true;
  } else {
    PushBackToken();
  }

  // A procedural type followed by a value (a typed constant) has no directives.
  ReadNextToken();
  const bool valueFollows = ActiveToken == tkEqual;
  PushBackToken();
  if (valueFollows) return;
  RequireToken(tkSemicolon);

  // Directives; each row but the last ones requires its ";".
  for (;;) {
    ReadNextToken();
    TPasMemberHint hint;
    if (ActiveToken == tkinline) {
      if (routine != nullptr) routine->IncludeModifier(pmInline);
    } else if (ActiveToken == tkSquaredBraceOpen) {
      SkipPast(tkSquaredBraceClose, nullptr);
    } else if (ActiveToken != tkIdentifier && ActiveToken != tklibrary) {
      PushBackToken();
      break;
    } else if (const HeaderWord* word = FindHeaderWord(*this, kHeaderWords)) {
      Apply(*word, routine);
    } else if (IsWord(*this, "EXTERNAL")) {
      if (routine != nullptr) routine->IncludeModifier(pmExternal);
      ReadExternalClause();
      continue;
    } else if (const HeaderWord* later = FindHeaderWord(*this, kLaterHeaderWords)) {
      Apply(*later, routine);
    } else if (TokenIsHint(hint)) {
      signature->Hints.Include(hint);
      ReadTrailingHint();
      continue;
    } else if (const HeaderWord* last = FindHeaderWord(*this, kLastHeaderWords)) {
      Apply(*last, routine);
    } else if (IsWord(*this, "PUBLIC")) {
      std::string_view next;
      if (PeekNextToken(next) != tkIdentifier || !rtl::SameText(next, "NAME")) {
        // Left for a class body, which reads it as a visibility word. The parser stands on
        // the token before it, as after any other word that ends the loop, so that a
        // field's procedural type leaves its ";" for the field reader.
        PushBackToken();
        break;
      }
      ReadNextToken();  // NAME
      ReadNextToken();  // the public name
    } else if (IsWord(*this, "FORWARD")) {
      if (owner->Parent != nullptr && owner->Parent->Is<TInterfaceSection>()) {
        PushBackToken();
        break;
      }
      if (routine != nullptr) routine->IncludeModifier(pmForward);
    } else {
      PushBackToken();
      break;
    }
    RequireToken(tkSemicolon);
  }

  if (kind == rkOperator && routine != nullptr) {
    // The operator's name shows its argument types and its result type; an untyped
    // argument shows an empty name.
    std::string name = routine->Name + "(";
    bool first = true;
    for (const TPasArgument* argument : signature->ArgumentList) {
      if (!first) name += ", ";
      first = false;
      if (argument->DeclaredType) name += argument->DeclaredType->Name;
    }
    name += "): ";
    if (const TPasType* result = ResultOf(signature)->ValueType.Get()) name += result->Name;
    routine->Name = std::move(name);
  }

  if (routine != nullptr && !routine->MarkedForward() && !routine->MarkedExternal() &&
      routine->Parent != nullptr &&
      (routine->Parent->Is<TImplementationSection>() || routine->Parent->Is<TProcedureBody>()))
    ReadProcBody(routine);
}

void TPasParser::ReadExternalClause() {
  ReadNextToken();
  if (ActiveToken == tkString || (ActiveToken == tkIdentifier && !IsWord(*this, "NAME")))
    ReadNextToken();  // the library
  if (IsWord(*this, "NAME")) {
    ReadNextToken();
    if (ActiveToken != tkString && ActiveToken != tkIdentifier)
      RaiseParseError(rtl::Format(pparser::SParserExpectTokenError.Text(), {TokenName(tkString)}));
  } else {
    PushBackToken();
  }
  RequireToken(tkSemicolon);
}

void TPasParser::ReadTrailingHint() {
  ReadNextToken();
  // Another hint word without ";" between: the loop reads it. Any other token closes the
  // hint.
  if (ActiveToken != tkSemicolon && IsHintToken()) PushBackToken();
}

void TPasParser::ReadProcBody(TPasProcedure* routine) {
  routine->RoutineBody = MakeElementOf<TProcedureBody>("", routine);
  ReadDeclarations(routine->RoutineBody.Get());
}

void TPasParser::ReadDottedName(std::string& text) {
  for (;;) {
    ReadNextToken();
    if (ActiveToken != tkDot) return;
    text += '.';
    text += RequireIdentifier();
  }
}

std::string TPasParser::ReadAccessorText() {
  std::string text = RequireIdentifier();
  ReadDottedName(text);
  if (ActiveToken == tkSquaredBraceOpen) {
    // One index; a string index leaves only the brackets.
    text += '[';
    ReadNextToken();
    if (ActiveToken == tkIdentifier || ActiveToken == tkNumber) text += ActiveText;
    RequireToken(tkSquaredBraceClose);
    text += ']';
  } else {
    PushBackToken();
  }
  return text;
}

void TPasParser::ReadProperty(TPasProperty* property) {
  ReadNextToken();
  const bool isArray = ActiveToken == tkSquaredBraceOpen;
  if (isArray) {
    ReadArgList(property, property->IndexArguments, tkSquaredBraceClose);
    ReadNextToken();
  }
  if (ActiveToken == tkColon) {
    property->DeclaredType = ReadType(property);
    ReadNextToken();
  }

  // The specifiers in their fixed order; at each position a ";" or another word leaves it
  // empty.
  if (IsWord(*this, "INDEX")) {
    property->IndexText = ReadExpressionText(property, true);
    ReadNextToken();
  }
  if (IsWord(*this, "READ")) {
    property->ReaderName = ReadAccessorText();
    ReadNextToken();
  }
  if (IsWord(*this, "WRITE")) {
    property->WriterName = ReadAccessorText();
    ReadNextToken();
  } else if (IsWord(*this, "IMPLEMENTS")) {
    property->ImplementsText = ReadAccessorText();
    ReadNextToken();
  }
  if (IsWord(*this, "STORED")) {
    ReadNextToken();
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
  if (IsWord(*this, "DEFAULT")) {
    if (isArray) RaiseParseError(std::string(pparser::SArrayPropertyDefault));
    property->DefaultText = ReadExpressionText(property, false);
    ReadNextToken();  // the token that ended the value
    ReadNextToken();
  } else if (IsWord(*this, "NODEFAULT")) {
    property->NoDefault = true;
    ReadNextToken();
  }

  if (ActiveToken == tkSemicolon) ReadNextToken();
  if (IsWord(*this, "DEFAULT")) {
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
  PushBackToken();
}
