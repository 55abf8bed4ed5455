// Freed heap memory handed back to the system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/heap.h"

namespace {

// The resident size of this process in kB (Linux), -1 where it cannot be read.
long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = -1;
      status >> kb;
      return kb;
    }
    status.ignore(4096, '\n');
  }
  return -1;
}

}  // namespace

// Blocks below the size the C library maps on their own live inside its
// heap; freed below a block still in use they are not trimmed by free()
// itself, and stay resident until the program gives them back.
TEST(Heap, FreedBlocksInsideTheHeapGoBackToTheSystem) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only the GNU C library's own allocator keeps freed pages this way";
#else
  if (residentKb() < 0) GTEST_SKIP() << "no /proc/self/status";
  constexpr std::size_t kBlock = 100 * 1024, kBlocks = 200;  // 20 MB in all
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < kBlocks; ++i) {
    void* p = std::malloc(kBlock);
    ASSERT_NE(p, nullptr);
    std::memset(p, 1, kBlock);  // resident
    blocks.push_back(p);
  }
  void* above = std::malloc(kBlock);  // keeps the freed blocks off the heap's end
  ASSERT_NE(above, nullptr);
  std::memset(above, 1, kBlock);
  for (void* p : blocks) std::free(p);
  const long freed = residentKb();
  orv::returnFreedMemory();
  const long returned = residentKb();
  std::free(above);
  EXPECT_GT(freed - returned, 10 * 1024) << "resident " << freed << " kB after free, " << returned << " kB after";
#endif
}
