// Reads a module (a unit or a program) with its sections, runs the declaration loop that
// hands each declaration to its reader and files it, and reads uses clauses, constants and
// resource strings; groups same-named routines into overload groups.

#include <algorithm>
#include <string>
#include <utility>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_internal.h"
#include "rtl/format.h"
#include "rtl/string_list.h"

namespace {

// ModuleInProgress is the module only while its reader runs.
class ModuleInProgressScope {
 public:
  ModuleInProgressScope(TPasModule*& slot, TPasModule* module) : slot_(slot) { slot_ = module; }
  ~ModuleInProgressScope() { slot_ = nullptr; }
  ModuleInProgressScope(const ModuleInProgressScope&) = delete;
  ModuleInProgressScope& operator=(const ModuleInProgressScope&) = delete;

 private:
  TPasModule*& slot_;
};

[[noreturn]] void RaiseExpected(const TPasParser& parser, std::string_view what) {
  parser.RaiseParseError(rtl::Format(pparser::SParserExpectTokenError.Text(), {what}));
}

}  // namespace

// --- Modules and sections.

void TPasParser::ReadMain(TPasModule*& module) {
  module = nullptr;
  ReadNextToken();
  if (ActiveToken == tkprogram)
    ReadProgram(module);
  else if (ActiveToken == tkunit)
    ReadUnit(module);
  else
    RaiseExpected(*this, TokenName(tkunit));  // a library too
}

namespace {

// Makes the module and lets it join the owner package, which holds it from then on, also
// when it is only partly read. Without a package, held keeps it until it is read (and
// releases it when that fails).
template <typename Module>
TPasModule* JoinModule(TPasParser& parser, const std::string& name, ElementRef<TPasModule>& held) {
  TPasPackage* package = parser.Container->OwnerPackage;
  held = parser.MakeElementOf<Module>(name, package);
  TPasModule* module = held.Get();
  if (package != nullptr) {
    module->OwnerPackageName = package->Name;
    package->ModuleList.Add(std::move(held));
  }
  return module;
}

}  // namespace

void TPasParser::ReadUnit(TPasModule*& module) {
  module = nullptr;
  const std::string name = RequireIdentifier();
  ElementRef<TPasModule> held;
  TPasModule* unit = JoinModule<TPasModule>(*this, name, held);
  ModuleInProgressScope inProgress(ModuleInProgress, unit);
  ReadHints(unit, true);
  RequireToken(tkinterface);
  ReadInterfacePart();
  (void)held.Release();
  module = unit;
}

void TPasParser::ReadProgram(TPasModule*& module) {
  module = nullptr;
  const std::string name = RequireIdentifier();
  ElementRef<TPasModule> held;
  TPasModule* program = JoinModule<TPasProgram>(*this, name, held);
  ModuleInProgressScope inProgress(ModuleInProgress, program);
  ReadNextToken();  // normally the ";" after the name; not examined
  ReadImplementationPart();
  (void)held.Release();
  module = program;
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
  ReadModuleStatements(ModuleInProgress->InitializationPart.Get(), true);
}

void TPasParser::ReadFinalizationPart() {
  ModuleInProgress->FinalizationPart = MakeElementOf<TFinalizationSection>("", ModuleInProgress);
  ReadModuleStatements(ModuleInProgress->FinalizationPart.Get(), false);
}

void TPasParser::ReadModuleStatements(TPasImplBlock* part, bool finalizationMayFollow) {
  for (;;) {
    ReadNextToken();
    if (ActiveToken == tkend) {
      RequireToken(tkDot);
      return;
    }
    if (finalizationMayFollow && ActiveToken == tkfinalization) {
      ReadFinalizationPart();
      return;
    }
    if (ActiveToken == tkSemicolon) continue;
    PushBackToken();
    TPasImplElement* first = nullptr;
    ReadStatement(part, first);
    if (first == nullptr) {
      RequireToken(tkend);
      RequireToken(tkDot);
      return;
    }
  }
}

// --- The declaration loop.

void TPasParser::ReadDeclarations(TPasDeclarations* declarations) {
  NestingGuard nesting(*this);
  ActiveFiler filer(*this, declarations);
  const bool isSection = declarations->Is<TInterfaceSection>() ||
                         declarations->Is<TImplementationSection>();
  const bool isBody = declarations->Is<TProcedureBody>();
  TDeclarationMode mode = dmNone;

  auto readRoutine = [&](TRoutineKind kind) {
    filer->AddRoutine(ReadProcDecl(declarations, kind));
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
            filer->AddConst(ReadConstDecl(declarations));
            break;
          case dmResourceString:
            filer->AddResString(ReadResourceStringDecl(declarations));
            break;
          case dmType:
            filer->AddType(ReadTypeDecl(declarations));
            break;
          case dmVar:
          case dmThreadVar: {
            // Variables of an interrupted declaration are given back with the list.
            ElementRefList<TPasElement> variables;
            ReadVarDecls(declarations, variables);
            for (size_t i = 0; i < variables.size(); ++i)
              filer->AddVariable(ElementRefAs<TPasVariable>(variables.ReplaceAt(i, {})));
            break;
          }
          case dmProperty: {
            ElementRef<TPasProperty> property = MakeElementOf<TPasProperty>(std::string(ActiveText), declarations);
            ReadProperty(property.Get());
            filer->AddProperty(std::move(property));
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
          RaiseExpected(*this, TokenName(tkprocedure));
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
  TPasDeclarationFiler filer(declarations);
  filer.AddRoutine(std::move(routine));
}

// --- Uses clauses, constants and resource strings.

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

ElementRef<TPasConst> TPasParser::ReadConstDecl(TPasDeclarations* parent) {
  ElementRef<TPasConst> constant = MakeElementOf<TPasConst>(std::string(ActiveText), parent);
  ReadNextToken();
  if (ActiveToken == tkColon)
    constant->DeclaredType = ReadType(nullptr);
  else
    PushBackToken();
  RequireToken(tkEqual);
  ReadNextToken();
  constant->ValueExpr = ReadConstValue(constant.Get());
  PushBackToken();
  ReadHints(constant.Get(), true);
  return constant;
}

ElementRef<TPasResString> TPasParser::ReadResourceStringDecl(TPasDeclarations* parent) {
  ElementRef<TPasResString> resString = MakeElementOf<TPasResString>(std::string(ActiveText), parent);
  RequireToken(tkEqual);
  resString->ValueText = ReadExpressionText(resString.Get(), false);
  ReadHints(resString.Get(), true);
  return resString;
}
