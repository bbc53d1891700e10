#pragma once
// The containers of declarations: the declarations list shared by sections and routine
// bodies, the three section classes, the routine body, modules, programs and packages.

#include <string>
#include <vector>

#include "frontend/tree/element.h"
#include "frontend/tree/name_index.h"

class TPasImplBeginBlock;
class TInitializationSection;
class TFinalizationSection;

// A container of declarations. AllMembers holds every declaration in source order; the seven
// index lists name some of them again and borrow them, so every item of an index list is
// also in AllMembers. Only TPasDeclarationFiler writes the lists, which keeps them and the
// name index in step. (Destroyed in reverse order, the index lists go before AllMembers
// gives its declarations back.)
class TPasDeclarations : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  TPasDeclarations(std::string name, TPasElement* parent) noexcept
      : TPasElement(std::move(name), parent) {}
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  const ElementRefList<TPasElement>& AllMembers() const noexcept { return allMembers_; }
  // TPasResString
  const std::vector<TPasElement*>& ResStringMembers() const noexcept { return resStringMembers_; }
  // types whose class is not exactly TPasClassType
  const std::vector<TPasElement*>& TypeMembers() const noexcept { return typeMembers_; }
  // TPasConst
  const std::vector<TPasElement*>& ConstMembers() const noexcept { return constMembers_; }
  // types of exactly class TPasClassType
  const std::vector<TPasElement*>& ClassMembers() const noexcept { return classMembers_; }
  // routines and overload groups
  const std::vector<TPasElement*>& RoutineMembers() const noexcept { return routineMembers_; }
  // TPasVariable
  const std::vector<TPasElement*>& VariableMembers() const noexcept { return variableMembers_; }
  // TPasProperty
  const std::vector<TPasElement*>& PropertyMembers() const noexcept { return propertyMembers_; }

  // The first declaration of that name in AllMembers (ignoring ASCII case), as a walk from
  // the front finds it, without the walk. Entries appended to AllMembers are indexed when
  // this is next called; the filer tells the index of every element it puts in another's
  // place or takes out. A list that became shorter is indexed anew.
  TPasElement* FindMember(std::string_view name);

 protected:
  ~TPasDeclarations() override = default;

 private:
  friend class TPasDeclarationFiler;

  void IndexNewMembers();
  // Closes up the gaps (nil entries) that taking declarations out left in AllMembers and
  // ClassMembers, keeping the name index in step.
  void CloseMemberGaps();

  ElementRefList<TPasElement> allMembers_;
  std::vector<TPasElement*> resStringMembers_;
  std::vector<TPasElement*> typeMembers_;
  std::vector<TPasElement*> constMembers_;
  std::vector<TPasElement*> classMembers_;
  std::vector<TPasElement*> routineMembers_;
  std::vector<TPasElement*> variableMembers_;
  std::vector<TPasElement*> propertyMembers_;
  TPasNameIndex memberNames_;
  size_t indexedMembers_ = 0;  // entries of AllMembers that memberNames_ has seen
};

class TPasSection : public TPasDeclarations {
 public:
  static const TPasClassInfo ClassInfo;
  TPasSection(std::string name, TPasElement* parent) noexcept
      : TPasDeclarations(std::move(name), parent) {}
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  // Appends a TPasUnresolvedTypeRef named after the unit to UsedUnits.
  void AppendUsedUnit(const std::string& unitName);

  // The units of the uses clause in the order written, each a TPasModule (with a reference
  // of its own for this list) or a TPasUnresolvedTypeRef. Given back before the
  // declarations.
  ElementRefList<TPasElement> UsedUnits;

 protected:
  ~TPasSection() override = default;
};

// The interface part of a unit.
class TInterfaceSection : public TPasSection {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasSection::TPasSection;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TInterfaceSection() override = default;
};

// The implementation part of a unit, and the declaration part of a program.
class TImplementationSection : public TPasSection {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasSection::TPasSection;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TImplementationSection() override = default;
};

class TProgramSection : public TPasSection {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasSection::TPasSection;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TProgramSection() override = default;
};

// The local declarations of a routine and its statement part.
class TProcedureBody : public TPasDeclarations {
 public:
  static const TPasClassInfo ClassInfo;
  TProcedureBody(std::string name, TPasElement* parent) noexcept;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  ElementRef<TPasImplBeginBlock> StatementBlock;  // nil until "begin" is read

 protected:
  ~TProcedureBody() override;
};

// A unit. Its parent is the package it joined (nil without one), which also holds it.
class TPasModule : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  TPasModule(std::string name, TPasElement* parent) noexcept;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  ElementRef<TInterfaceSection> InterfacePart;
  ElementRef<TImplementationSection> ImplementationPart;  // nil when reading stopped before it
  ElementRef<TInitializationSection> InitializationPart;
  ElementRef<TFinalizationSection> FinalizationPart;
  std::string OwnerPackageName;
  std::string UsesInFileName;

 protected:
  // "Unit " and the name, with or without the full flag (a program writes "Unit" too).
  std::string ComposeDeclarationText(bool full, std::vector<std::string>& texts) const override;
  // Gives the four parts back in field order.
  ~TPasModule() override;
};

// A program: its declarations are in ImplementationPart, its main block in
// InitializationPart.
class TPasProgram : public TPasModule {
 public:
  static const TPasClassInfo ClassInfo;
  using TPasModule::TPasModule;
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~TPasProgram() override = default;
};

// A package of modules. Its name is kept with a leading "#".
class TPasPackage : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  // A name that is neither empty nor begins with "#" gets "#" in front.
  TPasPackage(std::string name, TPasElement* parent);
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  ElementRefList<TPasModule> ModuleList;  // in the order the modules joined

 protected:
  ~TPasPackage() override = default;
};
