#pragma once
// Hand-built declarations filed as the declaration loop files them: through the
// declarations filer, in AllMembers and in the index list of their kind.

#include <string>
#include <type_traits>
#include <utility>

#include "frontend/tree/tree.h"

namespace tree_testing {

// Files element in the container; the plain pointer that comes back borrows it. A class is
// filed beside any earlier class of its name unless replace asks for the parser's rule.
template <typename T>
T* File(TPasDeclarations* declarations, ElementRef<T> element, bool replace = false) {
  T* filed = element.Get();
  TPasDeclarationFiler filer(declarations);
  if constexpr (std::is_base_of_v<TPasConst, T>) {
    filer.AddConst(std::move(element));
  } else if constexpr (std::is_base_of_v<TPasProperty, T>) {
    filer.AddProperty(std::move(element));
  } else if constexpr (std::is_base_of_v<TPasVariable, T>) {
    filer.AddVariable(std::move(element));
  } else if constexpr (std::is_base_of_v<TPasResString, T>) {
    filer.AddResString(std::move(element));
  } else if constexpr (std::is_base_of_v<TPasProcedure, T>) {
    filer.AddRoutine(std::move(element));
  } else {
    static_assert(std::is_base_of_v<TPasType, T>, "not a declaration");
    if (!replace && filed->template IsExactly<TPasClassType>())
      filer.AppendClass(ElementRefAs<TPasClassType>(std::move(element)));
    else
      filer.AddType(std::move(element));
  }
  return filed;
}

// A new declaration of exactly class T with the container as parent, filed there.
template <typename T>
T* Declare(TPasDeclarations* declarations, const std::string& name) {
  return File(declarations, NewElement<T>(name, declarations));
}

}  // namespace tree_testing
