#include "catalogue/ic/push_pull.h"

#include <algorithm>
#include <cmath>

#include "catalogue/ic/model_support.h"
#include "core/eseries.h"

namespace orv::ic::push_pull {

using namespace detail;

namespace {

// CIN holds the input's ripple voltage to this share of the lowest input,
// and is never below the bulk a battery lead of a few uH wants beside a
// switching converter.
constexpr double kInputRipple = 0.01;
constexpr double kLeastInputCapacitance = 47e-6;
// An electrolytic on a battery line at most this share of its rating: the
// line's transients ride on the highest input.
constexpr double kInputCapacitorShare = 0.6;
constexpr double kCapacitorClasses[] = {16, 25, 35, 50, 63, 100};


// The suppressors: unidirectional TVS of the 1500 W and 5000 W classes
// (SMCJ.. A and 5.0SMCJ.. A data sheets; both share the voltage columns):
// stand-off, and clamping voltage at their 10/1000 us pulse current.
struct Suppressor {
  double standoff, clamp;
};
constexpr Suppressor kSuppressors[] = {{58, 93.6}, {60, 96.8}, {64, 103}, {70, 113}, {75, 121},
                                       {78, 126},  {85, 137},  {90, 146}, {100, 162}};
// Each stands off the drain's flat top, twice the highest input, with this
// much room for the ringing on it.
constexpr double kStandoffRoom = 1.1;
// Steady-state dissipation at 75 C leads: 5 W (1500 W class), 8 W (5000 W);
// a suppressor clamping every cycle is run at half of it.
constexpr double kSuppressorShare = 0.5;

// Current classes of 150 V MOSFETs (continuous drain current at 25 C).
constexpr double kSwitchClasses[] = {20, 30, 40, 60};

// The lowest duty, at the highest input (a highest input below the lowest
// is the lowest).
Num lowestDuty(Num vmin, Num vmax) { return vmax > vmin ? kDesignDuty * vmin / vmax : Num(kDesignDuty); }

// The largest E24 resistor at or below x: the E24 steps are 4.5..10 %, so
// the nearest value below a nearest one above x is nearest to x / 1.075.
Num e24AtOrBelow(Num x) {
  const Num r = nearestE24Resistor(x);
  return r > x ? nearestE24Resistor(r / 1.075) : r;
}

}  // namespace

Num fullLoadPeak(Num ip) { return ip * ((1 + kRippleShare / 2) / kDesignDuty + kMagnetisingShare); }

Num rampCurrent(Num l, Num vmin, Num vbus, Num f) {
  const Num ratio = vbus / (kDesignDuty * vmin);
  const Num longest = kMaxDuty / (2 * f);  // s, of the oscillator period 1 / (2 f)
  return kSlopeShare * ratio * vbus / l * longest * (kRampValley + kRampSwing) / kRampSwing;
}

Num tripCurrent(Num ip, Num l, Num vmin, Num vbus, Num f) {
  return kTripMargin * (fullLoadPeak(ip) + rampCurrent(l, vmin, vbus, f));
}

Num highestTrip(Num rs) { return kCurrentLimit * (1 + kLimitTolerance) / ((1 - kSenseTolerance) * rs); }

Num senseResistor(Num ip, Num l, Num vmin, Num vbus, Num f) { return kCurrentLimit / tripCurrent(ip, l, vmin, vbus, f); }

namespace {

// The bus current at full load, the same at every input (the converter
// regulates the power it takes from the battery, Ip at the lowest).
Num busCurrent(Num ip, Num vmin, Num vbus) { return ip * vmin / vbus; }

// LOUT's ripple at the highest input, peak to peak (A).
Num outputRipple(Num vmin, Num vmax, Num vbus, Num f, Num l) {
  return vbus * (1 - lowestDuty(vmin, vmax)) / (2 * f * l);
}

}  // namespace

Num outputInductance(Num ip, Num vmin, Num vmax, Num vbus, Num f) {
  return roundToDigits(vbus * (1 - lowestDuty(vmin, vmax)) / (2 * f * kRippleShare * busCurrent(ip, vmin, vbus)), 4);
}

Num outputChokeLimit(Num rs, Num vmin, Num vbus) {
  const Num toBus = kDesignDuty * vmin / vbus;  // one primary half's turns over the secondary's
  return upTo(highestTrip(rs) * toBus, 0.01);
}

Num outputChokeRms(Num ip, Num vmin, Num vmax, Num vbus, Num f, Num l) {
  return sqrt(sq(busCurrent(ip, vmin, vbus)) + sq(outputRipple(vmin, vmax, vbus, f, l)) / 12);
}

Num outputChokePeak(Num ip, Num vmin, Num vmax, Num vbus, Num f, Num l) {
  return busCurrent(ip, vmin, vbus) + outputRipple(vmin, vmax, vbus, f, l) / 2;
}

ModelResult rs(const Args& a, const ModelEnv&) {
  // The switches' common source resistor: U2 ends conduction at its
  // control level, the current limit at 0.5 V, which the ramp shares with
  // RS: the limit sits kTripMargin above the full-load peak with the ramp
  // at the longest conduction. RS carries the conduction current Ip / D for
  // the duty D, most at the lowest input; it is rated for twice that loss.
  const Num ip = arg(a, 0), l = arg(a, 1), vmin = arg(a, 2), vbus = arg(a, 3), f = arg(a, 4);
  const Num r = senseResistor(ip, l, vmin, vbus, f);
  return valueAndRating(r, powerRating(2 * (ip * ip / kDesignDuty) * r));
}

ModelResult rslope(const Args& a, const ModelEnv&) {
  // CS sees the choke's down-slope through T1's ratio as RS (1 - kr) n Vbus
  // / L and RAMP's rise kRampSwing / (kMaxDuty RT2 CT2) as kr of it; the
  // ramp's part is kSlopeShare of the down-slope where (1 - kr) / kr =
  // RSLOPE / RCSF = L x RAMP's rise / (kSlopeShare RS n Vbus). Handed on
  // exact; its 1 % line matches it.
  const Num rs = arg(a, 0), l = arg(a, 1), vmin = arg(a, 2), vbus = arg(a, 3), rt = arg(a, 4), ct = arg(a, 5);
  const Num ratio = vbus / (kDesignDuty * vmin);
  const Num rise = kRampSwing / (kMaxDuty * rt * ct);  // V/s
  return valueOf(positiveResistor(kSenseFilter * l * rise / (kSlopeShare * rs * ratio * vbus)));
}

ModelResult switches(const Args& a, const ModelEnv&) {
  // Each switch carries what the current limit lets through while the bus
  // charges at start-up (the ramp at its least as the switch turns on): the
  // smallest class of 150 V parts rated for it.
  const Num trip = highestTrip(arg(a, 0));
  for (double amps : kSwitchClasses)
    if (trip <= amps) return valueOf(Num(amps));
  return ModelResult::empty();
}

namespace {

// The input capacitors in parallel at the battery: each a low-ESR
// electrolytic carrying at most this ripple current (A rms at the switching
// frequency, 105 C), what a part of the 50 V class in a 12.5 mm can is
// rated for; a part asked for more runs hot and dries out. The board has
// places for kInputCapacitorPlaces of them (CIN1..CIN3).
constexpr double kRipplePerCapacitor = 2.0;
constexpr int kInputCapacitorPlaces = 3;

ModelResult inputCapacitor(const Args& a, int place) {
  // The battery gives the mean current; the capacitors give the pulses: the
  // primary's Ip / kDesignDuty for a duty D of the period, nothing in
  // between, a ripple of (Ip / kDesignDuty) sqrt(D (1 - D)), largest at the
  // duty of the input range nearest 0.5. Together they hold the ripple
  // voltage over the dead time to 1 % of the lowest input (at least 47 uF);
  // the ripple current decides how many share it, each at most
  // kRipplePerCapacitor, and each takes its share of the capacitance at the
  // E6 value at or above it (20 % parts; the nearest one lay up to a fifth
  // below what the ripple rule asks). A place the design needs no part in
  // is not fitted.
  const Num ip = arg(a, 0), vmin = arg(a, 1), vmax = arg(a, 2), f = arg(a, 3);
  const Num on = ip / kDesignDuty;
  const Num d = std::clamp(0.5, lowestDuty(vmin, vmax).v(), kDesignDuty);
  const Num q = d * (1 - d);
  Num c = on * q / (2 * f * kInputRipple * vmin);
  if (c < kLeastInputCapacitance) c = Num(kLeastInputCapacitance);
  Num rating = 0;
  for (double v : kCapacitorClasses)
    if (vmax <= kInputCapacitorShare * v) {
      rating = v;
      break;
    }
  if (!(rating > 0)) return ModelResult::empty();
  const Num ripple = on * sqrt(q);
  Num parts = wholePart(ripple / kRipplePerCapacitor);
  if (parts * kRipplePerCapacitor < ripple) parts = parts + 1;
  if (parts > kInputCapacitorPlaces) return ModelResult::empty();
  if (place > parts.v()) return valueOf(Value(QStringLiteral("Do Not Place")));
  double each = 0;
  if (!eseries::capacitorAtOrAbove((c / parts).v(), 6, &each)) return ModelResult::empty();
  return valueAndRating(Num(each), volts(rating) + QStringLiteral(", ") + oneDecimal(upTo(ripple / parts, 0.1)) +
                                       QStringLiteral("A rms"));
}

}  // namespace

template <int kPlace>
ModelResult cin(const Args& a, const ModelEnv&) {
  return inputCapacitor(a, kPlace);
}
template ModelResult cin<1>(const Args&, const ModelEnv&);
template ModelResult cin<2>(const Args&, const ModelEnv&);
template ModelResult cin<3>(const Args&, const ModelEnv&);

ModelResult lout(const Args& a, const ModelEnv&) {
  // LOUT's inductance (outputInductance), rated for the current limit's
  // peak at the nominal threshold seen through T1.
  const Num ip = arg(a, 0), vmin = arg(a, 1), vmax = arg(a, 2), vbus = arg(a, 3), f = arg(a, 4);
  const Num toBus = kDesignDuty * vmin / vbus;  // one primary half's turns over the secondary's
  const Num l = outputInductance(ip, vmin, vmax, vbus, f);
  return valueAndRating(l, plainNumber(upTo(tripCurrent(ip, l, vmin, vbus, f) * toBus, 0.01)) +
                               QStringLiteral(" Apk"));
}

ModelResult loutAtLimit(const Args& a, const ModelEnv&) {
  // At start-up, while the bus capacitor charges, LOUT carries what the
  // current limit lets through T1: the limit designed for at the nominal
  // threshold (component_LOUTxPushPull's rating) falls short by the
  // threshold's 10 % and RS's 1 %, and by RS's step to its series. RS's own
  // limit at its highest (outputChokeLimit), and the winding the
  // transformer designer held below the field at that current: a line a
  // buyer can order and a winder can wind. A choke with no winding is no
  // part.
  const Num l = arg(a, 0), rs = arg(a, 1), vmin = arg(a, 2), vbus = arg(a, 3);
  const QString winding = a[4].toTextOrEmpty().trimmed();
  if (winding.isEmpty()) return ModelResult::empty();
  return valueAndRating(l, plainNumber(outputChokeLimit(rs, vmin, vbus)) + QStringLiteral(" Apk current limit, ") +
                               winding);
}

ModelResult tvs(const Args& a, const ModelEnv&) {
  // A suppressor from each drain to ground: the switch that turns off holds
  // twice the input while the other conducts, and T1's leakage inductance
  // drives its current on above that until the suppressor clamps it. Each
  // cycle it takes the leakage energy L I^2 / 2 at the full-load peak, and
  // while it clamps the supply feeds it too: Vc / (Vc - 2 Vmax) of that.
  const Num ip = arg(a, 0), vmin = arg(a, 1), vmax = arg(a, 2), vbus = arg(a, 3), f = arg(a, 4), ns = arg(a, 5);
  const Suppressor* s = nullptr;
  for (const Suppressor& c : kSuppressors)
    if (c.standoff >= (kStandoffRoom * 2 * vmax).v()) {
      s = &c;
      break;
    }
  if (!s) return ModelResult::empty();
  const Num half = ns * kDesignDuty * vmin / vbus;
  const Num peak = fullLoadPeak(ip);
  const Num energy = Num(kLeakagePerTurn2) * half * half * peak * peak / 2;
  const Num watts = energy * f * s->clamp / (s->clamp - 2 * vmax);
  const char* cls = watts <= kSuppressorShare * 5 ? "1500W" : watts <= kSuppressorShare * 8 ? "5000W" : nullptr;
  if (!cls) return ModelResult::empty();
  return valueAndRating(Value(volts(s->standoff)), QStringLiteral("Vc ") + volts(s->clamp) + QStringLiteral(", ") +
                                                       QLatin1String(cls) + QStringLiteral(", ") +
                                                       oneDecimal(upTo(watts, 0.1)) + QStringLiteral("W avg"));
}

namespace {

// The flat top of the secondary at the highest input, through T1's ratio.
Num flatTop(Num vmin, Num vmax, Num vbus) {
  const Num highest = vmax > vmin ? vmax : vmin;
  return vbus / (kDesignDuty * vmin) * highest;
}

// The power a clamp at v takes from the ring of the capacitance c at the
// flat top f, fosc times a turn-on's.
Num clampWatts(Num v, Num f, Num c, Num fosc) { return fosc * c * (f * f - sq(v - f)) / 2 * v / (v - f); }

}  // namespace

std::optional<ClampPoint> clampPoint(Num rcl, Num vmin, Num vmax, Num vbus, Num fosc, Num capacitance) {
  // (V - Vbus) V / RCL rises from below the clamp's power just above the
  // flat top (where it grows without bound) to above it at twice the flat
  // top (where the ring no longer reaches the clamp): halved to a
  // millivolt.
  const Num f = flatTop(vmin, vmax, vbus);
  const auto excess = [&](Num v) { return (v - vbus) * v / rcl - clampWatts(v, f, capacitance, fosc); };
  Num lo = f * (1 + 1e-9), hi = 2 * f;
  if (!(excess(hi) > 0)) return std::nullopt;
  while (hi - lo > 1e-3) {
    const Num mid = (lo + hi) / 2;
    (excess(mid) > 0 ? hi : lo) = mid;
  }
  return ClampPoint{hi, clampWatts(hi, f, capacitance, fosc)};
}

ModelResult clamp(const Args& a, const ModelEnv&) {
  // RCL1 + RCL2 hold the crest at kClampShare of the rectifier's class at
  // the highest input: (V - Vbus) V over the power the clamp takes there,
  // split in two of the E24 value at or below half of it (a lower
  // resistance clamps lower). Each carries half of V - Vbus and half the
  // power returned through it; rated for twice that.
  const Num vmin = arg(a, 0), vmax = arg(a, 1), vbus = arg(a, 2), rt = arg(a, 3), ct = arg(a, 4);
  const Num fosc = 1 / (rt * ct);
  const Num f = flatTop(vmin, vmax, vbus), v = kClampShare * kRectifierVolts;
  if (!(v > f && v < 2 * f && v > vbus)) return ModelResult::empty();
  const Num total = (v - vbus) * v / clampWatts(v, f, Num(kSecondaryCapacitance), fosc);
  const Num each = e24AtOrBelow(total / 2);
  const Num watts = sq(v - vbus) / (2 * each) / 2;
  return valueAndRating(each, powerRating(2 * watts));
}

ModelResult damper(const Args& a, const ModelEnv&) {
  // RSN: the ring's characteristic impedance, the leakage referred to the
  // secondary over the secondary's capacitance, to its nearest E24 value.
  // It passes CSN's charge at every turn-on and turn-off, the flat top at
  // the highest input across it each time: CSN F^2 at U2's oscillator
  // frequency, rated for twice that and for the kilovolt the step asks.
  const Num ns = arg(a, 0), vmin = arg(a, 1), vmax = arg(a, 2), vbus = arg(a, 3), rt = arg(a, 4), ct = arg(a, 5);
  const Num watts = Num(kDamperCapacitance) * sq(flatTop(vmin, vmax, vbus)) / (rt * ct);
  return valueAndRating(nearestE24Resistor(ns * sqrt(Num(kLeakagePerTurn2) / kSecondaryCapacitance)),
                        powerRating(2 * watts) + QStringLiteral(", 1kV"));
}

ModelResult rfb3(const Args& a, const ModelEnv&) {
  const Num vbus = arg(a, 0), top = arg(a, 1) + arg(a, 2);
  return valueOf(kReference * top / (vbus - kReference));
}

ModelResult rt2(const Args& a, const ModelEnv&) {
  // At or above the frequency T1 was wound for: below it T1's flux would
  // pass its field.
  const Num ct = arg(a, 0), f = arg(a, 1);
  return valueOf(e24AtOrBelow(1 / (2 * f * ct)));
}

}  // namespace orv::ic::push_pull
