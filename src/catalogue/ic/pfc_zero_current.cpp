#include "catalogue/ic/pfc_zero_current.h"

#include "catalogue/ic/model_support.h"

namespace orv::ic::zcd {

namespace {

constexpr double kRoot2 = 1.4142136;

// The smallest E24 resistor at or above x: E24's steps are 4.5 to 15 %, so
// the value nearest 1.1 times one below x is the next one up.
Num e24AtOrAbove(Num x) {
  Num r = detail::nearestE24Resistor(x);
  while (r < x * (1 - 1e-6)) r = detail::nearestE24Resistor(r * 1.1);
  return r;
}

}  // namespace

Num auxTurns(Num mainTurns, Num busV, Num maxLineV) {
  if (!(mainTurns > 0)) throw VbError(VbError::InvalidCall, QStringLiteral("The choke has no turns"));
  const Num headroom = busV - kRoot2 * maxLineV;
  if (!(headroom > 0))
    throw VbError(VbError::InvalidCall,
                  QStringLiteral("The bus is not above the highest line's crest, so no boost stage makes it"));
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
  return e24AtOrAbove(auxPeakV / kClampCurrent);
}

Num seriesResistorPower(Num auxPeakV, Num ohms) { return auxPeakV * auxPeakV / ohms; }

}  // namespace orv::ic::zcd
