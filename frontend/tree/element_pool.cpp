// Free lists of element blocks by size, one set per thread.

#include "frontend/tree/element_pool.h"

#include <array>
#include <atomic>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ELEMENT_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ELEMENT_POOL_BYPASS 1
#endif
#endif

namespace element_pool {

namespace {

#ifdef ELEMENT_POOL_BYPASS
constexpr bool kPoolable = false;
#else
constexpr bool kPoolable = true;
#endif

constexpr std::size_t kGrain = 16;  // the alignment of the general heap's blocks
constexpr std::size_t kLargestPooled = 512;
constexpr std::size_t kChunkSize = 64 * 1024;

constexpr std::size_t SizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain; }

// Set once and never cleared: a block carved from a chunk must never reach the general heap.
std::atomic<bool> freeListsOn{false};

bool Pooled(std::size_t size) {
  return kPoolable && size <= kLargestPooled && freeListsOn.load(std::memory_order_relaxed);
}

struct FreeBlock {
  FreeBlock* Next;
};

class ThreadPool {
 public:
  void* Allocate(std::size_t size) {
    FreeBlock*& head = free_[SizeClass(size)];
    if (FreeBlock* block = head) {
      head = block->Next;
      return block;
    }
    const std::size_t rounded = SizeClass(size) * kGrain;
    if (static_cast<std::size_t>(chunkEnd_ - chunkNext_) < rounded) {
      // The rest of the old chunk, less than one block, is left unused.
      chunkNext_ = static_cast<char*>(::operator new(kChunkSize));
      chunkEnd_ = chunkNext_ + kChunkSize;
    }
    void* block = chunkNext_;
    chunkNext_ += rounded;
    return block;
  }

  void Free(void* block, std::size_t size) noexcept {
    FreeBlock*& head = free_[SizeClass(size)];
    head = ::new (block) FreeBlock{head};
  }

 private:
  std::array<FreeBlock*, SizeClass(kLargestPooled) + 1> free_{};
  char* chunkNext_ = nullptr;
  char* chunkEnd_ = nullptr;
};

// Constant-initialised and without a destructor: a thread's end gives back no chunk, since
// blocks of it may still be alive on another thread.
constinit thread_local ThreadPool pool;

}  // namespace

void UseFreeLists() noexcept { freeListsOn.store(true, std::memory_order_relaxed); }

void* Allocate(std::size_t size) {
  if (Pooled(size)) return pool.Allocate(size);
  // A heap block that may join a free list later has the size of its list's blocks.
  return ::operator new(kPoolable && size <= kLargestPooled ? SizeClass(size) * kGrain : size);
}

void Free(void* block, std::size_t size) noexcept {
  if (Pooled(size))
    pool.Free(block, size);
  else
    ::operator delete(block);
}

}  // namespace element_pool
