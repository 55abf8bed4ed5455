#pragma once
// Sizing of the boost PFC stage after the operating-point search has chosen
// L and C: the PFC switching frequency is moved clear of the run frequency
// for the ICs that need it, and the PFC inductor, its peak current, the
// switch on-time and the QL4030 compensation value are written to the
// advanced screen.
#include "core/forms/form_model.h"

namespace orv {
class Messenger;
namespace catalogue {
class SelectionState;
}

struct PfcSizingInputs {
  int target = 0;
  float runBus = 0;            // V, after any raise by the search
  float nominalInput = 0;      // V, mean of the two line voltages
  float minInput = 0;          // V
  float maxInput = 0;          // V
  float runFrequency = 0;      // Hz
};

// The ballast's input power: pfc_input_power, unless fixed, becomes the
// selected item's own figure (pfc_input_power_copy) times the
// configuration's factor. Starting from the copy every time keeps repeated
// calculations from applying the factor twice.
void restoreInputPower(FormModel& advanced, catalogue::SelectionState& selection);

// Raises VbError on a zero frequency, line voltage or bus where a formula
// divides by it; the caller reports that the calculation could not be done.
void sizePfcStage(FormModel& advanced, catalogue::SelectionState& selection, Messenger* messenger,
                  const PfcSizingInputs& in);

}  // namespace orv
