// Description files: the XML files in which the documentation of packages, modules and their
// elements is written, read into the documentation tree, and the lookups that find an
// element's documentation node, its short description and an example's file.

#include <memory>
#include <string>
#include <string_view>

#include "classchart/quillet_engine.h"
#include "rtl/text_file.h"
#include "rtl/xml_document.h"

namespace {

using rtl::xml::Node;

bool IsElement(Node node) { return node.Type() == rtl::xml::NodeType::Element; }

// Reads documented element X (a "package", "module", "element" or "topic") onto the node its
// "name" attribute names under parent, creating every missing component of that path. A node
// read again takes the later element, link and skip flag, and the parts the later element has.
TDocNode* ReadDocumentedElement(Node element, TDocNode& parent, bool parentIsRoot) {
  const std::string named = element.GetAttribute("name");
  const std::string path = parentIsRoot ? "#" + named : named;
  TDocNode* node = parent.EnsurePath(path);
  node->Node = element;
  node->Link = element.GetAttribute("link");
  node->SkipFlag = element.GetAttribute("skip") == "1";
  for (Node child = element.FirstChild(); child; child = child.NextSibling()) {
    if (!IsElement(child)) continue;
    const std::string name = child.NodeName();
    if (name == "short") {
      node->ShortDescription = child;
    } else if (name == "descr") {
      node->Descr = child;
    } else if (name == "version") {
      node->Version = child;
    } else if (name == "errors") {
      node->ErrorsSection = child;
    } else if (name == "seealso") {
      node->SeeAlso = child;
    } else if (name == "example") {
      // The first example stays, also against a later reading of the same path.
      if (!node->FirstExampleElement) node->FirstExampleElement = child;
    }
  }
  return node;
}

// A topic, and the topics directly inside it (no deeper).
void ReadTopic(Node element, TDocNode& parent) {
  TDocNode* topic = ReadDocumentedElement(element, parent, false);
  topic->TopicFlag = true;
  for (Node child = element.FirstChild(); child; child = child.NextSibling()) {
    if (!IsElement(child) || child.NodeName() != "topic") continue;
    ReadDocumentedElement(child, *topic, false)->TopicFlag = true;
  }
}

// The directory part of a file name: up to and including its last "\", "/" or ":".
std::string_view DirectoryPart(std::string_view fileName) {
  const size_t end = fileName.find_last_of("\\/:");
  return end == std::string_view::npos ? std::string_view() : fileName.substr(0, end + 1);
}

bool HasExtension(std::string_view fileName) {
  const size_t last = fileName.find_last_of("\\/:.");
  return last != std::string_view::npos && fileName[last] == '.';
}

}  // namespace

void TQuilletEngine::LoadDescriptionFile(const std::string& fileName, bool keepWhitespace) {
  // Names and values beyond Latin-1 read as "?", as text does: the engine ignores most of
  // the markup, and what it reads it takes as byte strings.
  std::unique_ptr<rtl::xml::Document> document =
      rtl::xml::Document::ReadFile(fileName, keepWhitespace, rtl::xml::FileNameToUri(fileName),
                                   rtl::xml::BeyondLatin1Names::Converted);
  const Node root = document->DocumentElement();
  DescriptionDocuments.Add(std::move(document));
  DescriptionFileNames.Add(fileName);

  for (Node package = root.FirstChild(); package; package = package.NextSibling()) {
    if (!IsElement(package) || package.NodeName() != "package") continue;
    TDocNode* packageNode = ReadDocumentedElement(package, *DocTreeRoot, true);
    packageNode->BumpRefCount();
    for (Node child = package.FirstChild(); child; child = child.NextSibling()) {
      if (!IsElement(child)) continue;
      const std::string name = child.NodeName();
      if (name == "module") {
        TDocNode* moduleNode = ReadDocumentedElement(child, *packageNode, false);
        for (Node member = child.FirstChild(); member; member = member.NextSibling()) {
          if (!IsElement(member)) continue;
          const std::string memberName = member.NodeName();
          if (memberName == "element")
            ReadDocumentedElement(member, *moduleNode, false);
          else if (memberName == "topic")
            ReadTopic(member, *moduleNode);
        }
      } else if (name == "topic") {
        ReadTopic(child, *packageNode);
      }
    }
  }
}

TDocNode* TQuilletEngine::LookupDocEntry(TPasElement* element) {
  if (element == nullptr) return nullptr;
  const std::string path = element->RootPathName();
  // A type known only by its name is looked up as a name written in its module.
  TDocNode* node = element->Is<TPasUnresolvedTypeRef>()
                       ? LookupDocEntryByName(element->OwningModule(), element->Name)
                       : DocTreeRoot->LookupPath(path);
  if (node == nullptr && WarnMissingDoc && path.starts_with("#"))
    rtl::StdOut().WriteLine("No documentation node found for identifier : " + path);
  return node;
}

TDocNode* TQuilletEngine::LookupDocEntryByName(TPasModule* module, const std::string& name) {
  if (name.empty()) return nullptr;
  const auto lookup = [this](const std::string& path) { return DocTreeRoot->LookupPath(path); };
  const bool absolute = name.starts_with("#");
  if (absolute) {
    if (TDocNode* node = lookup(name)) return node;
  } else if (OwnerPackage != nullptr) {
    if (TDocNode* node = lookup(OwnerPackage->Name + "." + name)) return node;
  }
  if (module != nullptr)
    if (TDocNode* node = lookup(module->RootPathName() + "." + name)) return node;
  if (absolute) return nullptr;

  for (const TDocNode* top = DocTreeRoot->FirstChild.get(); top != nullptr; top = top->NextSibling.get())
    if (TDocNode* node = lookup(top->Name + "." + name)) return node;
  // The units used by the module being read, not by the reference module.
  if (LastModule == nullptr || LastModule->InterfacePart == nullptr) return nullptr;
  const std::vector<TPasElement*>& usedUnits = LastModule->InterfacePart->UsedUnits.Items();
  for (auto unit = usedUnits.rbegin(); unit != usedUnits.rend(); ++unit) {
    if (*unit == nullptr) continue;
    for (const TDocNode* top = DocTreeRoot->FirstChild.get(); top != nullptr; top = top->NextSibling.get())
      if (TDocNode* node = lookup(top->Name + "." + (*unit)->Name + "." + name)) return node;
  }
  return nullptr;
}

TDocNode* TQuilletEngine::FollowDocLink(TDocNode* node) {
  if (node == nullptr || node->Link.empty()) return nullptr;
  return LookupDocEntryByName(LastModule, node->Link);
}

rtl::xml::Node TQuilletEngine::LookupShortDescription(TPasElement* element) {
  TDocNode* node = LookupDocEntry(element);
  if (node == nullptr) return {};
  if (TDocNode* linked = FollowDocLink(node)) node = linked;
  return node->ShortDescription;
}

rtl::xml::Node TQuilletEngine::LookupShortDescriptionByName(TPasModule* module, const std::string& name) {
  TDocNode* node = LookupDocEntryByName(module, name);
  if (node == nullptr) return {};
  if (TDocNode* linked = FollowDocLink(node)) node = linked;
  return node->ShortDescription;
}

std::string TQuilletEngine::ExampleFileName(rtl::xml::Node example) {
  const std::string file = example.GetAttribute("file");
  if (file.empty()) return {};
  for (size_t i = 0; i < DescriptionDocuments.Count(); ++i) {
    if (!DescriptionDocuments[i]->Owns(example)) continue;
    std::string result(DirectoryPart(DescriptionFileNames[i]));
    result += file;
    if (!HasExtension(file)) result += ".pp";
    return result;
  }
  return {};
}
