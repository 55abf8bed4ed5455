// The start-up simulation of the default design: a warm run, the first run
// of a fresh process (with the sample storage the program puts in place at
// start, and without it, as a process that never prepared it pays), and
// ngspice over the same simulated span (the preheat's first 2100 us, the
// 10 ms sweep and 1 ms of run). Compare timings of one run of the
// benchmarks as ratios.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "graphs/startup_lanes.h"
#include "graphs/startup_simulation.h"
#include "headless/ngspice_run.h"
#include "headless/startup_check.h"

namespace {

using namespace orv;

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

long minorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

void BM_StartupSimulationDefaultDesign(benchmark::State& state) {
  const graphs::StartupInputs in = headless::defaultDesignInputs();
  std::size_t samples = 0;
  for (auto _ : state) {
    graphs::StartupResult r = graphs::simulateStartup(in);
    samples = r.samples.size();
    benchmark::DoNotOptimize(r.samples.data());
  }
  state.counters["samples"] = static_cast<double>(samples);
  state.counters["sample_MB"] = static_cast<double>(samples * sizeof(graphs::TimeDomainSample)) / 1e6;
  state.counters["peak_RSS_MB"] = peakRssMb();
}
BENCHMARK(BM_StartupSimulationDefaultDesign)->Unit(benchmark::kMillisecond);

// The same run giving only its peaks, as the inductor designer runs it for
// the resonant choke of every design of the self-test.
void BM_StartupPeaksDefaultDesign(benchmark::State& state) {
  const graphs::StartupInputs in = headless::defaultDesignInputs();
  for (auto _ : state) {
    graphs::StartupPeaksResult r = graphs::simulateStartupPeaks(in);
    benchmark::DoNotOptimize(r.peaks.chokeA);
  }
}
BENCHMARK(BM_StartupPeaksDefaultDesign)->Unit(benchmark::kMillisecond);

// The same after a lookup in a hash of short names, as every run of the
// self-test follows the calculations' lookups: on a processor where the
// hash leaves the vector registers' upper halves in use, this ran at 2.5
// to 2.8 times the time above until the run cleared them.
void BM_StartupPeaksAfterAHashLookup(benchmark::State& state) {
  const graphs::StartupInputs in = headless::defaultDesignInputs();
  const QHash<QString, int> names{{QStringLiteral("RT"), 1}, {QStringLiteral("CPH"), 2}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(names.value(QStringLiteral("RT")));
    graphs::StartupPeaksResult r = graphs::simulateStartupPeaks(in);
    benchmark::DoNotOptimize(r.peaks.chokeA);
  }
}
BENCHMARK(BM_StartupPeaksAfterAHashLookup)->Unit(benchmark::kMillisecond);

// The default design's start-up with `count` resonant inductances a per
// cent apart.
std::vector<graphs::StartupInputs> defaultDesignWithInductances(int count) {
  std::vector<graphs::StartupInputs> ins;
  for (int i = 0; i < count; ++i) {
    graphs::StartupInputs in = headless::defaultDesignInputs();
    in.tankL *= 1.0 + 0.01 * i;
    ins.push_back(in);
  }
  return ins;
}

// The same runs side by side, as the self-test's batches are simulated:
// per_run_ms is the time of one run of the batch.
void BM_StartupPeaksTogether(benchmark::State& state) {
  const std::vector<graphs::StartupInputs> ins = defaultDesignWithInductances(int(state.range(0)));
  for (auto _ : state) {
    std::vector<graphs::StartupPeaksResult> r = graphs::simulateStartupPeaksTogether(ins);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["per_run_ms"] = benchmark::Counter(
      double(state.range(0)) * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartupPeaksTogether)->Arg(1)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// Sixteen runs side by side in each width of lanes built, the narrowest
// first (0: two lanes, 1: four, 2: eight; a width this processor does not
// run is skipped): how the widths compare on the processor at hand.
void BM_StartupPeaksInEachWidth(benchmark::State& state) {
  const std::vector<graphs::lanes::Width> widths = graphs::lanes::builtWidths();
  const auto at = static_cast<std::size_t>(state.range(0));
  if (at >= widths.size() || !widths[at].runsHere) {
    state.SkipWithError("this width is not built or does not run here");
    return;
  }
  const std::vector<graphs::StartupInputs> ins = defaultDesignWithInductances(16);
  for (auto _ : state) {
    std::vector<graphs::StartupPeaksResult> r = graphs::simulateStartupPeaksTogether(ins, widths[at].stepToEnd);
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["lanes"] = widths[at].lanes;
  state.counters["per_run_ms"] =
      benchmark::Counter(16e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartupPeaksInEachWidth)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

constexpr const char* kFirstRunChild = "ORV_BENCH_FIRST_RUN_CHILD";
constexpr const char* kPrepared = "prepared";

// The one run of a process started for it by the benchmark below; on its
// own it does nothing.
void BM_StartupSimulationOnceInAFreshProcess(benchmark::State& state) {
  if (!std::getenv(kFirstRunChild)) {
    state.SkipWithError("runs only in the process that BM_StartupSimulationFirstRunOfAProcess starts");
    return;
  }
  const graphs::StartupInputs in = headless::defaultDesignInputs();
  double prepareMs = 0;
  if (std::strcmp(std::getenv(kFirstRunChild), kPrepared) == 0) {
    // As the program does when it starts.
    const auto t0 = std::chrono::steady_clock::now();
    if (!graphs::prepareSampleStorage()) {
      state.SkipWithError("the sample storage could not be prepared");
      return;
    }
    prepareMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  const long faultsBefore = minorFaults();
  for (auto _ : state) {
    graphs::StartupResult r = graphs::simulateStartup(in);
    benchmark::DoNotOptimize(r.samples.data());
  }
  state.counters["page_faults"] = static_cast<double>(minorFaults() - faultsBefore);
  state.counters["prepare_ms"] = prepareMs;
}
BENCHMARK(BM_StartupSimulationOnceInAFreshProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first run of a process: each iteration starts this program for one
// run of the benchmark above and takes its CPU time (compare with the CPU
// time of the warm run above; the child's wall time is the counter).
// prepared:1 is the program's first run, its sample storage put in place
// at start (that time is prepare_ms); prepared:0 is a process that writes
// its samples to new memory.
void BM_StartupSimulationFirstRunOfAProcess(benchmark::State& state) {
  const QString self = QStringLiteral("/proc/self/exe");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kFirstRunChild),
             state.range(0) ? QString::fromLatin1(kPrepared) : QStringLiteral("unprepared"));
  double wallMs = 0, faults = 0, prepareMs = 0;
  int children = 0;
  for (auto _ : state) {
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(self, {QStringLiteral("--benchmark_filter=^BM_StartupSimulationOnceInAFreshProcess/"),
                       QStringLiteral("--benchmark_format=json")});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
      state.SkipWithError("the child process failed");
      return;
    }
    const QJsonArray runs = QJsonDocument::fromJson(child.readAllStandardOutput()).object().value("benchmarks").toArray();
    if (runs.isEmpty()) {
      state.SkipWithError("the child process reported no run");
      return;
    }
    const QJsonObject run = runs.first().toObject();
    // Its CPU time, faults included, as a loaded machine leaves it.
    const double ms = run.value("cpu_time").toDouble();
    if (run.value("time_unit").toString() != QLatin1String("ms") || !(ms > 0)) {
      state.SkipWithError("the child process reported no time in ms");
      return;
    }
    state.SetIterationTime(ms / 1000);
    wallMs += run.value("real_time").toDouble();
    faults += run.value("page_faults").toDouble();
    prepareMs += run.value("prepare_ms").toDouble();
    ++children;
  }
  if (children > 0) {
    state.counters["wall_ms"] = wallMs / children;
    state.counters["page_faults"] = faults / children;
    state.counters["prepare_ms"] = prepareMs / children;
  }
}
BENCHMARK(BM_StartupSimulationFirstRunOfAProcess)
    ->ArgName("prepared")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

// ngspice in batch mode on the same circuit and span, with the steps at
// which the cross-checks run it (the lamp is left unignited, which costs it
// nothing).
void BM_NgspiceSameSpan(benchmark::State& state) {
  if (headless::ngspicePath().isEmpty()) {
    state.SkipWithError("ngspice is not installed");
    return;
  }
  graphs::StartupInputs in = headless::defaultDesignInputs();
  for (auto _ : state) {
    QString error;
    const auto out = headless::runNgspice(headless::startupNetlist(in, headless::kStartupStepUs, true), {QStringLiteral("startup.txt")}, &error, 600000);
    if (!out) {
      state.SkipWithError(error.toStdString().c_str());
      return;
    }
  }
}
BENCHMARK(BM_NgspiceSameSpan)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
