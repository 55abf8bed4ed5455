// The resistor checks of the whole-catalogue walk on small designs made up
// here: a resistor above half its rating, a current sense that puts the
// controller's threshold away from the ignition current, a current limit
// that trips at its own peak, each found and named with its figures.
#include <gtest/gtest.h>

#include "design_checks.h"
#include "made_up_design.h"
#include "qstring_print.h"
#include "resistor_checks.h"

using namespace orv;
using namespace orv::test;
using components::ComponentVariable;

namespace {

ComponentVariable resistor(const char* ref, double ohms, const char* rating, const char* description = "") {
  return part(ref, Value(ohms), "Ohm", rating, "", description);
}

ComponentVariable choke(const char* ref) { return part(ref, Value(1e-3), "H"); }

// A QL4010 on a 400 V bus from a 90-265 VAC line with PFC: one tank whose
// choke is wound for 0.5 A rms, 1 A of ignition, a 3 A PFC peak.
DesignFacts design(const char* inputKey = "UNIV400") {
  DesignFacts d;
  d.name = "made up";
  d.ic = "QL4010";
  d.inputKey = QLatin1String(inputKey);
  d.pfc = d.inputKey != QLatin1String("DC24");
  d.busV = 400;
  d.maxLineV = 265;
  d.minLineV = 90;
  d.ignitionCurrentA = 1;
  d.pfcPeakA = 3;
  ChokeFacts k;
  k.runningCurrentA = 0.5;
  d.chokes = {k};
  return d;
}

}  // namespace

TEST(ResistorChecks, WattsInTheTextsOfABillOfMaterials) {
  struct Case { const char* text; double watts; } cases[] = {
      {"0.25W", 0.25}, {"2W", 2}, {"500mW", 0.5}, {"Start-up Resistor, 3W", 3}, {"1 W", 1},
  };
  for (const Case& c : cases) {
    const auto w = wattsIn(QLatin1String(c.text));
    ASSERT_TRUE(w) << c.text;
    EXPECT_DOUBLE_EQ(*w, c.watts) << c.text;
  }
  for (const char* none : {"", "400V", "1%", "Watt", "QF201"}) EXPECT_FALSE(wattsIn(QLatin1String(none))) << none;
}

// Each resistor against half its rating; the dissipation and the figure it
// comes from are named.
TEST(ResistorChecks, EachResistorWithinHalfItsRating) {
  struct Case {
    const char* input;
    std::vector<ComponentVariable> parts;
    QStringList faults;
  } cases[] = {
      // 1.3 V / 1 A; 0.5 A rms / sqrt(2) for half the period: 0.1625 W.
      {"UNIV400", {resistor("RCS", 1.3, "0.5W")}, {}},
      {"UNIV400", {resistor("RCS", 1.3, "0.25W")},
       {"RCS (1.3 Ohm) rated 0.25 W dissipates 0.1625 W at 0.3536 A rms, 1 tank for half the period, above 50 % "
        "of its rating"}},
      // Two tanks: the low side carries 1 A for half the period.
      {"UNIV400", {resistor("RCS", 0.68, "0.5W"), choke("LRES1"), choke("LRES2")},
       {"RCS (0.68 Ohm) rated 0.5 W dissipates 0.34 W at 0.7071 A rms, 2 tanks for half the period, above 50 % of "
        "its rating"}},
      // The PFC switch at 90 V and 3 A: 3 sqrt(1/6 - 4 sqrt(2) 90 / (9 pi 400)) = 1.046 A rms.
      {"UNIV400", {resistor("RS", 0.15, "0.25W")},
       {"RS (0.15 Ohm) rated 0.25 W dissipates 0.1642 W at 1.046 A rms of the PFC switch at the lowest line, above "
        "50 % of its rating"}},
      // 385 V across 330 kOhm: 0.449 W.
      {"UNIV400", {resistor("RSUPPLY", 330e3, "0.5W")},
       {"RSUPPLY (3.3e+05 Ohm) rated 0.5 W dissipates 0.4492 W at 385 V, the PFC bus less the supply, above 50 % "
        "of its rating"}},
      {"UNIV400", {resistor("RSUPPLY", 330e3, "400V", "Start-up Resistor, 1W")}, {}},
      {"UNIV400", {resistor("RSUPPLY", 330e3, "400V")},
       {"RSUPPLY (3.3e+05 Ohm, rating \"400V\") tells no power; it dissipates 0.4492 W at 385 V, the PFC bus less "
        "the supply"}},
      // The line-sense resistor at the start-up chain's foot: 385 V across
      // 220 + 56.2 kOhm, 78.34 V and 0.1092 W on RAR, 306.7 V and 0.4275 W
      // on RSUPPLY.
      {"UNIV400", {resistor("RAR", 56.2e3, "100V"), resistor("RSUPPLY", 220e3, "400V", "Start-up Resistor, 3W")},
       {"RAR (5.62e+04 Ohm, rating \"100V\") tells no power; it dissipates 0.1092 W at 78.34 V, its share of 385 V, "
        "the PFC bus less the supply"}},
      {"UNIV400", {resistor("RSUPPLY", 220e3, "0.5W"), resistor("RAR", 56.2e3, "100V", "Line Sense Resistor, 0.5W")},
       {"RSUPPLY (2.2e+05 Ohm) rated 0.5 W dissipates 0.4275 W at 306.7 V, its share of 385 V, the PFC bus less the "
        "supply, above 50 % of its rating"}},
      // 100 kOhm under 220 kOhm: 120.3 V, 0.1448 W, above half of 0.25 W.
      {"UNIV400", {resistor("RAR", 100e3, "100V", "Line Sense Resistor, 0.25W"), resistor("RSUPPLY", 220e3, "400V", "3W")},
       {"RAR (1e+05 Ohm) rated 0.25 W dissipates 0.1448 W at 120.3 V, its share of 385 V, the PFC bus less the supply, "
        "above 50 % of its rating"}},
      {"UNIV400", {resistor("RAR", 100e3, "100V", "Line Sense Resistor, 0.5W"), resistor("RSUPPLY", 220e3, "400V", "3W")}, {}},
      // Without a start-up resistor above it RAR holds the whole chain.
      {"UNIV400", {resistor("RAR", 56.2e3, "100V", "Line Sense Resistor, 0.5W")},
       {"RAR (5.62e+04 Ohm) rated 0.5 W dissipates 2.637 W at 385 V, the PFC bus less the supply, above 50 % of its "
        "rating"}},
      // 28 V less 15 V across 1 kOhm from the battery.
      {"DC24", {resistor("RSUPPLY", 1000, "0.25W")},
       {"RSUPPLY (1000 Ohm) rated 0.25 W dissipates 0.169 W at 13 V, the highest input less the supply, above 50 % "
        "of its rating"}},
      // Half the 400 V bus across the end-of-life sense.
      {"UNIV400", {resistor("RDC", 100e3, "")},
       {"RDC (1e+05 Ohm, rating \"\") tells no power; it dissipates 0.4 W at 200 V, half the PFC bus"}},
      {"UNIV400", {resistor("RDC", 100e3, "1W")}, {}},
      // The divider's 0.242 mA through 820 kOhm: 48 mW.
      {"UNIV400", {resistor("RFB1", 820e3, "0.25W"), resistor("RFB2", 820e3, "0.05W"), resistor("RBUS", 10e3, "0.25W")},
       {"RFB2 (8.2e+05 Ohm) rated 0.05 W dissipates 0.04819 W at 0.2424 mA of the bus divider at 400 V, the PFC bus, "
        "above 50 % of its rating"}},
      // A timing resistor carries its pin's current: not judged.
      {"UNIV400", {resistor("RT", 10e3, "")}, {}},
  };
  for (const Case& c : cases) {
    DesignFacts d = design(c.input);
    if (d.inputKey == QLatin1String("DC24")) d.maxLineV = 28;
    d.parts = c.parts;
    QStringList found;
    resistorsWithinTheirDissipation(d, found);
    EXPECT_EQ(found, c.faults) << c.parts.front().reference.toStdString();
  }
}

// The CS pin at the ignition current the low-side switch carries: the
// controller's threshold within a step of the E12 series.
TEST(ResistorChecks, TheCurrentSenseMeetsTheThresholdAtIgnition) {
  struct Case {
    const char* ic;
    std::vector<ComponentVariable> parts;
    QStringList faults;
  } cases[] = {
      {"QL4010", {resistor("RCS", 1.3, "1W")}, {}},
      {"QL4010", {resistor("RCS", 1.2, "1W")}, {}},  // a series step below 1.3 V
      // Sized for one tank of two: twice the threshold.
      {"QL4010", {resistor("RCS", 1.3, "1W"), choke("LRES1"), choke("LRES2")},
       {"RCS 1.3 Ohm puts 2.6 V on the CS pin at 2 A of ignition (2 tanks), the controller's threshold 1.3 V"}},
      // Scaled as if it sat in a converter's primary: 15 times the ignition current to trip.
      {"QL4020", {resistor("RCS", 0.082, "1W"), resistor("ROC", 24e3, "")},
       {"RCS 0.082 Ohm puts 0.082 V on the CS pin at 1 A of ignition (1 tank), the controller's threshold 1.2 V"}},
      {"QL4020", {resistor("RCS", 1.2, "1W"), resistor("ROC", 24e3, "")}, {}},
      {"QL4050", {resistor("RCS", 0.82, "1W"), choke("LRES1"), choke("LRES2")}, {}},
  };
  for (const Case& c : cases) {
    DesignFacts d = design();
    d.ic = QLatin1String(c.ic);
    d.parts = c.parts;
    QStringList found;
    currentSenseAtIgnition(d, found);
    EXPECT_EQ(found, c.faults) << c.ic;
  }
}

// 0.5 V over RS, with the threshold 10 % low and RS 1 % high, trips above
// the peak the sense carries.
TEST(ResistorChecks, CurrentLimitsTripAboveTheirPeak) {
  struct Case {
    const char* input;
    double ohms;
    double peakA;
    QStringList faults;
  } cases[] = {
      // The nearest E24 value to 0.5 V / 5.6 A: 5.49 A, below the peak.
      {"UNIV400", 0.091, 5.6,
       {"RS 0.091 Ohm limits at 5.495 A (4.896 A at the tolerances' low corner) below 5.6 A, the PFC choke's peak at "
        "the lowest line"}},
      // At the peak itself the low corner is 11 % below it.
      {"UNIV400", 0.1, 5,
       {"RS 0.1 Ohm limits at 5 A (4.455 A at the tolerances' low corner) below 5 A, the PFC choke's peak at the "
        "lowest line"}},
      {"UNIV400", 0.075, 5.6, {}},  // 6.67 A, 5.94 A at the low corner
      {"DC24", 0.22, 1.54, {}},     // 2.27 A for the converter's 1.54 A
      {"DC24", 0.33, 1.54,
       {"RS 0.33 Ohm limits at 1.515 A (1.35 A at the tolerances' low corner) below 1.54 A, the converter's primary "
        "current"}},
  };
  for (const Case& c : cases) {
    DesignFacts d = design(c.input);
    d.pfcPeakA = c.peakA;
    if (d.inputKey == QLatin1String("DC24")) {
      d.pfcPeakA = 0;
      TransformerFacts t;
      t.primaryCurrentA = c.peakA;
      d.transformer = t;
    }
    d.parts = {resistor("RS", c.ohms, "1W")};
    QStringList found;
    currentLimitsAboveTheirPeak(d, found);
    EXPECT_EQ(found, c.faults) << c.ohms;
  }
}
