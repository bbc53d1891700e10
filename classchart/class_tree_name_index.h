#pragma once
// ClassTreeNameIndex: the elements below one XML element by name, ignoring ASCII case, with
// their places in document order, so that the class-tree engine finds a class's element in
// about the same time whatever the size and depth of the tree.
//
// A search gives the element that the walk of TClassTreeEngine::SearchTreeElement gives:
// among the elements of that name below the start node, a direct child before any deeper
// one, and below that the first in the order of the start node's subtrees, the same rule
// applied inside each. That walk goes down towards the first element of the name in
// document order and stops at the first element on its way that has a child of the name.
// Every element with a child of the name that lies at or after the start and before that
// first element is on the way, so the one it stops at is the first such "holder" at or
// after the start in document order, if that lies inside the start's subtree. The index
// keeps, for each name, the holders in document order with the first child of the name of
// each, which no later element changes, since elements are appended as last children.
//
// Document order is kept as labels of an order-maintenance list (OrderLabelList): every
// element has a label where it begins and one after its subtree ends.
//
// Watches: a caller that keeps what a search found can watch the search (start, name); Add
// tells it when a new element makes that search give another element. Only an element that
// is the first of its name under its parent can do so, and only for searches from its
// parent or an ancestor of it that met no holder before the parent.
//
// The index is built on first use from the tree as it stands and must then be told of every
// element appended below its root (Add). It serves one engine's pass of insertions, or the
// passes of every engine of a run, as long as only they add to the tree meanwhile; watches
// belong to the pass that is running.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "classchart/order_label_list.h"
#include "frontend/tree/name_index.h"
#include "rtl/xml_document.h"

class ClassTreeNameIndex {
 private:
  struct NameEntry;

 public:
  // An element the index holds, with its number in the index; empty for none.
  struct Position {
    rtl::xml::Node Element;
    uint32_t Record = UINT32_MAX;
    explicit operator bool() const noexcept { return static_cast<bool>(Element); }
  };
  // A name, ignoring ASCII case, as the index knows it.
  class Name {
   private:
    friend class ClassTreeNameIndex;
    NameEntry* entry_ = nullptr;
  };
  // One watch of a search; empty when nothing is watched.
  class Watch {
   public:
    explicit operator bool() const noexcept { return entry_ != nullptr; }

   private:
    friend class ClassTreeNameIndex;
    NameEntry* entry_ = nullptr;
    uint64_t serial_ = 0;
    uint32_t start_ = 0;
  };

  explicit ClassTreeNameIndex(rtl::xml::Node root);
  ClassTreeNameIndex(const ClassTreeNameIndex&) = delete;
  ClassTreeNameIndex& operator=(const ClassTreeNameIndex&) = delete;

  rtl::xml::Node Root() const noexcept { return root_; }

  // The root element's position; empty when there is no root element.
  Position RootPosition();
  Name NameOf(std::string_view name);

  // The element named name found from start; empty when there is none.
  Position Find(Position start, Name name);

  // Records element, childless, named name and just appended as the last child of parent;
  // appends to changed the watchers of the searches whose result it changes, whose watches
  // end. Its position.
  Position Add(Position parent, rtl::xml::Node element, Name name, std::vector<const void*>& changed);

  // Watches the search (start, name) for watcher.
  Watch WatchSearch(Position start, Name name, const void* watcher);
  void Unwatch(Watch& watch);  // nothing when the watch ended already

  // The first element below start named name, ignoring ASCII case, in the order the
  // class-tree engine searches (direct children first, then each element child's subtree
  // in turn by the same rule), found by walking the tree; stepped counts the nodes looked at.
  static rtl::xml::Node SearchByWalk(rtl::xml::Node start, std::string_view name, uint64_t& stepped);

  // The labels of document order rewritten so far, for the tests that bound what insertion
  // costs.
  uint64_t LabelsRewritten() const noexcept { return order_.Relabelled(); }

 private:
  using Record = uint32_t;  // an element's number in records_
  static constexpr Record kNoRecord = UINT32_MAX;

  struct Place {
    rtl::xml::Node Element;
    OrderLabelList::Item Begin;  // before the element's subtree
    OrderLabelList::Item End;    // after it
  };
  // Orders holders and watches by the place of their element in the document.
  struct ByPlace {
    const ClassTreeNameIndex* Index;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const uint64_t left = Index->BeginLabel(a.At);
      const uint64_t right = Index->BeginLabel(b.At);
      return left < right || (left == right && a.Serial < b.Serial);
    }
  };
  struct Holder {
    Record At;           // the element that has children of the name
    uint64_t Serial;     // 0: holders of one name have places of their own
    Record First;        // its first child of the name
  };
  struct Watched {
    Record At;        // the search's start
    uint64_t Serial;  // from 1, one for each watch
    const void* Watcher;
  };
  using Watches = std::set<Watched, ByPlace>;
  struct NameEntry {
    explicit NameEntry(const ClassTreeNameIndex* index) : Holders(ByPlace{index}) {}
    std::set<Holder, ByPlace> Holders;
    std::unique_ptr<Watches> Watched;  // made for the first watch: few names are watched
  };

  void Build();
  Position At(Record record) const { return {records_[record].Element, record}; }
  uint64_t BeginLabel(Record record) const noexcept { return order_.Label(records_[record].Begin); }
  uint64_t EndLabel(Record record) const noexcept { return order_.Label(records_[record].End); }
  bool Inside(Record outer, Record inner) const noexcept {
    return BeginLabel(outer) <= BeginLabel(inner) && EndLabel(inner) <= EndLabel(outer);
  }

  rtl::xml::Node root_;
  bool built_ = false;
  uint64_t serial_ = 0;
  OrderLabelList order_;
  std::vector<Place> records_;
  CaseBlindMap<NameEntry> names_;
};
