// Reads class, object and interface declarations with their headings, ancestors, visibility
// sections and members, and the directives of member routines.

#include <string>
#include <utility>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "rtl/restore_on_exit.h"
#include "rtl/string_list.h"

using parser_detail::IsFunctionKind;
using parser_detail::MadeRoutine;
using parser_detail::RoutineClass;

namespace {

// Method directives after a header in a class body.
struct MethodWord {
  std::string_view Word;
  enum Effect { Modifier, CallConv, Message, Deprecated } What;
  // Read only when What is Modifier, as CallConvValue is only when What is CallConv; in the other
  // rows the value means nothing.
  TProcedureModifier ModifierValue = pmVirtual;
  TCallingConvention CallConvValue = ccDefault;
};
// The calling convention rows name pmVirtual merely to reach the fourth field; it is not applied.
// A word added here is taken as a directive wherever it follows a method's header, and no longer
// as the start of the next member.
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

// Gives the position of the first member with the name, or -1. Empty slots are skipped both in the
// walk and in the index.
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
  // Indexing resumes where the last call stopped: the first lookup at 65 members enters all 65, a
  // later one only those added since. try_emplace keeps the earliest position of a repeated name,
  // as the walk does. Stored positions stay right because members are appended or replaced in
  // place; removing or inserting one would break them.
  for (; indexed_ < members.size(); ++indexed_)
    if (const TPasElement* member = members[indexed_]) first_.try_emplace(member->Name, indexed_);
  const auto found = first_.find(std::string_view(name));
  return found == first_.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

// Chooses the parent for a new routine: the class itself while the name is free, otherwise the
// overload group of that name. For three routines Foo, the first call returns the class, the
// second puts a group in the first Foo's place and returns it, and the third finds that group. The
// caller adds the routine to whichever it gets. The member index of the body being read is used
// only if it belongs to this class; otherwise a temporary one serves.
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
  // Taken before group is moved into the member list, which owns it from then on. ReplaceAt hands
  // back the old member, and that becomes the group's first entry.
  TPasOverloadedProc* holder = group.Get();
  holder->OverloadList.Add(classType->MemberList.ReplaceAt(index, std::move(group)));
  return holder;
}

// Expects the word that opens the declaration to be the active token. A declaration without a body
// returns with its ";" active; one with a body goes on through ReadClassMembers and the hints
// after "end".
ElementRef<TPasType> TPasParser::ReadClassDecl(TPasElement* parent, const std::string& name,
                                               TPasObjKind kind) {
  // Both kinds of element carry the position of the word that begins the declaration.
  const std::string file = TokenSource->SourceName();
  const int32_t line = TokenSource->LineNumber();
  ReadNextToken();

  if (kind == okClass && ActiveToken == tkof) {
    ElementRef<TPasClassOfType> classOf =
        Container->MakeElementPlainOf<TPasClassOfType>(name, parent, file, line);
    // Only checks that a name follows "class of"; the token is pushed back because ReadType reads
    // the name itself.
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
  // At most one such word is taken. Any other identifier stays active, since it may already be the
  // first field of a class without an ancestor list.
  if (kind == okClass && ActiveToken == tkIdentifier) {
    std::string word = rtl::LowerCase(ActiveText);
    if (word == "sealed" || word == "abstract") {
      cls->ClassWords.push_back(std::move(word));
      ReadNextToken();
    }
  }
  // In "(TBase, IFoo, IBar)" TBase becomes the ancestor and the other two the implemented
  // interfaces. A token that is not the closing bracket is pushed back so that RequireToken can
  // insist on the comma.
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
    // True for "class;" but not for "class(TBase);", which is marked by HeadingOnly alone.
    cls->ForwardOnly = ActiveToken == tkSemicolon;
  }
  if (ActiveToken == tkSemicolon) {
    cls->HeadingOnly = true;
    return cls;
  }
  if (kind == okInterface && ActiveToken == tkSquaredBraceOpen) {
    RequireToken(tkString);
    cls->GuidText = ActiveText;
    // The closing bracket is still the active token when ReadClassMembers starts; its default case
    // passes over it.
    RequireToken(tkSquaredBraceClose);
  }
  ReadClassMembers(cls.Get());
  ReadHints(cls.Get(), true);
  return cls;
}

// From the first token of the body to its "end".
void TPasParser::ReadClassMembers(TPasClassType* classType) {
  // Shared through ActiveClassMembers, so that AddProcToClass need not build a new index for each
  // method. The former pointer is put back however this method is left, so none remains to this
  // local object.
  ClassMemberNames names(classType);
  const rtl::RestoreOnExit<ClassMemberNames*> active(ActiveClassMembers, &names);
  TPasMemberVisibility visibility = visDefault;
  // Each turn starts on the first token of a member and normally ends on its last one, which the
  // read at the bottom steps past. The loop leaves "end" active.
  while (ActiveToken != tkend) {
    switch (ActiveToken) {
      case tkEOF:
        // Needed to end the loop on an unclosed body, since the default case would pass over the
        // end of the file again and again.
        RaiseExpected(tkend);
      case tkIdentifier: {
        // Visibility words are matched on their lower-case text, as ASCII case folds.
        const bool strict = rtl::SameText(ActiveText, "strict");
        // The word after "strict" goes through the same comparisons; the strict form is set once
        // they are done.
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
          // Fields are gathered apart and then moved over in order. ReplaceAt leaves an empty slot
          // behind, so the size and the positions hold while the loop runs.
          ElementRefList<TPasElement> fields;
          ReadFields(classType, fields, visibility, false);
          for (size_t i = 0; i < fields.size(); ++i) {
            fields[i]->Visibility = visibility;
            classType->MemberList.Add(fields.ReplaceAt(i, {}));
          }
          // The last field may stand directly before "end". That token is then already active, and
          // the continue below skips the read that would lose it.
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
        // The class owns the property before its declaration is read, so the raw pointer is used
        // from here on.
        classType->MemberList.Add(std::move(made));
        ReadProperty(property);
        break;
      }
      case tkvar:
        // In a class the word is passed over and the fields behind it are read like any others.
        if (classType->StructKind != okClass) RequireToken(tkSemicolon);
        break;
      default:
        break;  // passed over
    }
    ReadNextToken();
  }
}

// Starts on the routine's keyword and returns after its last directive, with the token that
// follows pushed back for the member loop to read.
void TPasParser::ReadClassMemberProc(TPasClassType* classType, TRoutineKind kind,
                                     TPasMemberVisibility visibility) {
  const std::string name = RequireIdentifier();
  // Either the class or an overload group; it is the routine's parent and also decides which list
  // receives it.
  TPasElement* holder = AddProcToClass(classType, name);

  ElementRef<TPasProcedure> made =
      kind == rkClassProcedure || kind == rkClassFunction
          ? MadeRoutine(MakeElement(RoutineClass(kind), name, holder))
          : MadeRoutine(MakeMember(RoutineClass(kind), name, holder, visibility));
  if (IsFunctionKind(kind))
    made->Signature = MakeFunctionType("", "Result", made.Get(), true);
  else
    made->Signature = MakeMemberOf<TPasProcedureType>("", made.Get(), visibility);

  // Taken before made is moved away. The signature must also exist by now, because ReadProcHeader
  // fills it in; constructors and destructors are read there as procedures.
  TPasProcedure* routine = made.Get();
  if (holder->IsExactly<TPasOverloadedProc>())
    static_cast<TPasOverloadedProc*>(holder)->OverloadList.Add(std::move(made));
  else
    classType->MemberList.Add(std::move(made));
  ReadProcHeader(routine, routine->Signature.Get(), IsFunctionKind(kind) ? rkFunction : rkProcedure,
                 false);

  // In "procedure Foo; virtual; abstract;" each turn takes one word and its ";". The first token
  // that is no directive, such as "private" or a field's name, ends the loop.
  for (;;) {
    ReadNextToken();
    if (ActiveToken != tkIdentifier) {
      PushBackToken();
      return;
    }
    const MethodWord* word = FindWord(kMethodWords);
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
          // Without this test a selector cut off by the end of the file would keep the loop
          // running for ever.
          if (ActiveToken == tkEOF) RaiseExpected(tkSemicolon);
          // Each token overwrites the one before, so "message Base + 1;" leaves "1".
          routine->MessageSelector = ActiveText;
          if (ActiveToken == tkString) routine->MessageKind = pmtString;
        }
        // Given back because the RequireToken after the switch expects the ";" for every kind of
        // directive.
        PushBackToken();
        break;
    }
    RequireToken(tkSemicolon);
  }
}
