#pragma once
// TQuilletEngine: the documentation engine. It is the tree container through which the
// parser builds its syntax tree (it records each element's source position and follows the
// latest module for lookups), and it holds the documentation data around that tree: the
// packages it knows, the link tree, the documentation tree and the description documents.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classchart/quillet_doc_node.h"
#include "classchart/quillet_link_node.h"
#include "classchart/quillet_object_list.h"
#include "frontend/tree/tree.h"
#include "rtl/string_list.h"
#include "rtl/xml_document.h"

class TQuilletEngine : public TPasTreeContainer {
 public:
  // Creates the empty lists and the two root nodes and sets StopAtImplementation;
  // OwnerPackage is left as a derived engine set it.
  TQuilletEngine();
  // Releases the known packages, then frees the documentation tree, the link tree, the file
  // names and the description documents, in that order.
  ~TQuilletEngine() override;

  // Makes the package "#" + name the own package (through MakeElementPlain, so through the
  // engine's own factory), adds it to PackageList and finds its documentation node.
  void OpenOwnPackage(const std::string& name);

  // A new element of exactly elementClass with its visibility and source position; a module
  // (or program) becomes LastModule. The engine keeps no reference.
  ElementRef<TPasElement> MakeElement(TPTreeElement elementClass, const std::string& name,
                                      TPasElement* parent, TPasMemberVisibility visibility,
                                      const std::string& sourceFileName,
                                      int32_t sourceLine) override;
  // The first declaration of that name (ignoring ASCII case) in the interface of LastModule,
  // else in the interfaces of its used units from the last to the first (only units read as
  // modules); nil for a program or without a current module. No reference is added.
  TPasElement* LookupElement(const std::string& name) override;
  // The module of that name in the own package, else in PackageList from the last package
  // to the first; no reference is added.
  TPasModule* LookupModule(const std::string& name) override;

  // Destruction runs in the reverse of this order, which is the order the engine frees them.
  TObjectList<rtl::xml::Document> DescriptionDocuments;
  rtl::StringList<> DescriptionFileNames;  // the file of each document, at the same index
  std::unique_ptr<TLinkNode> LinkTreeRoot;
  std::unique_ptr<TDocNode> DocTreeRoot;
  ElementRefList<TPasPackage> PackageList;

  TPasModule* LastModule = nullptr;      // not owned
  TDocNode* PackageDocEntry = nullptr;   // a node of DocTreeRoot's tree, or nil
  bool WarnMissingDoc = false;

 private:
  // The entries of a uses list that are modules, in list order, as far as it was scanned.
  struct UsedModules {
    const TPasSection* Section = nullptr;
    size_t Scanned = 0;
    std::vector<TPasModule*> Modules;
  };
  UsedModules usedModules_;
};
