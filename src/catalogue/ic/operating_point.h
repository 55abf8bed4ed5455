#pragma once
// The operating-point members: the same formulas for every IC (the generic
// model holds the ten `calculate_*` members; the dimming ICs add the
// minimum-run-frequency member). Each formula takes its arguments as
// numbers, so it is reached by name, through its direct form, and, where
// the IC's model answers with it, inline in the operating-point sweep.
#include <optional>
#include <type_traits>

#include "catalogue/ic/formula_member.h"

namespace orv::ic::op {

// Each formula is written over its number type N: Num, checked at every
// step, unless a caller asks for another (the sweep's FlaggedNum, see
// core/flagged_num.h), whose steps are the same and give the same bits. The
// arguments do not deduce N, so a call with floats or doubles computes over
// Num.
template <typename N>
using Arg = std::type_identity_t<N>;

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
template <typename N>
inline std::optional<N> runRoot(N l, N c, N k, N power, N volts) {
  const N a = 1 / (c * l) - 2 * sq(power / (c * sq(volts)));
  const N discriminant = sq(a) - (1 - sq(k)) / sq(c * l);
  if (discriminant < 0) return std::nullopt;
  const N square = a + sqrt(discriminant);
  if (square < 0) return std::nullopt;
  const N kHz = sqrt(square) / kTwoPi / 1000;
  return kHz * 1000;
}

template <typename N>
inline N degrees(N x) {
  return atan(x) * 360 / 2 / kPi;
}

}  // namespace detail

template <typename N = Num>
inline N resonance(Arg<N> c, Arg<N> l) {
  return 1 / (sqrt(c * l) * detail::kTwoPi);
}

template <typename N = Num>
inline N preheatFrequency(Arg<N> iph, Arg<N> c, Arg<N> vph) {
  return 1.414 * iph / (2 * detail::kPi * c * vph);
}

// The terms of the preheat voltage that depend on the bus voltage alone,
// for a caller that keeps them over many L and C (the sweep).
template <typename N = Num>
struct PreheatBusTerms {
  N b, n;
};
template <typename N = Num>
inline PreheatBusTerms<N> preheatBusTerms(Arg<N> vb) {
  // -vb / pi is -(vb / pi) to the bit, so one division serves both terms.
  const N q = vb / detail::kPi;
  return {f32(sq(q)), f32(-q)};
}

template <typename N = Num>
inline N preheatVoltageAtBus(Arg<N> l, Arg<N> c, Arg<N> iph, const PreheatBusTerms<N>& bus) {
  const N A = f32(sq(iph) * 2 * l / c);
  return bus.n + sqrt(A + bus.b);
}

template <typename N = Num>
inline N preheatVoltage(Arg<N> vb, Arg<N> l, Arg<N> c, Arg<N> iph) {
  return preheatVoltageAtBus<N>(l, c, iph, preheatBusTerms<N>(vb));
}

// The term of the ignition frequency that depends on the voltages alone.
template <typename N = Num>
inline N ignitionGain(Arg<N> vin, Arg<N> vign) {
  return 1 + (vin * (4 / N(detail::kPi))) / vign;
}

template <typename N = Num>
inline N ignitionFrequencyAtGain(Arg<N> l, Arg<N> c, Arg<N> g) {
  return sqrt(g / (l * c)) / detail::kTwoPi;
}

template <typename N = Num>
inline N ignitionFrequency(Arg<N> vin, Arg<N> vign, Arg<N> l, Arg<N> c) {
  return ignitionFrequencyAtGain<N>(l, c, ignitionGain<N>(vin, vign));
}

template <typename N = Num>
inline N ignitionCurrent(Arg<N> fign, Arg<N> c, Arg<N> vign) {
  return detail::kPi * 2 * vign * c * fign;
}

// The ratio k of the half-bridge fundamental to the lamp voltage, in single
// precision.
template <typename N = Num>
inline N runRatio(Arg<N> vdc, Arg<N> vrun) {
  return f32(4 * (vdc * 0.5) / vrun / detail::kPi);
}

// Nothing where the tank has no run point. The lamp resistance is accepted
// and not used: the lamp is modelled from its voltage and power.
template <typename N = Num>
inline std::optional<N> runFrequency(Arg<N> l, Arg<N> c, Arg<N> /*lampResistance*/, Arg<N> vdc, Arg<N> vrun,
                                     Arg<N> prun) {
  return detail::runRoot<N>(l, c, runRatio<N>(vdc, vrun), prun, vrun);
}

// The lamp voltage is a peak value: P = V² / (2R).
template <typename N = Num>
inline N lampResistance(Arg<N> v, Arg<N> p) {
  return sq(v) / (p * 2);
}

inline Num inductance(Num vin, Num eff, Num frun, Num prun) {
  return eff * sq(vin) / (prun * sq(detail::kPi) * sqrt(2) * frun);
}

template <typename N = Num>
inline N phiMax(Arg<N> l, Arg<N> c, Arg<N> frunKHz, Arg<N> prun, Arg<N> vrun) {
  using detail::kPi;
  const N f = 1000 * frunKHz;
  // ω·c·R − ω·l/R − ω³·c²·l·R with R = V² / (2P): negative is inductive.
  const N x = f * 2 * kPi * (c * sq(vrun) / (2 * prun) - 2 * l * prun / sq(vrun)) -
              cube(f) * 4 * cube(N(kPi)) * sq(c) * l * sq(vrun) / prun;
  return detail::degrees(x);
}

template <typename N = Num>
inline N phiMin(Arg<N> l, Arg<N> c, Arg<N> fminKHz, Arg<N> fraction, Arg<N> prun, Arg<N> vmin) {
  using detail::kPi;
  const N f = 1000 * fminKHz;
  const N x = f * 2 * kPi * (c * sq(vmin) / (2 * fraction * prun) - 2 * l * fraction * prun / sq(vmin)) -
              cube(f) * 4 * cube(N(kPi)) * sq(c) * l * sq(vmin) / (fraction * prun);
  return detail::degrees(x);
}

// Nothing where the tank has no run point at the lowest dimming level. R
// and Vrun are accepted and not used.
template <typename N = Num>
inline std::optional<N> minRunFrequency(Arg<N> l, Arg<N> c, Arg<N> /*r*/, Arg<N> /*vrun*/, Arg<N> prun,
                                        Arg<N> fraction, Arg<N> vmin, Arg<N> vdcMin) {
  const N k = 4 * (vdcMin * 0.5) / (vmin * detail::kPi);
  return detail::runRoot<N>(l, c, k, fraction * prun, vmin);
}

// The members in the generic model's order, and the one the dimming ICs add.
inline constexpr Member kResonance = ic::detail::formulaMember<&resonance<>>("calculate_resonance");
inline constexpr Member kPreheatFrequency = ic::detail::formulaMember<&preheatFrequency<>>("calculate_preheat_frequency");
inline constexpr Member kPreheatVoltage = ic::detail::formulaMember<&preheatVoltage<>>("calculate_preheat_voltage");
inline constexpr Member kIgnitionFrequency =
    ic::detail::formulaMember<&ignitionFrequency<>>("calculate_ignition_frequency");
inline constexpr Member kIgnitionCurrent = ic::detail::formulaMember<&ignitionCurrent<>>("calculate_ignition_current");
inline constexpr Member kRunFrequency = ic::detail::formulaMember<&runFrequency<>>("calculate_run_frequency");
inline constexpr Member kLampResistance = ic::detail::formulaMember<&lampResistance<>>("calculate_lamp_resistance");
inline constexpr Member kInductance = ic::detail::formulaMember<&inductance>("calculate_l");
inline constexpr Member kPhiMax = ic::detail::formulaMember<&phiMax<>>("calculate_phimax");
inline constexpr Member kPhiMin = ic::detail::formulaMember<&phiMin<>>("calculate_phimin");
inline constexpr Member kMinRunFrequency =
    ic::detail::formulaMember<&minRunFrequency<>>("calculate_min_run_frequency");

}  // namespace orv::ic::op
