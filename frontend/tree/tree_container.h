#pragma once
// The tree container: the factory-and-lookup object through which the parser creates and
// finds elements. Engines derive from it and decide which object is made for an element
// class and what else they record about it; the container itself owns nothing.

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
  // and parent, visibility set; the caller holds its one reference. Never nil. Raises
  // EAbstractError here.
  virtual TPasElement* MakeElement(TPTreeElement elementClass, const std::string& name,
                                   TPasElement* parent, TPasMemberVisibility visibility,
                                   const std::string& sourceFileName, int32_t sourceLine);
  // The type element of that name, or nil. Raises EAbstractError here.
  virtual TPasElement* LookupElement(const std::string& name);
  // The module of that name, or nil; nil for every name here.
  virtual TPasModule* LookupModule(const std::string& name);

  // MakeElement with the visibility visDefault.
  TPasElement* MakeElementPlain(TPTreeElement elementClass, const std::string& name,
                                TPasElement* parent, const std::string& sourceFileName,
                                int32_t sourceLine);

  // A function type and its result element named resultName, the type first. The result
  // hangs under parent when resultUnderParent is set (a routine's result), else under the
  // new type; the type owns it either way.
  TPasFunctionType* MakeFunctionType(const std::string& name, const std::string& resultName,
                                     TPasElement* parent, bool resultUnderParent,
                                     const std::string& sourceFileName, int32_t sourceLine);

  // Typed forms of the two makers: the result is tested to be exactly T (EInvalidCast
  // otherwise, after the stray element is released).
  template <typename T>
  T* MakeElementOf(const std::string& name, TPasElement* parent, TPasMemberVisibility visibility,
                   const std::string& sourceFileName, int32_t sourceLine) {
    return CheckedExactly<T>(
        MakeElement(&T::ClassInfo, name, parent, visibility, sourceFileName, sourceLine));
  }
  template <typename T>
  T* MakeElementPlainOf(const std::string& name, TPasElement* parent,
                        const std::string& sourceFileName, int32_t sourceLine) {
    return MakeElementOf<T>(name, parent, visDefault, sourceFileName, sourceLine);
  }

  // The package every module read joins; nil: modules get no parent. Not owned.
  TPasPackage* OwnerPackage = nullptr;
  // Read a unit only up to "implementation".
  bool StopAtImplementation = false;

 private:
  template <typename T>
  static T* CheckedExactly(TPasElement* element) {
    if (element == nullptr || !element->IsExactly<T>()) {
      if (element != nullptr) element->ReleaseRef();
      throw EInvalidCast();
    }
    return static_cast<T*>(element);
  }
};
