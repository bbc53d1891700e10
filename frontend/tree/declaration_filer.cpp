// Filing declarations in a container's lists: the replacement of an earlier class of the
// same name and the grouping of same-named routines, in constant time per declaration.

#include "frontend/tree/declaration_filer.h"

#include <unordered_map>
#include <utility>

#include "frontend/tree/members.h"
#include "frontend/tree/types.h"

TPasDeclarationFiler::~TPasDeclarationFiler() {
  if (gaps_ != 0) declarations_->CloseMemberGaps();
}

void TPasDeclarationFiler::IndexEarlierDeclarations() {
  indexed_ = true;
  if (declarations_->classMembers_.empty() && declarations_->routineMembers_.empty()) return;
  std::unordered_map<const TPasElement*, size_t> positions;
  const ElementRefList<TPasElement>& all = declarations_->allMembers_;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] != nullptr) positions.try_emplace(all[i], i);
  const std::vector<TPasElement*>& classes = declarations_->classMembers_;
  for (size_t i = 0; i < classes.size(); ++i)
    if (classes[i] != nullptr && classes[i]->Is<TPasClassType>() && positions.contains(classes[i]))
      classes_.try_emplace(classes[i]->Name, ClassEntry{static_cast<TPasClassType*>(classes[i]), i,
                                                        positions[classes[i]]});
  const std::vector<TPasElement*>& routines = declarations_->routineMembers_;
  for (size_t i = 0; i < routines.size(); ++i)
    if (routines[i] != nullptr && positions.contains(routines[i]))
      routines_.try_emplace(routines[i]->Name, RoutineEntry{i, positions[routines[i]]});
}

void TPasDeclarationFiler::Append(ElementRef<TPasElement> element,
                                  std::vector<TPasElement*>& indexList) {
  TPasElement* declaration = element.Get();
  declarations_->allMembers_.Add(std::move(element));
  indexList.push_back(declaration);
}

void TPasDeclarationFiler::AddConst(ElementRef<TPasConst> constant) {
  Append(std::move(constant), declarations_->constMembers_);
}

void TPasDeclarationFiler::AddResString(ElementRef<TPasResString> resString) {
  Append(std::move(resString), declarations_->resStringMembers_);
}

void TPasDeclarationFiler::AddVariable(ElementRef<TPasVariable> variable) {
  Append(std::move(variable), declarations_->variableMembers_);
}

void TPasDeclarationFiler::AddProperty(ElementRef<TPasProperty> property) {
  Append(std::move(property), declarations_->propertyMembers_);
}

void TPasDeclarationFiler::AddType(ElementRef<TPasType> type) {
  if (!type->IsExactly<TPasClassType>()) {
    Append(std::move(type), declarations_->typeMembers_);
    return;
  }
  if (!indexed_) IndexEarlierDeclarations();
  auto* cls = static_cast<TPasClassType*>(type.Get());
  const size_t position = declarations_->allMembers_.size();
  declarations_->allMembers_.Add(std::move(type));
  // A later class of a name replaces the earlier one: a forward declaration gives way to the
  // full one. The earlier element itself is taken out of both lists, wherever it stands, and
  // the list's reference to it is given back.
  const auto earlier = classes_.find(std::string_view(cls->Name));
  if (earlier != classes_.end()) {
    const ClassEntry replaced = earlier->second;
    classes_.erase(earlier);
    declarations_->classMembers_[replaced.ClassPosition] = nullptr;
    declarations_->memberNames_.Remove(replaced.Class);
    ElementRef<TPasElement> released = declarations_->allMembers_.ReplaceAt(replaced.AllPosition, {});
    gaps_ += 2;
  }
  classes_.emplace(cls->Name, ClassEntry{cls, declarations_->classMembers_.size(), position});
  declarations_->classMembers_.push_back(cls);
}

void TPasDeclarationFiler::AppendClass(ElementRef<TPasClassType> cls) {
  TPasClassType* added = cls.Get();
  const size_t position = declarations_->allMembers_.size();
  Append(std::move(cls), declarations_->classMembers_);
  if (indexed_)
    classes_.try_emplace(added->Name, ClassEntry{added, declarations_->classMembers_.size() - 1, position});
}

void TPasDeclarationFiler::AddRoutine(ElementRef<TPasProcedure> routine) {
  if (!indexed_) IndexEarlierDeclarations();
  const auto found = routines_.find(std::string_view(routine->Name));
  if (found == routines_.end()) {
    const size_t position = declarations_->allMembers_.size();
    TPasProcedure* added = routine.Get();
    Append(std::move(routine), declarations_->routineMembers_);
    routines_.emplace(added->Name, RoutineEntry{declarations_->routineMembers_.size() - 1, position});
    return;
  }
  TPasElement*& slot = declarations_->routineMembers_[found->second.RoutinePosition];
  if (slot->IsExactly<TPasOverloadedProc>()) {
    // A routine added to a group stands in neither list.
    static_cast<TPasOverloadedProc*>(slot)->OverloadList.Add(std::move(routine));
    return;
  }
  // The group takes the earlier routine's place in both lists and holds both routines. It is
  // made by its own constructor, so it has no source position and visibility visDefault.
  TPasElement* earlier = slot;
  ElementRef<TPasOverloadedProc> made = NewElement<TPasOverloadedProc>(routine->Name, declarations_);
  TPasOverloadedProc* group = made.Get();
  ElementRef<TPasElement> taken = declarations_->allMembers_.ReplaceAt(found->second.AllPosition, std::move(made));
  // Every list and the name index name the group before it takes the routines, so that an
  // allocation failing there leaves nothing pointing at the earlier routine once it is freed.
  declarations_->memberNames_.Replace(earlier, group);
  slot = group;
  group->OverloadList.Add(std::move(taken));
  group->OverloadList.Add(std::move(routine));
}
