#pragma once
// What both designers assume about the parts they size: a MnZn power ferrite
// of initial permeability 2000, copper at 5 A/mm^2, formers filled to 80 %,
// and no wire thinner than 0.2 mm; and the wire both of them wind, in
// parallel strands where one wire would be thicker than the current uses.
#include <QString>

#include "core/checked_num.h"

namespace orv::magnetics::design {

inline constexpr float kPi = 3.1415927f;       // single precision, as the formulas use it
inline constexpr float kCurrentDensity = 5;    // A/mm^2
inline constexpr double kMu0Scaled = 1.257;    // with 1e-9: AL in H from CF in 1/mm
inline constexpr double kMuInitial = 2000;
inline constexpr double kFill = 0.8;
inline constexpr double kSmallestWire = 0.2;   // mm

// The wire for a current: the diameter of copper at 5 A/mm^2, rounded up to
// the next 0.1 mm (rounding down would run the wire up to twice as hot),
// and at least 0.2 mm. A result within a millionth of a size stays there.
inline Num wireDiameterMm(Num current) {
  const Num exact = sqrt(4 * (current / kCurrentDensity) / Num(kPi));
  Num d = wholePart(10 * exact) / 10;
  if (d < exact * (1 - 1e-6)) d = d + 0.1;
  if (d < kSmallestWire) d = kSmallestWire;
  return d;
}

// Copper's skin depth, mm at f in Hz (66 / sqrt f at 20 C; it is deeper in
// a warm winding, so a wire that keeps to it cold keeps to it hot).
inline constexpr double kSkinDepthMmRootHz = 66;
inline constexpr int kMostStrands = 200;

// The thickest wire the current uses across its section at f: twice the
// skin depth (never below the smallest wire wound).
inline Num thickestWireMm(Num f) {
  const Num d = 2 * Num(kSkinDepthMmRootHz) / sqrt(f);
  return d < kSmallestWire ? Num(kSmallestWire) : d;
}

// A winding's wire: a single wire, or where that would be thicker than twice
// copper's skin depth at the switching frequency (the current then leaves
// its middle unused and the winding runs hotter than its 5 A/mm^2 say), the
// fewest parallel strands, each at 5 A/mm^2 of its share, that are no
// thicker. Raises for a frequency that is not above 0 or a current that
// would need more than kMostStrands strands.
struct StrandedWire {
  int strands = 1;
  float diameterMm = 0;  // of one strand
};
inline StrandedWire strandedWire(Num current, Num frequencyHz) {
  if (!(frequencyHz > 0)) throw VbError(VbError::InvalidCall, QStringLiteral("The run frequency is not above 0"));
  const Num thickest = thickestWireMm(frequencyHz);
  for (int n = 1; n <= kMostStrands; ++n) {
    const Num d = wireDiameterMm(current / n);
    if (d <= thickest * (1 + 1e-6)) return {n, toFloat(d)};
  }
  throw VbError(VbError::InvalidCall, QStringLiteral("The winding would need more than %1 strands").arg(kMostStrands));
}

}  // namespace orv::magnetics::design
