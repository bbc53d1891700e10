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
// type has been placed. A type's place found by the search stays its place as long as no
// element is created whose name the tree already held (a new name cannot be met by an
// earlier search, and a new element below a type's element does not come before it), so a
// place is reused while the epoch it was found in is current; it spares walking the whole
// ancestor chain of every class again.
struct TClassTreeEngine::Placement {
  Placement(Node root, ClassTreeNameIndex* shared)
      : Index(shared != nullptr ? shared : &own.emplace(root)) {}

  Node Known(const TPasType* type) const {
    const auto found = Placed.find(type);
    if (found == Placed.end() || found->second.second != Epoch) return {};
    return found->second.first;
  }
  void Remember(const TPasType* type, Node element) { Placed[type] = {element, Epoch}; }

  std::optional<ClassTreeNameIndex> own;
  ClassTreeNameIndex* Index;
  std::unordered_map<const TPasType*, std::pair<Node, uint64_t>> Placed;
  uint64_t Epoch = 0;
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
  // The engine's own reference to each gathered class, once per entry; the parsed tree still
  // holds them until the packages go.
  for (const auto& entry : GatheredClasses.Entries()) entry.Ptr->ReleaseRef();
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
    auto* cls = static_cast<TPasClassType*>(element.Get());
    GatheredClasses.Add(name, cls);
    cls->AcquireRef();
  }
  return element;
}

int32_t TClassTreeEngine::InsertGatheredClasses() {
  int32_t counter = 0;
  GatheredClasses.Sort();

  Placement placement(TreeRoot, treeIndex_);
  const rtl::RestoreOnExit<Placement*> endOfPass(placement_, &placement);

  for (const auto& entry : GatheredClasses.Entries()) {
    TPasClassType* cls = entry.Ptr;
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
  // Walk up the ancestors, without recursion, to the first type whose place is known in
  // this pass or to the top of the chain; then place the chain from the top down, each type
  // under its ancestor's element. This keeps the order of the ancestor-first recursion:
  // every ancestor link is settled before the first element is searched or created.
  std::vector<TPasType*> chain;
  Node parent;
  for (TPasType* current = type; current != nullptr; current = PlacementAncestor(current)) {
    if (placement_ != nullptr) {
      if (const Node known = placement_->Known(current)) {
        parent = known;
        break;
      }
    }
    chain.push_back(current);
  }
  for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
    parent = PlaceUnder(parent ? parent : TreeRoot, *link, counter);
    if (placement_ != nullptr) placement_->Remember(*link, parent);
  }
  return parent;
}

Node TClassTreeEngine::PlaceUnder(Node parent, TPasType* type, int32_t& counter) {
  if (const Node found = SearchTreeElement(parent, type)) return found;
  ++counter;
  Node element = TreeDocument->CreateElement(type->Name);
  parent.AppendChild(element);
  // A placeholder for a type declared elsewhere never names a unit.
  if (!type->Is<TPasUnresolvedTypeRef>())
    if (const TPasModule* module = type->OwningModule()) element.SetAttribute("unit", module->Name);
  if (placement_ != nullptr && placement_->Index->Add(element)) ++placement_->Epoch;
  return element;
}

Node TClassTreeEngine::SearchTreeElement(Node node, const TPasType* type) {
  if (placement_ != nullptr) return placement_->Index->Search(node, type->Name);
  uint64_t stepped = 0;
  return ClassTreeNameIndex::SearchByWalk(node, type->Name, stepped);
}

bool TClassTreeEngine::ElementNameIs(Node node, const TPasType* type) {
  return node.Type() == NodeType::Element && rtl::SameText(node.NodeName(), type->Name);
}
