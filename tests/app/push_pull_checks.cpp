/*
 * Recalculates a push-pull converter from the values, ratings and winding texts of a design's bill
 * of materials and appends a fault line to `out` for what does not hold. The checks start from
 * pushPullBus, which derives T1's ratio, the divider's set point, the switching frequency and
 * three operating points over the input range. They keep no state between calls and can run in any
 * order. Where a figure they need is absent they mostly return without a line, because
 * pushPullHoldsItsBus reports an unreadable winding, a lacking divider or a lacking oscillator. A
 * design should therefore go through that check as well as the others.
 */
#include "push_pull_checks.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "bench_checks.h"
#include "bom_checks.h"
#include "choke_checks.h"
#include "design_checks.h"
#include "magnetics/output_choke_design.h"
#include "resistor_checks.h"

namespace orv::test {

using components::ComponentVariable;

namespace {

constexpr double kReference = 2.5;       // V at U2's FB
constexpr double kMaxDuty = 0.9;         // U2's two outputs together
// Taken off the input before the ratio applies, so at 25:1 this 1.5 V costs 37.5 V on the
// secondary.
constexpr double kPrimaryDrop = 1.5;     // V: switch, sense resistor, copper, T1's leakage
constexpr double kRectifierDrop = 3.0;   // V: two diodes of the bridge
constexpr double kBusTolerance = 0.02;   // of the design's bus
// Figures are compared with this much slack for rounding in the chain.
constexpr double kSlack = 1e-4;
// U2's current sense: the limit at 0.5 V, 10 % low at the tolerances'
// corner; RAMP from 1 V to 3 V over 0.9 of the oscillator period.
constexpr double kLimitV = 0.5, kThresholdTolerance = 0.1, kSenseTolerance = 0.01;
// The ramp does not start from zero: at the start of a period the valley already adds its share to
// the control level, which the peak check counts in.
constexpr double kRampValleyV = 1.0, kRampSwingV = 2.0;
// The magnetising current's peak on top of the load's, over Ip.
constexpr double kMagnetisingShare = 0.1;
// T1's leakage per primary turn squared, and the secondary's own and its
// blocking diodes' capacitance, as the converter's rules estimate them.
constexpr double kLeakagePerTurn2 = 5e-9;
constexpr double kSecondaryCapacitance = 30e-12;
// The most ripple current one low-ESR electrolytic of the battery side
// carries (A rms at the switching frequency, 105 C: a 50 V part in a 12.5 mm
// can).
constexpr double kRipplePerCapacitor = 2.0;
// Tape between T1's windings: any two of its layers hold the secondary's
// crest, so one with a flaw leaves the insulation whole.
constexpr int kTapeLayersBetweenWindings = 3;
// A resistor at most this share of its power rating.
constexpr double kPowerShare = 0.5;

// The crest at which a clamp of rcl into a bus of vbus takes, at fosc
// turn-ons a second, what the ring of the capacitance c at the flat top f
// gives it above that crest; nullopt where none lies between f and 2 f.
std::optional<double> clampCrest(double rcl, double f, double vbus, double fosc, double c) {
  // Power the resistor takes at crest v less the power the ring brings. Just above f the division
  // by v - f makes the ring's term huge and the result negative; at 2 f that term is zero, so the
  // sign there is that of 2 f - vbus.
  const auto excess = [&](double v) {
    return (v - vbus) * v / rcl - fosc * c * (f * f - (v - f) * (v - f)) / 2 * v / (v - f);
  };
  // The lower end starts a hair above f, since v - f would be a division by zero at f itself.
  double lo = f * (1 + 1e-9), hi = 2 * f;
  // With a bus at or above twice the flat top the resistor takes nothing at 2 f, so the bisection
  // would have no sign change to close in on.
  if (!(excess(hi) > 0)) return std::nullopt;
  // The conditional picks which bound is assigned: the midpoint becomes hi where the resistor
  // takes more than the ring gives, otherwise lo. With 94 kOhm, a 700 V flat top, a 395.8 V bus,
  // 90.9 kHz and 30 pF it settles near 837 V.
  for (int i = 0; i < 60; ++i) (excess((lo + hi) / 2) > 0 ? hi : lo) = (lo + hi) / 2;
  return hi;
}

// A resistor of this bill within kPowerShare of its rating at `watts` and
// within its working voltage at `volts`.
void resistorCarries(const ComponentVariable* v, double watts, double volts, const QString& what, QStringList& out) {
  // A part that is not on the bill is no fault here; whoever needs it present has to test that
  // separately.
  if (!v) return;
  // A rating that names no wattage fails like one that is too small. As an example, 47 kOhm with
  // 4.69 mA dissipates 1.03 W, which a 3 W part takes at half its rating, 1.5 W.
  const std::optional<double> rated = wattsIn(v->rating);
  if (!rated || watts > kPowerShare * *rated * (1 + kSlack))
    out << QString("%1 (rating \"%2\") dissipates %3 W, %4: above %5 % of its rating")
               .arg(v->reference, v->rating, num(watts), what, num(100 * kPowerShare));
  // Tested apart from the power, so one resistor can give two lines: a high value may be cool and
  // still see too much voltage.
  const std::optional<double> works = workingVoltage(*v);
  if (!works || volts > *works * (1 + kSlack))
    out << QString("%1 (rating \"%2\") carries %3 V, %4: above the voltage it works to")
               .arg(v->reference, v->rating, num(volts), what);
}


// A part's value as a positive number; a missing part, a text such as "Do Not Place", zero and
// negative values all give nullopt. Callers divide by these results without testing for zero
// again.
std::optional<double> numberOf(const DesignFacts& d, const char* reference) {
  const ComponentVariable* v = billPart(d, reference);
  if (!v || !v->value.isNumber() || !(v->value.toDouble() > 0)) return std::nullopt;
  return v->value.toDouble();
}

// A suppressor's clamping voltage, "Vc 103V" in its rating.
std::optional<double> clampVolts(const ComponentVariable& v) {
  // Static, so the pattern is compiled once and not on each call.
  static const QRegularExpression re(QStringLiteral("Vc\\s*(\\d+(?:\\.\\d+)?)\\s*V"));
  const QRegularExpressionMatch m = re.match(v.rating);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toDouble();
}

// Solves the duty that makes the set point from this input. With 25:1 and 20 V the secondary makes
// 25 x 18.5 = 462.5 V, so 395.8 V plus the 3 V of the diodes needs a duty of 0.8623.
PushPullBus::Point pointAt(const PushPullBus& c, double input) {
  PushPullBus::Point p;
  p.input = input;
  const double made = c.ratio * (input - kPrimaryDrop);  // at full duty, before the rectifier
  if (c.regulated) {
    p.duty = (c.setPoint + kRectifierDrop) / made;
    if (p.duty <= kMaxDuty) {
      p.bus = c.setPoint;
      return p;
    }
  }
  // Reached without regulation, or when the duty just solved is above the limit and is replaced
  // here. The bus is then what full duty makes: 0.9 x 462.5 - 3 = 413 V at 20 V and 25:1, rising
  // with the input.
  p.duty = kMaxDuty;
  p.bus = kMaxDuty * made - kRectifierDrop;
  return p;
}

// "a part carries x V": a fault line when its rating does not take it with margin.
void against(const ComponentVariable* v, double carried, const QString& what, QStringList& out) {
  // An absent part passes, so callers can hand over the result of billPart untested.
  if (!v) return;
  const std::optional<Volts> rated = ratingOf(*v);
  if (!rated) {
    out << QString("%1 (\"%2\", rating \"%3\") tells no voltage; it carries %4 V, %5")
               .arg(v->reference, v->value.toTextOrEmpty(), v->rating, num(carried), what);
    // Without a rated voltage there is nothing to compare with, and `rated` must not be read
    // below.
    return;
  }
  // The part must take the voltage at its derated rating, not at the printed one, so a fault can
  // name a percentage below 100.
  if (carried > kVoltageDerating * rated->volts * (1 + kSlack))
    out << QString("%1 rated %2 V carries %3 V, %4: %5 % of its rating")
               .arg(v->reference, num(rated->volts), num(carried), what, num(100 * carried / rated->volts));
}

}  // namespace

// The bus at the three points of `at`. A regulated converter gives the set point; one without a
// divider gives its highest at the top of the input range.
double PushPullBus::highestBus() const {
  double b = 0;
  for (const Point& p : at) b = std::max(b, p.bus);
  return b;
}

// Returns nullopt for a design without a DC input or without a transformer and leaves `why`
// untouched, since no push-pull converter is expected there. `why` is filled when T1's text does
// not read as a push-pull winding, which is a fault worth reporting.
std::optional<PushPullBus> pushPullBus(const DesignFacts& d, QString* why) {
  if (!dcInput(d) || !d.transformer) return std::nullopt;
  const TransformerFacts& t = *d.transformer;
  const std::optional<WoundTransformer> w = readWoundTransformer(t.bomText);
  if (!w || !(w->halfTurns > 0)) {
    if (why) *why = QString("T1 reads \"%1\", no push-pull winding").arg(t.bomText);
    return std::nullopt;
  }
  PushPullBus c;
  // Secondary turns over one half of the primary, as one half conducts at a time: 225 over 9 gives
  // 25.
  c.ratio = double(w->secondaryTurns) / w->halfTurns;
  const auto top1 = numberOf(d, "RFB1"), top2 = numberOf(d, "RFB2"), bottom = numberOf(d, "RFB3");
  // The loop counts as closed with U2 and all three divider resistors; one missing resistor leaves
  // the converter treated as open loop.
  c.regulated = billPart(d, "U2") && top1 && top2 && bottom;
  // FB rests at the reference, so 2.36 MOhm over 15 kOhm gives 2.5 x (1 + 157.3) = 395.8 V.
  if (c.regulated) c.setPoint = kReference * (1 + (*top1 + *top2) / *bottom);
  const auto rt = numberOf(d, "RT2"), ct = numberOf(d, "CT2");
  // This is the frequency of one output and of T1's flux, half the oscillator's: 11 kOhm and 1000
  // pF give 45.5 kHz here and 90.9 kHz at the oscillator. Code that works per turn-on or per
  // oscillator period has to double it.
  if (rt && ct) c.frequencyHz = 1 / (2 * *rt * *ct);
  const double lowest = t.minInputV, highest = t.maxInputV;
  // The order lowest, mean, highest matters: other checks take front() for the largest duty and
  // back() for the smallest. pointAt reads ratio, regulated and setPoint, so these must be set
  // before this line.
  c.at = {pointAt(c, lowest), pointAt(c, (lowest + highest) / 2), pointAt(c, highest)};
  return c;
}

// Of the checks here, the one that passes on why T1's winding could not be read.
void pushPullHoldsItsBus(const DesignFacts& d, QStringList& out) {
  QString why;
  const auto c = pushPullBus(d, &why);
  if (!c) {
    if (!why.isEmpty()) out << why;
    return;
  }
  const auto points = [&] {
    QStringList s;
    for (const PushPullBus::Point& p : c->at) s << QString("%1 V at %2 V").arg(num(p.bus), num(p.input));
    return s.join(QStringLiteral(", "));
  };
  // The bus the design's operating point assumes, the one T1 was wound for.
  const double design = d.transformer->outputV;
  if (!c->regulated) {
    out << QString("U2 has no divider from the bus into FB: the bus follows the battery, %1, for a %2 V design")
               .arg(points(), num(design));
    // Without a set point the comparisons below have nothing to compare with.
    return;
  }
  // Relative and in both directions: for a 400 V design the divider may hold 392 to 408 V.
  if (std::abs(c->setPoint / design - 1) > kBusTolerance)
    out << QString("the divider RFB1 + RFB2 over RFB3 holds %1 V for the design's %2 V")
               .arg(num(c->setPoint), num(design));
  // A regulated point falls below the set point when pointAt had to stop at the duty limit, so
  // this finds too few secondary turns for a low battery.
  for (const PushPullBus::Point& p : c->at)
    if (p.bus < c->setPoint * (1 - kSlack))
      out << QString("T1 %1 (%2:1) makes only %3 V at %4 V at U2's duty limit %5")
                 .arg(d.transformer->bomText, num(c->ratio), num(p.bus), num(p.input), num(kMaxDuty));
  // Given in kHz by the transformer's facts. A higher frequency than this passes, as the flux
  // swing falls when the frequency rises.
  const double wound = d.transformer->frequencyKHz * 1000;
  if (!(c->frequencyHz > 0))
    out << QStringLiteral("U2 has no oscillator parts RT2, CT2: nothing sets the frequency T1 was wound for");
  else if (c->frequencyHz < wound * (1 - kSlack))
    out << QString("U2 switches T1 at %1 kHz, below the %2 kHz it was wound for (its flux then above the field)")
               .arg(num(c->frequencyHz / 1000), num(wound / 1000));
}

void pushPullPartsRatedForTheirVoltage(const DesignFacts& d, QStringList& out) {
  const auto c = pushPullBus(d);
  if (!c) return;
  const double highest = d.transformer->maxInputV;
  // A place left empty holds text instead of a number and has no voltage to withstand.
  for (const char* cin : {"CIN1", "CIN2", "CIN3"})
    if (const ComponentVariable* v = billPart(d, cin); v && v->value.isNumber())
      against(v, highest, QStringLiteral("the highest input"), out);
  // The switch that is off holds twice the input, and the leakage spike on
  // top until its suppressor clamps it.
  std::optional<double> clamp;
  // `clamp` ends as the higher of the two clamping voltages, and both switches are measured
  // against it. With a 28 V input the stand-off has to reach 56 V; a 64 V part does.
  for (const char* tvs : {"TVS1", "TVS2"}) {
    const ComponentVariable* v = billPart(d, tvs);
    if (!v) continue;
    // It stands off the flat top of the drain, twice the input.
    const auto standoff = v->value.isString() ? voltsIn(v->value.toTextOrEmpty()) : std::nullopt;
    if (!standoff)
      out << QString("%1 (\"%2\") tells no stand-off voltage").arg(v->reference, v->value.toTextOrEmpty());
    else if (standoff->volts < 2 * highest * (1 - kSlack))
      out << QString("%1 stands off %2 V, below twice the highest input (%3 V): it clamps every cycle")
                 .arg(v->reference, num(standoff->volts), num(2 * highest));
    const auto vc = clampVolts(*v);
    // An unreadable rating leaves `clamp` as it was, so if neither suppressor gives a voltage the
    // switches below are reported as unclamped.
    if (!vc) out << QString("%1 (rating \"%2\") tells no clamping voltage").arg(v->reference, v->rating);
    else clamp = std::max(clamp.value_or(0), *vc);
  }
  // A switch missing from the bill gives no line on either path.
  for (const char* q : {"Q1", "Q2"}) {
    if (clamp)
      against(billPart(d, q), *clamp, QStringLiteral("its drain spike, clamped"), out);
    else if (billPart(d, q))
      out << QString("nothing clamps %1's drain spike above twice the highest input (%2 V)")
                 .arg(QLatin1String(q), num(2 * highest));
  }
  // The rectifier blocks the secondary's whole swing.
  for (const char* diode : {"D1", "D2", "D3", "D4"})
    against(billPart(d, diode), c->ratio * highest, QStringLiteral("the secondary's peak at the highest input"), out);
  // The resistors divide the bus by their values, and each must take its own share: two of 1.18
  // MOhm over 15 kOhm at 395.8 V see about 197 V apiece.
  const auto top1 = numberOf(d, "RFB1"), top2 = numberOf(d, "RFB2"), bottom = numberOf(d, "RFB3");
  if (top1 && top2 && bottom) {
    const double bus = c->highestBus(), total = *top1 + *top2 + *bottom;
    against(billPart(d, "RFB1"), bus * *top1 / total, QStringLiteral("its share of the bus"), out);
    against(billPart(d, "RFB2"), bus * *top2 / total, QStringLiteral("its share of the bus"), out);
  }
}

// Adds up what reaches U2's current sense at the worst point, the lowest input, and checks two
// things: that the added ramp is steep enough for a stable loop, and that full load stays below
// the level where the limit may trip. They pull against each other, since a larger share of ramp
// leaves less room for the current.
void pushPullCurrentLoopCompensated(const DesignFacts& d, QStringList& out) {
  const auto c = pushPullBus(d);
  if (!c || !c->regulated || !(c->frequencyHz > 0)) return;  // the bus check names it
  const auto rs = numberOf(d, "RS"), l = numberOf(d, "LOUT");
  if (!rs || !l) return;
  const PushPullBus::Point& lowest = c->at.front();
  const double duty = std::min(lowest.duty, kMaxDuty);
  const auto rslope = numberOf(d, "RSLOPE"), rcsf = numberOf(d, "RCSF");
  if (!rslope || !rcsf) {
    out << QString("U2's current loop has no slope compensation: at a duty of %1 at %2 V a disturbance of the "
                   "choke's current grows from one oscillator period to the next")
               .arg(num(lowest.duty), num(lowest.input));
    return;
  }
  // RCSF and RSLOPE divide between the sense resistor and RAMP: a share kr of the ramp and 1 - kr
  // of RS's voltage arrive at CS. 1 kOhm and 22.6 kOhm give kr = 0.042.
  const double kr = *rcsf / (*rcsf + *rslope);
  const double period = 1 / (2 * c->frequencyHz);  // one output's turn
  // The choke's current falls at the bus voltage over its inductance, is multiplied by the ratio
  // on the primary side and becomes a voltage in RS.
  const double downSlope = (1 - kr) * *rs * c->ratio * c->setPoint / *l;   // V/s at CS
  const double ramp = kr * kRampSwingV / (kMaxDuty * period);              // V/s at CS
  // The least share of the down-slope the ramp must have for a disturbance not to grow, taken at
  // the duty limit and not at the working duty: 0.8 / 1.8 = 0.444. With RS 33 mOhm, 18.4 mH, 25:1
  // and 11 us the ramp rises at 8560 V/s against 17000 V/s, a share of 0.50.
  const double needed = (2 * kMaxDuty - 1) / (2 * kMaxDuty);
  if (ramp < needed * downSlope * (1 - kSlack))
    out << QString("U2's ramp rises at %1 of the choke's down-slope at CS, below the %2 a duty of %3 needs")
               .arg(num(ramp / downSlope), num(needed), num(kMaxDuty));
  // The primary's peak at the lowest input and full load: the load's
  // current through T1 with half the choke's ripple, and the magnetising
  // current.
  const TransformerFacts& t = *d.transformer;
  // The choke's current falls for the rest of the oscillator period, so its peak-to-peak ripple
  // follows from the off time; half of it lies above the mean.
  const double ripple = c->setPoint * (1 - duty) * period / *l;
  const double peak = c->ratio * (t.secondaryCurrentA + ripple / 2) + kMagnetisingShare * t.primaryCurrentA;
  // RS is taken at the high end of its tolerance and the threshold at its low end, the pairing
  // that trips earliest.
  const double sensed = (1 - kr) * *rs * (1 + kSenseTolerance) * peak;
  // The ramp's height at the instant the switch turns off. At a duty of 0.8623 it is 0.042 x (1 +
  // 1.92) = 0.124 V, which leaves about 0.326 V of the 0.45 V for the current, or 10.2 A in 33
  // mOhm.
  const double ramped = kr * (kRampValleyV + kRampSwingV * duty / kMaxDuty);
  const double trips = kLimitV * (1 - kThresholdTolerance);
  if (sensed + ramped > trips * (1 + kSlack))
    out << QString("at %1 V and full load U2's control level reaches %2 V (%3 V of RS at the %4 A peak, %5 V of "
                   "the ramp), above the %6 V its current limit may trip at")
               .arg(num(lowest.input), num(sensed + ramped), num(sensed), num(peak), num(ramped), num(trips));
}

// Uses the opposite corner to the loop check, a high threshold with a low RS, for the most current
// the limit can let through: 0.55 V / (0.99 x 33 mOhm) = 16.8 A.
void pushPullSwitchesCarryTheCurrentLimit(const DesignFacts& d, QStringList& out) {
  if (!pushPullBus(d)) return;
  const auto rs = numberOf(d, "RS");
  if (!rs) return;
  const double trip = kLimitV * (1 + kThresholdTolerance) / ((1 - kSenseTolerance) * *rs);
  for (const char* q : {"Q1", "Q2"}) {
    const auto amps = numberOf(d, q);
    // A switch whose value is no number is passed over without a line.
    if (amps && *amps < trip * (1 - kSlack))
      out << QString("%1 of %2 A carries up to %3 A, what RS %4 Ohm's current limit lets through at start-up")
                 .arg(QLatin1String(q), num(*amps), num(trip), num(*rs));
  }
}

// Finds the highest voltage on the secondary, from its clamp if there is one, and holds the
// rectifier and the clamp's own parts to it. The damper is then checked for its resistance,
// voltage and heat.
void pushPullSecondaryWithinItsRectifier(const DesignFacts& d, QStringList& out) {
  const auto c = pushPullBus(d);
  if (!c || !(c->frequencyHz > 0)) return;
  const std::optional<WoundTransformer> w = readWoundTransformer(d.transformer->bomText);
  if (!w) return;
  const double flat = c->ratio * d.transformer->maxInputV;
  // The secondary is stepped once per output, so the ring starts twice in a full cycle of T1.
  const double fosc = 2 * c->frequencyHz;
  const double bus = c->highestBus();
  const auto r1 = numberOf(d, "RCL1"), r2 = numberOf(d, "RCL2");
  const bool clamped = billPart(d, "DCL") && billPart(d, "CCL") && r1 && r2;
  // The value without a clamp; the clamp branch lowers it before the diodes are checked below.
  double crest = 2 * flat;
  QString what = QStringLiteral("the secondary's ring at each turn-on, twice its flat top undamped");
  if (clamped) {
    const auto v = clampCrest(*r1 + *r2, flat, bus, fosc, kSecondaryCapacitance);
    if (!v) {
      out << QString("RCL1 + RCL2 (%1 Ohm) hold no crest below twice the flat top of %2 V").arg(num(*r1 + *r2), num(flat));
      // Without a crest the voltages further down would have no meaning, so the damper is not
      // checked either.
      return;
    }
    crest = *v;
    what = QStringLiteral("the crest its clamp holds at the highest input");
    against(billPart(d, "CCL"), crest, what, out);
    // CCL holds the crest, so the string carries the direct current from there to the bus: (837 -
    // 395.8) V over 94 kOhm is 4.7 mA.
    const double current = (crest - bus) / (*r1 + *r2);
    for (const auto& [ref, r] : {std::pair{"RCL1", *r1}, std::pair{"RCL2", *r2}})
      resistorCarries(billPart(d, ref), current * current * r, current * r,
                      QStringLiteral("the clamp's return into the bus"), out);
  }
  // DCL sees the same crest as the bridge; without it on the bill `against` skips it.
  for (const char* diode : {"D1", "D2", "D3", "D4", "DCL"}) against(billPart(d, diode), crest, what, out);
  const auto rsn = numberOf(d, "RSN"), csn = numberOf(d, "CSN");
  if (!rsn || !csn) {
    out << QStringLiteral("nothing damps the secondary's ring below the crest: it moves the current U2 senses");
    return;
  }
  // The ring's characteristic impedance, the root of leakage over capacitance. Leakage goes with
  // the turns squared, so the root goes with the turns: 225 x 12.9 = 2.9 kOhm.
  const double impedance = w->secondaryTurns * std::sqrt(kLeakagePerTurn2 / kSecondaryCapacitance);
  // Within a factor of two either way the resistor still counts as matched to the ring, so 1.45 to
  // 5.8 kOhm passes for 2.9 kOhm.
  if (*rsn > 2 * impedance || *rsn < impedance / 2)
    out << QString("RSN %1 Ohm is no damper of the secondary's ring of %2 Ohm").arg(num(*rsn), num(impedance));
  against(billPart(d, "CSN"), crest, QStringLiteral("the secondary's swing to the crest"), out);
  // A capacitor stepped through a resistor costs C V^2 each time, whatever the resistance: 10 pF x
  // 700 V squared x 90.9 kHz = 0.45 W, within half of a 1 W rating.
  resistorCarries(billPart(d, "RSN"), *csn * flat * flat * fosc, flat,
                  QStringLiteral("CSN's charge each turn-on, the flat top stepped across it"), out);
}

void pushPullControllerDecoupledAtItsPin(const DesignFacts& d, QStringList& out) {
  if (!pushPullBus(d) || !billPart(d, "U2")) return;
  const ComponentVariable* c = billPart(d, "CVCC2");
  if (!c) {
    out << QStringLiteral("U2's VCC has no capacitor at its pin: it takes its supply straight from the battery line");
    return;
  }
  constexpr double kLeastDecoupling = 100e-9;  // F
  if (!c->value.isNumber() || c->value.toDouble() < kLeastDecoupling * (1 - kSlack))
    out << QString("CVCC2 (\"%1\") at U2's VCC is below %2 nF")
               .arg(c->value.toTextOrEmpty(), num(kLeastDecoupling * 1e9));
  // Read from the description, as neither the value nor the rating is asked for the kind of
  // capacitor. It is tested apart from the value, so one part can give both lines.
  if (!c->description.contains(QLatin1String("Ceramic"), Qt::CaseInsensitive))
    out << QString("CVCC2 (\"%1\") is no ceramic capacitor: it does not decouple at the pin's frequencies")
               .arg(c->description);
}


namespace {

// The ripple current a capacitor's rating names, "50V, 1.4A rms".
std::optional<double> rippleAmps(const ComponentVariable& v) {
  static const QRegularExpression re(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*A rms"));
  const QRegularExpressionMatch m = re.match(v.rating);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toDouble();
}

}  // namespace

// The battery side has to supply pulses, and the capacitors carry their alternating part, taken as
// shared equally among the fitted ones.
void pushPullInputCapacitorsCarryTheRipple(const DesignFacts& d, QStringList& out) {
  const auto c = pushPullBus(d);
  if (!c) return;
  // The primary's pulse, the load's current through T1, for the duty of
  // each input; the largest ripple over the range (at a duty of one half,
  // where the range spans it).
  const double pulse = c->ratio * d.transformer->secondaryCurrentA;
  double q = 0;
  for (const PushPullBus::Point& p : c->at) q = std::max(q, p.duty * (1 - p.duty));
  // D (1 - D) peaks at 0.25 for a duty of one half, which the three sampled points can step over.
  // The duty falls as the input rises, so front and back bracket it.
  if (c->at.front().duty > 0.5 && c->at.back().duty < 0.5) q = 0.25;
  const double ripple = pulse * std::sqrt(q);
  int fitted = 0;
  for (const char* ref : {"CIN", "CIN1", "CIN2", "CIN3"}) {
    const ComponentVariable* v = billPart(d, ref);
    // Places marked as not fitted hold text, so they neither share the current nor get checked
    // below.
    if (v && v->value.isNumber()) ++fitted;
  }
  if (fitted == 0) {
    out << QString("no input capacitor gives the primary's pulses of %1 A (%2 A rms)").arg(num(pulse), num(ripple));
    return;
  }
  const double share = ripple / fitted;
  for (const char* ref : {"CIN", "CIN1", "CIN2", "CIN3"}) {
    const ComponentVariable* v = billPart(d, ref);
    if (!v || !v->value.isNumber()) continue;
    const std::optional<double> rated = rippleAmps(*v);
    if (!rated || *rated < share * (1 - kSlack))
      out << QString("%1 (rating \"%2\") carries %3 A rms, its share of the input's %4 A rms ripple")
                 .arg(v->reference, v->rating, num(share), num(ripple));
    // The rating is held to the limit as well as the share: a line asking for 2.8 A rms names a
    // part this check takes as unobtainable, even if the part would carry less.
    if (share > kRipplePerCapacitor * (1 + kSlack) || (rated && *rated > kRipplePerCapacitor * (1 + kSlack)))
      out << QString("%1 is asked for %2 A rms, more than one low-ESR electrolytic carries (%3 A rms)")
                 .arg(v->reference, num(rated ? std::max(*rated, share) : share), num(kRipplePerCapacitor));
  }
}

// Reads the insulation from the wording of T1's rating, so a change to that wording has to be
// matched in the patterns here. The four tests are independent, and a rating without any
// insulation text can give several lines.
void pushPullTransformerInsulationStated(const DesignFacts& d, QStringList& out) {
  const auto c = pushPullBus(d);
  const ComponentVariable* t1 = billPart(d, "T1");
  if (!c || !t1) return;
  const double flat = c->ratio * d.transformer->maxInputV;
  static const QRegularExpression perLayer(QStringLiteral("(\\d+) layers? per secondary layer"));
  static const QRegularExpression between(QStringLiteral("(\\d+) between windings"));
  static const QRegularExpression margins(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*mm margins"));
  const QRegularExpressionMatch layer = perLayer.match(t1->rating), windings = between.match(t1->rating),
                                margin = margins.match(t1->rating);
  const QString said = QString("T1 (\"%1\", rating \"%2\")").arg(t1->value.toTextOrEmpty(), t1->rating);
  if (!t1->rating.contains(QLatin1String("tape")))
    out << QString("%1 names no insulation for a secondary that swings to %2 V against the primary")
               .arg(said, num(flat));
  if (!layer.hasMatch() || layer.captured(1).toInt() < 1)
    out << QString("%1 puts no tape between the secondary's layers (adjacent layers see twice a layer's share)")
               .arg(said);
  // A missing phrase fails like too small a number, and hasMatch comes first so that captured text
  // is read after a match.
  if (!windings.hasMatch() || windings.captured(1).toInt() < kTapeLayersBetweenWindings)
    out << QString("%1 puts fewer than %2 layers of tape between the windings").arg(said).arg(kTapeLayersBetweenWindings);
  if (!margin.hasMatch() || !(margin.captured(1).toDouble() > 0))
    out << QString("%1 leaves no margins at the flanges: the end turns drop onto the layer below").arg(said);
}

}  // namespace orv::test

namespace orv::test {

// Rebuilds the choke from its rating text and the core table. `why` is set for an unreadable
// winding or an unknown core, and left alone when the bill has no LOUT.
std::optional<WoundOutputChoke> woundOutputChoke(const DesignFacts& d, QString* why) {
  constexpr double kMuInitial = 2000, kMu0Scaled = 1.257e-9;
  const ComponentVariable* choke = billPart(d, "LOUT");
  if (!choke) return std::nullopt;
  const QString line = QString("LOUT %1 \"%2\"").arg(choke->value.toTextOrEmpty(), choke->rating);
  // The current limit comes first and the winding after the first comma: "0.68 Apk current limit,
  // ETD 39/20/13 489T 0.3mm gap 2mm" is read from "ETD" on.
  const qsizetype at = choke->rating.indexOf(QLatin1String(", "));
  const auto w = magnetics::readOutputChokeWinding(at < 0 ? QString() : choke->rating.mid(at + 2));
  if (!w) {
    if (why) *why = line + " names no core, turns, wire and gap to wind it on";
    return std::nullopt;
  }
  const int row = d.cores ? magnetics::findCore(*d.cores, w->core) : -1;
  if (row < 0) {
    if (why) *why = line + QString(": core \"%1\", which the core table lacks").arg(w->core);
    return std::nullopt;
  }
  // The result points into the design's core table and does not own the core, so the table must
  // outlive it.
  WoundOutputChoke k{*w, &(*d.cores)[static_cast<size_t>(row)], 0, 0};
  // Inductance per turn squared of a gapped core. The gap divides the core's permeability by 1 +
  // 2000 x gap / path length, so with a wide gap the gap and not the material decides the result.
  k.alH = kMu0Scaled * (kMuInitial / (1 + kMuInitial * w->gapMm / k.core->le.toDouble())) / k.core->cf.toDouble();
  k.henries = w->turns * w->turns * k.alH;
  return k;
}

// Rebuilds the winding and tests it for inductance, gap, room on the former, flux at the current
// limit, rating, copper heating and wire thickness. These are separate tests, so one choke can
// give several lines.
void pushPullOutputChokeWound(const DesignFacts& d, QStringList& out) {
  // The figures the chokes are designed with.
  constexpr double kFluxLimitT = 0.3, kCurrentDensity = 5, kFormerFill = 0.8, kInductanceTolerance = 0.1;
  constexpr double kSkinDepthMmRootHz = 66;
  const auto c = pushPullBus(d);
  const ComponentVariable* choke = billPart(d, "LOUT");
  if (!c || !choke || !d.transformer) return;
  const auto l = numberOf(d, "LOUT"), rs = numberOf(d, "RS");
  const std::optional<WoundTransformer> t = readWoundTransformer(d.transformer->bomText);
  if (!l || !rs || !t || t->secondaryTurns <= 0) return;  // the converter's other checks name them
  const QString line = QString("LOUT %1 H \"%2\"").arg(num(*l), choke->rating);
  const QString rating = choke->rating;
  QString why;
  const std::optional<WoundOutputChoke> k = woundOutputChoke(d, &why);
  if (!k) {
    out << why;
    return;
  }
  const magnetics::OutputChokeWinding* w = &k->winding;
  const double ae = k->core->ae.toDouble() * 1e-6, al = k->alH;
  const double former = k->core->windingArea.toDouble(), maxGap = k->core->maxGap.toDouble();
  // The tolerance goes one way: the winding may make up to 10 % less than the bill's value but no
  // more than it. For 18.4 mH that is 16.56 mH and up.
  if (k->henries > *l * (1 + kSlack) || k->henries < *l * (1 - kInductanceTolerance))
    out << line + QString(": %1 turns on %2 with a %3 mm gap make %4 H")
                      .arg(w->turns)
                      .arg(w->core, num(w->gapMm), num(k->henries));
  if (w->gapMm > maxGap + kSlack)
    out << line + QString(": a %1 mm gap, above the %2 mm %3 takes").arg(num(w->gapMm), num(maxGap), w->core);
  // Each turn is counted as pi d^2, four times its copper section, and the sum is divided by the
  // fill: 489 turns of 0.3 mm need 173 mm^2.
  const double need = w->turns * M_PI * w->wireMm * w->wireMm / kFormerFill;
  if (need > former * (1 + kSlack))
    out << line + QString(": the winding needs %1 mm^2 of %2's %3 mm^2").arg(num(need), w->core, num(former));
  // The primary's highest trip current is brought to the secondary by the turns, 16.8 A x 9 / 225
  // = 0.67 A. Flux is tested at this current and not at the load's, because the choke must not
  // saturate before the limit acts.
  const double limit = highestTrip(*rs) * t->halfTurns / t->secondaryTurns;
  const double flux = w->turns * al * limit / ae;
  // Written as a negated comparison so that a flux that is not a number is reported too.
  if (!(flux < kFluxLimitT))
    out << line + QString(": %1 T at %2 A, RS %3 Ohm's highest trip through T1 %4")
                      .arg(num(flux), num(limit), num(*rs), d.transformer->bomText);
  const std::optional<double> rated = peakAmpsIn(rating);
  if (!rated || *rated < limit * (1 - 1e-6))
    out << line + QString(": rated below %1 A, the most its current limit lets through").arg(num(limit));
  if (!(c->frequencyHz > 0)) return;  // the bus check names it
  // Despite its name this is a current, the load's direct current through the choke.
  const double bus = d.transformer->secondaryCurrentA;
  // Taken at the highest input, where the duty is smallest and the ripple largest: 395.8 V x 0.398
  // / (90.9 kHz x 18.4 mH) = 0.094 A peak to peak.
  const double ripple = c->setPoint * (1 - c->at.back().duty) / (2 * c->frequencyHz * *l);
  // A triangular ripple adds its peak-to-peak value squared over 12 to the square of the direct
  // current.
  const double rms = std::sqrt(bus * bus + ripple * ripple / 12);
  const double density = rms / (M_PI / 4 * w->wireMm * w->wireMm);
  if (density > kCurrentDensity * (1 + kSlack))
    out << line + QString(": %1 A rms in %2 mm wire, %3 A/mm^2").arg(num(rms), num(w->wireMm), num(density));
  // The choke's ripple runs at twice one output's frequency, so the skin depth is taken there: at
  // 90.9 kHz it is 0.22 mm, which allows wire up to 0.44 mm.
  const double thickest = 2 * kSkinDepthMmRootHz / std::sqrt(2 * c->frequencyHz);
  if (w->wireMm > thickest * (1 + kSlack))
    out << line + QString(": %1 mm wire, thicker than twice the skin depth at %2 kHz (%3 mm)")
                      .arg(num(w->wireMm), num(2 * c->frequencyHz / 1000), num(thickest));
}

}  // namespace orv::test
