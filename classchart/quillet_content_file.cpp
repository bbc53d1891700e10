// Content files: the plain-text summary of one package that the documentation engine writes
// for its own package (its part of the link tree, its classes with their ancestors,
// interfaces and members) and reads back as a skeleton of that package.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "classchart/quillet_engine.h"
#include "frontend/tree/declaration_filer.h"
#include "frontend/tree/name_index.h"
#include "rtl/dos_errors.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"
#include "rtl/text_file.h"

namespace {

constexpr std::string_view kHeader = "# Quillet Content File";
constexpr std::string_view kLinkSection = ":link tree";
constexpr std::string_view kClassSection = ":classes";
constexpr std::string_view kRootClassPath = "#rtl.System.TObject";
constexpr std::string_view kRootInterfacePath = "#rtl.System.IUnknown";

// ---- Writing ----

// IUnknown written without its unit (a name the parser did not resolve) is the root
// interface; every other path stands as it is.
std::string QualifiedClassPath(const std::string& path) {
  if (rtl::UpperCase(path) == "IUNKNOWN") return std::string(kRootInterfacePath);
  return path;
}

// The target of an alias type that names a class, or nil.
const TPasClassType* AliasedClass(const TPasType* type) {
  if (!ElementIs<TPasAliasType>(type)) return nullptr;
  const TPasType* target = static_cast<const TPasAliasType*>(type)->Target.Get();
  return ElementIs<TPasClassType>(target) ? static_cast<const TPasClassType*>(target) : nullptr;
}

std::string InheritanceText(const TPasClassType& cls) {
  std::string text;
  if (const TPasType* ancestor = cls.Ancestor.Get()) {
    text = QualifiedClassPath(ancestor->RootPathName());
    // The target of an alias stands as it is; an interface's target below is mapped.
    if (const TPasClassType* target = AliasedClass(ancestor)) text += "(" + target->RootPathName() + ")";
  } else if (cls.StructKind == okClass) {
    text = kRootClassPath;
  } else if (cls.StructKind == okInterface) {
    text = kRootInterfacePath;
  }
  for (const TPasType* implemented : cls.ImplementedInterfaces) {
    if (implemented == nullptr) continue;
    text += "," + QualifiedClassPath(implemented->RootPathName());
    if (const TPasClassType* target = AliasedClass(implemented))
      text += "(" + QualifiedClassPath(target->RootPathName()) + ")";
  }
  return text;
}

std::string MemberLine(const TPasElement& member) {
  std::string line(1, static_cast<char>('0' + static_cast<int>(member.Visibility)));
  if (member.IsExactly<TPasVariable>()) {
    line += 'V';
  } else if (member.IsExactly<TPasProperty>()) {
    line += 'P';
  } else {
    line += 'M';
  }
  line += member.Name;
  if (member.IsExactly<TPasProperty>()) {
    const auto& property = static_cast<const TPasProperty&>(member);
    std::string flags;
    if (!property.ReaderName.empty()) flags += 'r';
    if (!property.WriterName.empty()) flags += 'w';
    if (!property.StoredText.empty()) flags += 's';
    if (!flags.empty()) line += " " + flags;
  }
  return line;
}

// Visits a node and its subtree in pre-order, without recursion: visit(node, above), where
// above holds the nodes from top down to the node's parent (empty for top itself). A visit
// that returns false ends the walk, and so does the walk's result.
template <typename Visit>
bool WalkLinkSubtree(const TLinkNode& top, Visit visit) {
  std::vector<const TLinkNode*> above;
  if (!visit(top, above)) return false;
  above.push_back(&top);
  const TLinkNode* next = top.FirstChild.get();
  for (;;) {
    if (next != nullptr) {
      if (!visit(*next, above)) return false;
      if (next->FirstChild) {
        above.push_back(next);
        next = next->FirstChild.get();
      } else {
        next = next->NextSibling.get();
      }
      continue;
    }
    if (above.size() == 1) return true;
    next = above.back()->NextSibling.get();
    above.pop_back();
  }
}

// A node and its subtree, one blank of indentation a level.
void WriteLinkSubtree(rtl::TextOutput& out, const TLinkNode& top) {
  WalkLinkSubtree(top, [&out](const TLinkNode& node, const std::vector<const TLinkNode*>& above) {
    out.WriteLine(std::string(above.size(), ' ') + node.Name + " " + node.Link);
    return true;
  });
}

// A byte that the reader takes as the end of a line or of the file: in a link line it would
// end the line early, and what follows would read as other nodes or not at all.
bool EndsLineOrFile(char c) { return c == '\n' || c == '\r' || c == '\x1a'; }

bool HoldsLineEnd(const std::string& text) { return std::any_of(text.begin(), text.end(), EndsLineOrFile); }

// Refuses, before the file is touched, a subtree whose link lines would not read back as
// the nodes they stand for; the node is named by its dotted path, line ends as "#" codes.
void CheckLinkSubtree(const TLinkNode& top) {
  WalkLinkSubtree(top, [](const TLinkNode& node, const std::vector<const TLinkNode*>& above) {
    // The reader takes a line's name up to its first blank, so a name that is empty or holds
    // a blank would read back as another node or none.
    const bool lineEnd = HoldsLineEnd(node.Name) || HoldsLineEnd(node.Link);
    const bool badName = node.Name.empty() || node.Name.find(' ') != std::string::npos;
    if (!lineEnd && !badName) return true;
    std::string path;
    for (const TLinkNode* outer : above) path += outer->Name + ".";
    path += node.Name;
    std::string named;
    for (char c : path)
      named += EndsLineOrFile(c) ? "#" + std::to_string(static_cast<unsigned char>(c)) : std::string(1, c);
    throw Exception("Content file not written: link node \"" + named +
                    (lineEnd ? "\" holds a line end or an end-of-file mark" : "\" has an empty name or one with a blank"));
  });
}

// ---- Reading ----

// Splits an inheritance text at its delimiters: "," and runs of blanks and control
// characters outside double quotes; a double-quoted part ("" inside it for one quote) is
// one entry. Two delimiters in a row leave an empty entry between them.
std::vector<std::string> SplitEntries(std::string_view text, char delimiter) {
  std::vector<std::string> entries;
  size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  };
  skipBlanks();
  while (i < text.size()) {
    std::string entry;
    if (text[i] == '"') {
      for (++i; i < text.size(); ++i) {
        if (text[i] != '"') {
          entry += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
          entry += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      while (i < text.size() && text[i] != delimiter && static_cast<unsigned char>(text[i]) > ' ')
        entry += text[i++];
    }
    entries.push_back(std::move(entry));
    skipBlanks();
    if (i < text.size() && text[i] == delimiter) {
      ++i;
      skipBlanks();
    }
  }
  return entries;
}

std::string_view TrimControls(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// The first element of a name among the items of a list that pass a test, found through an
// index that takes in the items appended since the last search: the lists the reader
// searches only grow while it reads, so every item is indexed once.
template <typename T>
class FirstByName {
 public:
  template <typename List, typename Accept>
  T* Find(const List& list, std::string_view name, Accept accept) {
    for (; scanned_ < list.size(); ++scanned_) {
      auto* item = list[scanned_];
      if (item != nullptr && accept(*item)) first_.emplace(item->Name, static_cast<T*>(item));
    }
    const auto found = first_.find(name);
    return found != first_.end() ? found->second : nullptr;
  }

 private:
  size_t scanned_ = 0;
  CaseBlindMap<T*> first_;
};

}  // namespace

// The names the reader looks up while it reads one file, so that a file of many classes in
// many modules reads in time in proportion to its size; each answer is the first entry of
// its list with that name, as a walk of the list from the front gives.
class TQuilletEngine::ContentIndex {
 public:
  explicit ContentIndex(TQuilletEngine& engine) : engine_(engine) {}

  TPasPackage* Package(std::string_view name) {
    return packages_.Find(engine_.PackageList, name, [](const TPasPackage&) { return true; });
  }
  TPasModule* Module(TPasPackage& package, std::string_view name) {
    return modules_[&package].Find(package.ModuleList, name, [](const TPasModule&) { return true; });
  }
  TPasClassType* Class(TInterfaceSection& section, std::string_view name) {
    return classes_[&section].Find(section.ClassMembers(), name, [](const TPasElement&) { return true; });
  }
  TPasAliasType* Alias(TInterfaceSection& section, std::string_view name) {
    return aliases_[&section].Find(section.TypeMembers(), name,
                                   [](const TPasElement& type) { return type.Is<TPasAliasType>(); });
  }

  // The last top-level node of the link tree, found by a walk once for the file: while it is
  // read, only its link sections add nodes at the top, and each tells the index its last one.
  bool LastTopLinkKnown = false;
  TLinkNode* LastTopLink = nullptr;

 private:
  TQuilletEngine& engine_;
  FirstByName<TPasPackage> packages_;
  std::unordered_map<const TPasPackage*, FirstByName<TPasModule>> modules_;
  std::unordered_map<const TInterfaceSection*, FirstByName<TPasClassType>> classes_;
  std::unordered_map<const TInterfaceSection*, FirstByName<TPasAliasType>> aliases_;
};

void TQuilletEngine::SaveContentFile(const std::string& fileName) {
  if (OwnerPackage != nullptr)
    for (const TLinkNode* top = LinkTreeRoot->FirstChild.get(); top != nullptr; top = top->NextSibling.get())
      if (top->Name == OwnerPackage->Name) CheckLinkSubtree(*top);
  rtl::TextOutput out(fileName);
  out.WriteLine(kHeader);
  out.WriteLine(kLinkSection);
  if (OwnerPackage == nullptr) {
    out.Close();
    return;
  }
  for (const TLinkNode* top = LinkTreeRoot->FirstChild.get(); top != nullptr; top = top->NextSibling.get())
    if (top->Name == OwnerPackage->Name) WriteLinkSubtree(out, *top);
  out.WriteLine();
  out.WriteLine(kClassSection);
  for (const TPasModule* module : OwnerPackage->ModuleList) {
    if (module == nullptr || module->InterfacePart == nullptr) continue;
    for (const TPasElement* element : module->InterfacePart->ClassMembers()) {
      if (element == nullptr) continue;
      const auto& cls = static_cast<const TPasClassType&>(*element);
      out.WriteLine(QualifiedClassPath(cls.RootPathName()) + " " + InheritanceText(cls));
      for (const TPasElement* member : cls.MemberList)
        if (member != nullptr) out.WriteLine(MemberLine(*member));
    }
  }
  out.Close();
}

void TQuilletEngine::LoadContentFile(const std::string& fileName, const std::string& linkPrefix) {
  if (!rtl::FileExists(fileName)) throw EInOutError(rtl::kDosFileNotFound, "File not found: " + fileName);
  rtl::TextInput input(fileName);
  ContentIndex index(*this);
  std::string line;
  while (input.ReadLine(line)) {
    if (line.empty() || line.front() == '#') continue;
    if (line == kLinkSection) {
      LoadContentLinkTree(input, linkPrefix, index);
    } else if (line == kClassSection) {
      LoadContentClasses(input, index);
    } else {
      // A block this reader does not know ends at the next empty line.
      while (input.ReadLine(line) && !line.empty()) {
      }
    }
  }
}

// Each line is one node, indented one blank for each level below the top. New top-level
// nodes go after the existing ones, whatever their names. A line indented deeper than one
// level below the line before has no parent in the file and is skipped, as is an indented
// line before the section's first top-level node.
void TQuilletEngine::LoadContentLinkTree(rtl::TextInput& input, const std::string& linkPrefix,
                                         ContentIndex& index) {
  struct Level {
    TLinkNode* Parent;
    TLinkNode* Last;
  };
  TLinkNode* parent = LinkTreeRoot.get();
  if (!index.LastTopLinkKnown) {
    for (TLinkNode* n = parent->FirstChild.get(); n != nullptr; n = n->NextSibling.get(), ++contentLinksPassed_)
      index.LastTopLink = n;
    index.LastTopLinkKnown = true;
  }
  TLinkNode* last = index.LastTopLink;  // the last node placed under parent
  bool placedAtTop = false;
  std::vector<Level> outer;  // one entry for each level above the current one
  std::string line;
  while (input.ReadLine(line) && !line.empty()) {
    const size_t indent = std::min(line.find_first_not_of(' '), line.size());
    if (indent > outer.size()) {
      if (indent != outer.size() + 1 || last == nullptr || (outer.empty() && !placedAtTop)) continue;
      outer.push_back({parent, last});
      parent = last;
      last = nullptr;
    } else {
      while (indent < outer.size()) {
        parent = outer.back().Parent;
        last = outer.back().Last;
        outer.pop_back();
      }
    }
    const size_t blank = line.find(' ', indent);
    std::string name = line.substr(indent, blank == std::string::npos ? std::string::npos : blank - indent);
    std::string link = linkPrefix;
    if (blank != std::string::npos) link.append(line, blank + 1);
    auto node = std::make_unique<TLinkNode>(std::move(name), std::move(link));
    std::unique_ptr<TLinkNode>* slot = last != nullptr ? &last->NextSibling : &parent->FirstChild;
    while (*slot) slot = &(*slot)->NextSibling;
    *slot = std::move(node);
    last = slot->get();
    if (outer.empty()) {
      placedAtTop = true;
      index.LastTopLink = last;
    }
  }
}

// Class lines ("#package.module.name inheritance") each make a class; member lines after a
// class line make its members. The classes are bound to what their inheritance texts name
// when the section has been read, so a class may name one that comes later.
void TQuilletEngine::LoadContentClasses(rtl::TextInput& input, ContentIndex& index) {
  struct Unbound {
    std::string Inheritance;
    TPasClassType* Class;
  };
  std::vector<Unbound> unbound;
  TPasClassType* current = nullptr;
  std::string line;
  while (input.ReadLine(line) && !line.empty()) {
    if (line.front() == '#') {
      const size_t blank = line.find(' ');
      // A class line without its blank, or naming a module without an interface, makes
      // nothing; the member lines after it are skipped with it.
      current = blank != std::string::npos ? MakeContentClass(line.substr(0, blank), index) : nullptr;
      if (current != nullptr && blank + 1 < line.size()) unbound.push_back({line.substr(blank + 1), current});
      continue;
    }
    if (current == nullptr) continue;  // a member line before the first class line
    const char kind = line.size() > 1 ? line[1] : '\0';
    TPTreeElement memberClass;
    switch (kind) {
      case 'M':
        memberClass = ClassRef<TPasProcedure>;
        break;
      case 'P':
        memberClass = ClassRef<TPasProperty>;
        break;
      case 'V':
        memberClass = ClassRef<TPasVariable>;
        break;
      default:
        throw Exception(std::string("Invalid member type: ") + (kind != '\0' ? std::string(1, kind) : ""));
    }
    const size_t blank = line.find(' ', 2);
    ElementRef<TPasElement> member = memberClass->Create(
        line.substr(2, blank == std::string::npos ? std::string::npos : blank - 2), current);
    if (kind == 'P' && blank != std::string::npos) {
      auto& property = static_cast<TPasProperty&>(*member);
      for (size_t i = blank + 1; i < line.size(); ++i) {
        if (line[i] == 'r') property.ReaderName = "<dummy>";
        if (line[i] == 'w') property.WriterName = "<dummy>";
        if (line[i] == 's') property.StoredText = "<dummy>";
      }
    }
    current->MemberList.Add(std::move(member));
  }
  for (const Unbound& entry : unbound) BindContentClasses(entry.Inheritance, *entry.Class, index);
}

TPasClassType* TQuilletEngine::MakeContentClass(const std::string& path, ContentIndex& index) {
  const ContentPath where = SplitQualifiedPath(path, true, index);
  if (where.Module == nullptr || where.Module->InterfacePart == nullptr) return nullptr;
  TInterfaceSection& section = *where.Module->InterfacePart;
  ElementRef<TPasClassType> cls = NewElement<TPasClassType>(where.Name, &section);
  cls->StructKind = okClass;
  TPasClassType* made = cls.Get();
  TPasDeclarationFiler(&section).AppendClass(std::move(cls));
  contentClasses_.Share(made);
  return made;
}

// Entry 0 of an inheritance text names the ancestor, the others implemented interfaces. An
// entry "path(target)" names an alias type of a class: the alias at path (made there when
// missing) is bound like the class of a plain entry.
void TQuilletEngine::BindContentClasses(const std::string& inheritance, TPasClassType& cls,
                                        ContentIndex& index) {
  const std::vector<std::string> entries = SplitEntries(inheritance, ',');
  for (size_t number = 0; number < entries.size(); ++number) {
    const std::string entry(TrimControls(entries[number]));
    // An object without an ancestor is written with an empty entry before its interfaces.
    if (entry.empty()) continue;
    TPasType* bound;
    const size_t open = entry.find('(');
    if (open != std::string::npos) {
      const std::string aliasPath = entry.substr(0, open);
      std::string targetPath = entry.substr(open + 1);
      if (!targetPath.empty() && targetPath.back() == ')') targetPath.pop_back();
      TPasClassType* target = LookupContentClass(targetPath, true, index);
      TPasAliasType* alias = nullptr;
      if (target != nullptr && target != &cls) {
        alias = LookupContentAlias(aliasPath, index);
        if (alias == nullptr) alias = MakeContentAlias(aliasPath, *target, index);
      }
      if (alias == nullptr) {
        rtl::StdOut().WriteLine("Warning: creating alias " + targetPath + " for " + aliasPath + " failed!");
        continue;
      }
      bound = alias;
    } else {
      TPasClassType* found = LookupContentClass(entry, false, index);
      if (found == nullptr) {
        rtl::StdOut().WriteLine("Warning : ancestor class " + entry + " of class " + cls.Name +
                                " could not be resolved");
        continue;
      }
      if (found == &cls) continue;
      bound = found;
    }
    if (number == 0) {
      cls.Ancestor.Share(bound);
    } else {
      cls.ImplementedInterfaces.Share(bound);
    }
  }
}

// A new alias type for target, declared in the interface of the module that path names
// (made when missing) under the path's name; nil when the path names no module with an
// interface, or no name.
TPasAliasType* TQuilletEngine::MakeContentAlias(const std::string& path, TPasClassType& target,
                                                ContentIndex& index) {
  const ContentPath where = SplitQualifiedPath(path, true, index);
  if (where.Module == nullptr || where.Module->InterfacePart == nullptr || where.Name.empty()) return nullptr;
  TInterfaceSection& section = *where.Module->InterfacePart;
  ElementRef<TPasAliasType> alias = MakeElementOf<TPasAliasType>(where.Name, &section, visPublic, "", 0);
  alias->Target.Share(&target);
  TPasAliasType* made = alias.Get();
  TPasDeclarationFiler(&section).AddType(std::move(alias));
  return made;
}

TQuilletEngine::ContentPath TQuilletEngine::SplitQualifiedPath(const std::string& path, bool create) {
  ContentIndex index(*this);
  return SplitQualifiedPath(path, create, index);
}

TPasClassType* TQuilletEngine::LookupContentClass(const std::string& path, bool create) {
  ContentIndex index(*this);
  return LookupContentClass(path, create, index);
}

TPasAliasType* TQuilletEngine::LookupContentAlias(const std::string& path) {
  ContentIndex index(*this);
  return LookupContentAlias(path, index);
}

TQuilletEngine::ContentPath TQuilletEngine::SplitQualifiedPath(const std::string& path, bool create,
                                                               ContentIndex& index) {
  std::string packageName;
  std::string moduleName;
  ContentPath result;
  const size_t first = path.find('.');
  if (first == std::string::npos) {
    moduleName = path;
  } else {
    packageName = path.substr(0, first);
    const size_t second = path.find('.', first + 1);
    moduleName = path.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) result.Name = path.substr(second + 1);
  }

  TPasPackage* package = index.Package(packageName);
  if (package == nullptr) {
    if (!create) return {};
    ElementRef<TPasPackage> made = MakeElementPlainOf<TPasPackage>(packageName, nullptr, "", 0);
    package = made.Get();
    PackageList.Add(std::move(made));
  }
  TPasModule* module = index.Module(*package, moduleName);
  if (module == nullptr) {
    if (!create) return {};
    ElementRef<TPasModule> made = NewElement<TPasModule>(moduleName, package);
    made->InterfacePart = NewElement<TInterfaceSection>("", made.Get());
    module = made.Get();
    package->ModuleList.Add(std::move(made));
  }
  result.Package = package;
  result.Module = module;
  return result;
}

TPasClassType* TQuilletEngine::LookupContentClass(const std::string& path, bool create, ContentIndex& index) {
  const ContentPath where = SplitQualifiedPath(path, create, index);
  if (where.Module == nullptr || where.Module->InterfacePart == nullptr) return nullptr;
  return index.Class(*where.Module->InterfacePart, where.Name);
}

TPasAliasType* TQuilletEngine::LookupContentAlias(const std::string& path, ContentIndex& index) {
  const ContentPath where = SplitQualifiedPath(path, false, index);
  if (where.Module == nullptr || where.Module->InterfacePart == nullptr) return nullptr;
  return index.Alias(*where.Module->InterfacePart, where.Name);
}
