#pragma once
// TClassChartFormatter walks the XML class tree depth first and calls one virtual hook per
// event of the chart: draw a class, go down a level, come back up, start a column, start a
// large head. It decides the order of the walk, where columns break and which classes are
// held back as large heads; descendants turn the hooks into output.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "rtl/exceptions.h"
#include "rtl/string_list.h"
#include "rtl/xml_document.h"

class TClassChartFormatter;

// A name list of the formatter; an entry's object is the element held back under that name.
using TClassNameList = rtl::StringList<_xmlNode>;

// A class reference to a formatter class. The caller picks the class as a value and creates
// an instance through it, the way a virtual constructor is called through a class reference.
class TClassChartFormatterClass {
 public:
  using Constructor = std::unique_ptr<TClassChartFormatter> (*)(const rtl::xml::Document&);

  constexpr TClassChartFormatterClass(std::string_view className,
                                      const TClassChartFormatterClass* parent,
                                      Constructor constructor)
      : className_(className), parent_(parent), constructor_(constructor) {}
  TClassChartFormatterClass(const TClassChartFormatterClass&) = delete;
  TClassChartFormatterClass& operator=(const TClassChartFormatterClass&) = delete;

  std::string_view ClassName() const { return className_; }
  const TClassChartFormatterClass* ClassParent() const { return parent_; }
  bool InheritsFrom(const TClassChartFormatterClass& other) const;

  // Creates a formatter of this class on the tree document (lent, not owned).
  std::unique_ptr<TClassChartFormatter> Create(const rtl::xml::Document& treeDocument) const {
    return constructor_(treeDocument);
  }

 private:
  std::string_view className_;
  const TClassChartFormatterClass* parent_;
  Constructor constructor_;
};

// The constructor a class reference calls for formatter class T.
template <typename T>
std::unique_ptr<TClassChartFormatter> ConstructChartFormatter(const rtl::xml::Document& doc) {
  return std::make_unique<T>(doc);
}

// A published property named that does not exist, does not have the asked type or cannot be
// written.
class EPropertyError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EPropertyError"; }
};

enum class TPropertyType { String, Integer, StringList };

struct TPropertyInfo {
  std::string_view Name;
  TPropertyType Type;
  bool Writable;
};

class TClassChartFormatter {
 public:
  // Values of DrawMode: how OutputClassEntry draws the next class.
  static constexpr int32_t dmNewClass = 0;       // a further class at its level
  static constexpr int32_t dmNewChildClass = 1;  // the first child of a class
  static constexpr int32_t dmLargeHead = 2;      // a class held back as a large head
  static constexpr int32_t dmLargeBox = 3;       // the first root class

  explicit TClassChartFormatter(const rtl::xml::Document& treeDocument);
  virtual ~TClassChartFormatter() = default;
  TClassChartFormatter(const TClassChartFormatter&) = delete;
  TClassChartFormatter& operator=(const TClassChartFormatter&) = delete;

  // The class reference of this class; ClassType is that of the object's own class.
  static const TClassChartFormatterClass ClassInfo;
  virtual const TClassChartFormatterClass& ClassType() const { return ClassInfo; }

  // Draws the whole tree document. CloseChart runs on every path once OpenChart succeeded.
  void RenderChart();
  // Draws one class and its subtree; moreSiblings tells whether another sibling follows.
  void WalkClassElement(rtl::xml::Node element, bool moreSiblings);

  // Published properties, reachable by name (ignoring ASCII case) in this order: FileName,
  // StartColumnObjects, LargeHeadClassObjects, MaxObjectsPerColumn.
  static std::span<const TPropertyInfo> PublishedProperties();
  static const TPropertyInfo* FindProperty(std::string_view name);  // nullptr when absent
  std::string GetStrProp(std::string_view name) const;
  void SetStrProp(std::string_view name, std::string_view value);
  int32_t GetOrdProp(std::string_view name) const;
  void SetOrdProp(std::string_view name, int32_t value);
  // The list behind a string-list property: its contents change, the list itself does not.
  TClassNameList& GetListProp(std::string_view name);

  const std::string& GetFileName() const { return FileName; }
  void SetFileName(std::string_view value) { FileName = value; }
  int32_t GetMaxObjectsPerColumn() const { return MaxObjectsPerColumn; }
  void SetMaxObjectsPerColumn(int32_t value) { MaxObjectsPerColumn = value; }
  TClassNameList& GetStartColumnObjects() { return StartColumnObjects; }
  TClassNameList& GetLargeHeadClassObjects() { return LargeHeadClassObjects; }

 protected:
  // The hooks. The base behaviour only keeps DrawMode and ColumnFill: BeginRootBox sets
  // dmLargeBox, OutputClassEntry and AscendLevel dmNewClass, DescendLevel dmNewChildClass,
  // BreakColumn empties the column, and BeginLargeHead breaks the column, then sets
  // dmLargeHead.
  virtual void BeginRootBox(rtl::xml::Node firstRootClass);
  virtual void OutputClassEntry(rtl::xml::Node element);
  virtual void BeginLargeHead(rtl::xml::Node element);
  virtual void BreakColumn(rtl::xml::Node element);
  virtual void AscendLevel(rtl::xml::Node element, bool moreSiblings);
  virtual void DescendLevel(rtl::xml::Node firstChild);
  virtual void OpenChart() {}
  virtual void CloseChart() {}

  int32_t DrawMode = dmNewClass;  // kept from one rendering to the next
  const rtl::xml::Document& TreeDocument;
  int32_t ColumnFill = 0;  // classes completed in the current column
  std::string FileName;    // empty: standard output
  TClassNameList LargeHeadClassObjects;
  int32_t Depth = 0;  // 1 for a root class or a large head
  int32_t MaxObjectsPerColumn = 60;
  TClassNameList StartColumnObjects;

 private:
  struct PropertySlot;
  static const PropertySlot& SlotOf(const TPropertyInfo& info);
  const TPropertyInfo& PropertyOfType(std::string_view name, TPropertyType type) const;
};
