#include "catalogue/ic/pfc_current_limit.h"

#include "catalogue/ic/model_support.h"

namespace orv::ic {

namespace {
constexpr double kThreshold = 0.5;    // V, the controllers' current sense
constexpr double kLimitShare = 1.2;   // the limit RS is sized for, over the peak
constexpr double kThresholdHigh = 1.1;
constexpr double kResistorLow = 0.99;
}  // namespace

Num pfcSenseResistor(Num peakA) {
  if (!(peakA > 0)) throw VbError(VbError::InvalidCall);
  return detail::nearestE24Resistor(kThreshold / (kLimitShare * peakA));
}

Num pfcHighestTrip(Num rsOhms) { return kThreshold * kThresholdHigh / (kResistorLow * rsOhms); }

Num pfcLimitCurrent(Num peakA) { return pfcHighestTrip(pfcSenseResistor(peakA)); }

}  // namespace orv::ic
