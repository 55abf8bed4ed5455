#include "graphs/startup_peaks_store.h"

#include "graphs/sample_storage.h"

namespace orv::graphs {

StartupPeaksStore::StartupPeaksStore(int workers) : workers_(workers > 0 ? workers : 0) {
  if (workers_ == 0) return;
  pool_ = std::make_unique<QThreadPool>();
  pool_->setMaxThreadCount(workers_);
}

StartupPeaksStore::~StartupPeaksStore() {
  if (!pool_) return;
  pool_->clear();
  pool_->waitForDone();
}

// Every input of a run; a field added to the inputs must be added here too.
StartupPeaksStore::Key StartupPeaksStore::keyOf(const StartupInputs& in) {
  static_assert(sizeof(StartupInputs) == 8 + 14 * sizeof(double));
  return {double(in.target), in.tankL,       in.tankC,           in.preheatTime, in.freqStart,
          in.freqIgnition,   in.deadTime,    in.rampTime,        in.busPreheat,  in.busIgnition,
          in.busRun,         in.ignitionVoltage, in.freqPreheat, in.freqRun,     in.lampR};
}

// A run under way when the store starts again finishes on its worker; its
// result goes with the promise the worker holds.
void StartupPeaksStore::makeRoom() {
  if (kept_.size() >= kKeptRuns) kept_.clear();
}

void StartupPeaksStore::prefetch(const StartupInputs& in) {
  if (!pool_) return;
  Key key = keyOf(in);
  if (kept_.count(key)) return;
  makeRoom();
  auto promise = std::make_shared<std::promise<StartupPeaksResult>>();
  auto begun = std::make_shared<std::atomic<bool>>(false);
  kept_.emplace(std::move(key), Kept{promise->get_future().share(), begun});
  pool_->start([promise, begun, in] {
    begun->store(true);
    try {
      const sample_storage::HeapOnThisThread heap;
      promise->set_value(simulateStartupPeaks(in));
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  });
}

void StartupPeaksStore::dropPending() {
  if (!pool_) return;
  pool_->clear();
  // A run the pool dropped never begins; its result is the broken promise.
  // (One that a worker took just before the clear may not say it began yet:
  // it is dropped here too, and its result goes with its promise.)
  std::erase_if(kept_, [](const auto& entry) { return entry.second.begun && !entry.second.begun->load(); });
}

StartupPeaksResult StartupPeaksStore::peaks(const StartupInputs& in) {
  Key key = keyOf(in);
  auto it = kept_.find(key);
  if (it == kept_.end()) {
    makeRoom();
    std::promise<StartupPeaksResult> now;
    now.set_value(simulateStartupPeaks(in));
    it = kept_.emplace(std::move(key), Kept{now.get_future().share(), nullptr}).first;
  }
  // A run that failed on its worker for want of memory throws here, as it
  // would have thrown on this thread, and is simulated again when it is
  // next asked for.
  try {
    return it->second.result.get();
  } catch (...) {
    kept_.erase(it);
    throw;
  }
}

}  // namespace orv::graphs
