#pragma once
// Design values that more than one subsystem reads or writes, held once by
// the application and handed to each: the operating-point search sets the
// nominal input voltage, the transformer designer the ratio factor, and the
// component calculation reads both when it scales the current-sense
// resistor. A part given none keeps its own with these starting values.
namespace orv {

struct DesignValues {
  // V: the mean of the line input's two voltages, as the last search read them.
  float nominalInputVoltage = 0;
  // The transformer turns factor of the last transformer design (1 until then).
  float transformerRatioFactor = 1.0f;
};

}  // namespace orv
