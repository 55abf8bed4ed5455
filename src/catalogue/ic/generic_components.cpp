#include "catalogue/ic/generic_components.h"

#include <cmath>

#include "catalogue/ic/model_support.h"
#include "catalogue/ic/pfc_current_limit.h"
#include "catalogue/ic/pfc_zero_current.h"
#include "core/eseries.h"
#include "core/design_switch.h"

namespace orv::ic::generic {

using namespace detail;

namespace {

// Half-bridge switch by bus voltage and lamp power; above 60 W the MLS
// position takes the low-side part of the same voltage class.
ModelResult halfBridgeSwitch(Num volts, Num power, bool mlsPosition) {
  const char* part = nullptr;
  if (volts <= 350)
    part = power <= 40 ? "QF101" : power <= 60 ? "QF102" : mlsPosition ? "QX103" : "QF103";
  else if (volts <= 450)
    part = power <= 40 ? "QF201" : power <= 60 ? "QF202" : mlsPosition ? "QX203" : "QF203";
  else
    part = power <= 40 ? "QF301" : power <= 60 ? "QF302" : "QF303";
  return valueOf(Value(part));
}

// A choke's current rating: the current it carries rounded up to 0.1 A.
QString ampsRating(Num current) { return oneDecimal(upTo(current, 0.1)) + QLatin1Char('A'); }

}  // namespace

ModelResult rt(const Args& a, const ModelEnv&) {
  const Num ct = arg(a, 0), fign = arg(a, 1), frun = arg(a, 2), rdt = arg(a, 3);
  const Num f = f32(lesser(fign, frun));
  const Num h = f32(1 / (2 * f));
  return valueOf((h - ct * rdt * 0.69) / ct);
}

ModelResult rph(const Args& a, const ModelEnv&) {
  const Num rt = arg(a, 0), ct = arg(a, 1), fph = arg(a, 2), rdt = arg(a, 3);
  const Num x = f32(1 / (2 * fph) - ct * rdt * 0.69);
  // The resistor that in parallel with Rt gives X / CT.
  return valueOf((x / ct) / (1 - x / (ct * rt)));
}

ModelResult rdt(const Args& a, const ModelEnv&) {
  const Num ct = arg(a, 0), deadtime = arg(a, 1);
  return valueOf(1.44 * deadtime / ct);
}

ModelResult rrun(const Args& a, const ModelEnv&) {
  const Num rt = arg(a, 0), ct = arg(a, 1), frun = arg(a, 2), deadtime = arg(a, 3), fign = arg(a, 4);
  if (frun < fign) return notConnected();
  const Num x = f32(1 / (2 * frun) - deadtime);
  const Num total = f32(x / ct);
  const Num d = f32(1 - x / (ct * rt));
  const Num r = f32(total / d);
  if (r >= 1000000 || r <= 0) return notConnected();
  return valueOf(Value(static_cast<float>(r.v())));
}

ModelResult rfmin(const Args& a, const ModelEnv&) {
  const Num frun = arg(a, 0), fign = arg(a, 1);
  const Num fk = f32((fign > frun ? frun : fign) / 1000);
  const Num u = fk - 10;
  const Num num = 2.5e-05 - u * 1000 * 8 * 1.25e-11;
  const Num den = u * 1000 * 64 * 1.25e-11 * 2.5e-05;
  return valueOf(num / den / 1000);
}

ModelResult riph(const Args& a, const ModelEnv&) {
  const Num rfmin = arg(a, 0), rcs = arg(a, 1), iph = arg(a, 2);
  return valueOf(sqrt(2) * iph * rcs * rfmin);
}

ModelResult rmin(const Args& a, const ModelEnv&) {
  const Num rfmin = arg(a, 0), phimin = arg(a, 1);
  return valueOf((1 - phimin / 45) * rfmin * 0.25);
}

ModelResult rmax(const Args& a, const ModelEnv&) {
  // The angle is the full-power one: with the angle Rmin was computed from,
  // the denominator is 0 and the member fails.
  const Num rfmin = arg(a, 0), rmin = arg(a, 1), phi = arg(a, 2);
  return valueOf(0.86 * rmin * rfmin / (4 * rmin - rfmin * (1 - phi / 45)));
}

ModelResult roc(const Args& a, const ModelEnv&) {
  const Num iign = arg(a, 0), rcs = arg(a, 1);
  return valueOf(iign * rcs / 5e-05);
}

ModelResult cramp(const Args& a, const ModelEnv&) {
  const Num ramp = arg(a, 0), rph = arg(a, 1);
  return valueOf(ramp / rph);
}

ModelResult l1(const Args& a, const ModelEnv& env) {
  const Num power = arg(a, 0), vmin = arg(a, 1);
  const Num current = power / vmin;
  const char* choke = env.configurationLamps() == QLatin1String("Single") ? "2x10mH" : "2x5.1mH";
  return valueAndRating(Value(choke), ampsRating(current));
}

ModelResult c1(const Args& a, const ModelEnv&) {
  const Num power = arg(a, 0);
  const Num uF = power <= 20 ? 0.1 : power <= 40 ? 0.22 : power <= 60 ? 0.33 : 0.47;
  return valueOf(micro(uF));
}

ModelResult cbusActivePfc(const Args& a, const ModelEnv&) {
  const Num v = arg(a, 0), p = arg(a, 1);
  // The rating is the next multiple of 50 V above the bus.
  const Num rating = 50 * Num(vb::idiv((v + 50).v(), 50));
  return valueAndRating(micro(p * 200 / v), volts(rating));
}

ModelResult cbus12ActivePfc(const Args& a, const ModelEnv&) {
  const Num v = arg(a, 0), p = arg(a, 1);
  const Num rating = 50 * Num(vb::idiv((v / 2 + 50).v(), 50));
  return valueAndRating(micro(2 * (p * 200 / v)), volts(rating));
}

ModelResult cbus12VoltageDoubler(const Args& a, const ModelEnv&) {
  const Num p = arg(a, 1);
  return valueAndRating(micro(0.6 * p), QStringLiteral("250V"));
}

ModelResult cbusFullBridgeRectifier(const Args& a, const ModelEnv&) {
  // Sized on the peak of the lowest line: 90 Vrms below a 185 V bus, else 185 Vrms.
  const Num v = arg(a, 0), p = arg(a, 1);
  if (v < 185) return valueAndRating(micro(p * 200 / (90 * 1.414)), QStringLiteral("250V"));
  return valueAndRating(micro(p * 200 / (185 * 1.414)), QStringLiteral("450V"));
}

ModelResult cbusDc(const Args& a, const ModelEnv&) {
  const Num p = arg(a, 0);
  Num uF = 50 * Num(vb::idiv(p.v(), 10));
  if (uF <= 10) uF = 50;
  return valueOf(micro(uF));
}

ModelResult cbusx(const Args& a, const ModelEnv&) { return valueOf(2 * arg(a, 0)); }

ModelResult l2(const Args& a, const ModelEnv&) {
  const Num power = arg(a, 0), vmin = arg(a, 1);
  return ratingOnly(ampsRating(power / vmin));
}

ModelResult rvdc(const Args& a, const ModelEnv&) {
  const Num vmax = arg(a, 0);
  return valueOf(vmax <= 140 ? kilo(130) : kilo(56));
}

ModelResult rdc(const Args&, const ModelEnv& env) {
  const Value hasRdc = env.advancedField(QStringLiteral("lamp_hasrdc"));
  if (isSwitchOn(hasRdc)) return valueOf(kilo(100));
  return valueOf(Value("Do Not Place"));
}

ModelResult mls(const Args& a, const ModelEnv&) { return halfBridgeSwitch(arg(a, 0), arg(a, 1), true); }

ModelResult r9OrRbus(const Args& a, const ModelEnv&) {
  const Num v = arg(a, 0);
  return valueOf(1000 * (1640 * (2.5 / v)) / (1 - 2.5 / v));
}

ModelResult mpfc(const Args& a, const ModelEnv&) {
  const Num current = arg(a, 0), v = arg(a, 1);
  const bool low = current <= 1.5;
  const char* part = low ? "QF302" : "QF303";
  if (v <= 460) part = low ? "QF202" : "QF203";
  if (v <= 360) part = low ? "QF102" : "QF103";
  return valueOf(Value(part));
}

ModelResult rs(const Args& a, const ModelEnv&) { return valueOf(0.5 / arg(a, 0)); }

ModelResult rsDcInput(const Args& a, const ModelEnv&) { return number((arg(a, 0) - 15) / 0.005); }

ModelResult cbusAtLeast(const Args& a, const ModelEnv&) {
  // Behind a rectifier or a doubler the bus capacitor's rule gives the least
  // capacitance that holds the bus up between the line's peaks; its nearest
  // E6 value can lie 20 % below that. The E6 steps are those of a 20 %
  // electrolytic.
  double c = 0;
  if (!eseries::capacitorAtOrAbove(arg(a, 0).v(), 6, &c)) throw VbError(VbError::InvalidCall);
  return valueOf(Num(c));
}

ModelResult rbal(const Args& a, const ModelEnv&) {
  // Two electrolytics in series share the bus by their leakage currents,
  // which differ from part to part, unless a resistor across each holds the
  // midpoint. Taking the leakage limit of an electrolytic, 0.01 uA per uF
  // and volt at its rated voltage Vr, and one capacitor leaking it all: the
  // midpoint moves by R * 0.01 C Vr / 2, 10 % of Vr with R C = 20 s. Each
  // resistor carries half the bus and is rated for twice its loss, at least
  // 0.5 W, and for the half bus at 80 % of its working voltage, which its
  // line names: 250 V of the 500 V bus on a 0.5 W part's 350 V.
  const Num c = arg(a, 0), bus = arg(a, 1);
  const Num r = 20 / c;
  const Num half = bus / 2;
  const Num rated = 2 * half * half / r;
  return valueAndRating(r, filmResistorRating(rated > 0.5 ? rated : Num(0.5), half));
}

namespace {
// A time-lag fuse carries at most 75 % of its rating for good: above it, it
// ages and opens at a 40 C ambient. The smallest IEC 60127 rating (the R10
// numbers) of at least `smallest` that holds the input current (volt-amperes
// over the lowest line); none above 20 A.
ModelResult inputFuse(const Args& a, double smallest) {
  const Num current = arg(a, 0) / arg(a, 1);
  for (double rating : {2.0, 2.5, 3.15, 4.0, 5.0, 6.3, 8.0, 10.0, 12.5, 16.0, 20.0})
    if (rating >= smallest && current <= 0.75 * rating) return valueOf(Value(rating));
  throw VbError(VbError::InvalidCall);
}
}  // namespace

// Never below the 2 A the mains inputs always had: the surge that charges
// the bus capacitors through the rectifier at switch-on has blown no such
// fuse, and a smaller one would meet it with less melting energy to spare.
ModelResult f1(const Args& a, const ModelEnv&) { return inputFuse(a, 2); }

// Never below the battery input's 10 A, which its converter started on.
ModelResult f1Dc(const Args& a, const ModelEnv&) { return inputFuse(a, 10); }

ModelResult lres(const Args& a, const ModelEnv&) {
  const Num l = arg(a, 0), iign = arg(a, 1);
  return valueAndRating(l, oneDecimal(roundToDigits(1.15 * iign, 2)) + QStringLiteral(" Apk"));
}

ModelResult cres(const Args& a, const ModelEnv&) { return valueOf(arg(a, 0)); }

ModelResult mhsOrMls(const Args& a, const ModelEnv&) { return halfBridgeSwitch(arg(a, 1), arg(a, 0), false); }

ModelResult rvbus(const Args& a, const ModelEnv&) { return valueOf(5440 / (arg(a, 0) - 4)); }

ModelResult lpfc(const Args& a, const ModelEnv&) {
  const Num l = arg(a, 0), ipk = arg(a, 1);
  return valueAndRating(l, plainNumber(roundToDigits(1.15 * ipk, 1)) + QStringLiteral(" Apk"));
}

namespace {
// The choke carries what the switch's current limit lets through before it
// trips (pfc_current_limit.h), up to 1.42 times the peak at the lowest line
// that component_LPFC's 1.15 covers. A choke rated below it saturates before
// the limit acts. Rated for that current rounded up to 0.1 A.
QString pfcChokeLimitRating(Num rs) {
  return plainNumber(upTo(pfcHighestTrip(rs), 0.1)) + QStringLiteral(" Apk current limit");
}
}  // namespace

ModelResult lpfcAtLimit(const Args& a, const ModelEnv&) {
  return valueAndRating(arg(a, 0), pfcChokeLimitRating(arg(a, 1)));
}

ModelResult lpfcWound(const Args& a, const ModelEnv&) {
  // The winder winds the choke from its line: the rating at the current
  // limit, then the windings (main turns and strands of wire, the
  // auxiliary winding into the zero-current detector), the core and its gap
  // as the inductor designer wound them. A choke the designer has not wound
  // has no line to order it by.
  const QString winding = a[2].toTextOrEmpty().trimmed();
  if (winding.isEmpty())
    throw VbError(VbError::InvalidCall, QStringLiteral("The inductor designer holds no winding of the PFC choke"));
  return valueAndRating(arg(a, 0), pfcChokeLimitRating(arg(a, 1)) + QStringLiteral(", ") + winding);
}

ModelResult lresAtStartup(const Args& a, const ModelEnv&) {
  // The tank's choke carries the most in the start-up, after the lamp
  // strikes (its voltage still rising while its resistance falls) or as the
  // switch-on sets the tank ringing: 1.01 to 2.8 times the ignition current
  // in the catalogue's designs, beyond the 15 % over it that component_LRESs
  // rates for. The inductor designer winds the choke for that current; the
  // rating is it, rounded up to 0.1 A, and says which current it is.
  const Num l = arg(a, 0), peak = arg(a, 1);
  if (!(peak > 0)) throw VbError(VbError::InvalidCall);
  return valueAndRating(l, plainNumber(upTo(peak, 0.1)) + QStringLiteral(" Apk start-up peak"));
}

// The PFC switch's current sense for the choke's design peak, by the rule
// the inductor designer winds the choke to (pfc_current_limit.h).
ModelResult rsPfc(const Args& a, const ModelEnv&) { return valueOf(pfcSenseResistor(arg(a, 0))); }

ModelResult rzcd(const Args& a, const ModelEnv&) {
  const Num mainTurns = arg(a, 0), bus = arg(a, 1), maxLine = arg(a, 2);
  const Num auxTurns = zcd::auxTurns(mainTurns, bus, maxLine);
  const Num swing = zcd::auxPeakVoltage(mainTurns, auxTurns, bus, maxLine);
  const Num ohms = zcd::seriesResistor(swing);
  return valueAndRating(ohms, zcd::seriesResistorRating(swing, ohms));
}

ModelResult rsupply(const Args& a, const ModelEnv&) { return valueOf((1.414 * arg(a, 0) + 10) / 0.0004); }

namespace {
// The forward current ratings (average, A) ultrafast rectifiers are sold in,
// from the axial 1 A part up.
constexpr double kUltrafastRatings[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20};
// A diode carries at most this share of its forward current rating, as the
// switches and capacitors carry at most 80 % of their voltage.
constexpr double kDiodeCurrentShare = 0.8;
}  // namespace

ModelResult dpfc(const Args& a, const ModelEnv&) {
  // In transition mode the choke's triangles, of peak Ipk sqrt 2 |sin| over
  // the line, pass through the diode while the switch is off: over the
  // line's half period its rms current is Ipk sqrt(4 sqrt 2 Vin / (9 pi
  // Vbus)), highest at the lowest line, where Ipk is the choke's design
  // peak. Its rms, never below its average, at most 80 % of the rating.
  const Num ipk = arg(a, 0), vin = arg(a, 1), bus = arg(a, 2);
  const Num rms = ipk * sqrt(4 * sqrt(2) * vin / (9 * kPi * bus));
  // No current, or none that flows forward: no diode to size.
  if (!(rms > 0)) throw VbError(VbError::InvalidCall);
  for (double rating : kUltrafastRatings)
    if (rms <= kDiodeCurrentShare * rating) return valueOf(Value(rating));
  throw VbError(VbError::InvalidCall);
}

namespace {
// A transformer's currents are written up to 10 mA and its voltages up to
// a volt (10 V between windings), so that none reads below what it carries.
QString amps(Num a) { return plainNumber(upTo(a, 0.01)) + QLatin1Char('A'); }
QString kiloHertz(Num hz) { return plainNumber(roundToDigits(hz / 1000, 1)) + QStringLiteral("kHz"); }
}  // namespace

ModelResult t1Halogen(const Args& a, const ModelEnv&) {
  // The half-bridge puts half the rectified line on T1's primary: a square
  // wave at the controller's frequency whose envelope follows the line, half
  // the line's rms over its cycle and half its peak at the crest. T1 gives
  // the lamp its rms voltage (the running voltage is its peak) at the
  // nominal line, the middle of the input's range: 115 V over 12 V, 9.6:1,
  // where "230:12" wound as turns would give the lamp a quarter of its
  // power. Its currents at the highest line, the lamp taken as a resistor
  // (a filament's current rises less); the primary's peak at that line's
  // crest, for the turns by Faraday's law.
  const Num vmin = arg(a, 0), vmax = arg(a, 1), lampPeak = arg(a, 2), power = arg(a, 3), hz = arg(a, 4);
  const Num nominal = (vmin + vmax) / 2;
  const Num lampRms = lampPeak / sqrt(2);
  const Num ratio = roundToDigits(nominal / 2 / lampRms, 1);
  const Num secondary = power / lampRms * vmax / nominal;
  const Num primary = secondary / ratio;
  const Num primaryPeak = upTo(vmax * sqrt(2) / 2, 1);
  if (!(power > 0) || !(hz > 0)) throw VbError(VbError::InvalidCall);
  // Written as the ratio is, primary first: "9.6:1, 35W" and "40kHz,
  // 179Vpk, 0.34A:3.21A rms".
  return valueAndRating(Value(plainNumber(ratio) + QStringLiteral(":1, ") + plainNumber(power) + QLatin1Char('W')),
                        kiloHertz(hz) + QStringLiteral(", ") + plainNumber(primaryPeak) + QStringLiteral("Vpk, ") +
                            amps(primary) + QLatin1Char(':') + amps(secondary) + QStringLiteral(" rms"));
}

ModelResult t2(const Args& a, const ModelEnv&) {
  // Two lamps in parallel from one tank, each through one of T2's windings,
  // 1:1 and wound against each other: equal currents cancel its flux, and
  // the lamp that draws less is pushed by the difference; 5 mH a winding,
  // as the reference circuit has it. Each winding carries one lamp's
  // running current (the configuration's power is both lamps'), at the run
  // frequency (a dimming IC's at full light, the lowest it runs at). While
  // one lamp has struck and the other has not, the struck lamp's current,
  // in phase with its voltage, induces the same voltage in both windings a
  // quarter period ahead of it: the other lamp's end of its winding stands
  // at the struck one's voltage plus twice that, in quadrature, until it
  // strikes at its ignition voltage. The insulation between the windings
  // holds sqrt(Vign^2 - Vrun^2), each winding half of it.
  const Num power = arg(a, 0), lampPeak = arg(a, 1), ignition = arg(a, 2), hz = arg(a, 3);
  const Num winding = power / 2 / (lampPeak / sqrt(2));
  const Num between = sqrt(ignition * ignition - lampPeak * lampPeak);
  if (!(winding > 0) || !(hz > 0)) throw VbError(VbError::InvalidCall);
  return valueAndRating(Value(QStringLiteral("1:1, 2x5mH")),
                        kiloHertz(hz) + QStringLiteral(", 2x") + amps(winding) + QStringLiteral(" rms, ") +
                            plainNumber(upTo(between, 10)) + QStringLiteral("Vpk between windings"));
}

}  // namespace orv::ic::generic
