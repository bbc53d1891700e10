// The documentation engine's link tree: registration, absolute lookup and the resolution of
// a destination written relative to a module.

#include "classchart/quillet_links.h"

#include <algorithm>
#include <string>

#include "classchart/quillet_engine.h"
#include "classchart/quillet_globals.h"
#include "rtl/string_list.h"
#include "rtl/text_file.h"

namespace {

// A resolved candidate counts only when it names the destination: the destination in lower
// case, its dots written as "_", must occur in it.
bool LinkMatchesTarget(std::string_view candidate, std::string_view destination) {
  if (candidate.empty()) return false;
  std::string target = rtl::LowerCase(destination);
  std::replace(target.begin(), target.end(), '.', '_');
  return candidate.find(target) != std::string_view::npos;
}

bool IsAbsolutePath(std::string_view name) { return !name.empty() && name.front() == '#'; }

bool IsElementNamed(rtl::xml::Node node, std::string_view name) {
  return node && node.Type() == rtl::xml::NodeType::Element && node.NodeName() == name;
}

}  // namespace

bool LinkIsAbsolute(std::string_view link) {
  for (std::string_view prefix : AbsoluteLinkPrefixes)
    if (link.size() >= prefix.size() && rtl::SameText(link.substr(0, prefix.size()), prefix)) return true;
  return false;
}

bool IsLinkElement(rtl::xml::Node node) { return IsElementNamed(node, "link"); }

bool IsExampleElement(rtl::xml::Node node) { return IsElementNamed(node, "example"); }

void TQuilletEngine::RegisterLink(const std::string& path, const std::string& link) {
  LinkTreeRoot->EnsurePath(path, link);
}

std::string TQuilletEngine::LookupAbsoluteLink(const std::string& path) {
  const TLinkNode* node = LinkTreeRoot->LookupPath(path);
  return node != nullptr ? node->Link : std::string();
}

// Each path tried is one call, with its own trace line. A destination that finds no link
// falls back to its enclosing path (its last component dropped); that step ends the call, so
// it is a loop here. Relative destinations are tried under names that begin with "#" only,
// and such a path is resolved by lookups alone, so a relative try nests one call deep at most
// and every destination is tried at most once per enclosing path: the resolution always ends.
std::string TQuilletEngine::ResolveLink(TPasModule* module, const std::string& destination) {
  std::string current = destination;
  for (;;) {
    rtl::StdOut().WriteLine("ResolveLink(" + (module != nullptr ? module->Name : std::string()) + " - " +
                            current + ")... ");
    if (current.empty()) return {};
    std::string result;
    if (IsAbsolutePath(current) || module == nullptr) {
      result = LookupAbsoluteLink(current);
    } else {
      // Under the module's package when the destination starts with the module's name (it
      // may name a unit of the same package), else under the module itself.
      const std::string& prefix =
          current.starts_with(module->Name) ? module->OwnerPackageName : module->RootPathName();
      if (IsAbsolutePath(prefix)) {
        std::string candidate = ResolveLink(module, prefix + "." + current);
        if (LinkMatchesTarget(candidate, current)) return candidate;
      }
      // Then under every package of the link tree, directly and through each used unit, the
      // unit listed last first.
      for (const TLinkNode* top = LinkTreeRoot->FirstChild.get(); top != nullptr;
           top = top->NextSibling.get()) {
        if (!IsAbsolutePath(top->Name)) continue;
        result = ResolveLink(module, top->Name + "." + current);
        if (LinkMatchesTarget(result, current)) return result;
      }
      if (module->InterfacePart != nullptr) {
        const std::vector<TPasElement*>& usedUnits = module->InterfacePart->UsedUnits.Items();
        for (auto unit = usedUnits.rbegin(); unit != usedUnits.rend(); ++unit) {
          if (*unit == nullptr) continue;
          for (const TLinkNode* top = LinkTreeRoot->FirstChild.get(); top != nullptr;
               top = top->NextSibling.get()) {
            if (!IsAbsolutePath(top->Name)) continue;
            result = ResolveLink(module, top->Name + "." + (*unit)->Name + "." + current);
            if (LinkMatchesTarget(result, current)) return result;
          }
        }
      }
    }
    if (!result.empty()) return result;
    const size_t dot = current.rfind('.');
    if (dot == std::string::npos) return result;
    current.resize(dot);
  }
}
