#include "push_pull_spice.h"

#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cmath>

#include "bom_checks.h"
#include "design_checks.h"
#include "push_pull_checks.h"
#include "running_app.h"

namespace orv::test {

using components::ComponentVariable;

namespace {

// T1 as the converter's rules take it: the leakage of a primary half
// against the secondary per turn squared, referred to the secondary as 5 nH
// Ns^2, and the secondary's own and its blocking diodes' capacitance.
constexpr double kLeakagePerTurn2 = 5e-9;
constexpr double kSecondaryCapacitance = 30e-12;
// What remains of the windings' coupling beside that leakage (bifilar
// halves, the secondary's leakage taken separately).
constexpr double kCoupling = 0.99999;
// Estimates of parts the bill names only by class: a 150 V MOSFET's
// on-resistance and output capacitance, the battery lead and CIN's ESR (a
// low-ESR electrolytic).
constexpr double kSwitchOn = 0.05, kSwitchOutput = 200e-12;
constexpr double kLeadR = 0.02, kLeadL = 1e-6, kInputEsr = 0.02;
// A TVS breaks down from about 1.11 times its stand-off (the data sheets'
// least breakdown voltage) and reaches its clamping voltage at its class's
// pulse power over that voltage.
constexpr double kBreakdownOverStandoff = 1.11;
// U2: FB at 2.5 V, conduction ends at CS = COMP, at most 0.5 V; RAMP from 1
// to 3 V over 0.9 of the oscillator period, the rest dead time.
constexpr double kReference = 2.5, kLimit = 0.5, kRampValley = 1, kRampSwing = 2, kMaxDuty = 0.9;
// The drops the converter's rules take from the battery to the bus: switch,
// sense resistor and copper, and the rectifier.
constexpr double kPrimaryDrop = 1.5, kRectifierDrop = 3;
// The run: 3 ms, of which the last one is measured, at most 20 ns a step
// (the secondary's ring is near 2 MHz).
constexpr double kRunEnd = 3e-3, kSettled = 2e-3, kMaxStep = 20e-9;

QString n(double x) { return QString::number(x, 'g', 9); }

std::optional<double> numberOf(const DesignFacts& d, const char* reference) {
  const ComponentVariable* v = billPart(d, reference);
  if (!v || !v->value.isNumber() || !(v->value.toDouble() > 0)) return std::nullopt;
  return v->value.toDouble();
}

std::optional<double> firstNumber(const QString& text, const QString& pattern) {
  const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toDouble();
}

// The measures the control block writes, in this order.
const char* const kMeasures[] = {"vbus", "vctl", "vd1", "vd2", "id1", "id2", "vr1", "vr2", "vr3", "vr4",
                                 "vr5", "vsp", "vsn", "pcl", "psn", "ptvs"};
constexpr int kMeasureCount = int(std::size(kMeasures));

}  // namespace

std::optional<PushPullCircuit> readPushPullCircuit(RunningApp& a, const DesignFacts& d, QString* why) {
  const auto fail = [&](const QString& w) {
    *why = w;
    return std::nullopt;
  };
  if (!d.transformer) return fail(QStringLiteral("no transformer"));
  const std::optional<WoundTransformer> w = readWoundTransformer(d.transformer->bomText);
  if (!w || !(w->halfTurns > 0)) return fail(QStringLiteral("T1 reads \"%1\"").arg(d.transformer->bomText));
  PushPullCircuit c;
  c.halfTurns = w->halfTurns;
  c.secondaryTurns = w->secondaryTurns;
  FormModel& tf = a.screens().transformer().form();
  c.alH = tf.field(QStringLiteral("tfr_al"))->getValue().toDouble() * 1e-9;
  c.loadW = tf.field(QStringLiteral("tfr_totalballastpower"))->getValue().toDouble();
  if (!(c.alH > 0) || !(c.loadW > 0)) return fail(QStringLiteral("T1's designer gives no AL or no power"));

  struct Need {
    const char* ref;
    double* to;
  };
  double rfb1 = 0, rfb2 = 0;
  for (const Need& k : {Need{"RS", &c.rs}, Need{"LOUT", &c.lout}, Need{"CBUS", &c.cbus},
                        Need{"RFB1", &rfb1}, Need{"RFB2", &rfb2}, Need{"RFB3", &c.rfb3}, Need{"RCOMP", &c.rcomp},
                        Need{"CCOMP", &c.ccomp}, Need{"RT2", &c.rt2}, Need{"CT2", &c.ct2}, Need{"Q1", &c.switchAmps}}) {
    const auto v = numberOf(d, k.ref);
    if (!v) return fail(QStringLiteral("the bill has no value of %1").arg(QLatin1String(k.ref)));
    *k.to = *v;
  }
  // LOUT as the winder builds it from its line: the turns on the core and
  // gap it names, not the inductance it was designed for.
  QString unwound;
  const std::optional<WoundOutputChoke> choke = woundOutputChoke(d, &unwound);
  if (!choke) return fail(unwound);
  c.lout = choke->henries;
  // The input capacitors fitted in parallel (CIN1..CIN3, the places not
  // needed "Do Not Place"), or one CIN.
  for (const char* ref : {"CIN", "CIN1", "CIN2", "CIN3"}) c.cin += numberOf(d, ref).value_or(0);
  if (!(c.cin > 0)) return fail(QStringLiteral("the bill has no input capacitor"));
  c.rfbTop = rfb1 + rfb2;
  c.setPoint = kReference * (1 + c.rfbTop / c.rfb3);
  // The parts a converter may be built without.
  const auto optional = [&](const char* ref) { return numberOf(d, ref).value_or(0); };
  c.rcsf = optional("RCSF");
  c.ccsf = optional("CCSF");
  c.rslope = optional("RSLOPE");
  if (billPart(d, "DCL") && optional("RCL1") > 0 && optional("RCL2") > 0) {
    c.rcl = optional("RCL1") + optional("RCL2");
    c.ccl = optional("CCL");
  }
  c.rsn = optional("RSN");
  c.csn = optional("CSN");
  if (const ComponentVariable* t = billPart(d, "TVS1")) {
    c.tvsStandoff = firstNumber(t->value.toTextOrEmpty(), QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*V")).value_or(0);
    c.tvsClamp = firstNumber(t->rating, QStringLiteral("Vc\\s*(\\d+(?:\\.\\d+)?)\\s*V")).value_or(0);
    c.tvsPulseW = firstNumber(t->rating, QStringLiteral("(\\d+)\\s*W\\b")).value_or(0);
    if (!(c.tvsStandoff > 0 && c.tvsClamp > c.tvsStandoff && c.tvsPulseW > 0))
      return fail(QStringLiteral("TVS1 reads \"%1\", \"%2\"").arg(t->value.toTextOrEmpty(), t->rating));
  }
  const auto volts = [&](const char* ref) {
    const ComponentVariable* v = billPart(d, ref);
    const auto r = v ? ratingOf(*v) : std::nullopt;
    return r ? r->volts : 0.0;
  };
  c.switchVolts = volts("Q1");
  const char* diodes[] = {"D1", "D2", "D3", "D4"};
  for (int i = 0; i < 4; ++i) c.diodeVolts[i] = volts(diodes[i]);
  c.clampDiodeVolts = c.rcl > 0 ? volts("DCL") : 0;
  return c;
}

headless::NgspiceJob pushPullJob(const PushPullCircuit& c, double vin) {
  const double period = c.period();
  const double ratio = double(c.secondaryTurns) / c.halfTurns;
  const double rload = c.setPoint * c.setPoint / c.loadW;
  const double iload = c.setPoint / rload;
  const double lhalf = c.alH * c.halfTurns * c.halfTurns;
  const double lsec = c.alH * c.secondaryTurns * c.secondaryTurns;
  // COMP at its level near the operating point: the primary's peak (the
  // load's current through T1 with half the choke's ripple and the
  // magnetising current) as CS sees it at the end of the on-time, with the
  // ramp's share there.
  const double duty = std::min(kMaxDuty, (c.setPoint + kRectifierDrop) / (ratio * (vin - kPrimaryDrop)));
  const double on = duty * period;
  const double ripple = c.setPoint * (1 - duty) * period / c.lout;
  const double peak = ratio * (iload + ripple / 2) + vin * on / (2 * lhalf);
  const bool slope = c.rslope > 0 && c.rcsf > 0;
  const double kr = slope ? c.rcsf / (c.rcsf + c.rslope) : 0;
  const double level =
      std::min(kLimit, (1 - kr) * c.rs * peak + kr * (kRampValley + kRampSwing * duty / kMaxDuty));

  QString s;
  QTextStream o(&s);
  o << "push-pull converter at " << n(vin) << " V\n";
  o << "Vbat bat 0 " << n(vin) << "\nRbat bat b1 " << n(kLeadR) << "\nLbat b1 ct " << n(kLeadL) << "\n";
  o << "CIN ct cine " << n(c.cin) << " ic=" << n(vin) << "\nRESR cine 0 " << n(kInputEsr) << "\n";
  // T1: the halves in series from drain to drain through the centre tap.
  o << "LP1 d1 ct " << n(lhalf) << "\nLP2 ct d2 " << n(lhalf) << "\nLSEC s1i s2 " << n(lsec) << "\n";
  o << "K12 LP1 LP2 " << n(kCoupling) << "\nK1S LP1 LSEC " << n(kCoupling) << "\nK2S LP2 LSEC " << n(kCoupling) << "\n";
  o << "LLK s1i s1 " << n(kLeakagePerTurn2 * c.secondaryTurns * c.secondaryTurns) << "\n";
  o << "CSEC s1 s2 " << n(kSecondaryCapacitance) << "\n";
  if (c.rsn > 0 && c.csn > 0) o << "RSN s1 snm " << n(c.rsn) << "\nCSN snm s2 " << n(c.csn) << "\n";
  o << "D1 s1 p drect\nD2 s2 p drect\nD3 0 s1 drect\nD4 0 s2 drect\n";
  if (c.rcl > 0 && c.ccl > 0)
    o << "DCL p cl drect\nCCL cl 0 " << n(c.ccl) << " ic=" << n(ratio * vin) << "\nRCL cl bus " << n(c.rcl) << "\n";
  o << "VOUT p px 0\nLOUT px bus " << n(c.lout) << " ic=" << n(iload) << "\n";
  o << "CBUS bus 0 " << n(c.cbus) << " ic=" << n(c.setPoint) << "\nRLOAD bus 0 " << n(rload) << "\n";
  o << "RFBT bus fb " << n(c.rfbTop) << "\nRFB3 fb 0 " << n(c.rfb3) << "\n";
  // The switches with their body diodes and output capacitance, each
  // current measured at its source, and a suppressor at each drain.
  for (int q = 1; q <= 2; ++q) {
    o << "SQ" << q << " d" << q << " q" << q << "s g" << q << " 0 swm\n";
    o << "COSS" << q << " d" << q << " q" << q << "s " << n(kSwitchOutput) << "\n";
    o << "DB" << q << " q" << q << "s d" << q << " dbody\n";
    o << "VQ" << q << " q" << q << "s sense 0\n";
    if (c.tvsStandoff > 0) o << "VT" << q << " d" << q << " t" << q << " 0\nDT" << q << " 0 t" << q << " dtvs\n";
  }
  o << "RS sense 0 " << n(c.rs) << "\n";
  // CS: RS through RCSF with CCSF, RAMP through RSLOPE (RS straight without
  // them).
  if (c.rcsf > 0) o << "RCSF sense cs " << n(c.rcsf) << "\n";
  else o << "RCSF sense cs 1m\n";
  if (c.ccsf > 0) o << "CCSF cs 0 " << n(c.ccsf) << "\n";
  if (slope) o << "RSLOPE ramp cs " << n(c.rslope) << "\n";
  // U2's oscillator: RAMP rises over 0.9 of each period, falls in its dead
  // time; a set pulse starts each period, Q1 and Q2 take turns.
  o << "VRAMP ramp 0 PULSE(" << n(kRampValley) << " " << n(kRampValley + kRampSwing) << " 0 "
    << n(kMaxDuty * period) << " " << n((1 - kMaxDuty) * period - 2e-9) << " 1n " << n(period) << ")\n";
  o << "VSET set 0 PULSE(0 1 0 1n 1n 20n " << n(period) << ")\n";
  o << "VDEAD dead 0 PULSE(0 1 " << n(kMaxDuty * period) << " 1n 1n " << n((1 - kMaxDuty) * period - 4e-9) << " "
    << n(period) << ")\n";
  o << "VPH ph 0 PULSE(0 1 0 1n 1n " << n(period - 2e-9) << " " << n(2 * period) << ")\n";
  // The error amplifier (80 dB, 1 MHz) and the compensation from COMP to FB.
  o << "GEA 0 ea value={1e-3*(" << n(kReference) << "-v(fb))}\nREA ea 0 1e7\nCEA ea 0 160p ic=" << n(level) << "\n";
  o << "BCOMP comp 0 V=max(0,min(v(ea),3))\n";
  o << "RCOMP comp cx " << n(c.rcomp) << "\nCCOMP cx fb " << n(c.ccomp) << " ic=" << n(level - kReference) << "\n";
  o << "BCTL ctl 0 V=min(v(comp)," << n(kLimit) << ")\n";
  // The latch: set by the period's start, reset where CS reaches the level
  // or the dead time begins; it drives the output whose turn it is.
  o << "BL 0 l I=1e-3*(0.5*(1+tanh(1e3*(v(set)-0.5)))*(1-v(l)) - (0.5-0.5*tanh(1e3*(v(set)-0.5)))"
       "*max(0.5*(1+tanh(1e3*(v(cs)-v(ctl)))),v(dead))*v(l))\n";
  o << "CL l 0 1p ic=0\nBG1 g1 0 V=v(l)*v(ph)\nBG2 g2 0 V=v(l)*(1-v(ph))\n";
  o << ".model swm sw vt=0.5 vh=0 ron=" << n(kSwitchOn) << " roff=1e6\n";
  o << ".model drect d is=1e-9 n=1.8 rs=0.2\n.model dbody d is=1e-9 n=1.5 rs=0.02 tt=50n\n";
  if (c.tvsStandoff > 0) {
    const double breakdown = kBreakdownOverStandoff * c.tvsStandoff;
    const double pulseA = c.tvsPulseW / c.tvsClamp;
    o << ".model dtvs d is=1e-12 n=1.5 bv=" << n(breakdown) << " ibv=1m rs=" << n((c.tvsClamp - breakdown) / pulseA)
      << "\n";
  }
  // A gigaohm from every node to ground keeps the matrix from going singular
  // where a diode and a switch both turn off in one step; a nanoampere and
  // 0.1 mV are close enough for currents of amperes and voltages of hundreds
  // (at the default picoampere the diodes' turn-off stalled the step).
  o << ".options rshunt=1e9 abstol=1e-9 vntol=1e-4 chgtol=1e-12\n";
  o << ".tran 10n " << n(kRunEnd) << " " << n(kSettled) << " " << n(kMaxStep) << " UIC\n";
  o << ".control\nrun\n";
  o << "meas tran vbus AVG v(bus)\nmeas tran vctl MAX v(ctl)\n";
  o << "meas tran vd1 MAX v(d1)\nmeas tran vd2 MAX v(d2)\nmeas tran id1 MAX i(vq1)\nmeas tran id2 MAX i(vq2)\n";
  o << "let r1 = v(p)-v(s1)\nlet r2 = v(p)-v(s2)\nlet r3 = v(s1)\nlet r4 = v(s2)\n";
  o << (c.rcl > 0 ? "let r5 = v(cl)-v(p)\n" : "let r5 = 0*v(p)\n");
  o << "let sec = v(s1)-v(s2)\n";
  for (int i = 1; i <= 5; ++i) o << "meas tran vr" << i << " MAX r" << i << "\n";
  o << "meas tran vsp MAX sec\nmeas tran vsn MIN sec\n";
  o << (c.rcl > 0 ? "let pc = (v(cl)-v(bus))^2/" + n(c.rcl) + "\n" : QStringLiteral("let pc = 0*v(p)\n"));
  o << (c.rsn > 0 ? "let ps = (v(s1)-v(snm))^2/" + n(c.rsn) + "\n" : QStringLiteral("let ps = 0*v(p)\n"));
  o << (c.tvsStandoff > 0 ? "let pt = v(d1)*i(vt1)+v(d2)*i(vt2)\n" : "let pt = 0*v(p)\n");
  o << "meas tran pcl AVG pc\nmeas tran psn AVG ps\nmeas tran ptvs AVG pt\n";
  o << "wrdata gates.txt v(g1) v(g2)\n";
  o << "setplot new\nlet m = vector(" << kMeasureCount << ")\n";
  for (int i = 0; i < kMeasureCount; ++i) o << "let m[" << i << "] = tran1." << kMeasures[i] << "\n";
  o << "wrdata measures.txt m\n.endc\n.end\n";
  o.flush();
  return {s, {QStringLiteral("measures.txt"), QStringLiteral("gates.txt")}};
}

std::optional<PushPullRun> pushPullRunOf(const headless::NgspiceOutcome& out, QString* error) {
  if (!out.files) {
    *error = out.error;
    return std::nullopt;
  }
  const auto m = headless::wrdataRows(out.files->value(QStringLiteral("measures.txt")), 1);
  const auto g = headless::wrdataRows(out.files->value(QStringLiteral("gates.txt")), 2);
  if (!m || int(m->size()) != kMeasureCount || !g || g->size() < 2) {
    *error = QStringLiteral("ngspice's measures could not be read");
    return std::nullopt;
  }
  const auto at = [&](int i) { return (*m)[size_t(i)][1]; };
  PushPullRun r;
  r.bus = at(0);
  r.controlPeak = at(1);
  r.drainV[0] = at(2);
  r.drainV[1] = at(3);
  r.drainA[0] = at(4);
  r.drainA[1] = at(5);
  for (int i = 0; i < 5; ++i) r.reverseV[i] = at(6 + i);
  r.secondaryV = std::max(at(11), -at(12));
  r.clampW = at(13);
  r.damperW = at(14);
  r.suppressorW = at(15);
  // Each gate's conduction from its rise through 0.5 to its fall, the
  // crossings interpolated; only whole ones inside the window.
  struct On {
    double start, length;
  };
  std::vector<On> ons;
  for (int gate : {1, 3}) {
    double rise = -1;
    for (size_t k = 1; k < g->size(); ++k) {
      const double t0 = (*g)[k - 1][0], v0 = (*g)[k - 1][size_t(gate)];
      const double t1 = (*g)[k][0], v1 = (*g)[k][size_t(gate)];
      const auto cross = [&] { return t0 + (0.5 - v0) * (t1 - t0) / (v1 - v0); };
      if (v0 < 0.5 && v1 >= 0.5) rise = cross();
      else if (v0 >= 0.5 && v1 < 0.5 && rise >= 0) {
        ons.push_back({rise, cross() - rise});
        rise = -1;
      }
    }
  }
  std::sort(ons.begin(), ons.end(), [](const On& a, const On& b) { return a.start < b.start; });
  for (const On& o : ons) r.onTimes.push_back(o.length);
  return r;
}

}  // namespace orv::test
