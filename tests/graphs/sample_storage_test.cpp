// The storage of the start-up simulation's samples: a run's block is the
// next run's, memory stays at one run's worth, large blocks are whole
// aligned huge pages, and a request the system cannot meet throws.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <optional>

#include "graphs/startup_simulation.h"
#include "headless/startup_check.h"

using namespace orv;
using namespace orv::graphs;
namespace ss = orv::graphs::sample_storage;

namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;

}  // namespace

// Other tests of this program leave the store as they found it apart from
// its one free block, so every count here is taken against the holding
// before.
TEST(SampleStorage, ARunReusesTheBlockOfTheLastAndMemoryStaysAtOneRun) {
  ASSERT_TRUE(prepareSampleStorage());
  const ss::Holding before = ss::holding();
  ASSERT_EQ(before.freeBlocks, 1u);
  ASSERT_GE(before.freeBytes, 16 * kMB);

  const void* first = nullptr;
  {
    const StartupResult r = simulateStartup(headless::defaultDesignInputs());
    ASSERT_EQ(r.status, StartupResult::Status::Ok);
    first = r.samples.data();
    const ss::Holding during = ss::holding();
    EXPECT_EQ(during.blocksInUse, before.blocksInUse + 1);
    EXPECT_EQ(during.freeBlocks, 0u) << "the run took the prepared block";
  }
  EXPECT_EQ(ss::holding().freeBlocks, 1u);

  // The graph's pattern is one run at a time, but two held at once (a copy,
  // a check beside the window) must not leave two runs' worth behind.
  std::optional<StartupResult> a(simulateStartup(headless::defaultDesignInputs()));
  EXPECT_EQ(a->samples.data(), first) << "the second run writes where the first did";
  std::optional<StartupResult> b(*a);
  EXPECT_NE(b->samples.data(), a->samples.data());
  EXPECT_EQ(ss::holding().blocksInUse, before.blocksInUse + 2);
  a.reset();
  b.reset();
  const ss::Holding after = ss::holding();
  EXPECT_EQ(after.blocksInUse, before.blocksInUse);
  EXPECT_EQ(after.freeBlocks, 1u);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

TEST(SampleStorage, LargeBlocksAreWholeAlignedHugePagesSmallOnesTheHeaps) {
  const struct {
    std::size_t bytes;
    std::size_t stored;  // bytes the store holds for it; 0: from the heap
  } cases[] = {
      {100, 0},
      {ss::kLeastStoredBytes - 1, 0},
      {ss::kLeastStoredBytes, 2 * kMB},
      {2 * kMB, 2 * kMB},
      {2 * kMB + 1, 4 * kMB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const ss::Holding before = ss::holding();
    // Past the free block, so that a new block is mapped for it.
    const std::size_t extra = c.stored ? before.freeBytes : 0;
    void* p = ss::take(c.bytes + extra);
    const ss::Holding during = ss::holding();
    EXPECT_EQ(during.blocksInUse - before.blocksInUse, c.stored ? 1u : 0u);
    if (c.stored) {
      EXPECT_EQ(during.bytesInUse - before.bytesInUse, c.stored + extra);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % (2 * kMB), 0u);
    }
    static_cast<volatile char*>(p)[c.bytes + extra - 1] = 1;  // the whole block is writable
    ss::give(p, c.bytes + extra);
    const ss::Holding after = ss::holding();
    EXPECT_EQ(after.blocksInUse, before.blocksInUse);
    EXPECT_LE(after.freeBlocks, 1u);
    // The larger block is kept for the next run.
    if (c.stored) {
      EXPECT_EQ(after.freeBytes, c.stored + extra);
    }
  }
}

TEST(SampleStorage, ARequestTheSystemCannotMeetThrowsAndLeavesTheStoreAsItWas) {
  const ss::Holding before = ss::holding();
  for (const std::size_t bytes : {std::size_t{1} << 60, static_cast<std::size_t>(-1) - 1}) {
    SCOPED_TRACE(bytes);
    EXPECT_THROW(ss::take(bytes), std::bad_alloc);
  }
  SampleAllocator<TimeDomainSample> alloc;
  EXPECT_THROW(alloc.allocate(static_cast<std::size_t>(-1) / 8), std::bad_alloc);
  const ss::Holding after = ss::holding();
  EXPECT_EQ(after.blocksInUse, before.blocksInUse);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}
