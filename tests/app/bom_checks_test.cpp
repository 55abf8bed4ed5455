// The bill-of-materials checks of the whole-catalogue walk on small designs
// made up here: each fault a bench engineer would refuse is found and named
// with its figures, and the sound parts beside it pass.
#include <gtest/gtest.h>

#include "bom_checks.h"
#include "design_checks.h"
#include "made_up_design.h"
#include "qstring_print.h"

using namespace orv;
using namespace orv::test;
using components::ComponentVariable;

namespace {

// A design behind one of the catalogue's line inputs, with the bus the
// input states and its highest line; 1200 Vpk at ignition.
DesignFacts design(const char* inputKey = "UNIV400") {
  struct Input {
    const char* key;
    bool pfc;
    double busV, maxLineV;
  };
  static const Input inputs[] = {{"UNIV500", true, 500, 265}, {"UNIV400", true, 400, 265},
                                 {"LV300", true, 300, 140},   {"DBL120", false, 320, 132},
                                 {"FBR230", false, 310, 253}, {"DC24", false, 400, 28},
                                 {"ET230", false, 325, 253}};
  DesignFacts d;
  d.name = "made up";
  d.inputKey = QLatin1String(inputKey);
  for (const Input& i : inputs)
    if (d.inputKey == QLatin1String(i.key)) d.pfc = i.pfc, d.busV = i.busV, d.maxLineV = i.maxLineV;
  d.ignitionV = 1200;
  return d;
}

}  // namespace

TEST(BomChecks, VoltsInTheTextsOfABillOfMaterials) {
  struct Case { const char* text; double volts; bool ac; } cases[] = {
      {"450V", 450, false}, {"275VAC", 275, true}, {"50V C0G", 50, false}, {"1.2kV", 1200, false},
      {"N-Channel MOSFET, 500 V", 500, false},   {"32VDC", 32, false},
  };
  for (const Case& c : cases) {
    const auto v = voltsIn(QLatin1String(c.text));
    ASSERT_TRUE(v) << c.text;
    EXPECT_DOUBLE_EQ(v->volts, c.volts) << c.text;
    EXPECT_EQ(v->ac, c.ac) << c.text;
  }
  for (const char* none : {"", "1W", "trr 75ns", "2.5 Apk", "QF201", "10mm disc", "5 Vin"})
    EXPECT_FALSE(voltsIn(QLatin1String(none))) << none;
}

// The bus at the highest line: the line's peak behind a rectifier, twice it
// behind a doubler, the regulated bus behind a PFC stage, the DC input's bus.
TEST(BomChecks, TheHighestBusOfEachInputKind) {
  struct Case {
    const char* input;
    double volts;
    const char* what;
  } cases[] = {
      {"FBR230", 357.8, "the bus at the highest line (its peak)"},
      {"ET230", 357.8, "the bus at the highest line (its peak)"},
      {"DBL120", 373.4, "the bus at the highest line (twice its peak)"},
      {"UNIV400", 400, "the PFC bus"},
      {"UNIV500", 500, "the PFC bus"},
      {"LV300", 300, "the PFC bus"},
      {"DC24", 400, "the bus"},
  };
  for (const Case& c : cases) {
    const Stress s = highestBus(design(c.input));
    EXPECT_NEAR(s.volts, c.volts, 0.05) << c.input;
    EXPECT_EQ(s.what, c.what) << c.input;
    EXPECT_FALSE(s.ac) << c.input;
  }
  // A boost stage designed below the line's peak follows the peak.
  DesignFacts low = design("UNIV400");
  low.busV = 300;
  EXPECT_NEAR(highestBus(low).volts, 374.8, 0.05);
}

TEST(BomChecks, EachPartAgainstTheVoltageItCarries) {
  struct Case {
    const char* input;
    ComponentVariable p;
    void (*check)(const DesignFacts&, QStringList&);
    const char* fault;  // empty: the part passes
  } cases[] = {
      // At most 80 % of the rating at the highest stress: a 500 V part on
      // the 400 V PFC bus, not the 450 V one.
      {"UNIV400", part("CBUS", Value(22e-6), "F", "500V", "20%"), &capacitorsRatedForTheirVoltage, ""},
      {"UNIV400", part("CBUS", Value(22e-6), "F", "450V", "20%"), &capacitorsRatedForTheirVoltage,
       "CBUS rated 450 V carries 400 V, the PFC bus: 88.9 %, above 80 %"},
      {"FBR230", part("CBUS", Value(22e-6), "F", "450V", "20%"), &capacitorsRatedForTheirVoltage, ""},
      {"FBR230", part("CBUS", Value(22e-6), "F", "400V", "20%"), &capacitorsRatedForTheirVoltage,
       "CBUS rated 400 V carries 357.8 V, the bus at the highest line (its peak): 89.4 %, above 80 %"},
      {"DBL120", part("CBUS2", Value(47e-6), "F", "250V"), &capacitorsRatedForTheirVoltage, ""},
      {"DBL120", part("CBUS2", Value(47e-6), "F", "200V"), &capacitorsRatedForTheirVoltage,
       "CBUS2 rated 200 V carries 186.7 V, the highest line's peak: 93.3 %, above 80 %"},
      {"UNIV500", part("CBUS1", Value(47e-6), "F", "300V"), &capacitorsRatedForTheirVoltage,
       "CBUS1 rated 300 V carries 250 V, half the PFC bus: 83.3 %, above 80 %"},
      {"UNIV400", part("CDC", Value(100e-9), "F", "250V"), &capacitorsRatedForTheirVoltage, ""},  // 80 % holds
      {"UNIV400", part("CDC", Value(100e-9), "F", "240V"), &capacitorsRatedForTheirVoltage,
       "CDC rated 240 V carries 200 V, half the PFC bus: 83.3 %, above 80 %"},
      {"UNIV400", part("CDC", Value(100e-9), "F", "630V"), &capacitorsRatedForTheirVoltage, ""},
      {"UNIV400", part("CRES2", Value(4.7e-9), "F", "1000V"), &capacitorsRatedForTheirVoltage, ""},  // its own check
      {"ET230", part("CHB1", Value(100e-9), "F", "400V"), &capacitorsRatedForTheirVoltage,
       "CHB1 rated 400 V carries 357.8 V, the bus at the highest line (its peak): 89.4 %, above 80 %"},
      // A line capacitor rated in VAC is rated for the mains itself.
      {"UNIV400", part("C1", Value(100e-9), "F", "275VAC"), &capacitorsRatedForTheirVoltage, ""},
      {"UNIV400", part("C1", Value(100e-9), "F", "250VAC"), &capacitorsRatedForTheirVoltage,
       "C1 rated 250 VAC carries 265 V rms, the highest line: 106.0 %, above 100 %"},
      {"UNIV400", part("CIN", Value(100e-9), "F", "400V"), &capacitorsRatedForTheirVoltage,
       "CIN rated 400 V carries 374.8 V, the highest line's peak: 93.7 %, above 80 %"},
      {"UNIV400", part("CVCC", Value(10e-6), "F", "25V"), &capacitorsRatedForTheirVoltage, ""},  // beside the IC
      // The battery side's input capacitors, each at the highest input; a
      // place not fitted carries nothing.
      {"DC24", part("CIN2", Value(47e-6), "F", "25V, 1.4A rms"), &capacitorsRatedForTheirVoltage,
       "CIN2 rated 25 V carries 28 V, the highest input: 112.0 %, above 80 %"},
      {"DC24", part("CIN3", Value("Do Not Place"), "F", ""), &capacitorsRatedForTheirVoltage, ""},
      {"UNIV400", part("BR1", Value(4.0), "A", "600V"), &diodesRatedForTheirVoltage, ""},
      {"UNIV500", part("DPFC", Value(1.0), "A", "600V"), &diodesRatedForTheirVoltage,
       "DPFC rated 600 V carries 500 V, the PFC bus: 83.3 %, above 80 %"},
      {"UNIV500", part("DPFC", Value(1.0), "A", "800V"), &diodesRatedForTheirVoltage, ""},
      {"DBL120", part("D2", Value(3.0), "A", "400V"), &diodesRatedForTheirVoltage,
       "D2 rated 400 V carries 373.4 V, the bus at the highest line (twice its peak): 93.3 %, above 80 %"},
      {"FBR230", part("D2", Value(3.0), "A", "400V"), &diodesRatedForTheirVoltage,
       "D2 rated 400 V carries 357.8 V, the highest line's peak: 89.4 %, above 80 %"},
      {"UNIV400", part("D3", Value(1.0), "A", "1A", "", ""), &diodesRatedForTheirVoltage,
       "D3 (\"1\", rating \"1A\") tells no voltage; it carries 374.8 V, the highest line's peak"},
      {"UNIV400", part("D4", Value(600.0), "V", "1A"), &diodesRatedForTheirVoltage, ""},  // the value in volts
      {"UNIV400", part("MHS", Value("QF201"), "", ""), &switchesRatedForTheirVoltage,
       "MHS (\"QF201\", rating \"\") tells no voltage; it carries 400 V, the PFC bus"},
      {"UNIV400", part("MLS", Value("QF201"), "", "", "", "N-Channel MOSFET, 500 V"), &switchesRatedForTheirVoltage,
       ""},
      // The half-bridge behind the rectifier and the doubler blocks the bus
      // at the highest line, above 80 % of a 400 V part.
      {"FBR230", part("MLS", Value("QF101"), "", "400V"), &switchesRatedForTheirVoltage,
       "MLS rated 400 V carries 357.8 V, the bus at the highest line (its peak): 89.4 %, above 80 %"},
      {"DBL120", part("MHS", Value("QF101"), "", "400V"), &switchesRatedForTheirVoltage,
       "MHS rated 400 V carries 373.4 V, the bus at the highest line (twice its peak): 93.3 %, above 80 %"},
      {"DBL120", part("MHS", Value("QF201"), "", "500V"), &switchesRatedForTheirVoltage, ""},
      {"UNIV500", part("MPFC", Value("QF302"), "", "600V"), &switchesRatedForTheirVoltage,
       "MPFC rated 600 V carries 500 V, the PFC bus: 83.3 %, above 80 %"},
      // A part number is rated as its class is made, above its stress too.
      {"UNIV400", part("MHS", Value("QF201"), "", "500V"), &switchesRatedForTheirVoltage, ""},
      {"UNIV500", part("MHS", Value("QF301"), "", "650V"), &switchesRatedForTheirVoltage, ""},
      {"UNIV400", part("MPFC", Value("QF201"), "", "600V"), &switchesRatedForTheirVoltage,
       "MPFC is QF201, a 500 V part, rated 600 V"},
      {"LV300", part("MLS", Value("QX303"), "", "400V"), &switchesRatedForTheirVoltage,
       "MLS is QX303, a 650 V part, rated 400 V"},
  };
  for (const Case& c : cases) {
    DesignFacts d = design(c.input);
    d.parts = {c.p};
    const QStringList found = run(c.check, d);
    if (*c.fault)
      EXPECT_EQ(found, QStringList{QLatin1String(c.fault)}) << c.p.reference.toStdString();
    else
      EXPECT_TRUE(found.isEmpty()) << c.p.reference.toStdString() << ": " << found.join("; ").toStdString();
  }
}

TEST(BomChecks, APushPullSwitchBlocksTwiceTheBattery) {
  DesignFacts d = design("DC24");
  d.maxLineV = 28;
  d.parts = {part("Q1", Value(20.0), "A", "100V"), part("Q2", Value(20.0), "A", "60V")};
  EXPECT_EQ(run(&switchesRatedForTheirVoltage, d),
            QStringList{"Q2 rated 60 V carries 56 V, twice the highest input: 93.3 %, above 80 %"});
}

// The resonant capacitor at the higher of the ignition peak and the
// start-up simulation's peak, at most 80 % of its rating; a start-up that
// cannot be simulated says so. The figures: QL4100 / 120VAC voltage doubler
// / T5 35W / two lamps in series, 985.5 V at ignition, 1302.9 V in the
// start-up simulation.
TEST(BomChecks, TheResonantCapacitorAtItsHighestPeak) {
  DesignFacts d = design("DBL120");
  d.ignitionV = 985.5;
  d.parts = {part("CRES", Value(5.6e-9), "F", "1000V"), part("CP", Value(10e-9), "F", "2000V"),
             part("CDC", Value(100e-9), "F", "630V")};
  EXPECT_EQ(run(&resonantCapacitorsRatedForTheirPeak, d),
            QStringList{"CRES rated 1000 V carries 985.5 V, the ignition peak: 98.6 %, above 80 %"});
  d.startupPeakV = 1302.9;
  EXPECT_EQ(run(&resonantCapacitorsRatedForTheirPeak, d),
            QStringList{"CRES rated 1000 V carries 1303 V, the start-up simulation's peak: 130.3 %, above 80 %"});
  d.parts[0].rating = "1500V";  // 86.9 %
  EXPECT_EQ(run(&resonantCapacitorsRatedForTheirPeak, d).size(), 1);
  d.parts[0].rating = "2000V";  // 65.1 %
  EXPECT_TRUE(run(&resonantCapacitorsRatedForTheirPeak, d).isEmpty());
  d.startupPeakV = 900;  // below the ignition peak: the ignition peak counts
  d.ignitionV = 1650;
  EXPECT_EQ(run(&resonantCapacitorsRatedForTheirPeak, d).size(), 2);
  d.startupPeakV.reset();
  d.startupFailure = "Time Domain Generation error :";
  d.ignitionV = 900;
  EXPECT_EQ(run(&resonantCapacitorsRatedForTheirPeak, d),
            QStringList{"no start-up peak: Time Domain Generation error :"});
}

// Two electrolytics in series on the 500 V PFC bus: balancing resistors
// across them that hold each within 80 % of its rating against their
// leakage, within their own power rating. A doubler's pair has the line at
// its midpoint.
TEST(BomChecks, SeriesBusCapacitorsAreBalanced) {
  DesignFacts d = design("UNIV500");
  const ComponentVariable c1 = part("CBUS1", Value(33e-6), "F", "400V", "20%");
  const ComponentVariable c2 = part("CBUS2", Value(33e-6), "F", "400V", "20%");
  d.parts = {c1, c2};
  EXPECT_EQ(run(&seriesBusCapacitorsBalanced, d),
            QStringList{"CBUS1 and CBUS2 in series on 500 V, the PFC bus, without balancing resistors"});
  // R C = 20 s: 0.01 A/(F V) x 39.6 uF x 400 V = 158 uA through 606 kOhm
  // moves the midpoint by 48 V: 300.5 V, 75 %.
  d.parts = {c1, c2, part("RBAL1", Value(606060.6), "Ohm", "0.5W", "1%"),
             part("RBAL2", Value(606060.6), "Ohm", "0.5W", "1%")};
  EXPECT_TRUE(run(&seriesBusCapacitorsBalanced, d).isEmpty()) << run(&seriesBusCapacitorsBalanced, d).join("; ").toStdString();
  // Ten times that: 480 V.
  d.parts[2].value = d.parts[3].value = Value(6060606.0);
  EXPECT_EQ(run(&seriesBusCapacitorsBalanced, d).size(), 2);
  EXPECT_TRUE(run(&seriesBusCapacitorsBalanced, d)[0].startsWith("CBUS1 rated 400 V reaches 732.5 V"))
      << run(&seriesBusCapacitorsBalanced, d).join("; ").toStdString();
  // A resistor that cannot carry its loss: 252.5 V across 100 kOhm, 0.64 W.
  d.parts[2].value = d.parts[3].value = Value(100000.0);
  EXPECT_EQ(run(&seriesBusCapacitorsBalanced, d),
            (QStringList{"RBAL1 (rating \"0.5W\") dissipates 0.6376 W at 252.5 V",
                         "RBAL2 (rating \"0.5W\") dissipates 0.6376 W at 252.5 V"}));
  d.parts[3].value = Value(120000.0);
  EXPECT_EQ(run(&seriesBusCapacitorsBalanced, d), QStringList{"RBAL1 is 1e+05 Ohm, RBAL2 1.2e+05 Ohm"});
  DesignFacts doubler = design("DBL120");
  doubler.parts = {c1, c2};
  EXPECT_TRUE(run(&seriesBusCapacitorsBalanced, doubler).isEmpty());
}

// Behind the full-bridge rectifier and the doubler the bill's bus capacitance
// is at least what its member gives: QL4050 / 230VAC full-bridge rectifier /
// TC-TEL 32W takes 24.47 uF, for which the nearest E6 value is 22 uF.
TEST(BomChecks, BusCapacitorsAtLeastTheirRule) {
  DesignFacts d = design("FBR230");
  d.target = 1;
  d.powerW = 32;
  d.parts = {part("CBUS", Value(22e-6), "F", "450V", "20%")};
  EXPECT_EQ(run(&busCapacitorsAtLeastTheirRule, d), QStringList{"CBUS is 22 uF, below the 24.47 uF its rule asks"});
  d.parts[0].value = Value(33e-6);
  EXPECT_TRUE(run(&busCapacitorsAtLeastTheirRule, d).isEmpty());
  // The doubler's pair: 0.6 uF per watt, 19.2 uF each.
  DesignFacts dbl = design("DBL120");
  dbl.target = 1;
  dbl.powerW = 32;
  dbl.parts = {part("CBUS1", Value(22e-6), "F", "250V", "20%"), part("CBUS2", Value(15e-6), "F", "250V", "20%")};
  EXPECT_EQ(run(&busCapacitorsAtLeastTheirRule, dbl), QStringList{"CBUS2 is 15 uF, below the 19.2 uF its rule asks"});
  // Behind a PFC stage the nearest value is the rule's.
  DesignFacts pfc = design("UNIV400");
  pfc.target = 1;
  pfc.powerW = 32;
  pfc.parts = {part("CBUS", Value(15e-6), "F", "500V", "20%")};
  EXPECT_TRUE(run(&busCapacitorsAtLeastTheirRule, pfc).isEmpty());
}

TEST(BomChecks, ValuesOfTheSeriesTheirToleranceImplies) {
  struct Case { ComponentVariable p; const char* fault; } cases[] = {
      {part("CBUS", Value(22e-6), "F", "450V", "20%"), ""},
      {part("CBUS", Value(20e-6), "F", "450V", "20%"), "CBUS is 2e-05 F at \"20%\", no E6 value"},
      {part("CPH", Value(1.6e-7f), "F", "25V", "10%"), "CPH is 1.6e-07 F at \"10%\", no E12 value"},
      {part("CPH", Value(1.5e-7f), "F", "25V", "10%"), ""},  // single precision still matches
      {part("ROC", Value(0.29), "Ohm", "0.25W", "1%"), "ROC is 0.29 Ohm at \"1%\", no E24 or E96 value"},
      {part("ROC", Value(0.33), "Ohm", "0.25W", "1%"), ""},
      {part("ROC", Value(0.287), "Ohm", "0.25W", "1%"), ""},  // E96
      {part("RAR", Value(49900.0), "Ohm", "100V", "1%"), ""},
      {part("RAR", Value(49900.0), "Ohm", "100V", "5%"), "RAR is 4.99e+04 Ohm at \"5%\", no E24 value"},
      {part("RAR", Value(50000.0), "Ohm", "100V", "1%"), "RAR is 5e+04 Ohm at \"1%\", no E24 or E96 value"},
      {part("RT", Value(10000.0), "Ohm", ""), ""},  // a full decade
      {part("RT", Value(9999.99), "Ohm", ""), ""},  // a decade one rounding off
      {part("RT", Value(3000.0), "Ohm", ""), ""},   // no tolerance: E24
      {part("RT", Value(3090.0), "Ohm", ""), "RT is 3090 Ohm at \"\", no E24 value"},
      {part("CT", Value(1e-9), "F", "50V C0G", "+80/-20%"), ""},
      {part("CT", Value(3.3e-9), "F", "50V C0G", "+80/-20%"), "CT is 3.3e-09 F at \"+80/-20%\", no E3 value"},
      {part("RRUN", Value("N/C"), "Ohm", ""), ""},  // no number: nothing to match
      {part("LRES", Value(1.23e-3), "H", "", "10%"), ""},  // inductors are the designed ones
  };
  for (const Case& c : cases) {
    DesignFacts d = design();
    d.parts = {c.p};
    const QStringList found = run(&valuesInTheirSeries, d);
    if (*c.fault)
      EXPECT_EQ(found, QStringList{QLatin1String(c.fault)}) << c.p.reference.toStdString();
    else
      EXPECT_TRUE(found.isEmpty()) << c.p.reference.toStdString() << ": " << found.join("; ").toStdString();
  }
}
