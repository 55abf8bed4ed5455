/*
 * Turns the advanced screen's fields into a tank design in base units, solves that tank and
 * compares the result with what the design promised. The circuit is solved either with complex
 * phasors or by writing a netlist, running ngspice and reading its result files. Both ways share
 * the same source amplitude and the same operating points, and fill the same solution type, so one
 * set of expectations serves both. The design can be read only after the search has calculated,
 * because some currents come from its work data.
 */
#include "tank_check.h"

#include <gtest/gtest.h>

#include <QTextStream>
#include <cmath>
#include <complex>
#include <vector>

#include "catalogue/ic/ic_model.h"
#include "core/vbnum.h"
#include "headless/ngspice_run.h"
#include "screens/operating_point_search.h"

namespace orv::test {

namespace {

// Rounded pi, used only for the source amplitude. It is off by about 1.3e-10 in relative terms,
// far below the tightest tolerance here, 5e-4.
constexpr double kPi = 3.141592654;

// The name must exist on the form, since the pointer is used without a test.
double field(FormModel& f, const char* name) { return f.field(name)->getValue().toDouble(); }

// Half-bridge fundamental: 4/pi of half the bus.
double source(double bus) { return 2.0 * bus / kPi; }

// Twelve significant digits keep rounding in the netlist well below the tolerances.
QString n(double v) { return QString::number(v, 'g', 12); }

// Peak phasors: the voltage across C and the lamp, and the current through L.
struct Point {
  std::complex<double> v, i;
};

// Here r = 0 means no lamp, an open circuit and not a short: the lamp's conductance is then left
// out of the admittance. The frequency and C must not be zero in that case, or the parallel
// impedance divides by zero.
Point solve(double l, double c, double r, double vin, double f) {
  const double w = 2 * M_PI * f;
  const std::complex<double> j(0, 1);
  const std::complex<double> yp = (r > 0 ? 1.0 / r : 0.0) + j * w * c;
  const std::complex<double> zp = 1.0 / yp;
  const std::complex<double> i = vin / (j * w * l + zp);
  return {i * zp, i};
}

// The source has angle 0, so this is the current's phase against it, from -180 to 180, negative
// when the current lags.
double degrees(std::complex<double> z) { return std::arg(z) * 180.0 / M_PI; }

}  // namespace

TankDesign tankFromAdvanced(FormModel& a, const OperatingPointSearch& search, int target) {
  TankDesign d;
  // For these targets the run point is read from the maximum-dimming fields, such as pmax, vmax
  // and max_frequency, and a second point is read for minimum dimming.
  d.dimming = target == 2 || target == 8 || target == 9;
  // The screen holds L in mH and C in nF: an LValue of 2 becomes 0.002 H.
  d.l = field(a, "LValue") / 1000.0;
  d.c = field(a, "CValue") * 1e-9;
  const double p = field(a, d.dimming ? "pmax" : "running_lamp_power");
  d.vRun = field(a, d.dimming ? "vmax" : "running_lamp_voltage");
  // The factor 2 is there because the voltage is a peak value. A lamp of 72 W at 292 V gives 85264
  // / 144, about 592 ohm.
  d.rRun = d.vRun * d.vRun / (2 * p);
  d.busRun = field(a, d.dimming ? "max_dc_bus_voltage" : "running_dc_bus_voltage");
  d.busPreheat = field(a, "preheat_dc_bus_voltage");
  d.fRun = field(a, d.dimming ? "max_frequency" : "run_frequency");
  d.fPreheat = field(a, "preheat_frequency");
  d.fIgnition = field(a, "ignition_frequency");
  d.vPreheat = field(a, "preheat_voltage");
  // The search may have lowered the preheat current (voltage-mode retry);
  // the design is for the current it used.
  d.iPreheat = search.work().preheatCurrent;
  d.vIgnition = field(a, "max_ignition_voltage");
  // The field shows one decimal; the circuit is checked against the current
  // the search computed.
  d.iIgnition = search.work().ignitionCurrent;
  d.rRunWritten = field(a, d.dimming ? "lamp_resistance_max" : "lamp_resistance");
  d.fResonance = field(a, "resonance_frequency");
  if (d.dimming) {
    d.phiRun = field(a, "PhiMaxValue");
    // The minimum is a percentage of full power. With min 10, vmin 300 and a pmax of 28 the lamp
    // takes 2.8 W, so rMin is 90000 / 5.6, about 16071 ohm.
    const double minFraction = field(a, "min") / 100.0;
    d.vMin = field(a, "vmin");
    d.rMin = d.vMin * d.vMin / (2 * minFraction * p);
    d.busMin = field(a, "min_dc_bus_voltage");
    d.fMin = field(a, "min_frequency");
    d.phiMin = field(a, "PhiMinValue");
  } else {
    // The phase formula the dimming ICs show, for the run point of this design.
    const Value args[] = {Value(vb::csng(d.l)), Value(vb::csng(d.c)), Value(vb::csng(d.fRun / 1000.0)),
                          Value(vb::csng(p)), Value(vb::csng(d.vRun))};
    ic::SimpleEnv env;
    const ic::Dispatch r = ic::callWithFallback(ic::targetModel(target), "calculate_phimax", args, env);
    // NAN makes the later phase comparison fail, so a formula that gave no result cannot pass
    // unnoticed.
    d.phiRun = r.status == ic::Dispatch::Status::Result ? r.result.scalar.toDouble() : NAN;
  }
  return d;
}

TankSolution solveInProcess(const TankDesign& d) {
  TankSolution s;
  const Point run = solve(d.l, d.c, d.rRun, source(d.busRun), d.fRun);
  s.vRun = std::abs(run.v);
  s.phiRun = degrees(run.i);
  const Point ph = solve(d.l, d.c, 0, source(d.busPreheat), d.fPreheat);
  s.vPreheat = std::abs(ph.v);
  // The design states the preheat current as rms, while the phasors are peak values; the ignition
  // current below stays peak in both.
  s.iPreheat = std::abs(ph.i) / std::sqrt(2.0);
  // Ignition is driven from the running bus, not the preheat bus, and still without the lamp.
  const Point ign = solve(d.l, d.c, 0, source(d.busRun), d.fIgnition);
  s.vIgnition = std::abs(ign.v);
  s.iIgnition = std::abs(ign.i);
  if (d.dimming) {
    const Point mn = solve(d.l, d.c, d.rMin, source(d.busMin), d.fMin);
    s.vMin = std::abs(mn.v);
    s.phiMin = degrees(mn.i);
  }
  return s;
}

QString tankNetlist(const TankDesign& d) {
  QString t;
  QTextStream o(&t);
  // SPICE takes the first line as the title, so this line must stay first.
  o << "* " << d.label << ": designed tank at its operating points\n";
  o << ".param L=" << n(d.l) << " C=" << n(d.c) << "\n";
  // One copy of the tank per operating point: loaded by the lamp at run (and
  // the minimum dimming point), unloaded (lamp not ignited) at preheat and
  // ignition, each driven by the fundamental of its own bus.
  auto tank = [&](const char* tag, double bus, double r) {
    o << "V" << tag << " in" << tag << " 0 dc 0 ac " << n(source(bus)) << "\n";
    o << "L" << tag << " in" << tag << " n" << tag << " {L}\n";
    // A zero-volt source in series serves as an ammeter. Its current counts as positive towards
    // the load; read from the driving source instead, the phase would be 180 degrees off.
    o << "VS" << tag << " n" << tag << " out" << tag << " dc 0\n";
    o << "C" << tag << " out" << tag << " 0 {C}\n";
    o << "R" << tag << " out" << tag << " 0 " << n(r > 0 ? r : 1e12) << "\n";
  };
  tank("run", d.busRun, d.rRun);
  tank("ph", d.busPreheat, 0);
  tank("ign", d.busRun, 0);
  if (d.dimming) tank("min", d.busMin, d.rMin);
  o << ".control\n";
  auto point = [&](double f, const char* file, const QString& vectors) {
    // A sweep of a single frequency. It solves all the tanks, but wrdata then saves only the
    // vectors of the tank meant for that frequency, so it must directly follow its own ac line.
    o << "ac lin 1 " << n(f) << " " << n(f) << "\n";
    o << "wrdata " << file << " " << vectors << "\n";
  };
  // ph() gives radians, hence the factor. The vector order, voltage first, must match the indexes
  // read back in solveWithNgspice.
  point(d.fRun, "run.txt", "mag(v(outrun)) ph(i(VSrun))*180/pi");
  point(d.fPreheat, "ph.txt", "mag(v(outph)) mag(i(VSph))/sqrt(2)");
  point(d.fIgnition, "ign.txt", "mag(v(outign)) mag(i(VSign))");
  if (d.dimming) point(d.fMin, "min.txt", "mag(v(outmin)) ph(i(VSmin))*180/pi");
  o << ".endc\n.end\n";
  return t;
}

namespace {
// The second argument is the reference. If it is zero the result is infinite or NaN, and the
// EXPECT_LT that uses it fails.
double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }
}  // namespace

void expectTankMeetsDesign(const TankDesign& d, const TankSolution& s) {
  SCOPED_TRACE(d.label.toStdString());
  EXPECT_LT(rel(s.vRun, d.vRun), 1e-3) << s.vRun << " V at run, design " << d.vRun;
  EXPECT_LT(rel(s.vIgnition, d.vIgnition), 1e-3) << s.vIgnition << " V at ignition, design " << d.vIgnition;
  EXPECT_LT(rel(s.iIgnition, d.iIgnition), 1e-3) << s.iIgnition << " A at ignition, design " << d.iIgnition;
  EXPECT_LT(rel(d.rRunWritten, d.rRun), 1e-3) << d.rRunWritten << " ohm written, lamp " << d.rRun;
  // Checks the written resonance against the design's own L and C. For 2 mH and 10 nF it is about
  // 35588 Hz, which allows an error of some 18 Hz.
  EXPECT_LT(rel(d.fResonance, 1 / (2 * M_PI * std::sqrt(d.l * d.c))), 5e-4) << d.fResonance << " Hz resonance";
  EXPECT_LT(rel(s.vPreheat, d.vPreheat), 3e-3) << s.vPreheat << " V at preheat, design " << d.vPreheat;
  EXPECT_LT(rel(s.iPreheat, d.iPreheat), 3e-3) << s.iPreheat << " A at preheat, design " << d.iPreheat;
  // An absolute limit, since a relative one would mean little for a phase near zero.
  EXPECT_NEAR(s.phiRun, d.phiRun, 0.1);
  if (d.dimming) {
    EXPECT_LT(rel(s.vMin, d.vMin), 1e-3) << s.vMin << " V at minimum dimming, design " << d.vMin;
    EXPECT_NEAR(s.phiMin, d.phiMin, 0.1);
  }
}

std::optional<TankSolution> solveWithNgspice(const TankDesign& d, QString* error) {
  const QStringList files = {QStringLiteral("run.txt"), QStringLiteral("ph.txt"), QStringLiteral("ign.txt"),
                             QStringLiteral("min.txt")};
  // Without dimming the netlist never writes min.txt, so only the first three files are asked for.
  const auto out = headless::runNgspice(tankNetlist(d), d.dimming ? files : files.mid(0, 3), error);
  if (!out) return std::nullopt;
  // One frequency per file: "f v1 f v2".
  auto first = [&](const QString& name) -> std::optional<std::vector<double>> {
    const auto rows = headless::wrdataRows(out->value(name), 2);
    if (!rows || rows->empty()) return std::nullopt;
    // Each vector brings its own frequency column, so the values are in columns 1 and 3.
    return std::vector<double>{(*rows)[0][1], (*rows)[0][3]};
  };
  const auto run = first(files[0]);
  const auto ph = first(files[1]);
  const auto ign = first(files[2]);
  // Zeros stand in for the point that was not run, matching what solveInProcess leaves there.
  const auto mn = d.dimming ? first(files[3]) : std::optional<std::vector<double>>({0, 0});
  if (!run || !ph || !ign || !mn) {
    *error = QStringLiteral("ngspice's results could not be read");
    return std::nullopt;
  }
  TankSolution s;
  s.vRun = (*run)[0];
  s.phiRun = (*run)[1];
  s.vPreheat = (*ph)[0];
  s.iPreheat = (*ph)[1];
  s.vIgnition = (*ign)[0];
  s.iIgnition = (*ign)[1];
  s.vMin = (*mn)[0];
  s.phiMin = (*mn)[1];
  return s;
}

}  // namespace orv::test
