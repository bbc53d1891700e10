#include "classchart/class_chart_formatter.h"

#include <array>
#include <vector>

#include "rtl/format.h"
#include "rtl/restore_on_exit.h"

namespace {

using rtl::xml::Node;
using rtl::xml::NodeType;

// The element children of a node, in document order.
std::vector<Node> ElementChildren(Node parent) {
  std::vector<Node> children;
  for (Node child = parent.FirstChild(); child; child = child.NextSibling()) {
    if (child.Type() == NodeType::Element) children.push_back(child);
  }
  return children;
}

}  // namespace

std::span<const TPropertyInfo> TClassChartFormatter::PublishedProperties() {
  static constexpr std::array<TPropertyInfo, 4> infos{{
      {"FileName", TPropertyType::String, true},
      {"StartColumnObjects", TPropertyType::StringList, false},
      {"LargeHeadClassObjects", TPropertyType::StringList, false},
      {"MaxObjectsPerColumn", TPropertyType::Integer, true},
  }};
  return infos;
}

// The field behind a published property, of the one kind the property has. The string lists
// are read only: callers change their contents through GetListProp.
struct TClassChartFormatter::PropertySlot {
  std::string TClassChartFormatter::*Text = nullptr;
  int32_t TClassChartFormatter::*Ordinal = nullptr;
  TClassNameList TClassChartFormatter::*List = nullptr;
};

const TClassChartFormatter::PropertySlot& TClassChartFormatter::SlotOf(const TPropertyInfo& info) {
  // In the order of PublishedProperties.
  static const std::array<PropertySlot, 4> slots{{
      {&TClassChartFormatter::FileName, nullptr, nullptr},
      {nullptr, nullptr, &TClassChartFormatter::StartColumnObjects},
      {nullptr, nullptr, &TClassChartFormatter::LargeHeadClassObjects},
      {nullptr, &TClassChartFormatter::MaxObjectsPerColumn, nullptr},
  }};
  return slots.at(static_cast<size_t>(&info - PublishedProperties().data()));
}

bool TClassChartFormatterClass::InheritsFrom(const TClassChartFormatterClass& other) const {
  for (const TClassChartFormatterClass* c = this; c != nullptr; c = c->ClassParent()) {
    if (c == &other) return true;
  }
  return false;
}

TClassChartFormatter::TClassChartFormatter(const rtl::xml::Document& treeDocument)
    : TreeDocument(treeDocument) {
  LargeHeadClassObjects.Add("TPersistent");
  LargeHeadClassObjects.Add("TComponent");
}

constinit const TClassChartFormatterClass TClassChartFormatter::ClassInfo{
    "TClassChartFormatter", nullptr, &ConstructChartFormatter<TClassChartFormatter>};

const TPropertyInfo* TClassChartFormatter::FindProperty(std::string_view name) {
  for (const TPropertyInfo& info : PublishedProperties()) {
    if (rtl::SameText(info.Name, name)) return &info;
  }
  return nullptr;
}

const TPropertyInfo& TClassChartFormatter::PropertyOfType(std::string_view name,
                                                          TPropertyType type) const {
  const TPropertyInfo* info = FindProperty(name);
  if (info == nullptr) throw EPropertyError(rtl::Format("Unknown property: \"%s\"", {name}));
  if (info->Type != type) {
    throw EPropertyError(rtl::Format("Invalid property type: \"%s\"", {info->Name}));
  }
  return *info;
}

std::string TClassChartFormatter::GetStrProp(std::string_view name) const {
  return this->*SlotOf(PropertyOfType(name, TPropertyType::String)).Text;
}

void TClassChartFormatter::SetStrProp(std::string_view name, std::string_view value) {
  const TPropertyInfo& info = PropertyOfType(name, TPropertyType::String);
  if (!info.Writable)
    throw EPropertyError(rtl::Format("Property is read only: \"%s\"", {info.Name}));
  this->*SlotOf(info).Text = value;
}

int32_t TClassChartFormatter::GetOrdProp(std::string_view name) const {
  return this->*SlotOf(PropertyOfType(name, TPropertyType::Integer)).Ordinal;
}

void TClassChartFormatter::SetOrdProp(std::string_view name, int32_t value) {
  const TPropertyInfo& info = PropertyOfType(name, TPropertyType::Integer);
  if (!info.Writable)
    throw EPropertyError(rtl::Format("Property is read only: \"%s\"", {info.Name}));
  this->*SlotOf(info).Ordinal = value;
}

TClassNameList& TClassChartFormatter::GetListProp(std::string_view name) {
  return this->*SlotOf(PropertyOfType(name, TPropertyType::StringList)).List;
}

void TClassChartFormatter::BeginRootBox(Node) { DrawMode = dmLargeBox; }

void TClassChartFormatter::OutputClassEntry(Node) { DrawMode = dmNewClass; }

void TClassChartFormatter::BeginLargeHead(Node element) {
  BreakColumn(element);
  DrawMode = dmLargeHead;
}

void TClassChartFormatter::BreakColumn(Node) { ColumnFill = 0; }

void TClassChartFormatter::AscendLevel(Node, bool) { DrawMode = dmNewClass; }

void TClassChartFormatter::DescendLevel(Node) { DrawMode = dmNewChildClass; }

void TClassChartFormatter::RenderChart() {
  // Lookups go through the lists in their own order, ignoring ASCII case as lists do unless
  // told otherwise.
  StartColumnObjects.SetSorted(false);
  LargeHeadClassObjects.SetSorted(false);
  // Held-back elements belong to one rendering; none may come from an earlier, failed one.
  for (size_t i = 0; i < LargeHeadClassObjects.Count(); ++i) {
    LargeHeadClassObjects.SetObject(i, nullptr);
  }

  OpenChart();
  try {
    ColumnFill = 0;
    Depth = 0;
    const std::vector<Node> roots = ElementChildren(TreeDocument.DocumentElement());
    if (!roots.empty()) {
      BeginRootBox(roots.front());
      for (size_t i = 0; i < roots.size(); ++i) WalkClassElement(roots[i], i + 1 < roots.size());
    }

    std::vector<Node> heads;
    for (const TClassNameList::Entry& entry : LargeHeadClassObjects.Entries()) {
      if (entry.Ptr != nullptr) heads.emplace_back(entry.Ptr);
    }
    // Emptied before the heads are drawn, so a head's subtree draws its own large-head names
    // in place.
    LargeHeadClassObjects.Clear();
    for (size_t i = 0; i < heads.size(); ++i) {
      BeginLargeHead(heads[i]);
      WalkClassElement(heads[i], i + 1 < heads.size());
    }
  } catch (...) {
    // The rendering's own failure is the one to report; a failing close adds nothing to it.
    try {
      CloseChart();
    } catch (...) {
    }
    throw;
  }
  CloseChart();
}

void TClassChartFormatter::WalkClassElement(Node element, bool moreSiblings) {
  // An ancestor chain nests as deep as it is long, so the walk keeps its own stack of open
  // classes instead of recursing once per level. The hooks see exactly the order a
  // recursive walk would give.
  struct OpenClass {
    Node Element;
    bool MoreSiblings;
    std::vector<Node> Children;
    size_t Next = 0;  // the child to walk next
  };
  // Depth is back where it was on every path, a failing hook included.
  const rtl::RestoreOnExit<int32_t> restore(Depth);
  std::vector<OpenClass> open;

  // Starts a class one level below the current one; true when it has children to walk, so
  // that it stays open until they are done.
  const auto enter = [&](Node e, bool more) {
    ++Depth;
    const std::string name = e.NodeName();
    if (StartColumnObjects.IndexOf(name) >= 0 ||
        (ColumnFill > MaxObjectsPerColumn && Depth == 2)) {
      BreakColumn(e);
    } else if (long index = LargeHeadClassObjects.IndexOf(name); index >= 0) {
      // Held back with its whole subtree; a later element of the same name replaces it.
      LargeHeadClassObjects.SetObject(static_cast<size_t>(index), e.Raw());
      --Depth;
      return false;
    }
    OutputClassEntry(e);
    std::vector<Node> children = ElementChildren(e);
    if (children.empty()) {
      ++ColumnFill;
      --Depth;
      return false;
    }
    DescendLevel(children.front());
    open.push_back({e, more, std::move(children)});
    return true;
  };

  enter(element, moreSiblings);
  while (!open.empty()) {
    OpenClass& top = open.back();
    if (top.Next < top.Children.size()) {
      const size_t i = top.Next++;
      const Node child = top.Children[i];
      const bool more = i + 1 < top.Children.size();
      // top is not used past this point: entering the child may grow the stack.
      if (!enter(child, more)) DrawMode = dmNewClass;
      continue;
    }
    AscendLevel(top.Element, top.MoreSiblings);
    // A class counts toward its column only once its whole subtree is done.
    ++ColumnFill;
    --Depth;
    open.pop_back();
    if (!open.empty()) DrawMode = dmNewClass;  // a child of the class below is done
  }
}
