#include "catalogue/ic/pfc_zero_current.h"

#include "catalogue/ic/model_support.h"
#include "core/eseries.h"

namespace orv::ic::zcd {

namespace {
constexpr double kRoot2 = 1.4142136;
// Rated for twice what it dissipates, as the bill's other resistors are.
constexpr double kPowerMargin = 2;
}  // namespace

Num auxTurns(Num mainTurns, Num busV, Num maxLineV) {
  if (!(mainTurns > 0)) throw VbError(VbError::InvalidCall, QStringLiteral("The choke has no turns"));
  const Num headroom = busV - kRoot2 * maxLineV;
  if (!(headroom > 0))
    throw VbError(VbError::InvalidCall,
                  QStringLiteral("the bus, %1 V, is not above the crest of the highest line, %2 V at %3 V: "
                                 "no boost stage makes it, and the PFC choke's auxiliary winding would not "
                                 "arm the zero-current detector")
                      .arg(detail::plainNumber(busV), detail::plainNumber(detail::roundToDigits(kRoot2 * maxLineV, 1)),
                           detail::plainNumber(maxLineV)));
  const Num exact = kArmingMargin * kArmingThreshold * mainTurns / headroom;
  Num n = wholePart(exact);
  if (n < exact) n = n + 1;
  return n < 1 ? Num(1) : n;
}

Num auxPeakVoltage(Num mainTurns, Num auxTurns, Num busV, Num maxLineV) {
  const Num crest = kRoot2 * maxLineV;
  const Num highest = busV > crest ? busV : crest;
  return highest * auxTurns / mainTurns;
}

Num seriesResistor(Num auxPeakV) {
  if (!(auxPeakV > 0)) throw VbError(VbError::InvalidCall, QStringLiteral("The winding gives no voltage"));
  double r = 0;
  if (!eseries::resistorAtOrAbove((auxPeakV / (kClampCurrent * kResistorLow)).v(), 24, &r))
    throw VbError(VbError::InvalidCall, QStringLiteral("No E24 resistor holds the pin's current"));
  return r;
}

Num pinCurrent(Num auxPeakV, Num ohms) { return auxPeakV / (kResistorLow * ohms); }

Num seriesResistorPower(Num auxPeakV, Num ohms) { return auxPeakV * auxPeakV / (4 * ohms); }

QString seriesResistorRating(Num auxPeakV, Num ohms) {
  return detail::filmResistorRating(kPowerMargin * seriesResistorPower(auxPeakV, ohms), auxPeakV);
}

}  // namespace orv::ic::zcd
