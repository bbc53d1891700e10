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

// --- Modules and sections.

ElementRef<TPasModule> TPasParser::ReadMain() {
  // Nothing has been read yet, so this fetches the first token, which alone decides between
  // program and unit.
  ReadNextToken();
  if (ActiveToken == tkprogram) return ReadProgram();
  if (ActiveToken == tkunit) return ReadUnit();
  RaiseExpected(tkunit);  // a library too
}

// Module picks the node class to create, TPasModule for a unit or TPasProgram for a program.
// Without an owner package the new module has no parent, and the returned reference is the only
// one made here.
template <typename Module>
ElementRef<TPasModule> TPasParser::JoinModule(const std::string& name) {
  TPasPackage* package = Container->OwnerPackage;
  ElementRef<TPasModule> module = MakeElementOf<Module>(name, package);
  if (package == nullptr) return module;
  module->OwnerPackageName = package->Name;
  package->ModuleList.Share(module.Get());  // the package's reference beside the caller's
  return module;
}

// Only the interface is started from here. The declaration loop goes on into the implementation by
// itself when it meets that word, so the rest of the unit has been read once ReadInterfacePart
// returns.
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
  // The section readers below find their module through ModuleInProgress, so it must be set before
  // the first of them runs. The former value comes back on return and on an exception.
  const rtl::RestoreOnExit<TPasModule*> inProgress(ModuleInProgress, program.Get());
  ReadNextToken();  // normally the ";" after the name; not examined
  ReadImplementationPart();
  return program;
}

// The section is stored in the module before its declarations are read, so the module owns it
// during the loop and the raw pointer passed on stays valid.
void TPasParser::ReadInterfacePart() {
  ModuleInProgress->InterfacePart = MakeElementOf<TInterfaceSection>("", ModuleInProgress);
  ReadDeclarations(ModuleInProgress->InterfacePart.Get());
}

// A program comes here directly from ReadProgram. A unit comes here from inside the loop of its
// interface section, which returns as soon as this call does.
void TPasParser::ReadImplementationPart() {
  ModuleInProgress->ImplementationPart = MakeElementOf<TImplementationSection>("", ModuleInProgress);
  ReadDeclarations(ModuleInProgress->ImplementationPart.Get());
}

// Reached by the word "initialization" and also by a "begin" at section level, so the main block
// of a program is stored as its InitializationPart.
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
  TPasDeclarationFiler filer(declarations);
  const bool isSection = declarations->Is<TInterfaceSection>() ||
                         declarations->Is<TImplementationSection>();
  const bool isBody = declarations->Is<TProcedureBody>();
  // The mode is the last block word seen and stays in force between declarations: in "const A = 1;
  // B = 2;" the name B arrives with no word before it and is still read as a constant. With dmNone
  // a bare name is an error.
  TDeclarationMode mode = dmNone;

  // A routine ends the block before it. After "var X: Integer; procedure P;" a further name needs
  // a new "var" or other block word, or it raises a syntax error.
  auto readRoutine = [&](TRoutineKind kind) {
    AddProcToSection(filer, ReadProcDecl(declarations, kind));
    mode = dmNone;
  };

  // Each round reads its own first token, so a declaration reader must finish on the last token of
  // its declaration, not on the one after it. Readers that look ahead have to push that token
  // back.
  for (;;) {
    ReadNextToken();
    switch (ActiveToken) {
      case tkIdentifier:
        switch (mode) {
          case dmNone:
            RaiseParseError(pparser::SParserSyntaxError.Text());
          case dmConst:
            filer.AddConst(ReadConstDecl(declarations));
            break;
          case dmResourceString:
            filer.AddResString(ReadResourceStringDecl(declarations));
            break;
          case dmType:
            filer.AddType(ReadTypeDecl(declarations));
            break;
          case dmVar:
          case dmThreadVar: {
            // Variables of an interrupted declaration are given back with the list.
            ElementRefList<TPasElement> variables;
            ReadVarDecls(declarations, variables);
            // One declaration can yield several variables, as in "A, B: Integer". ReplaceAt moves
            // each reference out and leaves nil in its slot, so the list keeps its size and the
            // index stays valid while the filer takes over.
            for (size_t i = 0; i < variables.size(); ++i)
              filer.AddVariable(ElementRefAs<TPasVariable>(variables.ReplaceAt(i, {})));
            break;
          }
          case dmProperty: {
            // The name is the active token only now, so it is copied into the node before
            // ReadProperty moves on.
            ElementRef<TPasProperty> property = MakeElementOf<TPasProperty>(std::string(ActiveText), declarations);
            ReadProperty(property.Get());
            filer.AddProperty(std::move(property));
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
      // Only "class function" and "class procedure" are accepted here; the second word picks the
      // routine kind, and anything else raises an error naming "procedure".
      case tkclass:
        ReadNextToken();
        if (ActiveToken == tkfunction)
          readRoutine(rkClassFunction);
        else if (ActiveToken == tkprocedure)
          readRoutine(rkClassProcedure);
        else
          RaiseExpected(tkprocedure);
        break;
      // In a procedure body this starts its statements, in an interface or implementation section
      // the initialization part. Both finish the declaration list, so the loop returns instead of
      // reading on.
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
      // Closes a module that has no initialization or finalization part. The dot is required, so
      // "end;" raises an error here.
      case tkend:
        RequireToken(tkDot);
        return;
      // The implementation is read by a nested call of this loop, which consumes the rest of the
      // module. The interface loop must therefore return afterwards and not read another token.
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
      // The section test has to come before the static_cast, which checks nothing itself. The mode
      // is left as it was.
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

void TPasParser::AddProcToSection(TPasDeclarationFiler& declarations, ElementRef<TPasProcedure> routine) {
  declarations.AddRoutine(std::move(routine));
}

// --- Uses clauses.

TPasElement* TPasParser::AddUsedUnit(TPasSection* section, const std::string& name) {
  // A unit that names itself would hold itself through its own uses list and never be
  // released; it is entered by name, which is all a lookup in it could add.
  ElementRef<TPasElement> unit;
  // A name the container can't resolve is no error: an unresolved reference with that name takes
  // its place, so the uses list still has an entry for every name, in source order.
  TPasModule* module = Container->LookupModule(name);
  if (module != nullptr && module != ModuleInProgress)
    unit.Share(module);
  else
    unit = MakeElementOf<TPasUnresolvedTypeRef>(name, section);
  // The pointer is taken before the reference is moved into UsedUnits. The list then keeps the
  // entry alive, so the caller may use the pointer without holding a reference.
  TPasElement* entry = unit.Get();
  section->UsedUnits.Add(std::move(unit));
  return entry;
}

// "System" is entered ahead of the written names, except in an implementation section. Since
// ReadProgram reads its declarations as an implementation section, the uses clause of a program
// gets no such entry either.
void TPasParser::ReadUsesClause(TPasSection* section) {
  if (!section->Is<TImplementationSection>()) AddUsedUnit(section, "System");
  for (;;) {
    TPasElement* entry = AddUsedUnit(section, RequireIdentifier());
    ReadNextToken();
    if (ActiveToken == tkin) {
      RequireToken(tkString);
      // Only an entry that is a real module can hold the file name; for an unresolved name the
      // string is read and dropped. The first name recorded stays, so a later clause giving
      // another file for the same module does not replace it.
      if (entry->Is<TPasModule>()) {
        auto* module = static_cast<TPasModule*>(entry);
        if (module->UsesInFileName.empty()) module->UsesInFileName = ActiveText;
      }
      ReadNextToken();
    }
    if (ActiveToken == tkSemicolon) return;
    // For "A in 'a.pas', B;" the first round ends on the comma and the loop reads B, and the
    // second ends on the semicolon and returns. That semicolon stays active, as the declaration
    // loop needs.
    if (ActiveToken != tkComma) RaiseParseError(pparser::SParserExpectedCommaSemicolon.Text());
  }
}
