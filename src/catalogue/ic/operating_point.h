#pragma once
// The operating-point members: the same formulas for every IC (the generic
// model holds the ten `calculate_*` members; the dimming ICs add the
// minimum-run-frequency member). Each formula takes its arguments as
// numbers, so it is reached by name, through its direct form, and, where
// the IC's model answers with it, inline in the operating-point sweep.
#include <optional>

#include "catalogue/ic/formula_member.h"

namespace orv::ic::op {

namespace detail {

using ic::detail::kPi;
using ic::detail::kTwoPi;

// The larger root of the run-point equation of the series-L, parallel-RC
// tank: k is the ratio of the half-bridge fundamental to the lamp voltage,
// p over c·V² the lamp's damping term. Nothing where the tank has no run
// point: one of the two roots would be of a negative number.
//
// The sweep probes hundreds of L and C per design and most have no run
// point; letting sqrt raise there and the member's trap catch it cost more
// than the rest of the evaluation. The sign is tested first instead, and
// the member answers Empty, as the trap would have.
inline std::optional<Num> runRoot(Num l, Num c, Num k, Num power, Num volts) {
  const Num a = 1 / (c * l) - 2 * sq(power / (c * sq(volts)));
  const Num discriminant = sq(a) - (1 - sq(k)) / sq(c * l);
  if (discriminant < 0) return std::nullopt;
  const Num square = a + sqrt(discriminant);
  if (square < 0) return std::nullopt;
  const Num kHz = sqrt(square) / kTwoPi / 1000;
  return kHz * 1000;
}

inline Num degrees(Num x) { return atan(x) * 360 / 2 / kPi; }

}  // namespace detail

inline Num resonance(Num c, Num l) { return 1 / (sqrt(c * l) * detail::kTwoPi); }

inline Num preheatFrequency(Num iph, Num c, Num vph) { return 1.414 * iph / (2 * detail::kPi * c * vph); }

// The terms of the preheat voltage that depend on the bus voltage alone,
// for a caller that keeps them over many L and C (the sweep).
struct PreheatBusTerms {
  Num b, n;
};
inline PreheatBusTerms preheatBusTerms(Num vb) {
  // -vb / pi is -(vb / pi) to the bit, so one division serves both terms.
  const Num q = vb / detail::kPi;
  return {f32(sq(q)), f32(-q)};
}

inline Num preheatVoltageAtBus(Num l, Num c, Num iph, const PreheatBusTerms& bus) {
  const Num A = f32(sq(iph) * 2 * l / c);
  return bus.n + sqrt(A + bus.b);
}

inline Num preheatVoltage(Num vb, Num l, Num c, Num iph) {
  const Num A = f32(sq(iph) * 2 * l / c);
  const PreheatBusTerms bus = preheatBusTerms(vb);
  return bus.n + sqrt(A + bus.b);
}

inline Num ignitionFrequency(Num vin, Num vign, Num l, Num c) {
  const Num g = 1 + (vin * (4 / Num(detail::kPi))) / vign;
  return sqrt(g / (l * c)) / detail::kTwoPi;
}

inline Num ignitionCurrent(Num fign, Num c, Num vign) { return detail::kPi * 2 * vign * c * fign; }

// Nothing where the tank has no run point. The lamp resistance is accepted
// and not used: the lamp is modelled from its voltage and power.
inline std::optional<Num> runFrequency(Num l, Num c, Num /*lampResistance*/, Num vdc, Num vrun, Num prun) {
  const Num k = f32(4 * (vdc * 0.5) / vrun / detail::kPi);
  return detail::runRoot(l, c, k, prun, vrun);
}

// The lamp voltage is a peak value: P = V² / (2R).
inline Num lampResistance(Num v, Num p) { return sq(v) / (p * 2); }

inline Num inductance(Num vin, Num eff, Num frun, Num prun) {
  return eff * sq(vin) / (prun * sq(detail::kPi) * sqrt(2) * frun);
}

inline Num phiMax(Num l, Num c, Num frunKHz, Num prun, Num vrun) {
  using detail::kPi;
  const Num f = 1000 * frunKHz;
  // ω·c·R − ω·l/R − ω³·c²·l·R with R = V² / (2P): negative is inductive.
  const Num x = f * 2 * kPi * (c * sq(vrun) / (2 * prun) - 2 * l * prun / sq(vrun)) -
                cube(f) * 4 * cube(kPi) * sq(c) * l * sq(vrun) / prun;
  return detail::degrees(x);
}

inline Num phiMin(Num l, Num c, Num fminKHz, Num fraction, Num prun, Num vmin) {
  using detail::kPi;
  const Num f = 1000 * fminKHz;
  const Num x = f * 2 * kPi * (c * sq(vmin) / (2 * fraction * prun) - 2 * l * fraction * prun / sq(vmin)) -
                cube(f) * 4 * cube(kPi) * sq(c) * l * sq(vmin) / (fraction * prun);
  return detail::degrees(x);
}

// Nothing where the tank has no run point at the lowest dimming level. R
// and Vrun are accepted and not used.
inline std::optional<Num> minRunFrequency(Num l, Num c, Num /*r*/, Num /*vrun*/, Num prun, Num fraction, Num vmin,
                                          Num vdcMin) {
  const Num k = 4 * (vdcMin * 0.5) / (vmin * detail::kPi);
  return detail::runRoot(l, c, k, fraction * prun, vmin);
}

// The members in the generic model's order, and the one the dimming ICs add.
inline constexpr Member kResonance = ic::detail::formulaMember<&resonance>("calculate_resonance");
inline constexpr Member kPreheatFrequency = ic::detail::formulaMember<&preheatFrequency>("calculate_preheat_frequency");
inline constexpr Member kPreheatVoltage = ic::detail::formulaMember<&preheatVoltage>("calculate_preheat_voltage");
inline constexpr Member kIgnitionFrequency =
    ic::detail::formulaMember<&ignitionFrequency>("calculate_ignition_frequency");
inline constexpr Member kIgnitionCurrent = ic::detail::formulaMember<&ignitionCurrent>("calculate_ignition_current");
inline constexpr Member kRunFrequency = ic::detail::formulaMember<&runFrequency>("calculate_run_frequency");
inline constexpr Member kLampResistance = ic::detail::formulaMember<&lampResistance>("calculate_lamp_resistance");
inline constexpr Member kInductance = ic::detail::formulaMember<&inductance>("calculate_l");
inline constexpr Member kPhiMax = ic::detail::formulaMember<&phiMax>("calculate_phimax");
inline constexpr Member kPhiMin = ic::detail::formulaMember<&phiMin>("calculate_phimin");
inline constexpr Member kMinRunFrequency =
    ic::detail::formulaMember<&minRunFrequency>("calculate_min_run_frequency");

}  // namespace orv::ic::op
