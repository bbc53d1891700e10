#include "classchart/quillet_engine.h"

#include "rtl/string_list.h"

namespace {

// The first declaration of that name in the module's interface, through the section's name
// index (the same answer as a walk of its AllMembers from the front).
TPasElement* FindInInterface(TPasModule& module, const std::string& name) {
  if (module.InterfacePart == nullptr) return nullptr;
  return module.InterfacePart->FindMember(name);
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
// DescriptionDocuments. Before them, the classes read from content files give back the
// ancestors and interfaces bound to them, which may lead round to themselves.
TQuilletEngine::~TQuilletEngine() {
  ForgetModules();
  for (TPasClassType* cls : contentClasses_) {
    cls->Ancestor.Reset();
    cls->ImplementedInterfaces.Clear();
  }
}

void TQuilletEngine::ForgetModules() noexcept {
  usedModules_ = {};
  LastModule = nullptr;
}

void TQuilletEngine::OpenOwnPackage(const std::string& name) {
  const std::string packageName = "#" + name;
  ElementRef<TPasPackage> made = ElementRefAs<TPasPackage>(
      MakeElementPlain(&TPasPackage::ClassInfo, packageName, nullptr, "", 0));
  TPasPackage* package = made.Get();
  PackageList.Add(std::move(made));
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
  // Only used units read as modules have declarations to search (a unit known only by name
  // is a TPasUnresolvedTypeRef). They are noted once as the uses list grows, so that a long
  // list of unread units costs nothing per lookup.
  TInterfaceSection* section = LastModule->InterfacePart.Get();
  const ElementRefList<TPasElement>& usedUnits = section->UsedUnits;
  if (usedModules_.Section.Get() != section || usedUnits.size() < usedModules_.Scanned) {
    usedModules_ = {};
    usedModules_.Section.Share(section);
  }
  for (; usedModules_.Scanned < usedUnits.size(); ++usedModules_.Scanned) {
    TPasElement* unit = usedUnits[usedModules_.Scanned];
    if (unit != nullptr && unit->IsExactly<TPasModule>())
      usedModules_.Modules.push_back(static_cast<TPasModule*>(unit));
  }
  for (auto module = usedModules_.Modules.rbegin(); module != usedModules_.Modules.rend(); ++module)
    if (TPasElement* found = FindInInterface(**module, name)) return found;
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
