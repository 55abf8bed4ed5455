// The operating-point search: a whole calculation on the generic formulas,
// and as its reference the same sweep as a plain loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>

#include "catalogue/ic/operating_point.h"
#include "catalogue/selection_state.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "core/services/messenger.h"
#include "screens/advanced_form.h"
#include "screens/operating_point_search.h"

namespace {

using namespace orv;

struct Screen {
  SilentMessenger messenger;
  MissingFields missing{&messenger};
  FormContext ctx;
  std::unique_ptr<FormModel> form;
  FormRegistry registry{&messenger};
  catalogue::SelectionState selection{nullptr, &registry, &messenger};
  std::unique_ptr<OperatingPointSearch> search;

  Screen(int target, double preheatLimit) {
    ctx.missing = &missing;
    ctx.messenger = &messenger;
    form = createAdvancedForm(&ctx);
    registry.add(form.get());
    selection.setCurrentTarget(target);
    search = std::make_unique<OperatingPointSearch>(*form, selection, &messenger, &missing);
    search->hooks().optionTicked = [](const QString&) { return false; };
    const std::pair<const char*, double> inputs[] = {
        {"running_lamp_power", 28},     {"running_lamp_voltage", 240}, {"running_dc_bus_voltage", 400},
        {"preheat_dc_bus_voltage", 400}, {"ignition_dc_bus_voltage", 400}, {"max_preheat_voltage", preheatLimit},
        {"max_ignition_voltage", 800},  {"preheat_time", 1},           {"ballast_run_frequency", 40},
        {"min_input_voltage", 90},      {"max_input_voltage", 265},    {"preheat_current", 0.3}};
    for (const auto& [name, v] : inputs) form->field(name)->setValue(Value(v), true);
    form->field("line_input_pfc")->setValue(Value("yes"), true);
    form->field("pfc_frequency")->setValue(Value(50.0), true);
    form->field("pfc_input_power_copy")->setValue(Value(30.0), true);
  }
};

// The QL4010 design of a T5 28 W lamp: 33 candidates among 506 evaluations.
void BM_TypicalCalculation(benchmark::State& state) {
  Screen s(1, 325);
  for (auto _ : state) benchmark::DoNotOptimize(s.search->calculate(false));
  state.counters["evaluations"] = s.search->evaluationCount();
}
BENCHMARK(BM_TypicalCalculation)->Unit(benchmark::kMicrosecond);

// The reference for BM_TypicalCalculation: the sweep of the same design as
// a plain loop, with the same grid of L and C, the same single-precision
// working values and the same early exits. It does nothing the search does
// around the sweep (reading and writing the form, the PFC stage). With the
// members' formulas in unchecked arithmetic (PlainFormulas) it is the
// reference; with the members' own checked formulas, computed in place
// (CheckedFormulas), it shows what the checked steps alone cost.
struct SweepInputs {
  float bus = 400, vrun = 240, prun = 28, preheatLimit = 325, vign = 800, ballastHz = 40000, iph = 0.3f;
};

struct SweepChoice {
  float l = 0, c = 0;
  int evaluations = 0;
  bool found = false;
};

struct PlainFormulas {
  static constexpr double pi = 3.141592654, twoPi = 6.283185308;
  static float single(double x) { return static_cast<float>(x); }
  static float preheatVoltage(float vb, float l, float c, float iph) {
    const float a = single(double(iph) * iph * 2 * l / c);
    const float b = single((vb / pi) * (vb / pi));
    const float n = single(-vb / pi);
    return single(n + std::sqrt(double(a) + b));
  }
  static float preheatFrequency(float iph, float c, float vph) { return single(1.414 * iph / (2 * pi * c * vph)); }
  static float ignitionFrequency(float vin, float vign, float l, float c) {
    const double g = 1 + (vin * (4 / pi)) / vign;
    return single(std::sqrt(g / (double(l) * c)) / twoPi);
  }
  static float lampResistance(float v, float p) { return single(double(v) * v / (p * 2.0)); }
  // 0: no run point.
  static float runFrequency(float l, float c, float vdc, float vrun, float prun) {
    const float k = single(4 * (vdc * 0.5) / vrun / pi);
    const double cl = double(c) * l;
    const double p = prun / (c * (double(vrun) * vrun));
    const double x = 1 / cl - 2 * p * p;
    const double d = x * x - (1 - double(k) * k) / (cl * cl);
    if (d < 0) return 0;
    const double square = x + std::sqrt(d);
    if (square < 0) return 0;
    return single(std::sqrt(square) / twoPi / 1000 * 1000);
  }
  static float ignitionCurrent(float fign, float c, float vign) { return single(pi * 2 * vign * c * fign); }
  static float resonance(float c, float l) { return single(1 / (std::sqrt(double(c) * l) * twoPi)); }
};

struct CheckedFormulas {
  static float preheatVoltage(float vb, float l, float c, float iph) {
    return toFloat(ic::op::preheatVoltage(vb, l, c, iph));
  }
  static float preheatFrequency(float iph, float c, float vph) { return toFloat(ic::op::preheatFrequency(iph, c, vph)); }
  static float ignitionFrequency(float vin, float vign, float l, float c) {
    return toFloat(ic::op::ignitionFrequency(vin, vign, l, c));
  }
  static float lampResistance(float v, float p) { return toFloat(ic::op::lampResistance(v, p)); }
  static float runFrequency(float l, float c, float vdc, float vrun, float prun) {
    const std::optional<Num> f = ic::op::runFrequency(l, c, 0, vdc, vrun, prun);
    return f ? toFloat(*f) : 0;
  }
  static float ignitionCurrent(float fign, float c, float vign) { return toFloat(ic::op::ignitionCurrent(fign, c, vign)); }
  static float resonance(float c, float l) { return toFloat(ic::op::resonance(c, l)); }
};

// Kept out of the benchmark's loop, so that the inputs are not folded in.
template <class F>
[[gnu::noinline]] SweepChoice sweepLoop(const SweepInputs& in) {
  constexpr double cList[] = {3.3, 3.9, 4.7, 5.6, 6.8, 7.5, 8.2, 10.0};
  const float limit = static_cast<float>(in.preheatLimit + 2.0);
  SweepChoice chosen;
  chosen.found = false;
  bool& found = chosen.found;
  float bestMargin = 0;
  float l = 0.001f;
  for (;;) {
    for (size_t i = 0; i < 8; ++i) {
      const float c = static_cast<float>(cList[i] / 1e9);
      ++chosen.evaluations;
      const float vph = F::preheatVoltage(in.bus, l, c, in.iph);
      if (vph >= limit) continue;
      const float fph = F::preheatFrequency(in.iph, c, vph);
      const float fign = F::ignitionFrequency(static_cast<float>(in.bus / 2.0), in.vign, l, c);
      const float r = F::lampResistance(in.vrun, in.prun);
      const float frun = F::runFrequency(l, c, in.bus, in.vrun, in.prun);
      if (frun < in.ballastHz) continue;
      const float iign = F::ignitionCurrent(fign, c, in.vign);
      const float f0 = F::resonance(c, l);
      benchmark::DoNotOptimize(fph + r + iign + f0);
      // The QL4010 takes the widest ignition margin, the first of equals.
      const float margin = static_cast<float>(double(fign) - frun);
      if (!found || margin > bestMargin) {
        found = true;
        bestMargin = margin;
        chosen.l = l;
        chosen.c = c;
      }
      break;
    }
    l = static_cast<float>(double(l) + 0.0001);
    if (l > 0.01f) break;
  }
  return chosen;
}

template <class F>
void sweepReference(benchmark::State& state, int target, float preheatLimit) {
  // The search itself, once, to hold the reference to the same answer.
  Screen s(target, preheatLimit);
  const bool solved = s.search->calculate(false);
  SweepChoice r;
  SweepInputs in;
  in.preheatLimit = preheatLimit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&in);
    benchmark::ClobberMemory();
    r = sweepLoop<F>(in);
    benchmark::DoNotOptimize(r);
  }
  const OperatingPointWork& w = s.search->work();
  if (r.found != solved || (solved && (r.l != w.l || r.c != w.c)) || r.evaluations != s.search->evaluationCount())
    state.SkipWithError("the loop does not find the search's L and C");
  state.counters["evaluations"] = r.evaluations;
}

void BM_TypicalCalculationPlainLoop(benchmark::State& state) { sweepReference<PlainFormulas>(state, 1, 325); }
BENCHMARK(BM_TypicalCalculationPlainLoop)->Unit(benchmark::kMicrosecond);

void BM_TypicalCalculationCheckedLoop(benchmark::State& state) { sweepReference<CheckedFormulas>(state, 1, 325); }
BENCHMARK(BM_TypicalCalculationCheckedLoop)->Unit(benchmark::kMicrosecond);

// No pair meets a preheat limit of 50 V: every one of the 728 pairs is
// evaluated in the sweep before the search gives up.
void BM_FullSweepWithoutSolution(benchmark::State& state) {
  Screen s(0, 50);
  for (auto _ : state) benchmark::DoNotOptimize(s.search->calculate(false));
  state.counters["evaluations"] = s.search->evaluationCount();
}
BENCHMARK(BM_FullSweepWithoutSolution)->Unit(benchmark::kMicrosecond);

// The reference for BM_FullSweepWithoutSolution: the same 728 pairs as a
// plain loop, each given up at its preheat voltage.
void BM_FullSweepWithoutSolutionPlainLoop(benchmark::State& state) { sweepReference<PlainFormulas>(state, 0, 50); }
BENCHMARK(BM_FullSweepWithoutSolutionPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
