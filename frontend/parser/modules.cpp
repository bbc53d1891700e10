// Reads a module (a unit or a program) with its sections and uses clauses, and runs the
// declaration loop that hands each declaration to its reader and files it, grouping
// same-named routines into overload groups.

#include <algorithm>
#include <string>
#include <utility>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "rtl/restore_on_exit.h"
#include "rtl/string_list.h"

// --- The filer of a declarations container.

TPasParser::DeclarationFiler::DeclarationFiler(TPasParser& parser, TPasDeclarations* declarations)
    : parser_(parser), declarations_(declarations) {
  // A container that already holds declarations keeps them as its first entries.
  if (!declarations->ClassMembers.empty() || !declarations->RoutineMembers.empty()) {
    std::unordered_map<const TPasElement*, size_t> positions;
    const ElementRefList<TPasElement>& all = declarations->AllMembers;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] != nullptr) positions.try_emplace(all[i], i);
    const std::vector<TPasElement*>& classes = declarations->ClassMembers;
    for (size_t i = 0; i < classes.size(); ++i)
      if (classes[i] != nullptr && classes[i]->Is<TPasClassType>() && positions.contains(classes[i]))
        classes_.try_emplace(classes[i]->Name, ClassEntry{static_cast<TPasClassType*>(classes[i]), i,
                                                          positions[classes[i]]});
    const std::vector<TPasElement*>& routines = declarations->RoutineMembers;
    for (size_t i = 0; i < routines.size(); ++i)
      if (routines[i] != nullptr && positions.contains(routines[i]))
        routines_.try_emplace(routines[i]->Name, RoutineEntry{i, positions[routines[i]]});
  }
  parser_.ActiveFilers.push_back(this);
}

TPasParser::DeclarationFiler::~DeclarationFiler() {
  parser_.ActiveFilers.pop_back();
  Compact();
}

void TPasParser::DeclarationFiler::Compact() {
  if (gaps_ == 0) return;
  declarations_->CloseMemberGaps();
  gaps_ = 0;
}

void TPasParser::DeclarationFiler::Add(ElementRef<TPasElement> element,
                                       std::vector<TPasElement*>& indexList) {
  TPasElement* declaration = element.Get();
  declarations_->AllMembers.Add(std::move(element));
  indexList.push_back(declaration);
}

void TPasParser::DeclarationFiler::AddType(ElementRef<TPasType> type) {
  if (!type->IsExactly<TPasClassType>()) {
    Add(std::move(type), declarations_->TypeMembers);
    return;
  }
  auto* cls = static_cast<TPasClassType*>(type.Get());
  const size_t position = declarations_->AllMembers.size();
  declarations_->AllMembers.Add(std::move(type));
  // A later class of a name replaces the earlier one: a forward declaration gives way to the
  // full one. The earlier element itself is taken out of both lists, wherever it stands, and
  // the list's reference to it is given back.
  const auto earlier = classes_.find(std::string_view(cls->Name));
  if (earlier != classes_.end()) {
    const ClassEntry replaced = earlier->second;
    classes_.erase(earlier);
    declarations_->ClassMembers[replaced.ClassPosition] = nullptr;
    declarations_->MemberNames.Remove(replaced.Class);
    ElementRef<TPasElement> released = declarations_->AllMembers.ReplaceAt(replaced.AllPosition, {});
    gaps_ += 2;
  }
  classes_.emplace(cls->Name, ClassEntry{cls, declarations_->ClassMembers.size(), position});
  declarations_->ClassMembers.push_back(cls);
}

void TPasParser::DeclarationFiler::AddRoutine(ElementRef<TPasProcedure> routine) {
  const auto found = routines_.find(std::string_view(routine->Name));
  if (found == routines_.end()) {
    const size_t position = declarations_->AllMembers.size();
    TPasProcedure* added = routine.Get();
    Add(std::move(routine), declarations_->RoutineMembers);
    routines_.emplace(added->Name, RoutineEntry{declarations_->RoutineMembers.size() - 1, position});
    return;
  }
  TPasElement*& slot = declarations_->RoutineMembers[found->second.RoutinePosition];
  if (slot->IsExactly<TPasOverloadedProc>()) {
    // A routine added to a group stands in neither list.
    static_cast<TPasOverloadedProc*>(slot)->OverloadList.Add(std::move(routine));
    return;
  }
  // The group takes the earlier routine's place in both lists and holds both routines. It is
  // made by its own constructor, so it has no source position and visibility visDefault.
  TPasElement* earlier = slot;
  ElementRef<TPasOverloadedProc> made = NewElement<TPasOverloadedProc>(routine->Name, declarations_);
  TPasOverloadedProc* group = made.Get();
  group->OverloadList.Add(declarations_->AllMembers.ReplaceAt(found->second.AllPosition, std::move(made)));
  group->OverloadList.Add(std::move(routine));
  declarations_->MemberNames.Replace(earlier, group);
  slot = group;
}

// --- Modules and sections.

ElementRef<TPasModule> TPasParser::ReadMain() {
  ReadNextToken();
  if (ActiveToken == tkprogram) return ReadProgram();
  if (ActiveToken == tkunit) return ReadUnit();
  RaiseExpected(tkunit);  // a library too
}

template <typename Module>
ElementRef<TPasModule> TPasParser::JoinModule(const std::string& name) {
  TPasPackage* package = Container->OwnerPackage;
  ElementRef<TPasModule> module = MakeElementOf<Module>(name, package);
  if (package == nullptr) return module;
  module->OwnerPackageName = package->Name;
  ElementRef<TPasModule> callers;
  callers.Share(module.Get());
  package->ModuleList.Add(std::move(module));
  return callers;
}

ElementRef<TPasModule> TPasParser::ReadUnit() {
  const std::string name = RequireIdentifier();
  ElementRef<TPasModule> unit = JoinModule<TPasModule>(name);
  // ModuleInProgress is the module only while its reader runs.
  const rtl::RestoreOnExit<TPasModule*> inProgress(ModuleInProgress, unit.Get());
  ReadHints(unit.Get(), true);
  RequireToken(tkinterface);
  ReadInterfacePart();
  return unit;
}

ElementRef<TPasModule> TPasParser::ReadProgram() {
  const std::string name = RequireIdentifier();
  ElementRef<TPasModule> program = JoinModule<TPasProgram>(name);
  const rtl::RestoreOnExit<TPasModule*> inProgress(ModuleInProgress, program.Get());
  ReadNextToken();  // normally the ";" after the name; not examined
  ReadImplementationPart();
  return program;
}

void TPasParser::ReadInterfacePart() {
  ModuleInProgress->InterfacePart = MakeElementOf<TInterfaceSection>("", ModuleInProgress);
  ReadDeclarations(ModuleInProgress->InterfacePart.Get());
}

void TPasParser::ReadImplementationPart() {
  ModuleInProgress->ImplementationPart = MakeElementOf<TImplementationSection>("", ModuleInProgress);
  ReadDeclarations(ModuleInProgress->ImplementationPart.Get());
}

void TPasParser::ReadInitializationPart() {
  ModuleInProgress->InitializationPart = MakeElementOf<TInitializationSection>("", ModuleInProgress);
  ReadStatementPart(ModuleInProgress->InitializationPart.Get(), tkDot, true);
}

void TPasParser::ReadFinalizationPart() {
  ModuleInProgress->FinalizationPart = MakeElementOf<TFinalizationSection>("", ModuleInProgress);
  ReadStatementPart(ModuleInProgress->FinalizationPart.Get(), tkDot, false);
}

// --- The declaration loop.

void TPasParser::ReadDeclarations(TPasDeclarations* declarations) {
  NestingGuard nesting(*this);
  DeclarationFiler filer(*this, declarations);
  const bool isSection = declarations->Is<TInterfaceSection>() ||
                         declarations->Is<TImplementationSection>();
  const bool isBody = declarations->Is<TProcedureBody>();
  TDeclarationMode mode = dmNone;

  auto readRoutine = [&](TRoutineKind kind) {
    filer.AddRoutine(ReadProcDecl(declarations, kind));
    mode = dmNone;
  };

  for (;;) {
    ReadNextToken();
    switch (ActiveToken) {
      case tkIdentifier:
        switch (mode) {
          case dmNone:
            RaiseParseError(pparser::SParserSyntaxError.Text());
          case dmConst:
            filer.Add(ReadConstDecl(declarations), declarations->ConstMembers);
            break;
          case dmResourceString:
            filer.Add(ReadResourceStringDecl(declarations), declarations->ResStringMembers);
            break;
          case dmType:
            filer.AddType(ReadTypeDecl(declarations));
            break;
          case dmVar:
          case dmThreadVar: {
            // Variables of an interrupted declaration are given back with the list.
            ElementRefList<TPasElement> variables;
            ReadVarDecls(declarations, variables);
            for (size_t i = 0; i < variables.size(); ++i)
              filer.Add(variables.ReplaceAt(i, {}), declarations->VariableMembers);
            break;
          }
          case dmProperty: {
            ElementRef<TPasProperty> property = MakeElementOf<TPasProperty>(std::string(ActiveText), declarations);
            ReadProperty(property.Get());
            filer.Add(std::move(property), declarations->PropertyMembers);
            break;
          }
        }
        break;
      case tkconst:
        mode = dmConst;
        break;
      case tkResourceString:
        mode = dmResourceString;
        break;
      case tktype:
        mode = dmType;
        break;
      case tkvar:
        mode = dmVar;
        break;
      case tkthreadvar:
        mode = dmThreadVar;
        break;
      case tkproperty:
        mode = dmProperty;
        break;
      case tkprocedure:
        readRoutine(rkProcedure);
        break;
      case tkfunction:
        readRoutine(rkFunction);
        break;
      case tkoperator:
        readRoutine(rkOperator);
        break;
      case tkconstructor:
        readRoutine(rkConstructor);
        break;
      case tkdestructor:
        readRoutine(rkDestructor);
        break;
      case tkclass:
        ReadNextToken();
        if (ActiveToken == tkfunction)
          readRoutine(rkClassFunction);
        else if (ActiveToken == tkprocedure)
          readRoutine(rkClassProcedure);
        else
          RaiseExpected(tkprocedure);
        break;
      case tkbegin:
        if (isBody) {
          ReadBeginBlock(static_cast<TProcedureBody*>(declarations));
          return;
        }
        if (isSection) {
          ReadInitializationPart();
          return;
        }
        RaiseParseError(pparser::SParserSyntaxError.Text());
      case tkend:
        RequireToken(tkDot);
        return;
      case tkimplementation:
        if (declarations->Is<TInterfaceSection>()) {
          // Reading a unit only up to "implementation" reads nothing after the word.
          if (!Container->StopAtImplementation) ReadImplementationPart();
          return;
        }
        break;  // passed over
      case tkinitialization:
      case tkfinalization:
        if (isSection) {
          if (ActiveToken == tkinitialization)
            ReadInitializationPart();
          else
            ReadFinalizationPart();
          return;
        }
        if (isBody) break;  // passed over
        RaiseParseError(pparser::SParserSyntaxError.Text());
      case tkuses:
        if (!declarations->Is<TPasSection>()) RaiseParseError(pparser::SParserSyntaxError.Text());
        ReadUsesClause(static_cast<TPasSection*>(declarations));
        break;
      case tklabel:
        // In an interface section the names that follow are read in the current mode.
        if (!declarations->Is<TInterfaceSection>()) ReadLabelDecls(declarations);
        break;
      default:
        RaiseParseError(pparser::SParserSyntaxError.Text());
    }
  }
}

void TPasParser::AddProcToSection(TPasDeclarations* declarations, ElementRef<TPasProcedure> routine) {
  for (auto filer = ActiveFilers.rbegin(); filer != ActiveFilers.rend(); ++filer) {
    if ((*filer)->Declarations() == declarations) {
      (*filer)->AddRoutine(std::move(routine));
      return;
    }
  }
  DeclarationFiler filer(*this, declarations);
  filer.AddRoutine(std::move(routine));
}

// --- Uses clauses.

TPasElement* TPasParser::AddUsedUnit(TPasSection* section, const std::string& name) {
  // A unit that names itself would hold itself through its own uses list and never be
  // released; it is entered by name, which is all a lookup in it could add.
  ElementRef<TPasElement> unit;
  TPasModule* module = Container->LookupModule(name);
  if (module != nullptr && module != ModuleInProgress)
    unit.Share(module);
  else
    unit = MakeElementOf<TPasUnresolvedTypeRef>(name, section);
  TPasElement* entry = unit.Get();
  section->UsedUnits.Add(std::move(unit));
  return entry;
}

void TPasParser::ReadUsesClause(TPasSection* section) {
  if (!section->Is<TImplementationSection>()) AddUsedUnit(section, "System");
  for (;;) {
    TPasElement* entry = AddUsedUnit(section, RequireIdentifier());
    ReadNextToken();
    if (ActiveToken == tkin) {
      RequireToken(tkString);
      if (entry->Is<TPasModule>()) {
        auto* module = static_cast<TPasModule*>(entry);
        if (module->UsesInFileName.empty()) module->UsesInFileName = ActiveText;
      }
      ReadNextToken();
    }
    if (ActiveToken == tkSemicolon) return;
    if (ActiveToken != tkComma) RaiseParseError(pparser::SParserExpectedCommaSemicolon.Text());
  }
}
