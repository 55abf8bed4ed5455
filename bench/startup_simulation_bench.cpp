// The start-up simulation of the default design: a warm run, the first run
// of a fresh process (whose sample storage is new memory), and ngspice over
// the same simulated span (the preheat's first 2100 us, the 10 ms sweep and
// 1 ms of run). Compare timings of one run of the benchmarks as ratios.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>

#include "graphs/startup_simulation.h"
#include "headless/ngspice_run.h"
#include "headless/startup_check.h"

namespace {

using namespace orv;

// The default design as the program designs it (QL4010, T5 28 W on a 500 V
// bus): the advanced screen's tank and lamp, the calculator's frequencies.
graphs::StartupInputs defaultDesign() {
  graphs::StartupInputs in;
  in.target = 1;
  in.tankL = 5.3e-3;
  in.tankC = 3.3e-9;
  in.preheatTime = 1e6;
  in.freqStart = 78.896;
  in.freqPreheat = 53.896;
  in.freqRun = 40.418;
  in.deadTime = 1.2;
  in.rampTime = 10000;
  in.busPreheat = in.busIgnition = in.busRun = 500;
  in.ignitionVoltage = 562;
  in.lampR = 1003.2;
  return in;
}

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
  const graphs::StartupInputs in = defaultDesign();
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

constexpr const char* kFirstRunChild = "ORV_BENCH_FIRST_RUN_CHILD";

// The one run of a process started for it by the benchmark below; on its
// own it does nothing.
void BM_StartupSimulationOnceInAFreshProcess(benchmark::State& state) {
  if (!std::getenv(kFirstRunChild)) {
    state.SkipWithError("runs only in the process that BM_StartupSimulationFirstRunOfAProcess starts");
    return;
  }
  const graphs::StartupInputs in = defaultDesign();
  const long faultsBefore = minorFaults();
  for (auto _ : state) {
    graphs::StartupResult r = graphs::simulateStartup(in);
    benchmark::DoNotOptimize(r.samples.data());
  }
  state.counters["page_faults"] = static_cast<double>(minorFaults() - faultsBefore);
}
BENCHMARK(BM_StartupSimulationOnceInAFreshProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first run of a process, which allocates its sample storage anew:
// each iteration starts this program for one run of the benchmark above and
// takes its CPU time (compare with the CPU time of the warm run above; the
// child's wall time is the counter).
void BM_StartupSimulationFirstRunOfAProcess(benchmark::State& state) {
  const QString self = QStringLiteral("/proc/self/exe");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kFirstRunChild), QStringLiteral("1"));
  double wallMs = 0, faults = 0;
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
    ++children;
  }
  if (children > 0) {
    state.counters["wall_ms"] = wallMs / children;
    state.counters["page_faults"] = faults / children;
  }
}
BENCHMARK(BM_StartupSimulationFirstRunOfAProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// ngspice in batch mode on the same circuit and span, with the steps at
// which the cross-checks run it (the lamp is left unignited, which costs it
// nothing).
void BM_NgspiceSameSpan(benchmark::State& state) {
  if (headless::ngspicePath().isEmpty()) {
    state.SkipWithError("ngspice is not installed");
    return;
  }
  graphs::StartupInputs in = defaultDesign();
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
