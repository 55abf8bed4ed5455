#pragma once
// The memory that holds a start-up simulation's samples.
//
// A run stores some 15 MB of samples. Memory new to the process is handed
// over by the system page by page, each page cleared on its first write,
// and the first runs of a process spent a third of their time there (the
// C library's heap grows and hands back such blocks as its thresholds
// move, so the first several runs paid it). Blocks of 1 MB and more are
// therefore taken from a store that keeps the block a run gave back for
// the next run: memory stays at one run's worth after the first run, and
// every later run writes to pages that are already in place. Blocks are
// whole 2 MB pages, aligned to them and marked for huge pages, so that the
// first writes to a new block fault 2 MB at a time where the system allows.
//
// Smaller blocks come from the ordinary heap. The store is shared by every
// thread and survives to the end of the program.
#include <cstddef>
#include <new>

namespace orv::graphs {

namespace sample_storage {

// Blocks from this size up come from the store.
inline constexpr std::size_t kLeastStoredBytes = std::size_t{1} << 20;

// A block of at least `bytes` (any alignment up to the heap's); throws
// std::bad_alloc when the system has no memory for it.
void* take(std::size_t bytes);
// Gives back a block that take(bytes) or takeFromStore(bytes) returned,
// with the same size.
void give(void* block, std::size_t bytes) noexcept;
// As take, but a large block comes from the store on any thread, a
// HeapOnThisThread or not: for a block that a worker takes and gives back
// at every batch of its runs, which its thread's heap would keep for good
// after the last (the store keeps one free block for the whole program).
void* takeFromStore(std::size_t bytes);

// Makes sure the store holds a free block of at least `bytes` whose every
// page is in place, so that the next run of that size writes to none for
// the first time. Returns false when the system refused the memory (the
// runs then take their blocks as they go).
bool prepare(std::size_t bytes);

// What the store holds: blocks in use by samples and free blocks, with
// their bytes.
struct Holding {
  std::size_t blocksInUse = 0, bytesInUse = 0, freeBlocks = 0, freeBytes = 0;
};
Holding holding();

// While one is alive, the blocks its thread takes come from the ordinary
// heap, whatever their size. A worker thread's runs hold their blocks
// side by side with the program's: from the store, each would map a block
// of its own and unmap it again (the store keeps one free block), at a cost
// to every thread of the program; the heap's arena of the thread keeps its
// block for the thread's next run.
class HeapOnThisThread {
 public:
  HeapOnThisThread();
  ~HeapOnThisThread();
  HeapOnThisThread(const HeapOnThisThread&) = delete;
  HeapOnThisThread& operator=(const HeapOnThisThread&) = delete;

 private:
  bool before_;
};

}  // namespace sample_storage

// The allocator of the sample vectors: large blocks from the store above,
// small ones from the heap.
template <class T>
struct SampleAllocator {
  using value_type = T;
  SampleAllocator() = default;
  template <class U>
  SampleAllocator(const SampleAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(sample_storage::take(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { sample_storage::give(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const SampleAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace orv::graphs
