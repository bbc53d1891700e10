#pragma once
// Makes one chosen allocation of the test program fail with std::bad_alloc, so
// a test can see what an operation hands back or frees when it runs out of
// memory. The program's operator new and delete are replaced for this
// (failing_allocation.cpp); they behave as the standard ones while no
// failure is armed.

namespace tree_testing {

// While it lives, the allocation after the next `skip` allocations fails
// (once).
class FailingAllocation {
 public:
  explicit FailingAllocation(int skip = 0);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;

  // Whether the armed allocation has been reached and refused.
  bool Failed() const;
};

}  // namespace tree_testing
