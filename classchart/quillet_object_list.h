#pragma once
// TObjectList: a list that owns the objects it holds and frees them, from the first to the
// last, when it is freed. The documentation engine keeps its description documents in one.

#include <cstddef>
#include <memory>
#include <vector>

template <typename T>
class TObjectList {
 public:
  TObjectList() = default;
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;
  // Frees in index order; std::vector leaves the order of destruction to the library.
  ~TObjectList() {
    for (std::unique_ptr<T>& item : items_) item.reset();
  }

  // Takes ownership; a null item is kept as an empty slot and skipped when freeing.
  size_t Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return items_.size() - 1;
  }
  size_t Count() const noexcept { return items_.size(); }
  T* Items(size_t index) const { return items_.at(index).get(); }
  T* operator[](size_t index) const { return Items(index); }

 private:
  std::vector<std::unique_ptr<T>> items_;
};
