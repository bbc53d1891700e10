#pragma once
// The memory of syntax-tree elements. A run makes and frees elements by the million: a
// source file's tree holds thousands of small elements that all go at once when its engine
// ends, and the next file's tree is built from the same sizes again. The general heap
// sorts and merges every such block on the way back; with the free lists on, each size
// (rounded up to 16 bytes) keeps a list of free blocks of its own instead, so a block is
// reused as it is.
//
// The free lists are off until a program turns them on (tarvik does, first thing), so that
// every element of a test comes from the general heap, where a test can make one chosen
// allocation fail. Each thread has lists of its own, so that no lock is taken; blocks come
// from chunks that are never given back: the memory stays at the most that was alive at
// once, and a block freed on another thread than the one that made it joins that thread's
// list. Blocks above the largest size, and every block in the sanitizer builds (whose checks
// of freed memory must see each element's own block), come from the general heap.

#include <cstddef>

namespace element_pool {

// Turns the free lists on for the rest of the process, on every thread. Blocks made before
// join the lists when they are freed.
void UseFreeLists() noexcept;

// A block of at least size bytes, aligned for any element; std::bad_alloc when none can be
// had.
void* Allocate(std::size_t size);
// Gives back a block that Allocate gave for the same size.
void Free(void* block, std::size_t size) noexcept;

}  // namespace element_pool
