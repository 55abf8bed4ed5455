#pragma once
// The peaks of start-up runs by their inputs, for the chokes that are
// wound for them: kept once simulated, and simulated ahead by worker
// threads where the program has processors to spare.
//
// A walk over thousands of designs needs one run of some 250,000 steps for
// every eighth design, each run a chain of dependent steps that no
// processor can shorten. The walk first hands every design's run over and
// then calculates the designs. Runs handed over are simulated in batches,
// side by side in the lanes of the processor's vectors, where one run alone
// would leave most of the processor idle. Where more than one processor is
// free, workers simulate the batches on the other processors while the walk
// goes on; where they fall behind, or where there are none, the walk's
// thread simulates the runs nobody has begun instead of waiting.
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
  // Hands the run over unless it is kept or under way: to a worker's next
  // batch, and without workers to the batch the caller simulates when it
  // asks for one of them.
  void prefetch(const StartupInputs& in);
  // The run's peaks: kept, simulated now (not handed over, or handed over
  // and not begun: with the runs handed over after it that nobody has
  // begun, up to a batch), or awaited from the worker simulating it; while
  // it waits, the caller simulates the next runs handed over that no worker
  // has begun. The same figures, to the bit, however they were found.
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
  // 7,808 designs share about 1,000).
  static constexpr std::size_t kKeptRuns = 4096;
  // The runs simulated side by side: twice the widest lanes, so that a lane
  // whose run has ended takes the next while the others go on.
  static constexpr std::size_t kRunsTogether = 16;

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
  };
  // Simulates the runs claimed, side by side, and keeps each one's promise.
  static void simulate(const std::vector<std::shared_ptr<Task>>& tasks);
  // Simulates on this thread the first run handed over that nobody has
  // claimed, with those after it, up to a batch; false when there is none.
  bool simulateNextUnclaimed();
  // The run given, claimed already, with the runs handed over after it
  // that nobody has claimed, up to a batch.
  void simulateWithNextUnclaimed(const std::shared_ptr<Task>& first);
  // Hands the runs gathered for a batch to a worker.
  void startBatch();

  const int workers_;
  struct Kept {
    std::shared_future<StartupPeaksResult> result;
    std::shared_ptr<Task> task;  // none: simulated at once
  };
  std::map<Key, Kept> kept_;
  // The runs handed over, in that order; those claimed leave from the front.
  std::deque<std::shared_ptr<Task>> handedOver_;
  // The runs handed over since the last batch went to a worker.
  std::vector<std::shared_ptr<Task>> batch_;
  std::unique_ptr<QThreadPool> pool_;
};

}  // namespace orv::graphs
