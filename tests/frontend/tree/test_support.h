#pragma once
// Helpers for the syntax-tree tests: probe elements that log their destruction, and a tree
// container that makes elements through their class references and records each call.

#include <map>
#include <string>
#include <vector>

#include "frontend/tree/tree.h"

namespace tree_testing {

// Names of the probes destroyed so far, in order of destruction.
std::vector<std::string>& DestroyedProbes();

// An element of class Base (a descendant, strictly) that logs its name when destroyed.
template <typename Base>
class Probe : public Base {
 public:
  static const TPasClassInfo ClassInfo;
  Probe(std::string name, TPasElement* parent) : Base(std::move(name), parent) {}
  TPTreeElement ClassType() const noexcept override { return &ClassInfo; }

 protected:
  ~Probe() override { DestroyedProbes().push_back(this->Name); }
};

template <typename Base>
const TPasClassInfo Probe<Base>::ClassInfo{"Probe", &Base::ClassInfo, &NewPasElement<Probe<Base>>};

// A new probe of base Base named name, with its one reference, which the caller hands on
// (AdoptFresh) or gives back.
template <typename Base>
Probe<Base>* NewProbe(const std::string& name, TPasElement* parent = nullptr) {
  return new Probe<Base>(name, parent);
}
// The same in a handle, for a holder that takes it over at once.
template <typename Base>
ElementRef<Probe<Base>> HeldProbe(const std::string& name, TPasElement* parent = nullptr) {
  return ElementRef<Probe<Base>>(AdoptFresh, NewProbe<Base>(name, parent));
}

// A new element of exactly class T through its class reference.
template <typename T>
ElementRef<T> Make(const std::string& name = "", TPasElement* parent = nullptr) {
  return NewElement<T>(name, parent);
}

// A borrowing list, as the items of an owning list read (ElementRefList::Items).
using Borrowed = std::vector<TPasElement*>;

struct MadeElement {
  std::string ClassName;
  std::string Name;
  TPasElement* Parent;
  TPasMemberVisibility Visibility;
};

// A container that makes exactly the class it is handed and stores the position, as the
// documentation engine does; it finds the types put into Known (without a reference of
// its own: the test keeps them alive).
class TTestContainer : public TPasTreeContainer {
 public:
  ElementRef<TPasElement> MakeElement(TPTreeElement elementClass, const std::string& name,
                                      TPasElement* parent, TPasMemberVisibility visibility,
                                      const std::string& sourceFileName,
                                      int32_t sourceLine) override;
  TPasElement* LookupElement(const std::string& name) override;

  std::vector<MadeElement> Made;
  std::map<std::string, TPasType*> Known;
  // When set, the container keeps a reference of its own to each element it makes (as the
  // class-tree engine does for classes), so a test can see what the tree gave back.
  bool HoldMade = false;
  ElementRefList<TPasElement> Held;
};

}  // namespace tree_testing
