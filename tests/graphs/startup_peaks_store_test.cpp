// The kept peaks of start-up runs: a run handed to a worker thread gives,
// to the bit, what the same run simulated on the asking thread gives, a
// failed run its message, and each run is simulated once.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "catalogue/ic/target_traits.h"
#include "graphs/sample_storage.h"
#include "graphs/startup_peaks_store.h"
#include "headless/startup_check.h"
#include "same_startup_peaks.h"

using namespace orv;
using namespace orv::graphs;
using orv::testsupport::expectSamePeaks;

namespace {

using Case = orv::testsupport::StartupCase;

std::vector<Case> cases() {
  const StartupInputs base = headless::defaultDesignInputs();
  StartupInputs noPreheat = base, neverIgnites = base, refused = base, otherTank = base;
  noPreheat.target = 9;
  neverIgnites.ignitionVoltage = 1e5;
  refused.deadTime = 0;  // no step can follow it
  otherTank.tankC *= 1.5;
  return {{"the default design", base},
          {"without preheat", noPreheat},
          {"never ignites", neverIgnites},
          {"refused inputs", refused},
          {"another tank", otherTank}};
}

std::size_t heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

}  // namespace

// Asked for in the order they were handed over, the runs are mostly the
// workers'; in the reverse order the last ones are simulated by the asking
// thread before any worker reaches them, and while it waits for one a worker
// has begun it simulates those after it.
TEST(StartupPeaksStore, RunsOnWorkersGiveThePeaksOfRunsSimulatedAtOnce) {
  const std::vector<Case> all = cases();
  for (const int workers : {1, 3})
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(testing::Message() << workers << " workers" << (reversed ? ", asked in reverse" : ""));
      StartupPeaksStore store(workers);
      ASSERT_EQ(store.workers(), workers);
      for (const Case& c : all) store.prefetch(c.in);
      for (const Case& c : all) store.prefetch(c.in);  // under way or kept: not handed over again
      EXPECT_EQ(store.size(), all.size());
      std::vector<Case> asked = all;
      if (reversed) std::reverse(asked.begin(), asked.end());
      for (const Case& c : asked) {
        SCOPED_TRACE(c.what);
        const StartupPeaksResult want = simulateStartupPeaks(c.in);
        expectSamePeaks(store.peaks(c.in), want);
        expectSamePeaks(store.peaks(c.in), want);  // kept
      }
      EXPECT_EQ(store.size(), all.size());
      const StartupPeaksResult refused = store.peaks(all[3].in);
      EXPECT_EQ(refused.status, StartupResult::Status::Failed);
      EXPECT_TRUE(refused.message.startsWith(QLatin1String(kGenerationError))) << refused.message.toStdString();
    }
}

// Without workers the runs handed over wait for the caller: the one it asks
// for is simulated with those after it, up to a batch, side by side; more
// runs than a batch, asked for in either order, each give their own peaks.
TEST(StartupPeaksStore, WithoutWorkersRunsHandedOverAreSimulatedInBatchesWhenAskedFor) {
  std::vector<StartupInputs> runs;
  for (const Case& c : cases()) runs.push_back(c.in);
  for (int i = 1; runs.size() < StartupPeaksStore::kRunsTogether + 5; ++i) {
    StartupInputs in = headless::defaultDesignInputs();
    in.tankL *= 1 + 0.03 * i;
    in.target = i % 2 ? 9 : 1;
    runs.push_back(in);
  }
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "asked in reverse" : "asked in order");
    StartupPeaksStore store(0);
    EXPECT_EQ(store.workers(), 0);
    for (const StartupInputs& in : runs) store.prefetch(in);
    EXPECT_EQ(store.size(), runs.size()) << "kept as handed over";
    std::vector<StartupInputs> asked = runs;
    if (reversed) std::reverse(asked.begin(), asked.end());
    for (const StartupInputs& in : asked) {
      const StartupPeaksResult want = simulateStartupPeaks(in);
      expectSamePeaks(store.peaks(in), want);
      expectSamePeaks(store.peaks(in), want);  // kept
    }
    EXPECT_EQ(store.size(), runs.size());
  }
  // One not handed over is simulated when asked for, and kept.
  StartupPeaksStore store(0);
  const StartupInputs in = headless::defaultDesignInputs();
  expectSamePeaks(store.peaks(in), simulateStartupPeaks(in));
  EXPECT_EQ(store.size(), 1u);
}

// A run reads of its IC only whether it starts without preheat: the ten
// ICs' runs of one design are two runs, and each IC's peaks from the store
// are the very peaks of its own run.
TEST(StartupPeaksStore, ICsThatStartAlikeShareARun) {
  StartupPeaksStore store(0);
  const StartupInputs base = headless::defaultDesignInputs();
  for (int target = 0; target < ic::kTargetCount; ++target) {
    StartupInputs in = base;
    in.target = target;
    store.prefetch(in);
  }
  EXPECT_EQ(store.size(), 2u);
  for (int target = 0; target < ic::kTargetCount; ++target) {
    SCOPED_TRACE(testing::Message() << "target " << target);
    StartupInputs in = base;
    in.target = target;
    expectSamePeaks(store.peaks(in), simulateStartupPeaks(in));
  }
  EXPECT_EQ(store.size(), 2u);
}

// Runs dropped before a worker began them are simulated when asked for;
// those begun or done stay kept.
TEST(StartupPeaksStore, ADroppedRunIsSimulatedWhenAskedFor) {
  std::vector<StartupInputs> runs;
  for (int i = 0; i < 12; ++i) {
    StartupInputs in = headless::defaultDesignInputs();
    in.tankC *= 1 + 0.02 * i;
    runs.push_back(in);
  }
  StartupPeaksStore store(1);
  for (const StartupInputs& in : runs) store.prefetch(in);
  store.dropPending();
  EXPECT_LT(store.size(), runs.size()) << "one worker cannot have begun twelve runs";
  for (const StartupInputs& in : runs) expectSamePeaks(store.peaks(in), simulateStartupPeaks(in));
  EXPECT_EQ(store.size(), runs.size());
}

// A worker's runs take their samples from the heap, not from the store that
// keeps one free block for the program's runs, and a block goes back where
// it came from on whichever thread frees it.
TEST(SampleStorage, AWorkersRunsUseTheHeapAndTheirBlocksGoBackAnywhere) {
  const StartupInputs in = headless::defaultDesignInputs();
  const sample_storage::Holding before = sample_storage::holding();
  const std::size_t heapBefore = heapInUse();
  std::optional<StartupResult> kept;
  std::thread worker([&] {
    const sample_storage::HeapOnThisThread heap;
    kept.emplace(simulateStartup(in));
    EXPECT_EQ(sample_storage::holding().blocksInUse, before.blocksInUse);
  });
  worker.join();
  ASSERT_EQ(kept->status, StartupResult::Status::Ok);
  EXPECT_GT(kept->samples.size(), 100000u);
  kept.reset();  // a heap block given back where no HeapOnThisThread is alive
  const sample_storage::Holding after = sample_storage::holding();
  EXPECT_EQ(after.blocksInUse, before.blocksInUse);
  EXPECT_EQ(after.freeBlocks, before.freeBlocks);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
  EXPECT_LT(heapInUse(), heapBefore + (std::size_t{1} << 20)) << "the run's 13 MB went back to the heap";
  // And a store block given back on a thread that takes from the heap.
  std::optional<StartupResult> fromStore(simulateStartup(in));
  EXPECT_EQ(sample_storage::holding().blocksInUse, before.blocksInUse + 1);
  std::thread([&] {
    const sample_storage::HeapOnThisThread heap;
    fromStore.reset();
  }).join();
  EXPECT_EQ(sample_storage::holding().blocksInUse, before.blocksInUse);
}

// A batch's preheat points come from the store even on a worker's thread,
// whose heap would keep them after its last batch; small ones from the heap.
TEST(SampleStorage, BlocksTakenFromTheStoreComeFromItOnAWorkersThreadToo) {
  const sample_storage::Holding before = sample_storage::holding();
  std::thread([&] {
    const sample_storage::HeapOnThisThread heap;
    const std::size_t big = std::size_t{11} << 20, small = std::size_t{64} << 10;
    void* const a = sample_storage::takeFromStore(big);
    void* const b = sample_storage::takeFromStore(small);
    EXPECT_EQ(sample_storage::holding().blocksInUse, before.blocksInUse + 1);
    static_cast<char*>(a)[big - 1] = 1;
    static_cast<char*>(b)[small - 1] = 1;
    sample_storage::give(b, small);
    sample_storage::give(a, big);
    EXPECT_EQ(sample_storage::holding().blocksInUse, before.blocksInUse);
    EXPECT_EQ(sample_storage::holding().freeBlocks, 1u) << "kept for the next batch";
  }).join();
}
