#include "graphs/startup_peaks_store.h"

#include <chrono>
#include <set>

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

void StartupPeaksStore::Task::simulate() {
  try {
    promise.set_value(simulateStartupPeaks(in));
  } catch (...) {
    promise.set_exception(std::current_exception());
  }
}

void StartupPeaksStore::prefetch(const StartupInputs& in) {
  if (!pool_) return;
  Key key = keyOf(in);
  if (kept_.count(key)) return;
  makeRoom();
  auto task = std::make_shared<Task>(in);
  kept_.emplace(std::move(key), Kept{task->promise.get_future().share(), task});
  handedOver_.push_back(task);
  pool_->start([task] {
    if (!task->claim()) return;  // simulated by the thread that needed it
    const sample_storage::HeapOnThisThread heap;
    task->simulate();
  });
}

bool StartupPeaksStore::simulateNextUnclaimed() {
  while (!handedOver_.empty()) {
    const std::shared_ptr<Task> task = std::move(handedOver_.front());
    handedOver_.pop_front();
    if (task->claim()) {
      task->simulate();
      return true;
    }
  }
  return false;
}

void StartupPeaksStore::dropPending() {
  if (!pool_) return;
  pool_->clear();
  // Claimed here, a run no worker has begun never begins: it leaves the
  // kept runs, and its promise goes unkept with the last reference to it.
  std::set<const Task*> dropped;
  for (const std::shared_ptr<Task>& task : handedOver_)
    if (task->claim()) dropped.insert(task.get());
  handedOver_.clear();
  std::erase_if(kept_, [&dropped](const auto& entry) { return dropped.count(entry.second.task.get()) > 0; });
}

StartupPeaksResult StartupPeaksStore::peaks(const StartupInputs& in) {
  Key key = keyOf(in);
  auto it = kept_.find(key);
  if (it == kept_.end()) {
    makeRoom();
    std::promise<StartupPeaksResult> now;
    now.set_value(simulateStartupPeaks(in));
    it = kept_.emplace(std::move(key), Kept{now.get_future().share(), nullptr}).first;
  } else if (const std::shared_ptr<Task>& task = it->second.task) {
    // Needed now and begun by no worker: simulated here. Begun by one: the
    // runs after it go on here until it is done.
    if (task->claim())
      task->simulate();
    else
      while (it->second.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
             simulateNextUnclaimed()) {
      }
  }
  // A run that failed for want of memory throws here, as it would have
  // thrown on this thread, and is simulated again when it is next asked for.
  try {
    const StartupPeaksResult& r = it->second.result.get();
    it->second.task.reset();  // done: its inputs need not be kept
    return r;
  } catch (...) {
    kept_.erase(it);
    throw;
  }
}

}  // namespace orv::graphs
