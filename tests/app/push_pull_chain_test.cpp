// The 24 V input's push-pull converter on two worked designs of the shipped
// catalogue, calculated whole: U2 holds the bus from the divider into its FB
// at the battery's lowest, mean and highest voltage within its duty limit,
// and the bill of materials has what the converter needs, sized for the
// design: the input capacitors sharing its ripple, a suppressor at each drain, the choke into
// the bus capacitor, U2's supply capacitor, oscillator, soft start, divider
// and compensation, the slope compensation of its current loop, and the
// clamp and damper that hold T1's secondary within its rectifier's rating.
#include <gtest/gtest.h>

#include "catalogue/ic/push_pull.h"
#include "components/bom_list.h"
#include "components/calculator/component_calculator.h"
#include "design_checks.h"
#include "magnetics/core_table.h"
#include "push_pull_checks.h"
#include "qstring_print.h"
#include "running_app.h"
#include "worked_design.h"

using namespace orv;

namespace {

struct Line {
  const char* reference;
  const char* value;
  const char* rating;
};

struct WorkedDesign {
  const char* ic;
  const char* lamp;
  const char* configuration;
  double duty[3];  // at 20, 24 and 28 V
  const char* inputCapacitors;  // the bill line's designators of the fitted ones
  std::vector<Line> lines;
};

}  // namespace

// Open loop, the bus followed the battery: 330, 402 and 474 V at 20, 24 and
// 28 V with U2 at its full duty, on 450 V bus capacitors, with nothing at
// Q1's and Q2's drains and no capacitor on the battery side.
TEST(PushPullChain, TheConverterHoldsTheBusOfTwoWorkedDesignsOverTheBatteryRange) {
  const WorkedDesign designs[] = {
      {"QL4100", "TC-L 40W", "Dual lamp parallel/voltage-mode balance transformer",
       {0.8623, 0.7090, 0.6020},
       "CIN1,CIN2",
       {{"T1", "9T+9T 4x0.6mm, 225T", ic::push_pull::kTransformerInsulation},
        // the battery side's 2.8 A rms shared by two parts (one part was
        // asked for all of it, "68 uF, 50V, 2.8A rms")
        {"CIN1", "47 uF", "50V, 1.4A rms"},
        {"CIN3", "Do Not Place", ""},
        {"TVS1", "64V", "Vc 103V, 1500W, 1.1W avg"},
        {"Q1", "20 A", "150V"},
        // the limit 1.25 times the full-load peak and the slope
        // compensation's ramp (it was 56 mOhm, 3 W for the peak alone, and
        // the limit tripped below the peak and the ramp at 20 V)
        {"RS", "33 mOhm", "2W"},
        {"RCSF", "1 KOhm", ""},
        {"CCSF", "470 pF", "50V C0G"},
        {"RSLOPE", "22.6 KOhm", "0.25W"},
        {"CVCC2", "100 nF", "50V X7R"},
        // the rectifier of the 1200 V class under the clamp of 2 x 47 kOhm
        // into the bus at U2's 90.9 kHz (it had 1000 V parts, which the
        // undamped ring took to twice the 700 V flat top), and the damper
        // across the secondary, the ring's 2.9 kOhm
        {"D1", "1 A", "1200V"},
        {"DCL", "1 A", "1200V"},
        {"CCL", "2.2 nF", "1600V"},
        {"RCL1", "47 KOhm", "3W"},
        {"RSN", "3 KOhm", "1W, 1kV"},
        {"CSN", "10 pF", "2kV"},
        // rated for RS's highest trip, 0.55 V / (0.99 x 33 mOhm) = 16.8 A,
        // through 9:225, and wound below 0.3 T there (204 mT; it named no
        // core, turns or wire)
        {"LOUT", "18.4 mH", "0.68 Apk current limit, ETD 39/20/13 489T 0.3mm gap 2mm"},
        {"RFB1", "1.18 M Ohm", "0.5W, 350V"},
        {"RFB3", "15 KOhm", ""},
        {"RCOMP", "820 KOhm", ""},
        {"CCOMP", "8.2 nF", "50V"},
        {"CSS", "1 uF", "25V"},
        {"CT2", "1000 pF", "50V C0G"},
        {"RT2", "11 KOhm", ""}}},
      {"QL4020", "TC-L 24W", "Dual lamp series/voltage-mode heating",
       {0.8623, 0.7090, 0.6020},
       "CIN1",
       {{"T1", "13T+13T 2x0.6mm, 325T", ic::push_pull::kTransformerInsulation},
        {"CIN1", "47 uF", "50V, 1.6A rms"},
        {"CIN2", "Do Not Place", ""},
        {"TVS1", "64V", "Vc 103V, 1500W, 0.7W avg"},
        {"RS", "62 mOhm", "1W"},
        {"RSLOPE", "20.5 KOhm", "0.25W"},
        {"RCL2", "51 KOhm", "2W"},  // at 83.3 kHz
        {"RSN", "4.3 KOhm", "1W, 1kV"},
        // RS's highest trip through 13:325
        {"LOUT", "34.7 mH", "0.36 Apk current limit, E 32/16/9 557T 0.2mm gap 0.9mm"},
        {"RFB3", "15 KOhm", ""},
        {"RT2", "12 KOhm", ""}}},
  };
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  const auto cores = magnetics::readCoreTable(a.app->database());
  ASSERT_TRUE(cores);
  for (const WorkedDesign& w : designs) {
    const test::DesignKey key{w.ic, "24VDC", w.lamp, w.configuration};
    const QString name = key.name();
    SCOPED_TRACE(qPrintable(name));
    ASSERT_TRUE(test::calculateDesign(a, key));

    const test::DesignFacts facts = test::readDesignFacts(a, name, QLatin1String(w.ic), *cores);
    const auto c = test::pushPullBus(facts);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->regulated);
    EXPECT_DOUBLE_EQ(c->ratio, 25);
    const double bus = 2.5 * (1 + 2.36e6 / 15e3);  // 395.8 V
    EXPECT_NEAR(c->setPoint, bus, 1e-9);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(c->at[i].input, 20.0 + 4 * i);
      EXPECT_NEAR(c->at[i].duty, w.duty[i], 1e-4);
      EXPECT_NEAR(c->at[i].bus, bus, 1e-9);
    }
    EXPECT_GE(c->frequencyHz, facts.transformer->frequencyKHz * 1000);
    QStringList faults;
    test::pushPullHoldsItsBus(facts, faults);
    test::pushPullPartsRatedForTheirVoltage(facts, faults);
    test::pushPullCurrentLoopCompensated(facts, faults);
    test::pushPullSwitchesCarryTheCurrentLimit(facts, faults);
    test::pushPullControllerDecoupledAtItsPin(facts, faults);
    test::pushPullSecondaryWithinItsRectifier(facts, faults);
    test::pushPullInputCapacitorsCarryTheRipple(facts, faults);
    test::pushPullTransformerInsulationStated(facts, faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();

    for (const Line& e : w.lines) {
      SCOPED_TRACE(e.reference);
      const components::BOMLine* l = test::billLine(a, QLatin1String(e.reference));
      ASSERT_NE(l, nullptr);
      EXPECT_EQ(l->value, e.value);
      EXPECT_EQ(l->rating, e.rating);
    }
    // The fitted input capacitors are one line, a part for each.
    const components::BOMLine* cin = test::billLine(a, QStringLiteral("CIN1"));
    ASSERT_NE(cin, nullptr);
    EXPECT_EQ(cin->reference, QLatin1String(w.inputCapacitors));
    EXPECT_EQ(cin->qty, QString::fromLatin1(w.inputCapacitors).count(QLatin1Char(',')) + 1);
  }
}
