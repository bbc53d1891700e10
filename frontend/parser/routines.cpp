// Reads routine declarations of every kind outside class bodies, what follows a routine's
// name (arguments, result, "of object", directives and the body where one follows), and
// routine bodies.

#include <string>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "rtl/string_list.h"

using parser_detail::IsFunctionKind;
using parser_detail::MadeRoutine;
using parser_detail::RoutineClass;

namespace {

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
    {"REGISTER", true, ccRegister, pmVirtual},
    {"COMPILERPROC", false, ccDefault, pmCompilerProc},
    {"VARARGS", false, ccDefault, pmVarargs},
    {"OVERLOAD", false, ccDefault, pmOverload},
    {"ASSEMBLER", false, ccDefault, pmAssembler},
};

void Apply(const HeaderWord& word, TPasProcedure* routine) {
  if (routine == nullptr) return;  // a procedural type records none of them
  if (word.IsCallConv)
    routine->CallConv = word.CallConv;
  else
    routine->IncludeModifier(word.Modifier);
}

}  // namespace

// --- Routine declarations.

std::string TPasParser::QualifiedProcName(TPasElement* parent) {
  std::string name = RequireIdentifier();
  // A method implemented in an implementation part is named with its class; one dot only.
  if (parent != nullptr && parent->Is<TImplementationSection>()) AppendDotIdentifier(name);
  return name;
}

ElementRef<TPasProcedure> TPasParser::ReadProcDecl(TPasElement* parent, TRoutineKind kind) {
  std::string name;
  if (kind == rkOperator) {
    ReadNextToken();
    name = "operator " + std::string(TokenName(ActiveToken));
  } else {
    name = QualifiedProcName(parent);
  }
  ElementRef<TPasProcedure> routine = MadeRoutine(MakeElement(RoutineClass(kind), name, parent));
  if (IsFunctionKind(kind)) {
    routine->Signature =
        MakeFunctionType("", kind == rkOperator ? "__INVALID__" : "Result", routine.Get(), true);
  } else {
    routine->Signature = MakeElementOf<TPasProcedureType>("", routine.Get());
  }
  ReadProcHeader(routine.Get(), routine->Signature.Get(), kind, false);
  return routine;
}

// --- Routine headers and bodies.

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

  // Directives; each but the external clause and the hint words requires its ";".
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
    } else if (const HeaderWord* word = FindWord(kHeaderWords)) {
      Apply(*word, routine);
    } else if (IsWord("EXTERNAL")) {
      if (routine != nullptr) routine->IncludeModifier(pmExternal);
      ReadExternalClause();
      continue;
    } else if (TokenIsHint(hint)) {
      signature->Hints.Include(hint);
      ReadTrailingHint();
      continue;
    } else if (IsWord("PUBLIC")) {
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
    } else if (IsWord("FORWARD")) {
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
  if (ActiveToken == tkString || (ActiveToken == tkIdentifier && !IsWord("NAME")))
    ReadNextToken();  // the library
  if (IsWord("NAME")) {
    ReadNextToken();
    if (ActiveToken != tkString && ActiveToken != tkIdentifier)
      RaiseExpected(tkString);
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
