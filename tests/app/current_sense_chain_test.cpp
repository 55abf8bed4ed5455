// The current senses of worked designs as the whole chain sizes them: the
// PFC stage's limit above its peak, the half-bridge's sense of a two-tank
// design sized for both tanks and rated for what it dissipates, and a DC
// input's half-bridge sense at the controller's CS pin sized as a mains
// design's, not scaled as if it sat in the converter's primary.
#include <gtest/gtest.h>

#include "components/calculator/component_calculator.h"
#include "design_checks.h"
#include "qstring_print.h"
#include "resistor_checks.h"
#include "running_app.h"
#include "worked_design.h"

using namespace orv;
using components::ComponentVariable;

namespace {

struct WorkedDesign : test::DesignKey {
  const char* sense;     // RS or RCS
  double ohms;           // its value
  const char* rating;    // its power rating
  double currentA;       // the current it limits at: the PFC peak, or the tanks' ignition current
  double limitA;         // where it limits: 0.5 V / RS, the CS threshold / RCS
  double riphKOhm = 0;   // the QL4050's RIPH: the preheat current of every tank the CS pin sees
};

}  // namespace

TEST(CurrentSenseChain, WorkedDesignsLimitAboveTheirPeakAndKeepTheirSensesCool) {
  const WorkedDesign cases[] = {
      // The PFC limit at 0.5 V over RS: 6.67 A for the 5.6 A peak, not 5.49 A
      // (91 mOhm, the E24 value nearest 0.5 V / 5.6 A).
      {"QL4040", "90 to 265VAC/400VDC", "T5 80W HO", "Dual lamp parallel/current-mode heating", "RS", 0.075, "1W", 5.6,
       0.5 / 0.075},
      // Two tanks of 1 A ignition each through the low side: 0.806 Ohm (E96,
      // as its 1 % line is matched) puts the QL4050's 1.6 V threshold at
      // 1.99 A; sized for one tank (1.6 Ohm) it held the ignition to half and
      // dissipated 1.1 W in a 0.5 W part.
      // RIPH: sqrt(2) x 2 x 0.65 A x 0.806 Ohm x 36.5 kOhm = 54.1 kOhm.
      {"QL4050", "90 to 265VAC/500VDC", "TC-L 55W", "Dual lamp parallel/voltage-mode heating", "RCS", 0.806, "2W", 2,
       1.6 / 0.806, 53.6},
      // The 24 V input's half-bridge sense at U1's CS pin: ROC's 1.2 V at
      // 1 A of ignition (1.21 Ohm in E96: 0.99 A), not 82 mOhm tripping at
      // 14.6 A.
      {"QL4020", "24VDC", "TC-L 24W", "Dual lamp series/voltage-mode heating", "RCS", 1.21, "2W", 1, 1.2 / 1.21},
      // Two tanks on a 24 V input: 0.536 Ohm, the 1.6 V threshold at 2.99 A
      // for 2 x 1.5 A (75 mOhm, 21 A, before).
      {"QL4050", "24VDC", "TC-L 55W", "Dual lamp parallel/voltage-mode heating", "RCS", 0.536, "2W", 3, 1.6 / 0.536,
       35.7},
  };
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  const auto cores = magnetics::readCoreTable(a.app->database());
  ASSERT_TRUE(cores);
  for (const WorkedDesign& c : cases) {
    SCOPED_TRACE(qPrintable(c.name()));
    ASSERT_TRUE(test::calculateDesign(a, c));
    const test::DesignFacts d = test::readDesignFacts(a, c.name(), QLatin1String(c.ic), *cores);
    const auto part = [&](const char* ref) { return test::billPart(d, ref); };
    const ComponentVariable* sense = part(c.sense);
    ASSERT_NE(sense, nullptr);
    if (c.riphKOhm > 0) {
      ASSERT_NE(part("RIPH"), nullptr);
      EXPECT_NEAR(part("RIPH")->value.toDouble(), c.riphKOhm, 1e-6);
    }
    EXPECT_NEAR(sense->value.toDouble(), c.ohms, 1e-6);
    EXPECT_EQ(sense->rating, c.rating);
    if (QLatin1String(c.sense) == QLatin1String("RS")) {
      EXPECT_NEAR(d.pfcPeakA, c.currentA, 1e-4);
    } else {
      const bool twoTanks = QString::fromLatin1(c.configuration).startsWith("Dual lamp parallel");
      EXPECT_NEAR(d.ignitionCurrentA * (twoTanks ? 2 : 1), c.currentA, 1e-4);
    }
    // The limit sits above the current it guards, within the series' step.
    EXPECT_GE(c.limitA / c.currentA, 0.9);
    EXPECT_LE(c.limitA / c.currentA, 1.27);
    QStringList faults;
    test::resistorsWithinTheirDissipation(d, faults);
    test::currentSenseAtIgnition(d, faults);
    test::currentLimitsAboveTheirPeak(d, faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
  }
}
