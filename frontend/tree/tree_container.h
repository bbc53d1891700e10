#pragma once
// The tree container: the factory-and-lookup object through which the parser creates and
// finds elements. Engines derive from it and decide which object is made for an element
// class and what else they record about it; the container itself holds nothing.

#include <cstdint>
#include <string>

#include "frontend/tree/element.h"

class TPasPackage;
class TPasModule;
class TPasFunctionType;

class TPasTreeContainer {
 public:
  TPasTreeContainer() = default;
  TPasTreeContainer(const TPasTreeContainer&) = delete;
  TPasTreeContainer& operator=(const TPasTreeContainer&) = delete;
  virtual ~TPasTreeContainer() = default;

  // A new element of exactly elementClass, made through its virtual constructor with name
  // and parent, visibility set; the caller gets its one reference. Never nil. Raises
  // EAbstractError here.
  virtual ElementRef<TPasElement> MakeElement(TPTreeElement elementClass, const std::string& name,
                                              TPasElement* parent, TPasMemberVisibility visibility,
                                              const std::string& sourceFileName,
                                              int32_t sourceLine);
  // The type element of that name, or nil; a holder that keeps it adds a reference of its
  // own. Raises EAbstractError here.
  virtual TPasElement* LookupElement(const std::string& name);
  // The module of that name, or nil (borrowed, as LookupElement's); nil for every name here.
  virtual TPasModule* LookupModule(const std::string& name);

  // MakeElement with the visibility visDefault.
  ElementRef<TPasElement> MakeElementPlain(TPTreeElement elementClass, const std::string& name,
                                           TPasElement* parent, const std::string& sourceFileName,
                                           int32_t sourceLine);

  // A function type and its result element named resultName, the type first. The result
  // hangs under parent when resultUnderParent is set (a routine's result), else under the
  // new type; the type holds it either way.
  ElementRef<TPasFunctionType> MakeFunctionType(const std::string& name,
                                                const std::string& resultName,
                                                TPasElement* parent, bool resultUnderParent,
                                                const std::string& sourceFileName,
                                                int32_t sourceLine);

  // Typed forms of the two makers: the result is tested to be exactly T (EInvalidCast
  // otherwise, after the stray element is given back).
  template <typename T>
  ElementRef<T> MakeElementOf(const std::string& name, TPasElement* parent,
                              TPasMemberVisibility visibility, const std::string& sourceFileName,
                              int32_t sourceLine) {
    return CheckedExactly<T>(
        MakeElement(&T::ClassInfo, name, parent, visibility, sourceFileName, sourceLine));
  }
  template <typename T>
  ElementRef<T> MakeElementPlainOf(const std::string& name, TPasElement* parent,
                                   const std::string& sourceFileName, int32_t sourceLine) {
    return MakeElementOf<T>(name, parent, visDefault, sourceFileName, sourceLine);
  }

  // The package every module read joins; nil: modules get no parent. Not owned.
  TPasPackage* OwnerPackage = nullptr;
  // Read a unit only up to "implementation".
  bool StopAtImplementation = false;

 protected:
  // A new element of exactly elementClass with the visibility and the source position
  // stored: the making of a MakeElement that records where elements were declared.
  static ElementRef<TPasElement> NewPlacedElement(TPTreeElement elementClass,
                                                  const std::string& name, TPasElement* parent,
                                                  TPasMemberVisibility visibility,
                                                  const std::string& sourceFileName,
                                                  int32_t sourceLine);

 private:
  template <typename T>
  static ElementRef<T> CheckedExactly(ElementRef<TPasElement> element) {
    if (!element || !element->IsExactly<T>()) throw EInvalidCast();
    return ElementRef<T>(AdoptFresh, static_cast<T*>(element.Release()));
  }
};
