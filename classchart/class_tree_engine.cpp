#include "classchart/class_tree_engine.h"

#include <optional>
#include <unordered_map>
#include <utility>

#include "classchart/class_tree_name_index.h"
#include "rtl/format.h"
#include "rtl/restore_on_exit.h"

using rtl::xml::Node;
using rtl::xml::NodeType;

// The state of one InsertGatheredClasses pass: the name index of the tree, and where each
// type was placed, so that placing a class does not climb its whole ancestor chain again.
// A placed type keeps the element its search started from (its ancestor's element, or the
// root element); its own element is that search's result, asked of the index again when
// needed. That stays right as long as the ancestor's element does. So a type with placed
// descendants watches its own search, unless it found a child of its start, which stays
// the first child of its name; and when a new element changes that search's result, or the
// type's own place goes, the places of its descendants go, and only they.
struct TClassTreeEngine::Placement {
  using Position = ClassTreeNameIndex::Position;
  struct Place {
    ClassTreeNameIndex::Name Name;
    Position Start;
    bool Placed = false;
    // The types placed with this one as their ancestor, latest first, linked through
    // NextBeside; each is there while it is placed.
    const TPasType* FirstBelow = nullptr;
    const TPasType* NextBeside = nullptr;
    ClassTreeNameIndex::Watch Watch;
  };

  Placement(Node root, ClassTreeNameIndex* shared, size_t types)
      : Index(shared != nullptr ? shared : &own.emplace(root)), Root(Index->RootPosition()) {
    Places.reserve(types);
  }
  Placement(const Placement&) = delete;
  Placement& operator=(const Placement&) = delete;
  ~Placement() {
    // The watches of a shared index end with the pass.
    for (auto& [type, place] : Places) Index->Unwatch(place.Watch);
  }

  Place& PlaceOf(const TPasType* type) {
    const auto [found, fresh] = Places.try_emplace(type);
    if (fresh) found->second.Name = Index->NameOf(type->Name);
    return found->second;
  }
  // type, whose place is place, searched from start: the element of its ancestor, whose
  // place is above, or the root element at the top of a chain (above nil).
  void Remember(const TPasType* type, Place& place, Position start, const TPasType* ancestor, Place* above) {
    place.Start = start;
    place.Placed = true;
    if (above == nullptr) return;
    if (!above->Placed) {
      place.Placed = false;  // the ancestor's place went while the chain was being placed
      return;
    }
    if (above->FirstBelow == nullptr && start.Element.Parent() != above->Start.Element)
      above->Watch = Index->WatchSearch(above->Start, above->Name, ancestor);
    place.NextBeside = above->FirstBelow;
    above->FirstBelow = type;
  }
  // The places of what was placed under the types whose search an added element changed.
  void Moved() {
    for (const void* watcher : Changed) {
      Place& place = Places.find(static_cast<const TPasType*>(watcher))->second;
      place.Watch = {};  // ended by the index
      ForgetBelow(place);
    }
    Changed.clear();
  }
  // Forgets the places of the types below place, and of everything placed under them,
  // without recursion.
  void ForgetBelow(Place& place) {
    std::vector<const TPasType*> pending;
    for (const TPasType* below = std::exchange(place.FirstBelow, nullptr); below != nullptr;) {
      Place& gone = Places.find(below)->second;
      gone.Placed = false;
      Index->Unwatch(gone.Watch);
      if (gone.FirstBelow != nullptr) pending.push_back(std::exchange(gone.FirstBelow, nullptr));
      below = std::exchange(gone.NextBeside, nullptr);
      if (below == nullptr && !pending.empty()) {
        below = pending.back();
        pending.pop_back();
      }
    }
  }

  std::optional<ClassTreeNameIndex> own;
  ClassTreeNameIndex* Index;
  Position Root;
  std::unordered_map<const TPasType*, Place> Places;
  std::vector<const void*> Changed;  // what the last Add changed
};

TClassTreeEngine::TClassTreeEngine(rtl::xml::Document& treeDocument, TPasObjKind kind,
                                   ClassTreeNameIndex* treeIndex)
    : TreeDocument(&treeDocument),
      TreeRoot(treeDocument.DocumentElement()),
      WantedKind(kind),
      treeIndex_(treeIndex != nullptr && treeIndex->Root() == TreeRoot ? treeIndex : nullptr) {
  if (kind != okObject && kind != okClass && kind != okInterface)
    throw Exception(rtl::Format("Invalid object kind %d", {static_cast<int>(kind)}));
  // Made through the class constructors, not MakeElement: neither is a parsed element.
  ownPackage_ = NewElement<TPasPackage>("dummy", nullptr);
  OwnerPackage = ownPackage_.Get();
  RootAncestor = NewElement<TPasClassType>(kind == okInterface ? "IInterface" : "TObject",
                                           OwnerPackage);
  RootAncestor->StructKind = kind;
}

TClassTreeEngine::~TClassTreeEngine() {
  // The modules go with the package below; the base engine's hold on them must go first.
  ForgetModules();
  // The engine's own reference to each gathered class goes before the packages, which still
  // hold the parsed classes.
  GatheredClasses.Clear();
  OwnerPackage = nullptr;
}

ElementRef<TPasElement> TClassTreeEngine::MakeElement(TPTreeElement elementClass,
                                                      const std::string& name,
                                                      TPasElement* parent,
                                                      TPasMemberVisibility visibility,
                                                      const std::string& /*sourceFileName*/,
                                                      int32_t /*sourceLine*/) {
  ElementRef<TPasElement> element = elementClass->Create(name, parent);
  element->Visibility = visibility;
  if (elementClass->InheritsFrom(&TPasModule::ClassInfo))
    LastModule = static_cast<TPasModule*>(element.Get());
  if (elementClass->InheritsFrom(&TPasClassType::ClassInfo)) {
    GatheredClasses.Share(name, static_cast<TPasClassType*>(element.Get()));
  }
  return element;
}

int32_t TClassTreeEngine::InsertGatheredClasses() {
  int32_t counter = 0;
  GatheredClasses.Sort();

  Placement placement(TreeRoot, treeIndex_, GatheredClasses.Count());
  const rtl::RestoreOnExit<Placement*> endOfPass(placement_, &placement);

  for (const auto& entry : GatheredClasses.Entries()) {
    TPasClassType* cls = entry.Class.Get();
    if (cls->StructKind == WantedKind && !cls->ForwardOnly) AttachClassElement(cls, counter);
  }
  return counter;
}

TPasType* TClassTreeEngine::PlacementAncestor(TPasType* type) {
  if (!type->Is<TPasClassType>()) return nullptr;
  auto* cls = static_cast<TPasClassType*>(type);
  const bool isRootClass = RootAncestor == nullptr || rtl::SameText(cls->Name, RootAncestor->Name);
  if (cls->Ancestor == nullptr) {
    if (isRootClass) return nullptr;
    // The class type gives its ancestor back, so it holds the root class with a reference.
    cls->Ancestor.Share(RootAncestor.Get());
  }
  // A type without a name (an ancestor written as "^T" or "1..2") would give an element
  // with an empty name, which no reader takes back: it counts as no ancestor.
  if (cls->Ancestor->Name.empty()) return isRootClass ? nullptr : RootAncestor.Get();
  return cls->Ancestor.Get();
}

Node TClassTreeEngine::AttachClassElement(TPasType* type, int32_t& counter) {
  if (!TreeRoot) return {};
  // Walk up the ancestors, without recursion, to the top of the chain (in a pass, to the
  // first type whose place still holds); then place the chain from the top down, each type
  // under its ancestor's element. This keeps the order of the ancestor-first recursion:
  // every ancestor link is settled before the first element is searched or created.
  if (placement_ != nullptr) return AttachInPass(type, counter);
  std::vector<TPasType*> chain;
  for (TPasType* current = type; current != nullptr; current = PlacementAncestor(current)) chain.push_back(current);
  Node parent;
  for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
    const Node start = parent ? parent : TreeRoot;
    parent = SearchTreeElement(start, *link);
    if (!parent) parent = CreateUnder(start, *link, counter);
  }
  return parent;
}

Node TClassTreeEngine::AttachInPass(TPasType* type, int32_t& counter) {
  Placement& pass = *placement_;
  std::vector<std::pair<TPasType*, Placement::Place*>> chain;
  Placement::Position parent;
  Placement::Place* above = nullptr;
  const TPasType* ancestor = nullptr;
  for (TPasType* current = type; current != nullptr; current = PlacementAncestor(current)) {
    Placement::Place& place = pass.PlaceOf(current);
    if (place.Placed) {
      parent = pass.Index->Find(place.Start, place.Name);
      above = &place;
      ancestor = current;
      break;
    }
    chain.emplace_back(current, &place);
  }
  for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
    const auto [linkType, place] = *link;
    const Placement::Position start = parent ? parent : pass.Root;
    // Remembered before its element may be created: what that element changes is then seen.
    pass.Remember(linkType, *place, start, ancestor, above);
    parent = pass.Index->Find(start, place->Name);
    if (!parent) {
      const Node element = CreateUnder(start.Element, linkType, counter);
      parent = pass.Index->Add(start, element, place->Name, pass.Changed);
      pass.Moved();
    }
    above = place;
    ancestor = linkType;
  }
  return parent.Element;
}

Node TClassTreeEngine::CreateUnder(Node parent, TPasType* type, int32_t& counter) {
  ++counter;
  Node element = TreeDocument->CreateElement(type->Name);
  parent.AppendChild(element);
  // A placeholder for a type declared elsewhere never names a unit.
  if (!type->Is<TPasUnresolvedTypeRef>())
    if (const TPasModule* module = type->OwningModule()) element.SetAttribute("unit", module->Name);
  return element;
}

Node TClassTreeEngine::SearchTreeElement(Node node, const TPasType* type) {
  uint64_t stepped = 0;
  return ClassTreeNameIndex::SearchByWalk(node, type->Name, stepped);
}

bool TClassTreeEngine::ElementNameIs(Node node, const TPasType* type) {
  return node.Type() == NodeType::Element && rtl::SameText(node.NodeName(), type->Name);
}
