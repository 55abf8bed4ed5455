#pragma once
// The peaks of start-up runs by their inputs, for the chokes that are
// wound for them: kept once simulated, and simulated ahead by worker
// threads where the program has processors to spare.
//
// A walk over thousands of designs needs one run of some five million
// steps for every fourth design, each run a chain of dependent steps that
// no processor can shorten. Where more than one processor is free, the walk
// first hands every design's run to the workers and then calculates the
// designs while they simulate, so that the runs proceed side by side on the
// other processors instead of one after the other on the walk's.
#include <QThreadPool>
#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <vector>

#include "graphs/startup_simulation.h"

namespace orv::graphs {

class StartupPeaksStore {
 public:
  // workers: the threads that simulate the runs handed over (0: none; every
  // run is simulated on the caller's thread when it is asked for).
  explicit StartupPeaksStore(int workers);
  // Drops the runs not yet begun and waits for those under way.
  ~StartupPeaksStore();
  StartupPeaksStore(const StartupPeaksStore&) = delete;
  StartupPeaksStore& operator=(const StartupPeaksStore&) = delete;

  int workers() const { return workers_; }
  // Hands the run to a worker unless it is kept or under way; without
  // workers it does nothing.
  void prefetch(const StartupInputs& in);
  // The run's peaks: kept, awaited from its worker, or simulated now. The
  // same figures, to the bit, however they were found.
  StartupPeaksResult peaks(const StartupInputs& in);
  // Drops the runs handed over that no worker has begun: a walk that ends
  // early (cancelled, or stopped at a failed design) leaves the workers
  // nothing to simulate for seconds after it, and the program waits for
  // no such run when it quits. A dropped run is simulated when it is asked
  // for.
  void dropPending();
  // Runs kept or under way.
  std::size_t size() const { return kept_.size(); }

  // Past this many kept runs the store starts again (the catalogue's
  // 7,808 designs share about 2,000).
  static constexpr std::size_t kKeptRuns = 4096;

 private:
  using Key = std::vector<double>;
  static Key keyOf(const StartupInputs& in);
  void makeRoom();

  const int workers_;
  struct Kept {
    std::shared_future<StartupPeaksResult> result;
    // Set by the worker when it begins the run (none: simulated at once).
    std::shared_ptr<std::atomic<bool>> begun;
  };
  std::map<Key, Kept> kept_;
  std::unique_ptr<QThreadPool> pool_;
};

}  // namespace orv::graphs
