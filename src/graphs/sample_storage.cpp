#include "graphs/sample_storage.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace orv::graphs::sample_storage {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t wholeHugePages(std::size_t bytes) {
  if (bytes > static_cast<std::size_t>(-1) - kHugePage) throw std::bad_alloc();
  return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

struct Block {
  void* at = nullptr;
  std::size_t bytes = 0;
};

// A mapping of `bytes` (whole huge pages) that starts on a huge page: map
// one page more and cut off what lies before and after the aligned span.
Block mapBlock(std::size_t bytes) {
  void* raw = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t at = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  const std::size_t before = at - start, after = kHugePage - before;
  if (before > 0) munmap(raw, before);
  if (after > 0) munmap(reinterpret_cast<void*>(at + bytes), after);
#ifdef MADV_HUGEPAGE
  // Advice only: where the system has no huge pages the block faults in
  // small pages as any other memory.
  (void)madvise(reinterpret_cast<void*>(at), bytes, MADV_HUGEPAGE);
#endif
  return {reinterpret_cast<void*>(at), bytes};
}

void unmapBlock(const Block& b) {
  if (b.at) munmap(b.at, b.bytes);
}

class Store {
 public:
  Store() { inUse_.reserve(16); }

  Block take(std::size_t bytes) {
    const std::size_t want = wholeHugePages(bytes);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (free_.at && free_.bytes >= want) {
        inUse_.push_back(free_);  // when it throws, the block stays free
        const Block b = free_;
        free_ = {};
        return b;
      }
    }
    const Block b = mapBlock(want);
    try {
      std::lock_guard<std::mutex> lock(mutex_);
      inUse_.push_back(b);
    } catch (...) {
      unmapBlock(b);
      throw;
    }
    return b;
  }

  // Keeps one free block, the larger, so that memory stays at one run's
  // worth however many runs were held at once. False when the block is not
  // the store's.
  bool give(void* at) noexcept {
    Block dropped{};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto it = std::find_if(inUse_.begin(), inUse_.end(), [at](const Block& b) { return b.at == at; });
      if (it == inUse_.end()) return false;
      const Block b = *it;
      inUse_.erase(it);
      if (!free_.at) {
        free_ = b;
      } else if (b.bytes > free_.bytes) {
        dropped = free_;
        free_ = b;
      } else {
        dropped = b;
      }
    }
    unmapBlock(dropped);
    return true;
  }

  Holding holding() {
    std::lock_guard<std::mutex> lock(mutex_);
    Holding h;
    h.blocksInUse = inUse_.size();
    for (const Block& b : inUse_) h.bytesInUse += b.bytes;
    h.freeBlocks = free_.at ? 1 : 0;
    h.freeBytes = free_.bytes;
    return h;
  }

 private:
  std::mutex mutex_;
  std::vector<Block> inUse_;
  Block free_;
};

// Never destroyed: a result that lives in a static object gives its block
// back after every other destructor has run.
Store& store() {
  static Store* s = new Store;
  return *s;
}

thread_local bool heapOnThisThread = false;

}  // namespace

void* takeFromStore(std::size_t bytes) {
  if (bytes < kLeastStoredBytes) return ::operator new(bytes);
  return store().take(bytes).at;
}

void* take(std::size_t bytes) { return heapOnThisThread ? ::operator new(bytes) : takeFromStore(bytes); }

// A large block is the store's when the store holds it and the heap's
// otherwise, whichever thread gives it back: it may have been taken while a
// HeapOnThisThread was alive or not.
void give(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes < kLeastStoredBytes || !store().give(block)) ::operator delete(block);
}

HeapOnThisThread::HeapOnThisThread() : before_(heapOnThisThread) { heapOnThisThread = true; }
HeapOnThisThread::~HeapOnThisThread() { heapOnThisThread = before_; }

bool prepare(std::size_t bytes) {
  if (bytes < kLeastStoredBytes) return true;
  Block b;
  try {
    b = store().take(bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // One write to every small page puts the whole block in place.
  auto* p = static_cast<volatile unsigned char*>(b.at);
  for (std::size_t i = 0; i < b.bytes; i += 4096) p[i] = 0;
  (void)store().give(b.at);
  return true;
}

Holding holding() { return store().holding(); }

}  // namespace orv::graphs::sample_storage
