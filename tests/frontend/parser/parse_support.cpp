/*
 * Runs the parser over source text held in memory and hands back the tree, the error message or a
 * comparison with an expected dump. ParseSourceHeld does the reading, and ParseSource,
 * ParseErrorOf and ParsesTo build on it. During a parse the container makes the elements and looks
 * names up; LastModule, set as a module is made, decides where LookupElement searches. A tree from
 * ParseSource is held by the container's package, so its pointers should be used only while the
 * container lives.
 */
#include "tests/frontend/parser/parse_support.h"

#include <memory>

#include "frontend/scanner/line_reader.h"
#include "rtl/string_list.h"
#include "tests/frontend/support/tree_dump.h"

namespace parser_testing {

TreeContainer::TreeContainer() : package_(NewElement<TPasPackage>("test", nullptr)) {
  OwnerPackage = package_.Get();
  StopAtImplementation = true;
}

TreeContainer::~TreeContainer() {
  // package_ is declared after HeldClasses and would be destroyed before it, so the held classes
  // are released here, while the package still stands.
  HeldClasses.Clear();
  OwnerPackage = nullptr;
}

ElementRef<TPasElement> TreeContainer::MakeElement(TPTreeElement elementClass,
                                                   const std::string& name, TPasElement* parent,
                                                   TPasMemberVisibility visibility,
                                                   const std::string& sourceFileName,
                                                   int32_t sourceLine) {
  ElementRef<TPasElement> element = elementClass->Create(name, parent);
  element->Visibility = visibility;
  element->SourceFile = sourceFileName;
  element->SourceLine = sourceLine;
  if (elementClass->InheritsFrom(ClassRef<TPasModule>))
    LastModule = static_cast<TPasModule*>(element.Get());
  if (HoldClasses && elementClass->InheritsFrom(ClassRef<TPasClassType>)) {
    ElementRef<TPasClassType> held;
    // Share takes a reference beside the one that element hands to the caller.
    held.Share(static_cast<TPasClassType*>(element.Get()));
    HeldClasses.Add(std::move(held));
  }
  return element;
}

TPasElement* TreeContainer::LookupElement(const std::string& name) {
  // A program has no interface part, so nothing is found by name while one is read.
  if (LastModule == nullptr || !LastModule->InterfacePart) return nullptr;
  for (TPasElement* member : LastModule->InterfacePart->AllMembers())
    if (member != nullptr && rtl::SameText(member->Name, name)) return member;
  return nullptr;
}

TPasModule* TreeContainer::LookupModule(const std::string& name) {
  for (TPasModule* module : package_->ModuleList)
    if (rtl::SameText(module->Name, name)) return module;
  return nullptr;
}

ElementRef<TPasModule> ParseSourceHeld(TreeContainer& container, const std::string& source,
                                       const std::string& name) {
  TFileResolver resolver;
  TPascalScanner scanner(&resolver);
  scanner.OpenMainSource(std::make_unique<TStringLineReader>(source), name);
  TPasParser parser(&scanner, &resolver, &container);
  return parser.ReadMain();
}

TPasModule* ParseSource(TreeContainer& container, const std::string& source,
                        const std::string& name) {
  if (container.OwnerPackage == nullptr) throw Exception("ParseSource needs a package");
  // The temporary reference ends with this statement; the package's own keeps the returned pointer
  // valid.
  return ParseSourceHeld(container, source, name).Get();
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
  // The cast gives both arms of the conditional one pointer type, since the two sections are
  // different classes.
  TPasDeclarations* declarations = module->InterfacePart
                                       ? static_cast<TPasDeclarations*>(module->InterfacePart.Get())
                                       : module->ImplementationPart.Get();
  if (declarations == nullptr) return nullptr;
  for (TPasElement* member : declarations->AllMembers())
    if (member != nullptr && rtl::SameText(member->Name, name)) return member;
  return nullptr;
}

::testing::AssertionResult ParsesTo(const GrammarCase& c) {
  TreeContainer container;
  TPasModule* module = nullptr;
  try {
    module = ParseSource(container, c.WholeModule ? c.Source : UnitWith(c.Source));
  } catch (const EParserError& e) {
    return ::testing::AssertionFailure() << "parse error: " << e.Message();
  }
  const TPasElement* root = c.WholeModule ? static_cast<const TPasElement*>(module)
                                          : module->InterfacePart.Get();
  // The dump is compared before the local container is destroyed and releases the tree that root
  // points into.
  return tree_dump::DumpIs(root, c.Dump);
}

}  // namespace parser_testing
