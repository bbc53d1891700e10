// Reads routine declarations of every kind, the members of records with their variant
// parts, and class, object and interface declarations with their headings, ancestors,
// visibility sections and members.

#include <string>
#include <utility>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "rtl/format.h"
#include "rtl/string_list.h"

namespace {

bool IsWord(const TPasParser& parser, std::string_view word) {
  return parser.ActiveToken == tkIdentifier && rtl::SameText(parser.ActiveText, word);
}

TPTreeElement RoutineClass(TRoutineKind kind) {
  switch (kind) {
    case rkProcedure: return ClassRef<TPasProcedure>;
    case rkFunction: return ClassRef<TPasFunction>;
    case rkOperator: return ClassRef<TPasOperator>;
    case rkConstructor: return ClassRef<TPasConstructor>;
    case rkDestructor: return ClassRef<TPasDestructor>;
    case rkClassProcedure: return ClassRef<TPasClassProcedure>;
    case rkClassFunction: return ClassRef<TPasClassFunction>;
  }
  return ClassRef<TPasProcedure>;
}

// A routine the container made, as a routine (given back and refused when it is none).
ElementRef<TPasProcedure> MadeRoutine(ElementRef<TPasElement> element) {
  return ElementRefAs<TPasProcedure>(std::move(element));
}

bool IsFunctionKind(TRoutineKind kind) {
  return kind == rkFunction || kind == rkClassFunction || kind == rkOperator;
}

// Restores a pointer on every path.
template <typename T>
class Restore {
 public:
  Restore(T*& slot, T* value) : slot_(slot), saved_(std::exchange(slot, value)) {}
  ~Restore() { slot_ = saved_; }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  T*& slot_;
  T* saved_;
};

// Method directives after a header in a class body.
struct MethodWord {
  std::string_view Word;
  enum Effect { Modifier, CallConv, Message, Deprecated } What;
  TProcedureModifier ModifierValue = pmVirtual;
  TCallingConvention CallConvValue = ccDefault;
};
constexpr MethodWord kMethodWords[] = {
    {"VIRTUAL", MethodWord::Modifier, pmVirtual},
    {"DYNAMIC", MethodWord::Modifier, pmDynamic},
    {"ABSTRACT", MethodWord::Modifier, pmAbstract},
    {"OVERRIDE", MethodWord::Modifier, pmOverride},
    {"REINTRODUCE", MethodWord::Modifier, pmReintroduce},
    {"OVERLOAD", MethodWord::Modifier, pmOverload},
    {"STATIC", MethodWord::Modifier, pmStatic},
    {"MESSAGE", MethodWord::Message},
    {"CDECL", MethodWord::CallConv, pmVirtual, ccCDecl},
    {"PASCAL", MethodWord::CallConv, pmVirtual, ccPascal},
    {"STDCALL", MethodWord::CallConv, pmVirtual, ccStdCall},
    {"OLDQMRCALL", MethodWord::CallConv, pmVirtual, ccOldQMRCall},
    {"EXTDECL", MethodWord::Modifier, pmExtdecl},
    {"DEPRECATED", MethodWord::Deprecated},
    {"EXPORT", MethodWord::Modifier, pmExported},
};

}  // namespace

TPasParser::ClassMemberNames::ClassMemberNames(TPasClassType* classType) : class_(classType) {}

std::ptrdiff_t TPasParser::ClassMemberNames::Find(const std::string& name) {
  const ElementRefList<TPasElement>& members = class_->MemberList;
  // Most classes have at most a few dozen members, and a walk over them costs less than
  // building the index (a copy and a node per name); only a longer member list is indexed.
  constexpr size_t kWalkedMembers = 64;
  if (members.size() <= kWalkedMembers && indexed_ == 0) {
    for (size_t i = 0; i < members.size(); ++i)
      if (members[i] != nullptr && rtl::SameText(members[i]->Name, name))
        return static_cast<std::ptrdiff_t>(i);
    return -1;
  }
  for (; indexed_ < members.size(); ++indexed_)
    if (const TPasElement* member = members[indexed_]) first_.try_emplace(member->Name, indexed_);
  const auto found = first_.find(std::string_view(name));
  return found == first_.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

TPasElement* TPasParser::AddProcToClass(TPasClassType* classType, const std::string& name) {
  ClassMemberNames local(classType);
  ClassMemberNames& names =
      ActiveClassMembers != nullptr && ActiveClassMembers->Class() == classType ? *ActiveClassMembers
                                                                                : local;
  const std::ptrdiff_t position = names.Find(name);
  if (position < 0) return classType;
  const auto index = static_cast<size_t>(position);
  TPasElement* member = classType->MemberList[index];
  if (member->Is<TPasOverloadedProc>()) return member;
  // Any member counts: a field or property of that name is grouped too. The group takes the
  // member's place and holds it.
  ElementRef<TPasOverloadedProc> group = NewElement<TPasOverloadedProc>(name, classType);
  group->Visibility = member->Visibility;
  TPasOverloadedProc* holder = group.Get();
  holder->OverloadList.Add(classType->MemberList.ReplaceAt(index, std::move(group)));
  return holder;
}

std::string TPasParser::QualifiedProcName(TPasElement* parent) {
  std::string name = RequireIdentifier();
  // A method implemented in an implementation part is named with its class; one dot only.
  if (parent != nullptr && parent->Is<TImplementationSection>()) {
    ReadNextToken();
    if (ActiveToken == tkDot) {
      name += '.';
      name += RequireIdentifier();
    } else {
      PushBackToken();
    }
  }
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
    routine->Signature = Container->MakeFunctionType(
        "", kind == rkOperator ? "__INVALID__" : "Result", routine.Get(), true,
        TokenSource->SourceName, TokenSource->LineNumber);
  } else {
    routine->Signature = MakeElementOf<TPasProcedureType>("", routine.Get());
  }
  ReadProcHeader(routine.Get(), routine->Signature.Get(), kind, false);
  return routine;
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

ElementRef<TPasType> TPasParser::ReadClassDecl(TPasElement* parent, const std::string& name,
                                               TPasObjKind kind) {
  // Both kinds of element carry the position of the word that begins the declaration.
  const std::string file = TokenSource->SourceName;
  const int32_t line = TokenSource->LineNumber;
  ReadNextToken();

  if (kind == okClass && ActiveToken == tkof) {
    ElementRef<TPasClassOfType> classOf =
        Container->MakeElementPlainOf<TPasClassOfType>(name, parent, file, line);
    RequireIdentifier();
    PushBackToken();
    classOf->Target = ReadType(classOf.Get());
    RequireToken(tkSemicolon);
    return classOf;
  }

  // On failure the class gives back only its own reference: a container that gathers
  // classes still holds one.
  ElementRef<TPasClassType> cls = Container->MakeElementPlainOf<TPasClassType>(name, parent, file, line);
  cls->StructKind = kind;
  if (kind == okClass && ActiveToken == tkIdentifier) {
    std::string word = rtl::LowerCase(ActiveText);
    if (word == "sealed" || word == "abstract") {
      cls->ClassWords.push_back(std::move(word));
      ReadNextToken();
    }
  }
  if (ActiveToken == tkBraceOpen) {
    cls->Ancestor = ReadType(nullptr);
    for (;;) {
      ReadNextToken();
      if (ActiveToken == tkBraceClose) break;
      PushBackToken();
      RequireToken(tkComma);
      cls->ImplementedInterfaces.Add(ReadType(nullptr));
    }
    ReadNextToken();
  } else {
    cls->ForwardOnly = ActiveToken == tkSemicolon;
  }
  if (ActiveToken == tkSemicolon) {
    cls->HeadingOnly = true;
    return cls;
  }
  if (kind == okInterface && ActiveToken == tkSquaredBraceOpen) {
    RequireToken(tkString);
    cls->GuidText = ActiveText;
    RequireToken(tkSquaredBraceClose);
  }
  ReadClassMembers(cls.Get());
  ReadHints(cls.Get(), true);
  return cls;
}

// From the first token of the body to its "end".
void TPasParser::ReadClassMembers(TPasClassType* classType) {
  ClassMemberNames names(classType);
  Restore<ClassMemberNames> active(ActiveClassMembers, &names);
  TPasMemberVisibility visibility = visDefault;
  while (ActiveToken != tkend) {
    switch (ActiveToken) {
      case tkEOF:
        RaiseParseError(rtl::Format(pparser::SParserExpectTokenError.Text(), {TokenName(tkend)}));
      case tkIdentifier: {
        // Visibility words are matched on their lower-case text, as ASCII case folds.
        const bool strict = rtl::SameText(ActiveText, "strict");
        if (strict) ReadNextToken();
        bool fieldsEndedBody = false;
        if (rtl::SameText(ActiveText, "private")) {
          visibility = visPrivate;
        } else if (rtl::SameText(ActiveText, "protected")) {
          visibility = visProtected;
        } else if (rtl::SameText(ActiveText, "public")) {
          visibility = visPublic;
        } else if (rtl::SameText(ActiveText, "published")) {
          visibility = visPublished;
        } else if (rtl::SameText(ActiveText, "automated")) {
          visibility = visAutomated;
        } else {
          ElementRefList<TPasElement> fields;
          ReadFields(classType, fields, visibility, false);
          for (size_t i = 0; i < fields.size(); ++i) {
            fields[i]->Visibility = visibility;
            classType->MemberList.Add(fields.ReplaceAt(i, {}));
          }
          fieldsEndedBody = ActiveToken == tkend;
        }
        // "strict" changes the visibility in force after the word or the fields.
        if (strict) {
          if (visibility == visPrivate)
            visibility = visStrictPrivate;
          else if (visibility == visProtected)
            visibility = visStrictProtected;
          else
            RaiseParseError(std::string(pparser::SStrangeStrictVisibility));
        }
        if (fieldsEndedBody) continue;
        break;
      }
      case tkprocedure:
        ReadClassMemberProc(classType, rkProcedure, visibility);
        break;
      case tkfunction:
        ReadClassMemberProc(classType, rkFunction, visibility);
        break;
      case tkconstructor:
        ReadClassMemberProc(classType, rkConstructor, visibility);
        break;
      case tkdestructor:
        ReadClassMemberProc(classType, rkDestructor, visibility);
        break;
      case tkclass:
        ReadNextToken();
        ReadClassMemberProc(classType, ActiveToken == tkprocedure ? rkClassProcedure : rkClassFunction,
                            visibility);
        break;
      case tkproperty: {
        const std::string propertyName = RequireIdentifier();
        ElementRef<TPasProperty> made = MakeMemberOf<TPasProperty>(propertyName, classType, visibility);
        TPasProperty* property = made.Get();
        classType->MemberList.Add(std::move(made));
        ReadProperty(property);
        break;
      }
      case tkvar:
        if (classType->StructKind != okClass) RequireToken(tkSemicolon);
        break;
      default:
        break;  // passed over
    }
    ReadNextToken();
  }
}

void TPasParser::ReadClassMemberProc(TPasClassType* classType, TRoutineKind kind,
                                     TPasMemberVisibility visibility) {
  const std::string name = RequireIdentifier();
  TPasElement* holder = AddProcToClass(classType, name);

  ElementRef<TPasProcedure> made =
      kind == rkClassProcedure || kind == rkClassFunction
          ? MadeRoutine(MakeElement(RoutineClass(kind), name, holder))
          : MadeRoutine(MakeMember(RoutineClass(kind), name, holder, visibility));
  if (IsFunctionKind(kind))
    made->Signature = Container->MakeFunctionType("", "Result", made.Get(), true,
                                                  TokenSource->SourceName, TokenSource->LineNumber);
  else
    made->Signature = MakeMemberOf<TPasProcedureType>("", made.Get(), visibility);

  TPasProcedure* routine = made.Get();
  if (holder->IsExactly<TPasOverloadedProc>())
    static_cast<TPasOverloadedProc*>(holder)->OverloadList.Add(std::move(made));
  else
    classType->MemberList.Add(std::move(made));
  ReadProcHeader(routine, routine->Signature.Get(), IsFunctionKind(kind) ? rkFunction : rkProcedure,
                 false);

  for (;;) {
    ReadNextToken();
    if (ActiveToken != tkIdentifier) {
      PushBackToken();
      return;
    }
    const MethodWord* word = nullptr;
    for (const MethodWord& candidate : kMethodWords) {
      if (IsWord(*this, candidate.Word)) {
        word = &candidate;
        break;
      }
    }
    if (word == nullptr) {
      PushBackToken();  // the member loop reads it
      return;
    }
    switch (word->What) {
      case MethodWord::Modifier:
        routine->IncludeModifier(word->ModifierValue);
        break;
      case MethodWord::CallConv:
        routine->CallConv = word->CallConvValue;
        break;
      case MethodWord::Deprecated:
        routine->Hints.Include(hDeprecated);
        break;
      case MethodWord::Message:
        routine->IncludeModifier(pmMessage);
        // The last token before ";" is the selector.
        for (;;) {
          ReadNextToken();
          if (ActiveToken == tkSemicolon) break;
          if (ActiveToken == tkEOF)
            RaiseParseError(
                rtl::Format(pparser::SParserExpectTokenError.Text(), {TokenName(tkSemicolon)}));
          routine->MessageSelector = ActiveText;
          if (ActiveToken == tkString) routine->MessageKind = pmtString;
        }
        PushBackToken();
        break;
    }
    RequireToken(tkSemicolon);
  }
}
