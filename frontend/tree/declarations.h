#pragma once
// The containers of declarations: the declarations list shared by sections and routine
// bodies, the three section classes, the routine body, modules, programs and packages.

#include <string>
#include <vector>

#include "frontend/tree/element.h"

class TPasImplBeginBlock;
class TInitializationSection;
class TFinalizationSection;

// A container of declarations. AllMembers owns every declaration in source order; the seven
// index lists name some of them again and own nothing, so every item of an index list is
// also in AllMembers.
class TPasDeclarations : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  TPasDeclarations(std::string name, TPasElement* parent) noexcept
      : TPasElement(std::move(name), parent) {}
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  TPasElementList AllMembers;        // owning
  TPasElementList ResStringMembers;  // TPasResString
  TPasElementList TypeMembers;       // types whose class is not exactly TPasClassType
  TPasElementList ConstMembers;      // TPasConst
  TPasElementList ClassMembers;      // types of exactly class TPasClassType
  TPasElementList RoutineMembers;    // routines and overload groups
  TPasElementList VariableMembers;   // TPasVariable
  TPasElementList PropertyMembers;   // TPasProperty

 protected:
  ~TPasDeclarations() override;
};

class TPasSection : public TPasDeclarations {
 public:
  static const TPasClassInfo ClassInfo;
  TPasSection(std::string name, TPasElement* parent) noexcept
      : TPasDeclarations(std::move(name), parent) {}
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  // Appends a TPasUnresolvedTypeRef named after the unit to UsedUnits.
  void AppendUsedUnit(const std::string& unitName);

  // Owning: the units of the uses clause in the order written, each a TPasModule (with a
  // reference of its own for this list) or a TPasUnresolvedTypeRef.
  TPasElementList UsedUnits;

 protected:
  ~TPasSection() override;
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
  TProcedureBody(std::string name, TPasElement* parent) noexcept
      : TPasDeclarations(std::move(name), parent) {}
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

  TPasImplBeginBlock* StatementBlock = nullptr;  // owning; nil until "begin" is read

 protected:
  ~TProcedureBody() override;
};

// A unit. Its parent is the package it joined (nil without one). Owns its four parts.
class TPasModule : public TPasElement {
 public:
  static const TPasClassInfo ClassInfo;
  TPasModule(std::string name, TPasElement* parent) noexcept
      : TPasElement(std::move(name), parent) {}
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }
  std::string KindDescription() const override;

  TInterfaceSection* InterfacePart = nullptr;
  TImplementationSection* ImplementationPart = nullptr;  // nil when reading stopped before it
  TInitializationSection* InitializationPart = nullptr;
  TFinalizationSection* FinalizationPart = nullptr;
  std::string OwnerPackageName;
  std::string UsesInFileName;

 protected:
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

  std::vector<TPasModule*> ModuleList;  // owning, in the order the modules joined

 protected:
  ~TPasPackage() override;
};
