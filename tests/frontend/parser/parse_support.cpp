#include "tests/frontend/parser/parse_support.h"

#include <memory>

#include "frontend/scanner/line_reader.h"
#include "rtl/string_list.h"

namespace parser_testing {

TreeContainer::TreeContainer() : package_(new TPasPackage("test", nullptr)) {
  OwnerPackage = package_;
  StopAtImplementation = true;
}

TreeContainer::~TreeContainer() {
  for (TPasClassType* cls : HeldClasses) cls->ReleaseRef();
  OwnerPackage = nullptr;
  package_->ReleaseRef();
}

TPasElement* TreeContainer::MakeElement(TPTreeElement elementClass, const std::string& name,
                                        TPasElement* parent, TPasMemberVisibility visibility,
                                        const std::string& sourceFileName, int32_t sourceLine) {
  TPasElement* element = elementClass->Create(name, parent);
  element->Visibility = visibility;
  element->SourceFile = sourceFileName;
  element->SourceLine = sourceLine;
  if (elementClass->InheritsFrom(ClassRef<TPasModule>)) LastModule = static_cast<TPasModule*>(element);
  if (HoldClasses && elementClass->InheritsFrom(ClassRef<TPasClassType>)) {
    element->AcquireRef();
    HeldClasses.push_back(static_cast<TPasClassType*>(element));
  }
  return element;
}

TPasElement* TreeContainer::LookupElement(const std::string& name) {
  if (LastModule == nullptr || LastModule->InterfacePart == nullptr) return nullptr;
  for (TPasElement* member : LastModule->InterfacePart->AllMembers)
    if (member != nullptr && rtl::SameText(member->Name, name)) return member;
  return nullptr;
}

TPasModule* TreeContainer::LookupModule(const std::string& name) {
  for (TPasModule* module : package_->ModuleList)
    if (rtl::SameText(module->Name, name)) return module;
  return nullptr;
}

TPasModule* ParseSource(TreeContainer& container, const std::string& source,
                        const std::string& name) {
  TFileResolver resolver;
  TPascalScanner scanner(&resolver);
  scanner.OpenMainSource(std::make_unique<TStringLineReader>(source), name);
  TPasParser parser(&scanner, &resolver, &container);
  TPasModule* module = nullptr;
  parser.ReadMain(module);
  return module;
}

std::string ParseErrorOf(const std::string& source) {
  TreeContainer container;
  try {
    ParseSource(container, source);
  } catch (const EParserError& e) {
    return e.Message();
  }
  return "(no error)";
}

std::string UnitWith(const std::string& declarations) {
  return "unit T;\ninterface\n" + declarations + "\nimplementation\n";
}

TPasElement* Declared(TPasModule* module, const std::string& name) {
  TPasDeclarations* declarations = module->InterfacePart != nullptr
                                       ? static_cast<TPasDeclarations*>(module->InterfacePart)
                                       : module->ImplementationPart;
  if (declarations == nullptr) return nullptr;
  for (TPasElement* member : declarations->AllMembers)
    if (member != nullptr && rtl::SameText(member->Name, name)) return member;
  return nullptr;
}

}  // namespace parser_testing
