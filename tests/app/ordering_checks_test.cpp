// What a buyer and a winder read on a bill line, checked on small designs
// made up here: each fault is found and named with its figures, and the
// sound parts beside it pass.
#include <gtest/gtest.h>

#include "design_checks.h"
#include "made_up_design.h"
#include "ordering_checks.h"
#include "qstring_print.h"

using namespace orv;
using namespace orv::test;
using components::BOMLine;
using components::ComponentVariable;

namespace {

BOMLine line(const char* value, const char* references) {
  BOMLine l;
  l.value = QLatin1String(value);
  l.reference = QLatin1String(references);
  return l;
}

}  // namespace

// A 160 W ballast's boost diode at 90 V into its 400 V bus: the choke's
// 5.6 A peak puts 1.188 A rms through it, which a 1 A part carries at 119 %
// of its rating; a 2 A part at 59 %.
TEST(OrderingChecks, PfcDiodeRatedForItsCurrent) {
  EXPECT_NEAR(boostDiodeRms(5.6, 90, 400), 1.188, 1e-3);
  struct Case {
    const char* what;
    bool pfc;
    double peakA;
    Value rated;
    QStringList faults;
  } cases[] = {
      {"a 1 A part at 160 W", true, 5.6, Value(1.0),
       {"DPFC rated 1 A carries 1.188 A rms at the lowest line (the choke's 5.6 A peak at 90 V into 400 V): 118.8 %, "
        "above 80 %"}},
      {"a 2 A part at 160 W", true, 5.6, Value(2.0), {}},
      {"a 1 A part at 28 W", true, 1.0, Value(1.0), {}},  // 0.212 A
      {"no current", true, 1.0, Value("UF4007"),
       {"DPFC is \"UF4007\" A, no current rating; it carries 0.2122 A rms at the lowest line (the choke's 1 A peak at "
        "90 V into 400 V)"}},
      {"no PFC stage", false, 5.6, Value(1.0), {}},
  };
  for (const Case& c : cases) {
    DesignFacts d;
    d.pfc = c.pfc;
    d.pfcPeakA = c.peakA;
    d.minLineV = 90;
    d.busV = 400;
    d.parts = {part("DPFC", c.rated, "A", "600V", "trr 75ns")};
    EXPECT_EQ(run(&pfcDiodeRatedForItsCurrent, d), c.faults) << c.what;
  }
}

// The varistor's class by the highest line: 150 VAC for the 120 V inputs
// (132 V, and 140 V for the universal 120 V ones), 275 VAC up to 265 V.
TEST(OrderingChecks, VaristorSuitsTheLine) {
  EXPECT_EQ(varistorClassFor(132), 150);
  EXPECT_EQ(varistorClassFor(140), 150);
  EXPECT_EQ(varistorClassFor(253), 275);
  EXPECT_EQ(varistorClassFor(265), 275);
  EXPECT_EQ(varistorClassFor(500), std::nullopt);
  struct Case {
    double highestLine;
    const char* rv1;
    QStringList faults;
  } cases[] = {
      {132, "275VAC", {"RV1 of 275 VAC for a highest line of 132 V clamps a surge higher than the 150 VAC class would"}},
      {132, "150VAC", {}},
      {265, "275VAC", {}},
      {140, "130VAC", {"RV1 of 130 VAC conducts at the highest line, 140 V; the 150 VAC class holds it"}},
      {140, "10mm disc", {"RV1 reads \"10mm disc\", no class in VAC"}},
  };
  for (const Case& c : cases) {
    DesignFacts d;
    d.maxLineV = c.highestLine;
    d.parts = {part("RV1", Value(c.rv1), "", "10mm disc")};
    EXPECT_EQ(run(&varistorSuitsTheLine, d), c.faults) << c.highestLine << " / " << c.rv1;
  }
  DesignFacts dc;  // the battery input has none
  dc.maxLineV = 28;
  EXPECT_EQ(run(&varistorSuitsTheLine, dc), QStringList());
}

// A line reads its part's value to three significant figures at least.
TEST(OrderingChecks, ValuesReadToThreeFigures) {
  EXPECT_EQ(readValue("0.115 Ohm", "Ohm"), 0.115);
  EXPECT_EQ(readValue("1.5 M Ohm", "Ohm"), 1.5e6);
  EXPECT_EQ(readValue("4.7 uF", "F"), 4.7e-6);
  EXPECT_EQ(readValue("36.5 KOhm", "KOhm"), 36.5);  // a unit with a prefix of its own
  EXPECT_EQ(readValue("1N4007", "A"), std::nullopt);
  struct Case {
    ComponentVariable part;
    BOMLine line;
    QStringList faults;
  } cases[] = {
      {part("ROC", Value(static_cast<float>(0.115)), "Ohm"), line("0.12 Ohm", "ROC"),
       {"ROC reads \"0.12 Ohm\" for 0.115 Ohm (4.35 %)"}},
      {part("ROC", Value(static_cast<float>(0.115)), "Ohm"), line("0.115 Ohm", "ROC"), {}},
      {part("RFB2", Value(1.18e6), "Ohm"), line("1.18 M Ohm", "RFB1,RFB2"), {}},
      {part("LRES", Value(4.2345e-3), "H"), line("4.23 mH", "LRES"), {}},
      {part("LRES", Value(4.2345e-3), "H"), line("4.2 mH", "LRES"), {"LRES reads \"4.2 mH\" for 0.0042345 H (-0.81 %)"}},
      {part("RFMIN", Value(36.5), "KOhm"), line("36.5 KOhm", "RFMIN"), {}},
      {part("CT", Value(1e-9), "F"), line("1 nF", "CT"), {}},
      {part("RDC", Value("Do Not Place"), "Ohm"), line("Do Not Place", "RDC"), {}},
      {part("CT", Value(1e-9), "F"), line("1 nF", "CT2"), {}},  // not in the bill: nothing to read
  };
  for (const Case& c : cases) {
    DesignFacts d;
    d.parts = {c.part};
    d.bill = {c.line};
    EXPECT_EQ(run(&valuesReadToThreeFigures, d), c.faults) << qPrintable(c.line.value);
  }
}

// The halogen converter's T1 on the 230 V input, 207 to 253 V, for a 12 V
// 35 W lamp: half of the nominal 230 V line over the lamp's 12 V is 9.58:1;
// at 253 V the lamp, taken as a resistor, draws 3.21 A, 0.334 A on the
// primary at 9.6:1, whose square wave peaks at 179 V.
TEST(OrderingChecks, TheHalogenTransformerIsSpecified) {
  struct Case {
    const char* value;
    const char* rating;
    QStringList faults;
  } cases[] = {
      {"230:12, 35W", "",
       {"T1 reads \"230:12, 35W\", no turns ratio; 115 V of the half-bridge's primary over the lamp's 12 V needs "
        "9.584:1"}},
      {"9.6:1, 35W", "40kHz, 179Vpk, 0.34A:3.21A rms", {}},
      {"19.2:1, 35W", "40kHz, 179Vpk, 0.34A:3.21A rms", {"T1 is wound 19.2:1, the lamp's voltage needs 9.584:1"}},
      {"9.6:1, 35W", "40kHz, 179Vpk, 0.3A:2.92A rms",
       {"T1 names a primary current of 0.3 A, below the 0.3342 A it carries",
        "T1 names a secondary current of 2.92 A, below the 3.208 A it carries"}},
      {"9.6:1", "179Vpk",
       {"T1 \"9.6:1\" names no power", "T1 \"179Vpk\" names no frequency", "T1 \"179Vpk\" names no primary current",
        "T1 \"179Vpk\" names no secondary current"}},
  };
  for (const Case& c : cases) {
    DesignFacts d;
    d.tank = false;
    d.minLineV = 207;
    d.maxLineV = 253;
    d.lampPowerW = 35;
    d.lampVoltageV = 16.97;
    d.frequencies.ballastHz = 40000;
    d.parts = {part("T1", Value(c.value), "", c.rating)};
    EXPECT_EQ(run(&transformersSpecified, d), c.faults) << c.value << " / " << c.rating;
  }
}

// The balance transformer of two T5 14 W lamps (13.7 W at 116 V peak each,
// striking at 369 V): each winding carries 0.167 A; while one lamp has
// struck, the other's end of its winding stands sqrt(369^2 - 116^2) = 350 V
// from the struck one's. A dimming IC's run frequency is its full light's.
TEST(OrderingChecks, TheBalanceTransformerIsSpecified) {
  struct Case {
    int target;  // 1 QL4010, 9 QL4100 (dimming)
    const char* value;
    const char* rating;
    QStringList faults;
  } cases[] = {
      {1, "1:1, 2x5mH", "",
       {"T2 \"\" names no frequency", "T2 \"\" names no winding current", "T2 \"\" names no voltage between its windings"}},
      {1, "1:1, 2x5mH", "45kHz, 2x0.17A rms, 360Vpk between windings", {}},
      {9, "1:1, 2x5mH", "41.1kHz, 2x0.17A rms, 360Vpk between windings", {}},
      {1, "1:1, 2x5mH", "45kHz, 2x0.16A rms, 300Vpk between windings",
       {"T2 names a winding current of 0.16 A, below the 0.1671 A it carries",
        "T2 names between its windings 300 V, below the 350.3 V it carries"}},
      {1, "2x5mH", "45kHz, 2x0.17A rms, 360Vpk between windings", {"T2 reads \"2x5mH\", no 1:1 ratio"}},
  };
  for (const Case& c : cases) {
    DesignFacts d;
    d.target = c.target;
    d.lampPowerW = 27.4;
    d.lampVoltageV = 115.97;
    d.ignitionV = 369;
    d.frequencies.runHz = c.target == 1 ? 45000 : 0;
    d.frequencies.maxHz = c.target == 9 ? 41144 : 0;
    d.parts = {part("T2", Value(c.value), "", c.rating)};
    EXPECT_EQ(run(&transformersSpecified, d), c.faults) << c.target << " / " << c.rating;
  }
}
