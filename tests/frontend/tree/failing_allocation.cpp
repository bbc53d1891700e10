// Replaced operator new and delete for the syntax-tree tests. Every form goes
// through malloc and free, so the sanitizer sees matching pairs whichever form
// a caller uses.

#include "tests/frontend/tree/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations still to pass before the armed one fails; negative: nothing
// armed.
int allocationsToPass = -1;
bool allocationRefused = false;

void* Allocate(std::size_t size) {
  if (allocationsToPass == 0) {
    allocationsToPass = -1;
    allocationRefused = true;
    throw std::bad_alloc();
  }
  if (allocationsToPass > 0) --allocationsToPass;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace tree_testing {

FailingAllocation::FailingAllocation(int skip) {
  allocationRefused = false;
  allocationsToPass = skip;
}

FailingAllocation::~FailingAllocation() { allocationsToPass = -1; }

bool FailingAllocation::Failed() const { return allocationRefused; }

}  // namespace tree_testing

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
