#include "classchart/class_tree_name_index.h"

#include <iterator>
#include <utility>

#include "rtl/string_list.h"

using rtl::xml::Node;
using rtl::xml::NodeType;

ClassTreeNameIndex::ClassTreeNameIndex(Node root) : root_(root) {}

// Every element from the root down, walked without recursion: the items of document order
// are numbered as the walk enters and leaves each element, and labelled when it is done.
void ClassTreeNameIndex::Build() {
  built_ = true;
  if (!root_) return;
  struct Level {
    Record At;
    Node Next;  // the next child to look at
  };
  std::vector<Level> levels;
  std::vector<std::pair<Record, Record>> children;  // (parent, child) below the root, in document order
  OrderLabelList::Item item = 0;
  const auto enter = [&](Node element) {
    levels.push_back({static_cast<Record>(records_.size()), element.FirstChild()});
    records_.push_back({element, item++, 0});
  };
  enter(root_);
  while (!levels.empty()) {
    Node child = levels.back().Next;
    while (child && child.Type() != NodeType::Element) child = child.NextSibling();
    if (!child) {
      records_[levels.back().At].End = item++;
      levels.pop_back();
      continue;
    }
    levels.back().Next = child.NextSibling();
    children.emplace_back(levels.back().At, static_cast<Record>(records_.size()));
    enter(child);
  }
  order_.Reset(item);
  names_.reserve(children.size());
  // In document order, so that an earlier child of a name stays its parent's first.
  for (const auto& [parent, child] : children)
    names_.try_emplace(records_[child].Element.NodeName(), this).first->second.Holders.insert(Holder{parent, 0, child});
}

ClassTreeNameIndex::Position ClassTreeNameIndex::RootPosition() {
  if (!built_) Build();
  if (!root_) return {};
  return At(0);
}

ClassTreeNameIndex::Name ClassTreeNameIndex::NameOf(std::string_view name) {
  if (!built_) Build();
  Name key;
  key.entry_ = &names_.try_emplace(std::string(name), this).first->second;
  return key;
}

ClassTreeNameIndex::Position ClassTreeNameIndex::Find(Position start, Name name) {
  const std::set<Holder, ByPlace>& holders = name.entry_->Holders;
  const auto holder = holders.lower_bound(Holder{start.Record, 0, kNoRecord});
  if (holder == holders.end() || !Inside(start.Record, holder->At)) return {};
  return At(holder->First);
}

ClassTreeNameIndex::Position ClassTreeNameIndex::Add(Position parent, Node element, Name name,
                                                     std::vector<const void*>& changed) {
  const auto added = static_cast<Record>(records_.size());
  const OrderLabelList::Item begin = order_.InsertBefore(records_[parent.Record].End);
  const OrderLabelList::Item end = order_.InsertAfter(begin);
  records_.push_back({element, begin, end});

  NameEntry& entry = *name.entry_;
  const auto [holder, fresh] = entry.Holders.insert(Holder{parent.Record, 0, added});
  if (!fresh) return At(added);  // a later child of a holder changes no search
  if (entry.Watched == nullptr) return At(added);
  // The searches that now stop at the parent: from the parent or an ancestor of it, with no
  // holder between their start and the parent in document order.
  Watches& watches = *entry.Watched;
  auto watch = holder == entry.Holders.begin()
                   ? watches.begin()
                   : watches.upper_bound(Watched{std::prev(holder)->At, UINT64_MAX, nullptr});
  while (watch != watches.end() && BeginLabel(watch->At) <= BeginLabel(parent.Record)) {
    if (Inside(watch->At, parent.Record)) {
      changed.push_back(watch->Watcher);
      watch = watches.erase(watch);
    } else {
      ++watch;
    }
  }
  return At(added);
}

ClassTreeNameIndex::Watch ClassTreeNameIndex::WatchSearch(Position start, Name name, const void* watcher) {
  Watch watch;
  watch.entry_ = name.entry_;
  watch.serial_ = ++serial_;
  watch.start_ = start.Record;
  if (watch.entry_->Watched == nullptr) watch.entry_->Watched = std::make_unique<Watches>(ByPlace{this});
  watch.entry_->Watched->insert(Watched{start.Record, watch.serial_, watcher});
  return watch;
}

void ClassTreeNameIndex::Unwatch(Watch& watch) {
  if (watch) watch.entry_->Watched->erase(Watched{watch.start_, watch.serial_, nullptr});
  watch = Watch();
}

// The pending stack holds, for each level entered, the next child whose subtree is due.
Node ClassTreeNameIndex::SearchByWalk(Node start, std::string_view name, uint64_t& stepped) {
  const auto matchingChild = [&](Node parent) {
    for (Node child = parent.FirstChild(); child; child = child.NextSibling(), ++stepped)
      if (child.Type() == NodeType::Element && rtl::SameText(child.NodeName(), name)) return child;
    return Node();
  };
  if (const Node found = matchingChild(start)) return found;
  std::vector<Node> pending{start.FirstChild()};
  while (!pending.empty()) {
    Node& next = pending.back();
    while (next && next.Type() != NodeType::Element) next = next.NextSibling();
    if (!next) {
      pending.pop_back();
      continue;
    }
    const Node entered = next;
    next = next.NextSibling();
    if (const Node found = matchingChild(entered)) return found;
    pending.push_back(entered.FirstChild());
  }
  return {};
}
