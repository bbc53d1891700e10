/*
 * Makes elements for the tree tests and records what was made, so a test can check the calls
 * afterwards. A made element goes to the caller, its arguments go to Made, and with HoldMade set
 * Held gets a second reference.
 */
#include "tests/frontend/tree/test_support.h"

namespace tree_testing {

std::vector<std::string>& DestroyedProbes() {
  // Shared by the whole test process: names stay until a test clears them.
  static std::vector<std::string> destroyed;
  return destroyed;
}

ElementRef<TPasElement> TTestContainer::MakeElement(TPTreeElement elementClass,
                                                    const std::string& name, TPasElement* parent,
                                                    TPasMemberVisibility visibility,
                                                    const std::string& sourceFileName,
                                                    int32_t sourceLine) {
  ElementRef<TPasElement> element =
      NewPlacedElement(elementClass, name, parent, visibility, sourceFileName, sourceLine);
  Made.push_back({std::string(elementClass->ClassName()), name, parent, visibility});
  if (HoldMade) {
    ElementRef<TPasElement> own;
    own.Share(element.Get());
    Held.Add(std::move(own));
  }
  return element;
}

TPasElement* TTestContainer::LookupElement(const std::string& name) {
  // Names a test has not put in give null.
  auto found = Known.find(name);
  return found == Known.end() ? nullptr : found->second;
}

}  // namespace tree_testing
