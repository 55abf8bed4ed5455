#include "graphs/startup_inputs.h"

#include "catalogue/ic/target_traits.h"
#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "core/forms/quantity_check.h"
#include "core/forms/value_field.h"
#include "core/literal_text.h"

namespace orv::graphs {

bool readStartupInputs(const StartupSources& sources, StartupInputs* in, QString* refused) {
  if (sources.missing) sources.missing->reset();
  *in = StartupInputs{};
  in->target = sources.currentTarget ? sources.currentTarget() : -1;
  bool found = true;
  // Every input is an L, C, time, frequency, voltage or resistance: one that
  // is not positive is refused here, naming its field, rather than
  // simulated (a negative bus ran "Ok").
  QuantityCheck check;
  auto read = [&](FormModel* form, const char* name) -> double {
    ValueField* f = form ? form->field(literalText(name)) : nullptr;
    if (!f) {
      found = false;
      return 0;
    }
    return check.positive(*f);
  };
  FormModel* a = sources.advanced;
  FormModel* c = sources.calculator;
  in->tankL = read(a, "LValue") / 1000;
  in->tankC = read(a, "CValue") * 1e-9;
  in->preheatTime = read(c, "cc_preheat_time") * 1e6;
  in->freqStart = read(c, "cc_start_frequency");
  in->freqIgnition = read(c, "cc_ignition_frequency");
  in->deadTime = read(c, "cc_deadtime");
  in->rampTime = read(c, "cc_ignition_ramp_time") * 1000;

  const int t = in->target;
  const bool runInputs = ic::targetTraits(t) && ic::targetTraits(t)->searched;
  const bool maxRun = ic::isDimmingTarget(t);
  const QString heating = sources.heatingMode ? sources.heatingMode() : QString();
  if (heating == QLatin1String(kVoltageMode)) {
    in->busPreheat = in->busIgnition = in->busRun = read(a, "running_dc_bus_voltage_mode");
  } else {
    in->busPreheat = read(a, "preheat_dc_bus_voltage");
    in->busIgnition = read(a, "ignition_dc_bus_voltage");
    if (runInputs) in->busRun = read(a, maxRun ? "max_dc_bus_voltage" : "running_dc_bus_voltage");
  }
  in->ignitionVoltage = read(a, "max_ignition_voltage");
  if (!ic::isStartCapTarget(t)) in->freqPreheat = read(c, "cc_preheat_frequency");
  if (runInputs) {
    in->lampR = read(a, maxRun ? "lamp_resistance_max" : "lamp_resistance");
    in->freqRun = read(c, maxRun ? "cc_max_frequency" : "cc_run_frequency");
  }
  if (ic::isStartCapTarget(t)) in->rampTime = 11000;
  if (!found) return false;
  if (sources.missing && !sources.missing->isEmpty(true)) return false;
  if (check.ok()) return true;
  if (refused) *refused = check.message(QString::fromUtf8(kGenerationError));
  return false;
}

}  // namespace orv::graphs
