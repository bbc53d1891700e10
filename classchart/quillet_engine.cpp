#include "classchart/quillet_engine.h"

#include "rtl/string_list.h"

namespace {

// The first element of the list named name ignoring ASCII case, or nil.
TPasElement* FindDeclaration(const ElementRefList<TPasElement>& members, const std::string& name) {
  for (TPasElement* member : members)
    if (member != nullptr && rtl::SameText(member->Name, name)) return member;
  return nullptr;
}

TPasElement* FindInInterface(const TPasModule& module, const std::string& name) {
  if (module.InterfacePart == nullptr) return nullptr;
  return FindDeclaration(module.InterfacePart->AllMembers, name);
}

TPasModule* FindModule(const TPasPackage& package, const std::string& name) {
  for (TPasModule* module : package.ModuleList)
    if (module != nullptr && rtl::SameText(module->Name, name)) return module;
  return nullptr;
}

}  // namespace

TQuilletEngine::TQuilletEngine()
    : LinkTreeRoot(std::make_unique<TLinkNode>(std::string(), std::string())),
      DocTreeRoot(std::make_unique<TDocNode>(std::string(), rtl::xml::Node())) {
  StopAtImplementation = true;
}

// The members go in reverse declaration order: PackageList, DocTreeRoot (before the
// documents its nodes point into), LinkTreeRoot, DescriptionFileNames and last
// DescriptionDocuments.
TQuilletEngine::~TQuilletEngine() = default;

void TQuilletEngine::OpenOwnPackage(const std::string& name) {
  const std::string packageName = "#" + name;
  ElementRef<TPasElement> made =
      MakeElementPlain(&TPasPackage::ClassInfo, packageName, nullptr, "", 0);
  auto* package = made->As<TPasPackage>();
  PackageList.Adopt(static_cast<TPasPackage*>(made.Release()));
  OwnerPackage = package;
  PackageDocEntry = DocTreeRoot->LookupPath(packageName);
  if (PackageDocEntry != nullptr) PackageDocEntry->BumpRefCount();
}

ElementRef<TPasElement> TQuilletEngine::MakeElement(TPTreeElement elementClass,
                                                    const std::string& name, TPasElement* parent,
                                                    TPasMemberVisibility visibility,
                                                    const std::string& sourceFileName,
                                                    int32_t sourceLine) {
  ElementRef<TPasElement> element =
      NewPlacedElement(elementClass, name, parent, visibility, sourceFileName, sourceLine);
  if (elementClass->InheritsFrom(&TPasModule::ClassInfo))
    LastModule = static_cast<TPasModule*>(element.Get());
  return element;
}

TPasElement* TQuilletEngine::LookupElement(const std::string& name) {
  if (LastModule == nullptr || LastModule->InterfacePart == nullptr) return nullptr;
  if (TPasElement* found = FindInInterface(*LastModule, name)) return found;
  const std::vector<TPasElement*>& usedUnits = LastModule->InterfacePart->UsedUnits.Items();
  for (auto unit = usedUnits.rbegin(); unit != usedUnits.rend(); ++unit) {
    // A unit known only by name (a TPasUnresolvedTypeRef) has nothing to search.
    if (*unit == nullptr || !(*unit)->IsExactly<TPasModule>()) continue;
    if (TPasElement* found = FindInInterface(*static_cast<TPasModule*>(*unit), name)) return found;
  }
  return nullptr;
}

TPasModule* TQuilletEngine::LookupModule(const std::string& name) {
  if (OwnerPackage != nullptr)
    if (TPasModule* found = FindModule(*OwnerPackage, name)) return found;
  const std::vector<TPasPackage*>& packages = PackageList.Items();
  for (auto package = packages.rbegin(); package != packages.rend(); ++package) {
    if (*package == OwnerPackage) continue;
    if (TPasModule* found = FindModule(**package, name)) return found;
  }
  return nullptr;
}
