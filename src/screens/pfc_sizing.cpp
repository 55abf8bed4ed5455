#include "screens/pfc_sizing.h"

#include "catalogue/selection_state.h"
#include "core/eseries.h"
#include "core/forms/window_names.h"
#include "core/services/messenger.h"
#include "core/vbfmt.h"
#include "core/vbnum.h"
#include "screens/advanced_fields.h"
#include "screens/advanced_form.h"

namespace orv {

using namespace vb;

void restoreInputPower(FormModel& advanced, catalogue::SelectionState& selection) {
  ValueField& power = advancedField(advanced, "pfc_input_power");
  if (power.isFixed()) return;
  power.setValue(Value(csng(advancedField(advanced, "pfc_input_power_copy").getValue().toDouble())));
  selection.scaleLampLimits(selection.currentConfiguration(), true, catalogue::ScalePfcInputPower);
}

void sizePfcStage(FormModel& advanced, catalogue::SelectionState& selection, Messenger* messenger,
                  const PfcSizingInputs& in) {
  ValueField& frequency = advancedField(advanced, "pfc_frequency");
  ValueField& power = advancedField(advanced, "pfc_input_power");
  ValueField& inductor = advancedField(advanced, "pfc_inductor");
  ValueField& current = advancedField(advanced, "max_pfc_current");
  const int t = in.target;
  const bool boundary = ic::isBoundaryPfcTarget(t);

  float f = csng(frequency.getValue(true).toDouble());
  if (boundary) {
    // Keep the PFC switching frequency at least 10 kHz above the run frequency.
    while (static_cast<double>(f) - static_cast<double>(in.runFrequency) / 1000.0 < 10.0) {
      f = csng((intPart(static_cast<double>(f) / 10.0) + 1.0) * 10.0);
      frequency.setValue(Value(f));
    }
  }

  const double vbus = in.runBus, vnom = in.nominalInput, vmin = in.minInput;
  for (;;) {
    const double F = static_cast<double>(f) * 1000.0;
    restoreInputPower(advanced, selection);
    const float pin = csng(power.getValue().toDouble());
    if (pin <= 0) {
      if (messenger)
        messenger->msg(QLatin1String(window::Advanced), QStringLiteral("A value must be entered for Lamp Power. Uncheck 'Lamp Power' to have "
                                                 "it calculated"));
      inductor.clear();
      current.clear();
      return;
    }
    const double P = pin;
    // A boost stage cannot regulate a bus below the peak of the highest line
    // voltage it is given: the line alone charges the bus to that peak.
    const double linePeak = 1.414 * static_cast<double>(in.maxInput);
    if (vbus - linePeak <= 0) {
      if (messenger)
        messenger->msg(QLatin1String(window::Advanced), QStringLiteral("The PFC stage cannot be sized: the DC bus voltage (%1 V) must be "
                                                 "higher than the peak line voltage (%2 V)")
                                      .arg(vbfmt::format(vbus, QStringLiteral("0.0"), advanced.userLocale()),
                                           vbfmt::format(linePeak, QStringLiteral("0.0"),
                                                         advanced.userLocale())));
      inductor.clear();
      current.clear();
      return;
    }

    float lp = 0, ip = 0;
    const ic::TargetTraits* ic = ic::targetTraits(t);
    const ic::PfcInductorRule rule = ic ? ic->pfcInductor : ic::PfcInductorRule::NominalLine;
    if (rule == ic::PfcInductorRule::MinimumLineBoundary) {
      lp = csng(div((vbus - 1.414 * vmin) * vmin * vmin * 950.0, 2.0 * F * P * vbus));
      ip = csng(div(2.0 * P * 1.414, vmin * 0.9));
    } else if (rule == ic::PfcInductorRule::NominalLineFixedOnTime) {
      lp = csng(div((vbus - 1.414 * vnom) * 0.008 * vnom * 0.95, 2.0 * P * 1.414));
      ip = csng(div(2.0 * P * 1.414, vmin * 0.95));
    } else {
      lp = csng(div((vbus - 1.414 * vnom) * vnom * vnom * 950.0, F * 2.828 * P * vbus));
      ip = csng(div(2.0 * P * 1.414, vmin * 0.9));
    }

    if (ic && ic->pfcCompensation) {
      const float x = csng(div(static_cast<double>(lp) / 1000.0 * 2.0 * P, vmin * vmin * 0.95 * 9e-7));
      int series = 1;
      double nearest = x;
      eseries::nearestCapacitor(x, series, &nearest);
      const float d = csng(nearest);
      if (d > 13 && F < 300000.0) {
        f = csng(static_cast<double>(f) + 1.0);
        frequency.setValue(Value(f));
        continue;
      }
      advancedField(advanced, "QL4030_DCOMP").setValue(Value(d));
    }
    if (ic && ic->pfcOnTime) {
      const float ton = csng(div(2.0 * P * lp, vmin * vmin * 0.95 * 1000.0) * 1e6);
      advancedField(advanced, "max_pfc_ontime").setValue(Value(ton));
    }
    inductor.setValue(Value(lp));
    current.setValue(Value(ip));
    return;
  }
}

}  // namespace orv
