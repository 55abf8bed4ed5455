#include "catalogue/ic/operating_point.h"

#include <optional>

#include "catalogue/ic/model_support.h"

namespace orv::ic::op {

using namespace detail;

namespace {

// The larger root of the run-point equation of the series-L, parallel-RC
// tank: k is the ratio of the half-bridge fundamental to the lamp voltage,
// p over c·V² the lamp's damping term. Empty where the tank has no run
// point: one of the two roots would be of a negative number.
//
// The sweep probes hundreds of L and C per design and most have no run
// point; letting sqrt raise there and the member's trap catch it cost more
// than the rest of the evaluation. The sign is tested first instead, and
// the member answers Empty, as the trap would have.
std::optional<Num> runRoot(Num l, Num c, Num k, Num power, Num volts) {
  const Num a = 1 / (c * l) - 2 * sq(power / (c * sq(volts)));
  const Num discriminant = sq(a) - (1 - sq(k)) / sq(c * l);
  if (discriminant < 0) return std::nullopt;
  const Num square = a + sqrt(discriminant);
  if (square < 0) return std::nullopt;
  const Num kHz = sqrt(square) / kTwoPi / 1000;
  return kHz * 1000;
}

ModelResult numberOrEmpty(std::optional<Num> v) { return v ? number(*v) : ModelResult::empty(); }

Num degrees(Num x) { return atan(x) * 360 / 2 / kPi; }

}  // namespace

ModelResult resonance(const Args& a, const ModelEnv&) {
  const Num c = arg(a, 0), l = arg(a, 1);
  return number(1 / (sqrt(c * l) * kTwoPi));
}

ModelResult preheatFrequency(const Args& a, const ModelEnv&) {
  const Num iph = arg(a, 0), c = arg(a, 1), vph = arg(a, 2);
  return number(1.414 * iph / (2 * kPi * c * vph));
}

ModelResult preheatVoltage(const Args& a, const ModelEnv&) {
  const Num vb = arg(a, 0), l = arg(a, 1), c = arg(a, 2), iph = arg(a, 3);
  const Num A = f32(sq(iph) * 2 * l / c);
  const Num B = f32(sq(vb / kPi));
  const Num N = f32(-vb / kPi);
  return number(N + sqrt(A + B));
}

ModelResult ignitionFrequency(const Args& a, const ModelEnv&) {
  const Num vin = arg(a, 0), vign = arg(a, 1), l = arg(a, 2), c = arg(a, 3);
  const Num g = 1 + (vin * (4 / Num(kPi))) / vign;
  return number(sqrt(g / (l * c)) / kTwoPi);
}

ModelResult ignitionCurrent(const Args& a, const ModelEnv&) {
  const Num fign = arg(a, 0), c = arg(a, 1), vign = arg(a, 2);
  return number(kPi * 2 * vign * c * fign);
}

ModelResult runFrequency(const Args& a, const ModelEnv&) {
  // a[2], the lamp resistance, is accepted and not used: the lamp is
  // modelled from its voltage and power.
  const Num l = arg(a, 0), c = arg(a, 1), vdc = arg(a, 3), vrun = arg(a, 4), prun = arg(a, 5);
  const Num k = f32(4 * (vdc * 0.5) / vrun / kPi);
  return numberOrEmpty(runRoot(l, c, k, prun, vrun));
}

ModelResult lampResistance(const Args& a, const ModelEnv&) {
  // The lamp voltage is a peak value: P = V² / (2R).
  const Num v = arg(a, 0), p = arg(a, 1);
  return number(sq(v) / (p * 2));
}

ModelResult inductance(const Args& a, const ModelEnv&) {
  const Num vin = arg(a, 0), eff = arg(a, 1), frun = arg(a, 2), prun = arg(a, 3);
  return number(eff * sq(vin) / (prun * sq(kPi) * sqrt(2) * frun));
}

ModelResult phiMax(const Args& a, const ModelEnv&) {
  const Num l = arg(a, 0), c = arg(a, 1), frunKHz = arg(a, 2), prun = arg(a, 3), vrun = arg(a, 4);
  const Num f = 1000 * frunKHz;
  // ω·c·R − ω·l/R − ω³·c²·l·R with R = V² / (2P): negative is inductive.
  const Num x = f * 2 * kPi * (c * sq(vrun) / (2 * prun) - 2 * l * prun / sq(vrun)) -
                cube(f) * 4 * cube(kPi) * sq(c) * l * sq(vrun) / prun;
  return number(degrees(x));
}

ModelResult phiMin(const Args& a, const ModelEnv&) {
  const Num l = arg(a, 0), c = arg(a, 1), fminKHz = arg(a, 2), fraction = arg(a, 3), prun = arg(a, 4),
            vmin = arg(a, 5);
  const Num f = 1000 * fminKHz;
  const Num x = f * 2 * kPi * (c * sq(vmin) / (2 * fraction * prun) - 2 * l * fraction * prun / sq(vmin)) -
                cube(f) * 4 * cube(kPi) * sq(c) * l * sq(vmin) / (fraction * prun);
  return number(degrees(x));
}

ModelResult minRunFrequency(const Args& a, const ModelEnv&) {
  // a[2] (R) and a[3] (Vrun) are accepted and not used.
  const Num l = arg(a, 0), c = arg(a, 1), prun = arg(a, 4), fraction = arg(a, 5), vmin = arg(a, 6),
            vdcMin = arg(a, 7);
  const Num k = 4 * (vdcMin * 0.5) / (vmin * kPi);
  return numberOrEmpty(runRoot(l, c, k, fraction * prun, vmin));
}

}  // namespace orv::ic::op
