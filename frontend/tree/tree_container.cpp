// TPasTreeContainer: the abstract factory and lookup operations and the two makers built on
// them.

#include "frontend/tree/tree_container.h"

#include "frontend/tree/types.h"

// Gives the container's base answers and the makers that rest on them. Creating an element and
// looking one up by name both raise EAbstractError at this level, so a container that is to do
// either has to override that method. MakeElementPlain and MakeFunctionType go through the virtual
// MakeElement, so one override governs the elements they return too. NewPlacedElement calls no
// virtual method of the container, which lets an override of MakeElement use it without calling
// itself.
ElementRef<TPasElement> TPasTreeContainer::MakeElement(TPTreeElement /*elementClass*/,
                                                       const std::string& /*name*/,
                                                       TPasElement* /*parent*/,
                                                       TPasMemberVisibility /*visibility*/,
                                                       const std::string& /*sourceFileName*/,
                                                       int32_t /*sourceLine*/) {
  throw EAbstractError();
}

TPasElement* TPasTreeContainer::LookupElement(const std::string& /*name*/) {
  throw EAbstractError();
}

// Nil is a regular answer, so a derived container that knows no modules can leave this as it is;
// callers have to test the result.
TPasModule* TPasTreeContainer::LookupModule(const std::string& /*name*/) { return nullptr; }

ElementRef<TPasElement> TPasTreeContainer::NewPlacedElement(TPTreeElement elementClass,
                                                            const std::string& name,
                                                            TPasElement* parent,
                                                            TPasMemberVisibility visibility,
                                                            const std::string& sourceFileName,
                                                            int32_t sourceLine) {
  // The class reference picks the object to make, and the class decides what becomes of parent:
  // TPasUnresolvedTypeRef, for one, drops it.
  ElementRef<TPasElement> element = elementClass->Create(name, parent);
  element->Visibility = visibility;
  element->SourceFile = sourceFileName;
  element->SourceLine = sourceLine;
  return element;
}

ElementRef<TPasElement> TPasTreeContainer::MakeElementPlain(TPTreeElement elementClass,
                                                            const std::string& name,
                                                            TPasElement* parent,
                                                            const std::string& sourceFileName,
                                                            int32_t sourceLine) {
  return MakeElement(elementClass, name, parent, visDefault, sourceFileName, sourceLine);
}

ElementRef<TPasFunctionType> TPasTreeContainer::MakeFunctionType(
    const std::string& name, const std::string& resultName, TPasElement* parent,
    bool resultUnderParent, const std::string& sourceFileName, int32_t sourceLine) {
  // Held until the result is stored, so a failing result does not leak the type.
  ElementRef<TPasFunctionType> type =
      MakeElementPlainOf<TPasFunctionType>(name, parent, sourceFileName, sourceLine);
  // The type has to exist before this choice, since it may itself be the parent. With parent P,
  // true passes P for both elements; false passes P for the type and the new type for the result.
  TPasElement* resultParent = resultUnderParent ? parent : type.Get();
  // An override of MakeElement sees two calls per function type, both with visDefault and the same
  // source position.
  type->ResultDecl =
      MakeElementPlainOf<TPasResultElement>(resultName, resultParent, sourceFileName, sourceLine);
  return type;
}
