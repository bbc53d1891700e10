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

namespace rtl {
class TextInput;
}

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
  // (or program) becomes LastModule. The engine keeps no reference to any other element.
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

  // ---- The link tree (quillet_links.cpp) ----

  // Registers link for the dotted path; an existing path keeps its first link (see
  // TLinkNode::EnsurePath for a path whose inner component is missing).
  void RegisterLink(const std::string& path, const std::string& link);
  // The link registered for the path, or empty.
  std::string LookupAbsoluteLink(const std::string& path);
  // The link for a destination written in the documentation of module (nil: the destination
  // is taken as an absolute path), or empty. Writes one trace line for every path it tries.
  std::string ResolveLink(TPasModule* module, const std::string& destination);

  // ---- Description files and documentation lookups (quillet_descriptions.cpp) ----

  // Reads one description file into the documentation tree and keeps its document. Read
  // with the XML reader's safe settings, the file's "file:" URI as the document's base, and
  // whitespace-only text kept when keepWhitespace. A file that cannot be read or is not
  // well-formed raises, and nothing of it is kept.
  void LoadDescriptionFile(const std::string& fileName, bool keepWhitespace);
  // The documentation node of an element (by its root path name; a type known only by its
  // name by LookupDocEntryByName), or nil; with WarnMissingDoc, an element of a package that
  // has none is reported on standard output.
  TDocNode* LookupDocEntry(TPasElement* element);
  // The documentation node of a name as written in the documentation of module: absolute,
  // in the own package, under module, under each top-level node, then under each top-level
  // node and used unit of LastModule's interface (the last unit first). Nil when none has it.
  TDocNode* LookupDocEntryByName(TPasModule* module, const std::string& name);
  // The node that the node's link names (one step only), or nil.
  TDocNode* FollowDocLink(TDocNode* node);
  // The "short" element of the element's (or name's) documentation, the linked node's when
  // the node links; a null node when there is none.
  rtl::xml::Node LookupShortDescription(TPasElement* element);
  rtl::xml::Node LookupShortDescriptionByName(TPasModule* module, const std::string& name);
  // The file of an "example" element, relative to the directory of the description file it
  // came from, with ".pp" added when it has no extension; empty for an example without a
  // "file" attribute or of a document the engine did not load.
  std::string ExampleFileName(rtl::xml::Node example);

  // ---- Content files (quillet_content_file.cpp) ----

  // Writes the content file of the own package: its part of the link tree and the classes
  // of its modules' interfaces with their ancestors, interfaces and members. EInOutError when
  // the file cannot be created or written. A link node that would not read back (its name or
  // link holds a line end or a Ctrl-Z, or its name is empty or holds a blank): Exception
  // naming it, raised before the file is touched.
  void SaveContentFile(const std::string& fileName);
  // Reads a content file: its links join the link tree (each with linkPrefix in front), its
  // classes a skeleton of their packages and modules in PackageList, bound to the ancestors,
  // interfaces and alias types they name as far as those are known when their section ends.
  // EInOutError "File not found: " and the name for a missing file.
  void LoadContentFile(const std::string& fileName, const std::string& linkPrefix);

  // The top-level link nodes the content-file reader passed over to find where the nodes of
  // a section go, for the tests that bound what reading costs.
  uint64_t ContentLinksPassed() const noexcept { return contentLinksPassed_; }

  // A dotted path "package.module.name" as the content files write it. The name may hold
  // dots; a path without any gives only a module name.
  struct ContentPath {
    TPasPackage* Package = nullptr;
    TPasModule* Module = nullptr;  // nil when the package or the module is unknown
    std::string Name;
  };
  // The package (in PackageList) and module of a path, found ignoring ASCII case; with
  // create, a missing package is made through the element factory and a missing module
  // with an empty interface section.
  ContentPath SplitQualifiedPath(const std::string& path, bool create);
  // The first class of that name in the path's module interface (with create, a missing
  // package and module are made, never the class), or nil.
  TPasClassType* LookupContentClass(const std::string& path, bool create = false);
  // The first alias type of that name among the path's module interface types, or nil.
  TPasAliasType* LookupContentAlias(const std::string& path);

  // Destruction runs in the reverse of this order, which is the order the engine frees them.
  TObjectList<rtl::xml::Document> DescriptionDocuments;
  rtl::StringList<> DescriptionFileNames;  // the file of each document, at the same index
  std::unique_ptr<TLinkNode> LinkTreeRoot;
  std::unique_ptr<TDocNode> DocTreeRoot;
  ElementRefList<TPasPackage> PackageList;

  // The module most recently made through the element factory, read as a plain pointer. The
  // engine holds it with a reference of its own, given back when the next module takes its
  // place and when the engine goes: the lookups search it after its holder has let it go (a
  // failed parse, a caller that frees a module parsed without a package).
  class TLatestModule {
   public:
    TLatestModule& operator=(TPasModule* module) noexcept {
      held_.Share(module);
      return *this;
    }
    operator TPasModule*() const noexcept { return held_.Get(); }
    TPasModule* operator->() const noexcept { return held_.Get(); }

   private:
    ElementRef<TPasModule> held_;
  };
  TLatestModule LastModule;
  TDocNode* PackageDocEntry = nullptr;   // a node of DocTreeRoot's tree, or nil
  bool WarnMissingDoc = false;

 protected:
  // Gives back what the engine holds of the modules it made (LastModule and the note of its
  // used units), for a derived engine that frees its own package before this destructor runs.
  void ForgetModules() noexcept;

 private:
  // The entries of a uses list that are modules, in list order, as far as it was scanned.
  // The section is held with a reference, so that no other section can take its address
  // while the note stands; the modules are held by its list.
  struct UsedModules {
    ElementRef<TPasSection> Section;
    size_t Scanned = 0;
    std::vector<TPasModule*> Modules;
  };
  UsedModules usedModules_;

  // The content-file reader, with the name index it keeps while it reads one file.
  class ContentIndex;
  ContentPath SplitQualifiedPath(const std::string& path, bool create, ContentIndex& index);
  TPasClassType* LookupContentClass(const std::string& path, bool create, ContentIndex& index);
  TPasAliasType* LookupContentAlias(const std::string& path, ContentIndex& index);
  void LoadContentLinkTree(rtl::TextInput& input, const std::string& linkPrefix, ContentIndex& index);
  void LoadContentClasses(rtl::TextInput& input, ContentIndex& index);
  TPasClassType* MakeContentClass(const std::string& path, ContentIndex& index);
  void BindContentClasses(const std::string& inheritance, TPasClassType& cls, ContentIndex& index);
  TPasAliasType* MakeContentAlias(const std::string& path, TPasClassType& target, ContentIndex& index);

  // Every class a content file made, with a reference of its own: a file may name ancestors
  // in a ring, and the destructor unbinds these classes first so that no ring outlives the
  // engine.
  ElementRefList<TPasClassType> contentClasses_;
  uint64_t contentLinksPassed_ = 0;
};
