// The PFC choke's auxiliary winding into the controller's zero-current
// detector, as the bill and the drawing build it, switched in ngspice at
// three instants of the highest line: near its zero (the winding's highest
// swing while the switch is off), at half the bus (the resistor's most
// dissipation) and at its crest (the least swing that must still arm the
// detector). The choke is LPFC as the inductor designer wound it, the
// auxiliary winding its turns of the same core, coupled at 0.99 (its
// leakage rings against the switch node's 100 pF at each edge), dotted as
// the drawing dots it; the switch runs in transition mode at the design
// peak the line's instant gives, the boost diode into the bus; RZCD into a
// pin of 10 pF and 1 MOhm clamped a diode's drop above 5 V and below ground.
// Over its last five periods RZCD holds the pin within the clamps' 3 mA,
// dissipates within half its power rating, holds within 80 % of its working
// voltage, and, at half the bus and at the crest, the pin rises above the
// 2.1 V arming threshold while the choke discharges into the bus.
#include <gtest/gtest.h>

#include <QTextStream>
#include <cmath>

#include "bench_checks.h"
#include "design_checks.h"
#include "headless/ngspice_run.h"
#include "magnetics/core_table.h"
#include "resistor_checks.h"
#include "running_app.h"
#include "worked_design.h"

using namespace orv;

namespace {

constexpr double kArmingV = 2.1;
constexpr double kClampA = 3e-3;
constexpr double kCoupling = 0.99;
constexpr double kSwitchNodeF = 100e-12;
constexpr int kPeriods = 12, kMeasured = 5;
constexpr double kRing = 0.5e-6;  // after the choke's current ends, before the switch turns on again

struct Instant {
  const char* what;
  double vin;
  // Whether the detector must arm: near the line's zero the choke's current
  // is too small to lift the switch node to the bus before it is spent (the
  // controllers' restart timer starts the next period there).
  bool arms;
};

struct Measured {
  double pinPeakA = 0, wattsAvg = 0, resistorPeakV = 0, pinHighV = 0;
};

headless::NgspiceJob zcdJob(double lH, double np, double na, double rzcd, double bus, double vin, double ipk) {
  const double ton = lH * ipk / vin, toff = lH * ipk / (bus - vin);
  const double period = ton + toff + kRing;
  QString s;
  QTextStream o(&s);
  auto n = [](double x) { return QString::number(x, 'g', 9); };
  o << "* LPFC's auxiliary winding into the ZCD pin through RZCD\n";
  o << "vin in 0 dc " << n(vin) << "\n";
  // The boost winding from the line to the switch, dotted at the line; the
  // auxiliary winding from ground to Z, dotted at ground.
  o << "l1 in sw " << n(lH) << "\nl2 0 z " << n(lH * (na / np) * (na / np)) << "\nk1 l1 l2 " << n(kCoupling) << "\n";
  o << "csw sw 0 " << n(kSwitchNodeF) << "\n";
  o << "s1 sw 0 g 0 swm\n.model swm sw ron=0.2 roff=10meg vt=2.5 vh=0.1\n";
  o << "vg g 0 pulse(0 5 0 10n 10n " << n(ton) << " " << n(period) << ")\n";
  // The middle four fifths of the choke's discharge into the bus, where the
  // detector must have armed (a winding dotted the other way rises only in
  // the ring after it).
  o << "vw w 0 pulse(0 1 " << n(ton + 0.1 * toff) << " 1n 1n " << n(0.8 * toff) << " " << n(period) << ")\n";
  o << "d1 sw bus df\n.model df d is=1e-9 rs=0.05 n=1.5 cjo=20p tt=20n\n";
  o << "vbus bus 0 dc " << n(bus) << "\n";
  o << "r1 z pin " << n(rzcd) << "\ncpin pin 0 10p\nrpin pin 0 1meg\n";
  o << "dh pin cl dc\nvcl cl 0 dc 5\ndl 0 pin dc\n.model dc d is=1e-12 n=1\n";
  o << ".options rshunt=1e9 abstol=1e-10 vntol=1e-5\n";
  const double end = kPeriods * period, from = (kPeriods - kMeasured) * period;
  o << ".tran 2n " << n(end) << " " << n(from) << " 5n uic\n";
  o << ".control\nrun\n";
  o << "let ir = (v(z)-v(pin))/" << n(rzcd) << "\nlet vr = v(z)-v(pin)\nlet pr = vr*vr/" << n(rzcd) << "\n";
  o << "meas tran imax MAX ir\nmeas tran imin MIN ir\nmeas tran pavg AVG pr\n";
  o << "let pinoff = v(pin)*(v(w) gt 0.5)\n";
  o << "meas tran vrmax MAX vr\nmeas tran vrmin MIN vr\nmeas tran vpin MAX pinoff\n";
  o << "setplot new\nlet m = vector(6)\n";
  const char* names[] = {"imax", "imin", "pavg", "vrmax", "vrmin", "vpin"};
  for (int i = 0; i < 6; ++i) o << "let m[" << i << "] = tran1." << names[i] << "\n";
  o << "wrdata measures.txt m\n.endc\n.end\n";
  o.flush();
  return {s, {QStringLiteral("measures.txt")}};
}

std::optional<Measured> measured(const headless::NgspiceOutcome& out, QString* error) {
  if (!out.files) {
    *error = out.error;
    return std::nullopt;
  }
  const auto rows = headless::wrdataRows(out.files->value(QStringLiteral("measures.txt")), 1);
  if (!rows || rows->size() != 6) {
    *error = QStringLiteral("ngspice's measures could not be read");
    return std::nullopt;
  }
  auto at = [&](size_t i) { return (*rows)[i][1]; };
  return Measured{std::max(at(0), -at(1)), at(2), std::max(at(3), -at(4)), at(5)};
}

const test::DesignKey kDesigns[] = {
    // 89 turns on 500 V behind 265 V: 3 auxiliary turns, 16.9 V, 6.2 kOhm.
    {"QL4040", "90 to 265VAC/500VDC", "T5 49W HO", "Dual lamp parallel/current-mode heating"},
    // 400 V behind 265 V, 25 V above the crest: the most auxiliary turns.
    {"QL4010", "90 to 265VAC/400VDC", "T5 28W", "Single lamp/current-mode heating"},
};

}  // namespace

TEST(ZcdResistorAgainstNgspice, HoldsThePinWithinItsClampsAndArmsTheDetector) {
  if (headless::ngspicePath().isEmpty()) GTEST_SKIP() << "ngspice is not installed";
  for (const test::DesignKey& key : kDesigns) {
    test::RunningApp app{{{"display_graph_op_after_calculate", "0"}}};
    ASSERT_EQ(app.app->startup(), AppModel::StartupResult::Running);
    const QString name = key.name();
    SCOPED_TRACE(qPrintable(name));
    ASSERT_TRUE(test::calculateDesign(app, key));
    const auto cores = magnetics::readCoreTable(app.app->database());
    ASSERT_TRUE(cores);
    const test::DesignFacts d = test::readDesignFacts(app, name, QLatin1String(key.ic), *cores);
    const std::optional<test::ZcdWinding> w = test::zcdWinding(d);
    const std::optional<double> r = test::ohmsOf(d, "RZCD");
    const components::ComponentVariable* choke = test::billPart(d, "LPFC");
    ASSERT_TRUE(w && r && choke);
    const components::ComponentVariable* rzcd = test::billPart(d, "RZCD");
    const std::optional<double> watts = test::wattsIn(rzcd->rating);
    const std::optional<double> volts = test::workingVoltage(*rzcd);
    ASSERT_TRUE(watts && volts) << rzcd->rating.toStdString();
    const double lH = choke->value.toDouble(), bus = d.busV, crest = d.maxLineV * std::sqrt(2.0);
    // The design peak at the crest of the highest line: the same power
    // drawn at a higher line takes a peak lower by the lines' ratio.
    const double ipkCrest = d.pfcPeakA * d.minLineV / d.maxLineV;
    const Instant instants[] = {{"near the line's zero", 0.1 * crest, false},
                                {"at half the bus", std::min(bus / 2, crest), true},
                                {"at the highest line's crest", crest, true}};
    std::vector<headless::NgspiceJob> jobs;
    for (const Instant& i : instants)
      jobs.push_back(zcdJob(lH, w->mainTurns, w->auxTurns, *r, bus, i.vin, ipkCrest * i.vin / crest));
    const std::vector<headless::NgspiceOutcome> outs = headless::runNgspiceAll(jobs);
    for (size_t k = 0; k < std::size(instants); ++k) {
      SCOPED_TRACE(instants[k].what);
      QString why;
      const std::optional<Measured> m = measured(outs[k], &why);
      ASSERT_TRUE(m) << why.toStdString();
      std::printf("%s, %s: %g of %g turns, RZCD %g Ohm: %.3f mA into the pin at most, %.2f mW, %.1f V across, pin up "
                  "to %.2f V while the choke discharges\n",
                  qPrintable(name), instants[k].what, w->auxTurns, w->mainTurns, *r, m->pinPeakA * 1e3,
                  m->wattsAvg * 1e3, m->resistorPeakV, m->pinHighV);
      EXPECT_LE(m->pinPeakA, kClampA);
      EXPECT_LE(m->wattsAvg, 0.5 * *watts);
      EXPECT_LE(m->resistorPeakV, 0.8 * *volts);
      if (instants[k].arms) {
        EXPECT_GT(m->pinHighV, kArmingV);
      }
    }
  }
}
