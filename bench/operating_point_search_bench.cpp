// The operating-point search: a whole calculation on the generic formulas.
#include <benchmark/benchmark.h>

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
BENCHMARK(BM_TypicalCalculation)->Unit(benchmark::kMillisecond);

// No pair meets a preheat limit of 50 V: every one of the 728 pairs is
// evaluated in the sweep before the search gives up.
void BM_FullSweepWithoutSolution(benchmark::State& state) {
  Screen s(0, 50);
  for (auto _ : state) benchmark::DoNotOptimize(s.search->calculate(false));
  state.counters["evaluations"] = s.search->evaluationCount();
}
BENCHMARK(BM_FullSweepWithoutSolution)->Unit(benchmark::kMillisecond);

}  // namespace
