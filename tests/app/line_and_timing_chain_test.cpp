// Worked catalogue designs through the main window's Design Ballast: the
// input fuse and the line chokes carry the input current at the lowest
// line, and the controller's timing parts give the designed frequencies.
#include <gtest/gtest.h>

#include "components/calculator/component_calculator.h"
#include "design_checks.h"
#include "line_input_checks.h"
#include "qstring_print.h"
#include "running_app.h"
#include "timing_checks.h"
#include "worked_design.h"

using namespace orv;
using components::ComponentVariable;

namespace {

class WorkedDesign : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running); }
  void TearDown() override { a.app->shutdown(); }

  // The design selected and designed; its facts as the walk reads them.
  test::DesignFacts design(const test::DesignKey& k) {
    EXPECT_TRUE(a.selectDesign(k.ic, k.input, k.lamp, k.configuration));
    a.messenger.clear();
    a.designBallast();
    EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
    return test::readDesignFacts(a, k.name(), QLatin1String(k.ic), cores);
  }
  const ComponentVariable* part(const test::DesignFacts& d, const char* ref) {
    const ComponentVariable* v = test::billPart(d, ref);
    if (!v) ADD_FAILURE() << ref << " is not in the bill";
    return v;
  }

  test::RunningApp a{{{"display_graph_op_after_calculate", "0"}, {"display_bom", "0"}}};
  std::vector<magnetics::CoreRow> cores;
};

}  // namespace

// The fuse was 2 A for every mains design and the chokes rated for the
// lamps' power over the lowest line: 160 W at 80 V (2.245 A with efficiency
// 0.9 and power factor 0.99) had a 2 A fuse and 2.0 A chokes, at 90 V
// (1.995 A) 1.8 A chokes; a doubler's 107.6 W at 108 V (power factor 0.6:
// 1.845 A) 1.0 A chokes; the battery's 160 W at 20 V (8.889 A) a 10 A fuse.
TEST_F(WorkedDesign, TheFuseAndTheChokesCarryTheInputCurrentAtTheLowestLine) {
  struct Case {
    test::DesignKey key;
    double amps, fuse;
    const char* chokes;  // their rating; none behind the battery
  } cases[] = {
      {{"QL4010", "120VAC/400VDC", "T5 80W HO", "Dual lamp parallel/current-mode heating"}, 2.2447, 3.15, "2.3A"},
      {{"QL4010", "90 to 265VAC/400VDC", "T5 80W HO", "Dual lamp parallel/current-mode heating"}, 1.9953, 3.15, "2.0A"},
      {{"QL4010", "120VAC voltage doubler", "T5 54W HO", "Dual lamp parallel/current-mode heating"}, 1.8450, 2.5, "1.9A"},
      {{"QL4010", "24VDC", "T5 80W HO", "Dual lamp parallel/current-mode heating"}, 8.8889, 12.5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.key.name()));
    const test::DesignFacts d = design(c.key);
    EXPECT_NEAR(test::inputCurrentAtLowestLine(d), c.amps, 1e-4);
    if (const ComponentVariable* f1 = part(d, "F1")) {
      EXPECT_DOUBLE_EQ(f1->value.toDouble(), c.fuse);
      EXPECT_EQ(f1->valueunit, "A");
    }
    for (const char* choke : {"L1", "L2"}) {
      if (!c.chokes) break;
      if (const ComponentVariable* l = part(d, choke)) {
        EXPECT_EQ(l->rating, c.chokes) << choke;
      }
    }
    QStringList failures;
    test::fuseHoldsTheInputCurrent(d, failures);
    test::lineChokesCarryTheInputCurrent(d, failures);
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
  }
}

// CT 820 pF (the 1.2 us dead time over 1500, in E24) and RT in E24, 13 kOhm,
// ran the lamp at 75.2 kHz for a 70.8 kHz design (+6.2 %); the 1 % line's
// E96 14.0 kOhm gives 70.8 kHz, and RFMIN and RPH, from the exact values of
// their formulas, the full-brightness and the preheat frequencies.
TEST_F(WorkedDesign, TheQl4090sTimingPartsGiveItsFrequencies) {
  const test::DesignFacts d =
      design({"QL4090", "90 to 265VAC/400VDC", "T5 39W HO", "Dual lamp series/current-mode heating"});
  EXPECT_NEAR(d.frequencies.maxHz, 70826.1, 0.1);
  const struct {
    const char* ref;
    double value;
  } parts[] = {{"CT", 820e-12}, {"RT", 14000}, {"RFMIN", 10700}, {"RPH", 11500}};
  for (const auto& p : parts) {
    if (const ComponentVariable* v = part(d, p.ref)) {
      EXPECT_NEAR(v->value.toDouble(), p.value, p.value * 1e-6) << p.ref;
    }
  }
  QStringList failures;
  test::timingGivesTheDesignedFrequencies(d, failures);
  EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
}
