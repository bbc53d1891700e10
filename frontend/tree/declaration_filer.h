#pragma once
// The one writer of a declarations container's lists: it files each declaration in
// AllMembers and in the index list of its kind, and keeps the container's name index told.

#include <cstddef>
#include <string>

#include "frontend/tree/declarations.h"
#include "frontend/tree/name_index.h"

class TPasClassType;
class TPasConst;
class TPasProcedure;
class TPasProperty;
class TPasResString;
class TPasType;
class TPasVariable;

// Files the declarations of one container, so that the searches by name of the filing rules
// (an earlier class of the same name, an earlier routine to group with) and the
// replacements in place cost the same however long the lists are. The names of what the
// container already holds are taken in when a rule first searches, so a filer that only
// appends costs nothing to make. An element taken out of AllMembers or ClassMembers leaves a
// gap (nil) until the filer ends, when the lists are closed up; nobody else reads the lists
// meanwhile, and the container's name index (FindMember) is told of every change. One filer
// at a time writes a container.
class TPasDeclarationFiler {
 public:
  explicit TPasDeclarationFiler(TPasDeclarations* declarations) noexcept
      : declarations_(declarations) {}
  ~TPasDeclarationFiler();
  TPasDeclarationFiler(const TPasDeclarationFiler&) = delete;
  TPasDeclarationFiler& operator=(const TPasDeclarationFiler&) = delete;

  TPasDeclarations* Declarations() const noexcept { return declarations_; }

  // Each appends the declaration to AllMembers, which holds it from then on, and to the
  // index list of its kind.
  void AddConst(ElementRef<TPasConst> constant);
  void AddResString(ElementRef<TPasResString> resString);
  void AddVariable(ElementRef<TPasVariable> variable);
  void AddProperty(ElementRef<TPasProperty> property);
  // A type declaration: a class replaces and releases an earlier class of its name.
  void AddType(ElementRef<TPasType> type);
  // A class that stands beside any earlier class of its name (a content file's class).
  void AppendClass(ElementRef<TPasClassType> cls);
  // The routine joins the group of its name, makes one with an earlier routine of its name,
  // or is appended.
  void AddRoutine(ElementRef<TPasProcedure> routine);

 private:
  void Append(ElementRef<TPasElement> element, std::vector<TPasElement*>& indexList);
  // Takes in the classes and routines that the container held before this filer.
  void IndexEarlierDeclarations();

  TPasDeclarations* declarations_;
  bool indexed_ = false;
  // The class of each name in ClassMembers (the first, where there are more), where it
  // stands there and in AllMembers.
  struct ClassEntry {
    TPasClassType* Class;
    size_t ClassPosition;
    size_t AllPosition;
  };
  CaseBlindMap<ClassEntry> classes_;
  // Where the routine or group of each name (there is at most one) stands in RoutineMembers
  // and in AllMembers.
  struct RoutineEntry {
    size_t RoutinePosition;
    size_t AllPosition;
  };
  CaseBlindMap<RoutineEntry> routines_;
  size_t gaps_ = 0;
};
