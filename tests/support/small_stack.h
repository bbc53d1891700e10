#pragma once
// Runs code on a thread whose stack is small, so that code recursing as deep as a long chain
// overflows there in every build, where the main thread's larger stack might still hold it.

#include <cstddef>
#include <functional>

namespace testing_support {

// Runs body on a thread of its own whose stack holds stackBytes, and waits for it. An
// exception from body fails the test.
void RunOnSmallStack(size_t stackBytes, const std::function<void()>& body);

// Ample for walks that keep their own stack; far too small for a recursion 100,000 levels deep.
inline constexpr size_t kSmallStackBytes = size_t{2} << 20;

}  // namespace testing_support
