// The start-up simulation of the default design against ngspice over the
// same simulated span: the preheat's first 2100 us, the 10 ms sweep and 1 ms
// of run. Compare the two timings of one run as a ratio.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "graphs/startup_simulation.h"
#include "ngspice_run.h"
#include "startup_check.h"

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

// ngspice in batch mode on the same circuit and span, with the 10 ns steps
// at which it agrees with the simulation (the lamp is left unignited, which
// costs it nothing).
void BM_NgspiceSameSpan(benchmark::State& state) {
  if (test::ngspicePath().isEmpty()) {
    state.SkipWithError("ngspice is not installed");
    return;
  }
  graphs::StartupInputs in = defaultDesign();
  for (auto _ : state) {
    QString error;
    const auto out = test::runNgspice(test::startupNetlist(in, 0.01, true), {QStringLiteral("startup.txt")}, &error, 600000);
    if (!out) {
      state.SkipWithError(error.toStdString().c_str());
      return;
    }
  }
}
BENCHMARK(BM_NgspiceSameSpan)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
