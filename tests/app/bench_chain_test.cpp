// Worked designs of the catalogue as the whole chain sizes them, read as a
// bench engineer reads their bill of materials.
#include <gtest/gtest.h>

#include "bench_checks.h"
#include "components/bom_list.h"
#include "components/calculator/component_calculator.h"
#include "design_checks.h"
#include "magnetics/core_table.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;

namespace {

const components::BOMLine* billLine(test::RunningApp& a, const QString& reference) {
  for (const components::BOMLine& l : a.screens().componentCalculator().bomList().lines())
    if (l.reference.split(QLatin1Char(',')).contains(reference)) return &l;
  return nullptr;
}

QString billValue(test::RunningApp& a, const QString& reference) {
  const components::BOMLine* l = billLine(a, reference);
  return l ? l->value : QStringLiteral("(not in the bill)");
}

}  // namespace

// The 24 V input's soft-start capacitor is a 1 uF part, as its maker
// writes it; stored through "uF/F" in single precision it read "1000 nF".
TEST(BenchChain, TheSoftStartCapacitorReadsAsItsMakerWritesIt) {
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  ASSERT_TRUE(a.selectDesign("QL4020", "24VDC", "TC-L 24W", "Dual lamp series/voltage-mode heating"));
  ASSERT_TRUE(a.screens().simple().calculateSimple()) << a.messenger.texts().join(" | ").toStdString();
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
    ASSERT_TRUE(a.selectDesign(w.ic, "90 to 265VAC/500VDC", "T5 14W", w.configuration));
    ASSERT_TRUE(a.screens().simple().calculateSimple()) << a.messenger.texts().join(" | ").toStdString();
    const components::BOMLine* l = billLine(a, w.reference);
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
// choke for 0.7 A, not the 0.6 A of 1.15 times the peak.
TEST(BenchChain, ThePfcChokeIsRatedForItsCurrentLimit) {
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  ASSERT_TRUE(a.selectDesign("QL4080", "90 to 265VAC/500VDC", "T5 14W", "Single, current mode"));
  ASSERT_TRUE(a.screens().simple().calculateSimple()) << a.messenger.texts().join(" | ").toStdString();
  const components::BOMLine* rs = billLine(a, "RS");
  const components::BOMLine* choke = billLine(a, "LPFC");
  ASSERT_TRUE(rs && choke);
  EXPECT_EQ(rs->value, "0.82 Ohm");
  EXPECT_EQ(QStringList({choke->value, choke->rating}).join(" | "), "8.7 mH | 0.7 Apk");
}
