// Worked designs of the catalogue as the whole chain sizes them, read as a
// bench engineer reads their bill of materials.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "bench_checks.h"
#include "catalogue_walk_checks.h"
#include "components/bom_list.h"
#include "components/calculator/component_calculator.h"
#include "design_checks.h"
#include "magnetics/core_table.h"
#include "qstring_print.h"
#include "resistor_checks.h"
#include "running_app.h"
#include "worked_design.h"
#include "schematic_compose.h"

using namespace orv;

namespace {

QString billValue(test::RunningApp& a, const QString& reference) {
  const components::BOMLine* l = test::billLine(a, reference);
  return l ? l->value : QStringLiteral("(not in the bill)");
}

}  // namespace

// The 24 V input's soft-start capacitor is a 1 uF part, as its maker
// writes it; stored through "uF/F" in single precision it read "1000 nF".
TEST(BenchChain, TheSoftStartCapacitorReadsAsItsMakerWritesIt) {
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  ASSERT_TRUE(test::calculateDesign(a, {"QL4020", "24VDC", "TC-L 24W", "Dual lamp series/voltage-mode heating"}));
  EXPECT_EQ(billValue(a, "CSS"), "1 uF");
}

// On the 500 V bus the resistors that hold it are parts made for it: the
// QL4080's 2 MOhm RBUS (496 V) and the QL4060's 1.5 MOhm start-up resistor
// (485 V) high-voltage 0.5 W parts, U2's divider tops (249 V each) and the
// QL4100's R3 and R4 (249 V each) 0.5 W parts of 350 V; the bill names each
// with its voltage.
TEST(BenchChain, TheResistorsOnTheBusAreMadeForIt) {
  struct Worked {
    const char* ic;
    const char* configuration;
    const char* reference;
    const char* line;  // type | value | rating
  } designs[] = {
      {"QL4080", "Single, current mode", "RBUS", "High-Voltage Resistor | 2 M Ohm | 0.5W, 1000V"},
      {"QL4060", "Single, voltage mode", "RSUPPLY", "Start-up Resistor | 1.5 M Ohm | 0.5W, 1000V"},
      {"QL4010", "Dual series, current mode", "RFB1", "High-Voltage Resistor | 820 KOhm | 0.5W, 350V"},
      {"QL4100", "Single, voltage mode", "R3", "High-Voltage Resistor | 1 M Ohm | 0.5W, 350V"},
  };
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  const auto cores = magnetics::readCoreTable(a.app->database());
  ASSERT_TRUE(cores);
  for (const Worked& w : designs) {
    SCOPED_TRACE(w.ic);
    ASSERT_TRUE(test::calculateDesign(a, {w.ic, "90 to 265VAC/500VDC", "T5 14W", w.configuration}));
    const components::BOMLine* l = test::billLine(a, w.reference);
    ASSERT_TRUE(l);
    EXPECT_EQ(QStringList({l->type, l->value, l->rating}).join(" | "), w.line);
    const QString name = QString("%1 / 500VDC / T5 14W / %2").arg(w.ic, w.configuration);
    QStringList faults;
    const test::DesignFacts facts = test::readDesignFacts(a, name, QLatin1String(w.ic), *cores);
    test::resistorsWithinTheirWorkingVoltage(facts, faults);
    test::resistorsRatedInTheBill(facts, faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
  }
}

// The QL4080's 14 W choke peaks at 0.5 A at the lowest line; RS 0.82 Ohm
// lets up to 0.68 A through before the limit trips, and the bill rates the
// choke for 0.7 A, not the 0.6 A of 1.15 times the peak; the line goes on
// with the winding as the designer wound it (on the 500 V bus behind 265 V
// the 247 turns take 7 auxiliary turns, 3.55 V at the line's crest).
TEST(BenchChain, ThePfcChokeIsRatedForItsCurrentLimit) {
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  ASSERT_TRUE(test::calculateDesign(a, {"QL4080", "90 to 265VAC/500VDC", "T5 14W", "Single, current mode"}));
  const components::BOMLine* rs = test::billLine(a, "RS");
  const components::BOMLine* choke = test::billLine(a, "LPFC");
  ASSERT_TRUE(rs && choke);
  EXPECT_EQ(rs->value, "0.82 Ohm");
  EXPECT_EQ(QStringList({choke->value, choke->rating}).join(" | "),
            "8.7 mH | 0.7 Apk current limit, 247T 0.3mm, aux 7T 0.2mm, E 32/16/9, gap 0.7mm");
}

// The QL4080's line-sense resistor is the foot of the start-up chain: the
// 500 V bus through RSUPPLY 220 kOhm and RAR 56.2 kOhm to the LSN pin near
// the 15 V supply. Drawn from the bus straight to LSN, RAR held 500 V and
// took 8.9 mA, 4.45 W, and burnt at the first power-up; at the chain's foot
// it holds 98.7 V of the 485 V and takes 1.76 mA, 0.173 W, within half the
// 0.5 W its line names and the 200 V of its rating, and the drawing joins
// it there.
TEST(BenchChain, TheLineSenseResistorIsTheFootOfTheStartUpChain) {
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  const auto cores = magnetics::readCoreTable(a.app->database());
  ASSERT_TRUE(cores);
  ASSERT_TRUE(test::calculateDesign(a, {"QL4080", "90 to 265VAC/500VDC", "T5 14W", "Single, current mode"}));
  const components::BOMLine* sense = test::billLine(a, "RAR");
  ASSERT_TRUE(sense);
  EXPECT_EQ(QStringList({sense->type, sense->value, sense->rating}).join(" | "),
            "Line Sense Resistor, 0.5W | 56.2 KOhm | 200V");
  EXPECT_EQ(billValue(a, "RSUPPLY"), "220 KOhm");

  const test::DesignFacts facts = test::readDesignFacts(a, "QL4080 / 500VDC / T5 14W / SLCM", "QL4080", *cores);
  const std::optional<double> rSupply = test::ohmsOf(facts, "RSUPPLY"), rSense = test::ohmsOf(facts, "RAR");
  ASSERT_TRUE(rSupply && rSense);
  const double amps = (500.0 - 15.0) / (*rSupply + *rSense);
  EXPECT_NEAR(amps * 1e3, 1.756, 0.001);
  EXPECT_NEAR(amps * *rSense, 98.69, 0.01);
  EXPECT_NEAR(amps * amps * *rSense, 0.1733, 0.0001);
  QStringList faults;
  test::resistorsWithinTheirDissipation(facts, faults);
  test::resistorsWithinTheirWorkingVoltage(facts, faults);
  EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();

  QFile drawing(QDir(QString::fromUtf8(test::kCommittedDrawings)).filePath("QL4080/QL4080-UNIV500-SLCM.svg"));
  ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
  const schematics::Netlist nets = schematics::readNetlist(drawing.readAll());
  EXPECT_TRUE(nets.problems.isEmpty()) << nets.problems.join("\n").toStdString();
  EXPECT_TRUE(nets.joined("RAR.1", "RSUPPLY.2"));
  EXPECT_TRUE(nets.joined("RAR.2", "U1.LSN"));
  EXPECT_FALSE(nets.joined("RAR.1", "RSUPPLY.1")) << "RAR drawn from the bus";
  EXPECT_FALSE(nets.joined("RSUPPLY.2", "U1.VCC")) << "the chain's foot held at the supply";
}

// The QL4010's T8 58 W choke peaks at 0.8 A at the lowest line; RS 0.51 Ohm
// lets up to 1.089 A through before the limit trips. Wound for the peak it
// took 76 turns on an EFD 20/10/7 (AL 119 nH), 236 mT at the peak and 321 mT
// at the limit, where a ferrite saturates; wound for the limit, with the 11
// turns of its auxiliary winding in the former beside it, it takes 85 turns
// on an E 20/10/6 with a 0.4 mm gap (AL 95 nH), 275 mT there.
TEST(BenchChain, ThePfcChokeStaysBelowSaturationAtItsCurrentLimit) {
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  ASSERT_TRUE(test::calculateDesign(a, {"QL4010", "220 to 240VAC/400VDC", "T8 58W", "Single, current mode"}));
  const components::BOMLine* choke = test::billLine(a, "LPFC");
  ASSERT_TRUE(choke);
  EXPECT_EQ(billValue(a, "RS"), "0.51 Ohm");
  EXPECT_EQ(choke->rating, "1.1 Apk current limit, 85T 0.3mm, aux 11T 0.2mm, E 20/10/6, gap 0.4mm");
  FormModel& designer = a.screens().inductor().form();
  const auto out = [&](const char* f) { return designer.field(QLatin1String(f), 1)->getValue().toDouble(); };
  const QString core = designer.combo(QStringLiteral("ind_comboCore"), 1)->text();
  EXPECT_EQ(core, "E 20/10/6");
  EXPECT_EQ(out("ind_peakignitioncurrent"), 0.8);
  EXPECT_EQ(out("ind_numberofturns"), 85);
  EXPECT_EQ(out("ind_al"), 95);
  EXPECT_EQ(out("ind_peakfluxdensity"), 275);
  const auto cores = magnetics::readCoreTable(a.app->database());
  ASSERT_TRUE(cores);
  const int row = magnetics::findCore(*cores, core);
  ASSERT_GE(row, 0);
  const double ae = (*cores)[static_cast<size_t>(row)].ae.toDouble() * 1e-6;
  const double flux = 85 * 95e-9 * test::highestTrip(0.51) / ae;
  EXPECT_NEAR(flux, 0.275, 0.001);
  EXPECT_LT(flux, 0.3);
}
