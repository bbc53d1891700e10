#pragma once
// RestoreOnExit: gives a variable a value for as long as a scope runs, and its earlier value
// back on every way out of it, an exception included.

#include <utility>

namespace rtl {

template <typename T>
class RestoreOnExit {
 public:
  // Keeps the variable's value and sets it to value.
  RestoreOnExit(T& slot, T value) : slot_(slot), saved_(std::exchange(slot, std::move(value))) {}
  // Keeps the variable's value; the scope may change it freely.
  explicit RestoreOnExit(T& slot) : slot_(slot), saved_(slot) {}
  ~RestoreOnExit() { slot_ = std::move(saved_); }
  RestoreOnExit(const RestoreOnExit&) = delete;
  RestoreOnExit& operator=(const RestoreOnExit&) = delete;

 private:
  T& slot_;
  T saved_;
};

}  // namespace rtl
