// The bench engineer's further checks of the whole-catalogue walk on small
// designs made up here: each fault is found and named with its figures, and
// the sound parts beside it pass.
#include <gtest/gtest.h>

#include "bench_checks.h"
#include "design_checks.h"
#include "made_up_design.h"
#include "qstring_print.h"

using namespace orv;
using namespace orv::test;
using components::ComponentVariable;

// A value stored in single precision a hair below its decade reads in the
// smaller prefix: 1 uF as "1000 nF". Makers write 1 uF, 1 MOhm, and 1000 pF
// or 1000 uF as they are sold.
TEST(BenchChecks, ValuesReadAsMakersWriteThem) {
  struct Case {
    ComponentVariable part;
    QString fault;
  } cases[] = {
      {part("CSS", Value(static_cast<float>(1e-6)), "F"), "CSS reads \"1000 nF\""},
      {part("CSS", Value(1e-6), "F"), ""},
      {part("CT", Value(static_cast<float>(1e-9)), "F"), ""},  // 1000 pF
      {part("CBUS", Value(2.2e-3), "F"), "CBUS reads \"2.2 mF\""},
      {part("CBUS", Value(820e-6), "F"), ""},
      {part("RT", Value(999999.0), "Ohm"), "RT reads \"1000 KOhm\""},
      {part("RBUS", Value(2e6), "Ohm"), ""},
      {part("RS", Value(0.82), "Ohm"), ""},
      {part("L2", Value(static_cast<float>(1e-3)), "H"), ""},  // no series value: not read
      {part("RDC", Value("Do Not Place"), "Ohm"), ""},
  };
  for (const Case& c : cases) {
    DesignFacts d;
    d.parts = {c.part};
    const QStringList found = run(&valuesAsMakersWriteThem, d);
    EXPECT_EQ(found, c.fault.isEmpty() ? QStringList() : QStringList{c.fault}) << qPrintable(c.part.reference);
  }
}

// A resistor works to the voltage it names, else to its size's: 0.25 W
// 200 V, 0.5 W 350 V, 1 W to 3 W 500 V.
TEST(BenchChecks, WorkingVoltageOfAResistor) {
  struct Case {
    const char* rating;
    const char* description;
    std::optional<double> volts;
  } cases[] = {
      {"0.25W", "Resistor", 200},
      {"0.5W", "Start-up Resistor", 350},
      {"2W", "Start-up Resistor", 500},
      {"0.5W, 1000V", "High-Voltage Resistor", 1000},
      {"500V", "Start-up Resistor, 3W", 500},  // the voltage named, the power in the type
      {"", "Resistor", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(workingVoltage(part("R", Value(1e6), "Ohm", c.rating, "1%", c.description)), c.volts)
        << c.rating << " / " << c.description;
}

// What each resistor on the bus or the line holds: the start-up resistor
// the bus less the 15 V supply, a divider's parts their share, the
// balancing resistors and RDC half the bus; at most 80 % of its working
// voltage, which a part that holds more than 50 V names on its line.
TEST(BenchChecks, ResistorsWithinTheirWorkingVoltage) {
  auto pfc500 = [] {
    DesignFacts d;
    d.inputKey = "UNIV500";
    d.pfc = true;
    d.busV = 500;
    d.maxLineV = 265;
    return d;
  };
  struct Case {
    const char* what;
    std::vector<ComponentVariable> parts;
    QStringList faults;
  } cases[] = {
      {"a 0.5 W start-up resistor on 500 V",
       {part("RSUPPLY", Value(1.5e6), "Ohm", "0.5W")},
       {"RSUPPLY (1.5e+06 Ohm, \"0.5W\") names no working voltage on its line; it carries 485 V, the PFC bus less "
        "the supply"}},
      {"a high-voltage one", {part("RSUPPLY", Value(1.5e6), "Ohm", "0.5W, 1000V")}, {}},
      // 485 V on a 2 W part's 500 V is 97 %; on a 3 W part's 750 V, 65 %.
      {"a 2 W start-up resistor on 500 V",
       {part("RSUPPLY", Value(330e3), "Ohm", "2W, 500V")},
       {"RSUPPLY (3.3e+05 Ohm, \"2W, 500V\") works to 500 V and carries 485 V, the PFC bus less the supply: 97.0 %, "
        "above 80 %"}},
      {"a 3 W one", {part("RSUPPLY", Value(330e3), "Ohm", "3W, 750V")}, {}},
      // The line-sense resistor at the start-up chain's foot: 485 V x 56.2 /
      // 276.2 kOhm is 98.69 V; under 150 kOhm, 132.2 V.
      {"the start-up chain's foot",
       {part("RSUPPLY", Value(220e3), "Ohm", "500V"), part("RAR", Value(56.2e3), "Ohm", "200V")}, {}},
      {"a 100 V foot under too small a start-up resistor",
       {part("RSUPPLY", Value(150e3), "Ohm", "500V"), part("RAR", Value(56.2e3), "Ohm", "100V")},
       {"RAR (5.62e+04 Ohm, \"100V\") works to 100 V and carries 132.2 V, its share of 485 V, the PFC bus less the "
        "supply: 132.2 %, above 80 %"}},
      {"0.25 W divider tops on 500 V",
       {part("RFB1", Value(820e3), "Ohm", "0.25W, 200V"), part("RFB2", Value(820e3), "Ohm", "0.5W, 350V"),
        part("RBUS", Value(8250.0), "Ohm", "0.25W")},
       {"RFB1 (8.2e+05 Ohm, \"0.25W, 200V\") works to 200 V and carries 248.7 V, its share of 500 V, the PFC bus: "
        "124.4 %, above 80 %"}},
      {"2 MOhm over RVDC",
       {part("RBUS", Value(2e6), "Ohm", "0.5W, 350V"), part("RVDC", Value(16200.0), "Ohm", "0.25W")},
       {"RBUS (2e+06 Ohm, \"0.5W, 350V\") works to 350 V and carries 496 V, its share of 500 V, the PFC bus: 141.7 %, "
        "above 80 %"}},
      {"balancing resistors and RDC at half the bus",
       {part("RBAL1", Value(2e6), "Ohm", "0.5W, 350V"), part("RBAL2", Value(2e6), "Ohm", "0.5W"),
        part("RDC", Value(1e5), "Ohm", "2W, 500V")},
       {"RBAL2 (2e+06 Ohm, \"0.5W\") names no working voltage on its line; it carries 250 V, half 500 V, the PFC "
        "bus"}},
      {"a text value is no part", {part("RDC", Value("Do Not Place"), "Ohm", "2W")}, {}},
      {"a rating that tells nothing",
       {part("RSUPPLY", Value(1.5e6), "Ohm", "")},
       {"RSUPPLY (1.5e+06 Ohm, rating \"\") tells no working voltage; it carries 485 V, the PFC bus less the supply"}},
  };
  for (const Case& c : cases) {
    DesignFacts d = pfc500();
    d.parts = c.parts;
    EXPECT_EQ(run(&resistorsWithinTheirWorkingVoltage, d), c.faults) << c.what;
  }
  // From the battery: the highest input less the supply, 13 V, which a
  // 0.5 W part holds without naming it.
  DesignFacts dc;
  dc.inputKey = "DC24";
  dc.maxLineV = 28;
  dc.busV = 400;
  dc.parts = {part("RSUPPLY", Value(1000.0), "Ohm", "0.5W")};
  EXPECT_EQ(run(&resistorsWithinTheirWorkingVoltage, dc), QStringList());
}

// The PFC choke's rating against the most its limit lets through: 0.82 Ohm
// trips at 0.678 A at most, which 0.6 Apk (1.15 times a 0.5 A peak) does not
// cover.
TEST(BenchChecks, PfcChokeRatedForItsCurrentLimit) {
  EXPECT_NEAR(highestTrip(0.82), 0.6775, 1e-4);
  struct Case {
    bool pfc;
    const char* rating;
    QStringList faults;
  } cases[] = {
      {true, "0.6 Apk", {"LPFC rated \"0.6 Apk\" below 0.6775 A, the highest trip of RS 0.82 Ohm's current limit"}},
      {true, "0.7 Apk", {}},
      {true, "", {"LPFC rated \"\" below 0.6775 A, the highest trip of RS 0.82 Ohm's current limit"}},
      {false, "0.6 Apk", {}},  // no PFC stage: RS is another stage's sense
  };
  for (const Case& c : cases) {
    DesignFacts d;
    d.pfc = c.pfc;
    d.parts = {part("LPFC", Value(8.7e-3), "H", c.rating), part("RS", Value(0.82), "Ohm", "1W")};
    EXPECT_EQ(run(&pfcChokeRatedForItsLimit, d), c.faults) << c.rating;
  }
}

// The push-pull converter's LOUT against RS 68 mOhm's highest trip, 8.17 A
// on the primary, 0.327 A through 9T+9T over 225T.
TEST(BenchChecks, OutputChokeRatedForItsCurrentLimit) {
  struct Case {
    const char* rating;
    const char* transformer;
    QStringList faults;
  } cases[] = {
      {"0.3 Apk", "9T+9T 3x0.6mm, 225T",
       {"LOUT rated \"0.3 Apk\" below 0.3268 A, RS 0.068 Ohm's highest trip 8.17 A through T1 9T+9T 3x0.6mm, 225T"}},
      {"0.33 Apk", "9T+9T 3x0.6mm, 225T", {}},
      {"0.3 Apk", "8T+8T 3x0.6mm, 225T", {}},  // 0.29 A through 8:225
      {"0.3 Apk", "no winding", {}},           // the transformer's checks name it
  };
  for (const Case& c : cases) {
    DesignFacts d;
    d.inputKey = "DC24";
    TransformerFacts t;
    t.bomText = QLatin1String(c.transformer);
    d.transformer = t;
    d.parts = {part("LOUT", Value(0.0238), "H", c.rating), part("RS", Value(0.068), "Ohm", "3W")};
    EXPECT_EQ(run(&outputChokeRatedForItsLimit, d), c.faults) << c.rating << " / " << c.transformer;
  }
}

// A plain "Resistor" line of the bill shows no rating: a resistor that holds
// a share of the bus above 50 V takes a type that keeps it.
TEST(BenchChecks, ResistorsOnTheBusRatedInTheBill) {
  DesignFacts d;
  d.inputKey = "UNIV500";
  d.pfc = true;
  d.busV = 500;
  d.maxLineV = 265;
  d.parts = {part("R3", Value(1e6), "Ohm", "0.5W", "1%", "Resistor"),
             part("R4", Value(1e6), "Ohm", "0.5W, 350V", "1%", "High-Voltage Resistor"),
             part("RBUS", Value(10e3), "Ohm", "0.25W", "1%", "Resistor")};  // 2.5 V
  EXPECT_EQ(run(&resistorsRatedInTheBill, d),
            QStringList{"R3 (1e+06 Ohm, \"0.5W\") carries 248.8 V, its share of 500 V, the PFC bus, on a plain "
                        "\"Resistor\" line that shows no rating"});
}

// The PFC choke's flux at the highest trip of its limit, from its turns,
// AL and core: the QL4010's T8 58 W choke (0.8 A peak, RS 0.51 Ohm, up to
// 1.089 A) wound for the peak on an EFD 20/10/7 showed 236 mT and reaches
// 321 mT at the limit; wound for the limit on an E 20/10/6 it reaches 249.
TEST(BenchChecks, PfcChokeBelowSaturationAtItsCurrentLimit) {
  const std::vector<magnetics::CoreRow> cores{
      {"EFD 20/10/7", Value(47.2), Value(30.7), Value(1.537), Value(27.6), Value(1.1)},
      {"E 20/10/6", Value(46.4), Value(32.0), Value(1.447), Value(34.4), Value(1.5)}};
  struct Case {
    const char* what;
    bool pfc;
    int tab;
    const char* core;
    double turns, alNh, fieldMt;
    QStringList faults;
  } cases[] = {
      {"wound for the peak", true, 1, "EFD 20/10/7", 76, 119, 236,
       {"PFC choke: 76 turns on EFD 20/10/7 (AL 119 nH) at 1.089 A, the highest trip of RS 0.51 Ohm, reach 320.9 "
        "mT (its field 236 mT)"}},
      {"wound for the limit", true, 1, "E 20/10/6", 95, 77, 249, {}},
      {"below 0.3 T with its field at the peak", true, 1, "E 20/10/6", 95, 77, 183,
       {"PFC choke: 95 turns on E 20/10/6 (AL 77 nH) at 1.089 A, the highest trip of RS 0.51 Ohm, reach 249 mT "
        "(its field 183 mT)"}},
      {"on a core the table lacks", true, 1, "PQ 20/16", 95, 77, 249,
       {"PFC choke on core \"PQ 20/16\", which the table lacks"}},
      {"the resonant choke", true, 0, "EFD 20/10/7", 76, 119, 236, {}},
      {"no PFC stage", false, 1, "EFD 20/10/7", 76, 119, 236, {}},
  };
  for (const Case& c : cases) {
    DesignFacts d;
    d.pfc = c.pfc;
    d.cores = &cores;
    d.parts = {part("RS", Value(0.51), "Ohm", "1W")};
    ChokeFacts k;
    k.tab = c.tab;
    k.core = QLatin1String(c.core);
    k.turns = c.turns;
    k.alNh = c.alNh;
    k.fluxFieldMt = c.fieldMt;
    d.chokes = {k};
    EXPECT_EQ(run(&pfcChokeBelowSaturationAtItsLimit, d), c.faults) << c.what;
  }
}

// The resistor into the ZCD pin, from 60 main turns on a 400 V bus behind
// 265 V: 8 auxiliary turns swing to 53.3 V, which 20 kOhm 5 % low holds to
// 2.81 mA and 18 kOhm does not (3.12 mA); a PFC design without the
// resistor takes its winding straight to the pin.
TEST(BenchChecks, ZcdResistorHoldsThePinsCurrent) {
  const QString swing = "53.33 V, the auxiliary winding's highest swing, 400 V over 60:8 turns";
  struct Case {
    bool pfc;
    std::optional<double> ohms;
    QStringList faults;
  } cases[] = {
      {true, 20000, {}},
      {true, 18000,
       {"RZCD 1.8e+04 Ohm lets 3.119 mA into the ZCD pin (the part 5 % low) at " + swing +
        "; its clamps take 3 mA"}},
      {true, std::nullopt, {"no RZCD between LPFC's auxiliary winding and the controller's ZCD pin"}},
      {false, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    DesignFacts d;
    d.pfc = c.pfc;
    d.busV = 400;
    d.maxLineV = 265;
    if (c.ohms) d.parts = {part("RZCD", Value(*c.ohms), "Ohm", "0.25W, 200V")};
    ChokeFacts k;
    k.tab = 1;
    k.turns = 60;
    d.chokes = {k};
    EXPECT_EQ(run(&zcdResistorHoldsThePin, d), c.faults) << c.ohms.value_or(0);
  }
  // The designer winds 9 turns where the rule gives 8: the bill's 20 kOhm
  // was sized for the 8, and the 9 swing to 60 V, 3.16 mA through it.
  DesignFacts d;
  d.pfc = true;
  d.busV = 400;
  d.maxLineV = 265;
  d.parts = {part("RZCD", Value(20000.0), "Ohm", "0.25W, 200V")};
  ChokeFacts k;
  k.tab = 1;
  k.turns = 60;
  k.auxTurns = 9;
  d.chokes = {k};
  EXPECT_EQ(run(&zcdResistorHoldsThePin, d),
            (QStringList{"RZCD is sized for 8 auxiliary turns on LPFC's 60, where the inductor designer winds 9",
                         "RZCD 2e+04 Ohm lets 3.158 mA into the ZCD pin (the part 5 % low) at 60 V, the auxiliary "
                         "winding's highest swing, 400 V over 60:9 turns; its clamps take 3 mA"}));
}
