#pragma once
// Helpers for the engine tests: syntax trees built through an engine the way the parser
// builds them, a capture of standard output and a thread with a small stack for the tests of
// long chains. Class trees as text are in tests/support/class_tree_text.h.

#include <cstddef>
#include <functional>
#include <string>

#include "classchart/quillet_engine.h"
#include "frontend/tree/tree.h"
#include "rtl/xml_document.h"
#include "tests/frontend/support/declare.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_stack.h"

namespace engine_testing {

// A reference of a new holder's own to a type that others hold (nil stays nil), as the parser
// takes one for a type it found by lookup.
template <typename T>
ElementRef<T> Shared(T* type) {
  ElementRef<T> held;
  held.Share(type);
  return held;
}

// One module (a unit, or a program) made through the engine and filed as the parser files
// it: it joins the engine's OwnerPackage when there is one, its declarations go into its
// interface part (a program's into its implementation part).
class SourceBuilder {
 public:
  SourceBuilder(TPasTreeContainer& engine, const std::string& moduleName, bool program = false);
  ~SourceBuilder();  // gives the module back when no package took it
  SourceBuilder(const SourceBuilder&) = delete;
  SourceBuilder& operator=(const SourceBuilder&) = delete;

  TPasModule* Module() const { return module_; }
  TPasSection* Declarations() const { return declarations_; }

  // The type a heading names, as the type parser gets it: the container's lookup (with a
  // reference for the new holder) or a placeholder made through the container.
  ElementRef<TPasType> TypeNamed(const std::string& name);
  // A class type declared as "name = <kind>(ancestorName)" ("" for no ancestor list) and
  // filed: a later class of the same name replaces and releases an earlier one. forward
  // makes it a bare heading followed by ";".
  TPasClassType* DeclareClass(const std::string& name, TPasObjKind kind,
                              const std::string& ancestorName = "", bool forward = false);
  // The same with an ancestor type that the class takes over (nil for none).
  TPasClassType* DeclareClassWithAncestor(const std::string& name, TPasObjKind kind,
                                          ElementRef<TPasType> ancestor);
  // The same for a name known to be new in the module: filed without looking for an earlier
  // class to replace, which would walk the list for every class of a large unit.
  TPasClassType* DeclareNewClass(const std::string& name, TPasObjKind kind,
                                 ElementRef<TPasType> ancestor);
  // Files a declaration of another kind, or a class beside any earlier one of its name.
  template <typename T>
  void DeclareOther(ElementRef<T> element) {
    tree_testing::File(declarations_, std::move(element));
  }
  // Adds a used unit as the uses clause does: the module found (with a reference) or a
  // placeholder named after the unit.
  void UseUnit(const std::string& name);

 private:
  TPasClassType* FileClass(ElementRef<TPasClassType> cls);

  TPasTreeContainer& engine_;
  ElementRef<TPasModule> ownModule_;  // the module when no package took it
  TPasModule* module_;
  TPasSection* declarations_;
};

using testing_support::kSmallStackBytes;
using testing_support::RunOnSmallStack;

// What the code under test writes to file descriptor 1 (through rtl::StdOut) while it lives.
class StdoutCapture {
 public:
  StdoutCapture();
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;
  std::string Text();  // what was written so far

 private:
  testing_support::ScratchDir dir_;
  std::string path_;
  int saved_;
};

}  // namespace engine_testing
