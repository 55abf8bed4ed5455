// The self-test over the whole catalogue, as the developer tools start it:
// every offered design (7,808 on the shipped database) selected and taken
// through the whole calculate chain (operating points, the designers, the
// component calculation) with the views off. One run per iteration; run it
// pinned to one core (taskset -c N) for the single-core figure.
#include <benchmark/benchmark.h>

#include "headless/gui_application.h"
#include "headless/headless_app.h"

namespace {

using namespace orv;
using headless::ensureGuiApplication;

void BM_TestAllCalculations(benchmark::State& state) {
  ensureGuiApplication();
  headless::HeadlessApp a(headless::HeadlessApp::Messages::Silent);
  if (!a.start()) {
    state.SkipWithError("start-up failed");
    return;
  }
  AppModel& model = a.model();
  SelfTestResult r;
  for (auto _ : state) {
    r = model.screens().simple().testAllCalculations();
    benchmark::DoNotOptimize(r.designs);
  }
  if (!r.ok) state.SkipWithError("a design failed");
  state.counters["designs"] = r.designs;
}
BENCHMARK(BM_TestAllCalculations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
