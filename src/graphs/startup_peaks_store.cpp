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
// Of the IC the run reads only whether it starts without preheat: ICs that
// start alike and share a tank, frequencies and bus share the run (the
// catalogue's designs of different ICs need half as many runs as they would
// by IC).
StartupPeaksStore::Key StartupPeaksStore::keyOf(const StartupInputs& in) {
  static_assert(sizeof(StartupInputs) == 8 + 14 * sizeof(double));
  const double startsAlike = startsWithoutPreheat(in.target) ? 1.0 : 0.0;
  return {startsAlike,     in.tankL,       in.tankC,           in.preheatTime, in.freqStart,
          in.freqIgnition, in.deadTime,    in.rampTime,        in.busPreheat,  in.busIgnition,
          in.busRun,       in.ignitionVoltage, in.freqPreheat, in.freqRun,     in.lampR};
}

// A run under way when the store starts again finishes on its worker; its
// result goes with the promise the worker holds.
void StartupPeaksStore::makeRoom() {
  if (kept_.size() >= kKeptRuns) kept_.clear();
}

void StartupPeaksStore::simulate(const std::vector<std::shared_ptr<Task>>& tasks) {
  if (tasks.empty()) return;
  std::vector<StartupInputs> ins;
  ins.reserve(tasks.size());
  for (const std::shared_ptr<Task>& t : tasks) ins.push_back(t->in);
  try {
    // One run alone steps faster on its own than in a lane of its own.
    std::vector<StartupPeaksResult> r = tasks.size() == 1
                                            ? std::vector<StartupPeaksResult>{simulateStartupPeaks(ins[0])}
                                            : simulateStartupPeaksTogether(ins);
    for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i]->promise.set_value(std::move(r[i]));
  } catch (...) {
    for (const std::shared_ptr<Task>& t : tasks) t->promise.set_exception(std::current_exception());
  }
}

void StartupPeaksStore::prefetch(const StartupInputs& in) {
  Key key = keyOf(in);
  if (kept_.count(key)) return;
  makeRoom();
  auto task = std::make_shared<Task>(in);
  kept_.emplace(std::move(key), Kept{task->promise.get_future().share(), task});
  handedOver_.push_back(task);
  if (!pool_) return;
  batch_.push_back(std::move(task));
  if (batch_.size() >= kRunsTogether) startBatch();
}

// A worker takes the batch's runs that nobody has claimed and steps them
// side by side.
void StartupPeaksStore::startBatch() {
  if (!pool_ || batch_.empty()) return;
  pool_->start([batch = std::move(batch_)] {
    std::vector<std::shared_ptr<Task>> mine;
    for (const std::shared_ptr<Task>& t : batch)
      if (t->claim()) mine.push_back(t);  // the others were simulated by the thread that needed them
    const sample_storage::HeapOnThisThread heap;
    simulate(mine);
  });
  batch_.clear();
}

void StartupPeaksStore::simulateWithNextUnclaimed(const std::shared_ptr<Task>& first) {
  std::vector<std::shared_ptr<Task>> mine{first};
  while (!handedOver_.empty() && mine.size() < kRunsTogether) {
    std::shared_ptr<Task> task = std::move(handedOver_.front());
    handedOver_.pop_front();
    if (task->claim()) mine.push_back(std::move(task));
  }
  simulate(mine);
}

bool StartupPeaksStore::simulateNextUnclaimed() {
  while (!handedOver_.empty()) {
    std::shared_ptr<Task> task = std::move(handedOver_.front());
    handedOver_.pop_front();
    if (task->claim()) {
      simulateWithNextUnclaimed(task);
      return true;
    }
  }
  return false;
}

void StartupPeaksStore::dropPending() {
  batch_.clear();
  if (pool_) pool_->clear();
  // Claimed here, a run no worker has begun never begins: it leaves the
  // kept runs, and its promise goes unkept with the last reference to it.
  std::set<const Task*> dropped;
  for (const std::shared_ptr<Task>& task : handedOver_)
    if (task->claim()) dropped.insert(task.get());
  handedOver_.clear();
  std::erase_if(kept_, [&dropped](const auto& entry) { return dropped.count(entry.second.task.get()) > 0; });
}

StartupPeaksResult StartupPeaksStore::peaks(const StartupInputs& in) {
  startBatch();  // the last runs handed over, fewer than a batch
  Key key = keyOf(in);
  auto it = kept_.find(key);
  if (it == kept_.end()) {
    makeRoom();
    std::promise<StartupPeaksResult> now;
    now.set_value(simulateStartupPeaks(in));
    it = kept_.emplace(std::move(key), Kept{now.get_future().share(), nullptr}).first;
  } else if (const std::shared_ptr<Task>& task = it->second.task) {
    // Needed now and begun by nobody: simulated here, with the runs
    // handed over after it that nobody has begun. Begun by a worker: the
    // runs after it go on here, a batch at a time, until it is done.
    if (task->claim())
      simulateWithNextUnclaimed(task);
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
