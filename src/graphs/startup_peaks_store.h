#pragma once
// The peaks of start-up runs by their inputs, for the chokes that are
// wound for them: kept once simulated, and simulated ahead by worker
// threads where the program has processors to spare.
//
// A walk over thousands of designs needs one run of some 250,000 steps for
// every fourth design, each run a chain of dependent steps that no
// processor can shorten. Where more than one processor is free, the walk
// first hands every design's run to the workers and then calculates the
// designs while they simulate, so that the runs proceed side by side on the
// other processors instead of one after the other on the walk's. Where the
// workers fall behind, the walk's thread simulates the runs none of them
// has begun instead of waiting.
#include <QThreadPool>
#include <atomic>
#include <deque>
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
  // The run's peaks: kept, simulated now (not handed over, or handed over
  // and not begun by any worker), or awaited from the worker simulating it;
  // while it waits, the caller simulates the next run handed over that no
  // worker has begun. The same figures, to the bit, however they were found.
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
  // A run handed over: simulated by whoever claims it first, a worker or
  // the thread that asks for its peaks.
  struct Task {
    explicit Task(const StartupInputs& i) : in(i) {}
    const StartupInputs in;
    std::promise<StartupPeaksResult> promise;
    std::atomic<bool> claimed{false};
    bool claim() { return !claimed.exchange(true); }
    void simulate();
  };
  // Simulates on this thread the first run handed over that nobody has
  // claimed; false when there is none.
  bool simulateNextUnclaimed();

  const int workers_;
  struct Kept {
    std::shared_future<StartupPeaksResult> result;
    std::shared_ptr<Task> task;  // none: simulated at once
  };
  std::map<Key, Kept> kept_;
  // The runs handed over, in that order; those claimed leave from the front.
  std::deque<std::shared_ptr<Task>> handedOver_;
  std::unique_ptr<QThreadPool> pool_;
};

}  // namespace orv::graphs
