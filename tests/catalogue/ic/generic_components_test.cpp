// The generic component members: worked values at the boundaries of their
// tables, failures that must be empty, and the one member without a trap.
#include <gtest/gtest.h>

#include "ic_test_support.h"

using namespace orv;
using namespace orv::ic;
using namespace orv::ic::test;

namespace {

const Value kNC("N/C");

}  // namespace

TEST(GenericComponents, TimingResistors) {
  runMemberCases({
      // RT and RSTART time the lower of the ignition and run frequencies.
      {"component_RT", values({1e-9, 60000, 45000, 1000}), {{0, 10421.111234640703}}},
      {"component_RT", values({1e-9, 40000, 45000, 1000}), {{0, 11809.99968422344}}},
      {"component_RSTART", values({1e-9, 60000, 45000, 1000}), {{0, 10421.111234640703}}},
      {"component_RDT", values({1e-9, 1e-6}), {{0, 1440.0}}},
      // Not connected when the run frequency is below ignition (0 included)...
      {"component_RRUN", values({20000, 1e-9, 40000, 1e-6, 45000}), {{0, kNC}, {1, kNC}, {2, kNC}}},
      {"component_RRUN", values({20000, 1e-9, 0, 1e-6, 45000}), {{0, kNC}, {1, kNC}, {2, kNC}}},
      // ... or when X/CT is so close to Rt that the resistor exceeds 1 MΩ.
      {"component_RRUN", values({9009, 1e-9, 50000, 1e-6, 45000}), {{0, kNC}, {1, kNC}, {2, kNC}}},
      {"component_RRUN", values({20000, 1e-9, 50000, 1e-6, 45000}), {{0, 16363.6357421875}}},
      // 1250 / (fk − 10) − 5 with fk the lower frequency in kHz.
      {"component_RFMIN", values({40000, 45000}), {{0, 36.666666666666664}}},
      {"component_RFMIN", values({50000, 40000}), {{0, 36.666666666666664}}},
      {"component_RIPH", values({1000, 2, 0.5}), {{0, 1414.2135623730951}}},
      {"component_RMIN", values({40000, -45}), {{0, 20000.0}}},
      // RMAX takes the full-power angle: 0.86·Rmin·45/(φmax − φmin).
      {"component_RMAX", values({40000, 20000, -30}), {{0, 51600.0}}},
      {"component_ROC", values({2, 0.5}), {{0, 20000.0}}},
      {"component_CRAMP", values({1, 1e5}), {{0, 1e-5}}},
  });
}

TEST(GenericComponents, RrunIsASingle) {
  const Dispatch d = call(kGenericOnly, "component_RRUN", {20000, 1e-9, 50000, 1e-6, 45000});
  ASSERT_EQ(d.status, Dispatch::Status::Result);
  EXPECT_EQ(d.result.pairs[0].second.kind(), Value::Kind::Single);
}

TEST(GenericComponents, PreheatResistorInParallelWithRtGivesTheTiming) {
  struct Timing { double rt, ct, fph, rdt; } cases[] = {
      {20000, 1e-9, 70000, 1000}, {47000, 470e-12, 90000, 500}, {12000, 2.2e-9, 60000, 0}};
  for (const Timing& t : cases) {
    const double rph = numberOf(call(kGenericOnly, "component_RPH", {t.rt, t.ct, t.fph, t.rdt}));
    const float x = static_cast<float>(1 / (2 * t.fph) - t.ct * t.rdt * 0.69);
    EXPECT_NEAR(1 / (1 / rph + 1 / t.rt), x / t.ct, 1e-9 * x / t.ct) << t.rt;
  }
}

TEST(GenericComponents, LineFiltersAndBusCapacitors) {
  runMemberCases({
      // The chokes' rating covers the current: rounded up to 0.1 A (a
      // tenth within rounding stays that tenth).
      {"component_L2", values({36, 90}), {{1, "0.4A"}}},
      {"component_L2", values({40.8, 20}), {{1, "2.1A"}}},  // 2.04 A, not "2.0A"
      // 160 W behind a PFC stage (efficiency 0.9, power factor 0.99) at 80 V
      {"component_L2", values({160 / 0.891, 80}), {{1, "2.3A"}}},
      // The input fuse: the smallest IEC 60127 rating that carries the
      // input current at 75 % or less, not below 2 A on the mains and 10 A
      // from the battery (the worked 160 W at 90 V and 80 V, 1.995 A and
      // 2.245 A, which the fixed 2 A fuse carried at 100 % and 112 %).
      {"component_F1", values({160 / 0.891, 90}), {{0, 3.15}}},
      {"component_F1", values({160 / 0.891, 80}), {{0, 3.15}}},
      {"component_F1", values({36 / 0.891, 90}), {{0, 2.0}}},  // 0.45 A
      {"component_F1", values({150, 100}), {{0, 2.0}}},        // 1.5 A: 75 % of 2 A
      {"component_F1", values({151, 100}), {{0, 2.5}}},
      {"component_F1xDC", values({160 / 0.9, 20}), {{0, 12.5}}},  // 8.89 A from the battery
      {"component_F1xDC", values({60 / 0.9, 20}), {{0, 10.0}}},
      {"component_C1", values({20}), {{0, 0.1e-6}}},
      {"component_C1", values({20.5}), {{0, 0.22e-6}}},
      {"component_C1", values({40}), {{0, 0.22e-6}}},
      {"component_C1", values({60}), {{0, 0.33e-6}}},
      {"component_C1", values({61}), {{0, 0.47e-6}}},
      // Rated at the next multiple of 50 V above the bus.
      {"component_CBUSxActivePFC", values({400, 36}), {{0, 18e-6}, {1, "450V"}}},
      {"component_CBUSxActivePFC", values({450, 36}), {{0, 16e-6}, {1, "500V"}}},
      {"component_CBUS12xActivePFC", values({400, 36}), {{0, 36e-6}, {1, "250V"}}},
      {"component_CBUS12xVoltageDoubler", values({400, 36}), {{0, 21.6e-6}, {1, "250V"}}},
      {"component_CBUSxFullBridgeRectifier", values({184, 36}), {{0, 56.577086280056584e-6}, {1, "250V"}}},
      {"component_CBUSxFullBridgeRectifier", values({185, 36}), {{0, 27.523987920027526e-6}, {1, "450V"}}},
      {"component_CBUSxDC", values({9}), {{0, 50e-6}}},
      {"component_CBUSxDC", values({36}), {{0, 150e-6}}},
      {"component_CBUSx", values({4.7e-6}), {{0, 9.4e-6}}},
      {"component_CRESs", values({4.7e-9}), {{0, 4.7e-9}}},
      {"component_LRESs", values({1.5e-3, 1.5}), {{0, 1.5e-3}, {1, "1.7 Apk"}}},
      {"component_LPFC", values({1e-3, 2}), {{0, 1e-3}, {1, "2.3 Apk"}}},
      // A whole rating is written without decimals.
      {"component_LPFC", values({1e-3, 2 / 1.15}), {{0, 1e-3}, {1, "2 Apk"}}},
  });
}

// The PFC choke rated for the most its current limit lets through, 0.55 V
// over 0.99 RS, rounded up to 0.1 A; the rating says which current it is.
TEST(GenericComponents, PfcChokeRatedForItsCurrentLimit) {
  runMemberCases({
      // 0.82 Ohm for a 0.5 A peak: the limit reaches 0.678 A.
      {"component_LPFCAtLimit", values({8.7e-3, 0.82}), {{0, 8.7e-3}, {1, "0.7 Apk current limit"}}},
      // 0.13 Ohm for a 3 A peak: 4.27 A, where component_LPFC gives 3.5 A.
      {"component_LPFCAtLimit", values({1e-3, 0.13}), {{0, 1e-3}, {1, "4.3 Apk current limit"}}},
      // A limit on a tenth stays on it: 0.55 / (0.99 x 0.5) = 1.111 A -> 1.2;
      // 0.55 / (0.99 x 0.55 / 0.99 / 2) = 2 A exactly -> 2.
      {"component_LPFCAtLimit", values({1e-3, 0.5}), {{0, 1e-3}, {1, "1.2 Apk current limit"}}},
      {"component_LPFCAtLimit", values({1e-3, 0.55 / 0.99 / 2}), {{0, 1e-3}, {1, "2 Apk current limit"}}},
  });
  EXPECT_EQ(call(kGenericOnly, "component_LPFCAtLimit", {1e-3, 0}).status, Dispatch::Status::Failed);
}

// The PFC choke's line names what a winder winds after its rating: the
// designer's winding text follows the current limit; a choke the designer
// has not wound (no text) has no line.
TEST(GenericComponents, PfcChokeLineNamesItsWinding) {
  const QString winding = QStringLiteral("82T 3x0.5mm, aux 11T 0.2mm, ETD 44/22/15, gap 2.4mm");
  runMemberCases({
      {"component_LPFCWound", {Value(1e-3), Value(0.13), Value(winding)},
       {{0, 1e-3}, {1, "4.3 Apk current limit, 82T 3x0.5mm, aux 11T 0.2mm, ETD 44/22/15, gap 2.4mm"}}},
  });
  for (const Value& none : {Value(), Value(QStringLiteral("")), Value(QStringLiteral("  "))})
    EXPECT_EQ(call(kGenericOnly, "component_LPFCWound", {Value(1e-3), Value(0.13), none}).status,
              Dispatch::Status::Failed);
}

// The boost diode's forward current rating at 80 % of its rms current at
// the lowest line, Ipk sqrt(4 sqrt 2 Vin / (9 pi Vbus)): 1.188 A for the
// 5.6 A peak of a 160 W ballast at 90 V into 400 V takes a 2 A part, where
// every design had a 1 A one.
TEST(GenericComponents, PfcDiodeRatedForItsCurrent) {
  runMemberCases({
      {"component_DPFC", values({5.6, 90, 400}), {{0, 2.0}}},
      {"component_DPFC", values({5.6, 90, 500}), {{0, 2.0}}},   // 1.063 A
      {"component_DPFC", values({3.77, 90, 400}), {{0, 1.0}}},  // 0.7999 A: 80 % of 1 A
      {"component_DPFC", values({3.78, 90, 400}), {{0, 2.0}}},  // 0.802 A
      {"component_DPFC", values({1.0, 80, 300}), {{0, 1.0}}},
      {"component_DPFC", values({30, 90, 400}), {{0, 8.0}}},    // 6.37 A
  });
  // No current, no bus, a line below zero: failures, not a diode.
  EXPECT_EQ(call(kGenericOnly, "component_DPFC", {0, 90, 400}).status, Dispatch::Status::Failed);
  EXPECT_EQ(call(kGenericOnly, "component_DPFC", {5.6, 90, 0}).status, Dispatch::Status::Failed);
  EXPECT_EQ(call(kGenericOnly, "component_DPFC", {5.6, -90, 400}).status, Dispatch::Status::Failed);
}

// The halogen converter's T1 for a 12 V 35 W lamp (16.97 V peak): half the
// nominal line over the lamp's 12 V, 9.6:1 on 230 V (207 to 253 V) and 5:1
// on 120 V; at the highest line the lamp, taken as a resistor, draws
// 3.208 A, 0.334 A and 0.642 A on the primaries, whose square waves peak
// at 178.9 V and 93.3 V.
TEST(GenericComponents, TheHalogenTransformerAsItIsWound) {
  runMemberCases({
      {"component_T1xHalogen", values({207, 253, 16.97, 35, 40000}),
       {{0, "9.6:1, 35W"}, {1, "40kHz, 179Vpk, 0.34A:3.21A rms"}}},
      {"component_T1xHalogen", values({108, 132, 16.97, 35, 40000}),
       {{0, "5:1, 35W"}, {1, "40kHz, 94Vpk, 0.65A:3.21A rms"}}},
      {"component_T1xHalogen", values({207, 253, 16.97, 20, 40000}),
       {{0, "9.6:1, 20W"}, {1, "40kHz, 179Vpk, 0.2A:1.84A rms"}}},
  });
  for (const std::vector<Value>& bad : {values({207, 253, 0, 35, 40000}), values({207, 253, 16.97, 0, 40000}),
                                         values({207, 253, 16.97, 35, 0}), values({0, 0, 16.97, 35, 40000})})
    EXPECT_EQ(call(kGenericOnly, "component_T1xHalogen", bad).status, Dispatch::Status::Failed);
}

// The balance transformer of two T5 14 W lamps (27.4 W together, 116 V
// peak each, striking at 369 V) at 41.1 kHz: 0.167 A a winding, and
// sqrt(369^2 - 116^2) = 350.3 V between the windings while one lamp has
// struck and the other has not.
TEST(GenericComponents, TheBalanceTransformerAsItIsWound) {
  runMemberCases({
      {"component_T2", values({27.4, 115.97, 369, 41144.3}),
       {{0, "1:1, 2x5mH"}, {1, "41.1kHz, 2x0.17A rms, 360Vpk between windings"}}},
      // 57 W a lamp at 160.6 V peak, striking at 636 V: 0.502 A, 615.4 V.
      {"component_T2", values({114, 160.6, 636, 45000}),
       {{0, "1:1, 2x5mH"}, {1, "45kHz, 2x0.51A rms, 620Vpk between windings"}}},
  });
  // A lamp that runs above its ignition voltage, or no power or frequency:
  // failures, not a transformer.
  for (const std::vector<Value>& bad : {values({27.4, 400, 369, 41144.3}), values({0, 115.97, 369, 41144.3}),
                                         values({27.4, 115.97, 369, 0})})
    EXPECT_EQ(call(kGenericOnly, "component_T2", bad).status, Dispatch::Status::Failed);
}

// The resonant choke rated for the highest current of its simulated
// start-up, rounded up to 0.1 A (component_LRESs rated 1.15 times the
// ignition current: 0.92 A for a 0.8 A ignition whose start-up reaches
// 1.45 A); the rating says which current it is.
TEST(GenericComponents, ResonantChokeRatedForItsStartupPeak) {
  runMemberCases({
      {"component_LRESAtStartup", values({4.2e-3, 1.454}), {{0, 4.2e-3}, {1, "1.5 Apk start-up peak"}}},
      // A peak on a tenth stays on it.
      {"component_LRESAtStartup", values({2.5e-3, 0.7}), {{0, 2.5e-3}, {1, "0.7 Apk start-up peak"}}},
      {"component_LRESs", values({4.2e-3, 0.8}), {{0, 4.2e-3}, {1, "0.9 Apk"}}},
  });
  EXPECT_EQ(call(kGenericOnly, "component_LRESAtStartup", {4.2e-3, 0}).status, Dispatch::Status::Failed);
}

// The PFC switch's sense resistor from the choke's design peak: the E24
// value nearest 0.5 V over 1.2 times the peak (0.833 Ohm for 0.5 A).
TEST(GenericComponents, PfcSenseResistorFromThePeak) {
  runMemberCases({
      {"component_RSxPFC", values({0.5}), {{0, 0.82}}},
      {"component_RSxPFC", values({5.3}), {{0, 0.082}}},
  });
  EXPECT_EQ(call(kGenericOnly, "component_RSxPFC", {0}).status, Dispatch::Status::Failed);
}

// The resistor into the PFC controller's zero-current detector from the
// choke's main turns, the bus and the highest line (pfc_zero_current.h): 60
// turns on a 400 V bus behind 265 V give 8 auxiliary turns, a 53.3 V swing
// and 20 kOhm (18.7 kOhm holds 3 mA with the part 5 % low).
TEST(GenericComponents, ZeroCurrentDetectorResistorFromTheChokesTurns) {
  runMemberCases({
      {"component_RZCD", values({60, 400, 265}), {{0, 20000.0}, {1, "0.25W, 200V"}}},
      {"component_RZCD", values({82, 500, 265}), {{0, 6800.0}, {1, "0.25W, 200V"}}},
  });
  // No turns, or a bus no boost stage makes behind that line: no resistor,
  // and no trap, so that the reason reaches the user.
  const Dispatch noTurns = call(kGenericOnly, "component_RZCD", {0, 400, 265});
  EXPECT_EQ(noTurns.status, Dispatch::Status::Missing);
  EXPECT_EQ(noTurns.errorDescription, "The choke has no turns");
  const Dispatch lowBus = call(kGenericOnly, "component_RZCD", {60, 350, 265});
  EXPECT_EQ(lowBus.status, Dispatch::Status::Missing);
  EXPECT_EQ(lowBus.errorDescription,
            "the bus, 350 V, is not above the crest of the highest line, 374.8 V at 265 V: no boost stage makes it, "
            "and the PFC choke's auxiliary winding would not arm the zero-current detector");
}

TEST(GenericComponents, SenseResistorsAndSupplies) {
  runMemberCases({
      {"component_RVDC", values({140}), {{0, 130000.0}}},
      {"component_RVDC", values({141}), {{0, 56000.0}}},
      {"component_R9orRBUS", values({402.5}), {{0, 10250.0}}},
      {"component_RS", values({2}), {{0, 0.25}}},
      {"component_RVBUS", values({404}), {{0, 13.6}}},
      {"component_RSUPPLY", values({90}), {{0, 343149.99999999994}}},
  });
  // A plain number, not a result list.
  const Dispatch dc = call(kGenericOnly, "component_RSxDCInput", {24});
  ASSERT_EQ(dc.status, Dispatch::Status::Result);
  ASSERT_EQ(dc.result.kind, ModelResult::Kind::Scalar);
  EXPECT_DOUBLE_EQ(dc.result.scalar.toDouble(), 1800.0);
}

// Behind a rectifier or a doubler the bus capacitor's rule gives the least
// that will do: the E6 value at or above it, not the nearer one below.
TEST(GenericComponents, BusCapacitorAtOrAboveItsRule) {
  runMemberCases({
      // 32 W behind the full-bridge rectifier asks 24.47 uF; the nearest E6
      // value is 22 uF, 10 % short.
      {"component_CBUSAtLeast", values({24.47e-6}), {{0, 33e-6}}},
      {"component_CBUSAtLeast", values({22e-6}), {{0, 22e-6}}},       // a series value stays
      {"component_CBUSAtLeast", values({22.00001e-6}), {{0, 22e-6}}},  // within its rounding too
      {"component_CBUSAtLeast", values({68.1e-6}), {{0, 100e-6}}},     // into the next decade
      {"component_CBUSAtLeast", values({1.2e-9}), {{0, 1.5e-9}}},
  });
  for (double none : {0.0, -1e-6})
    EXPECT_EQ(call(kGenericOnly, "component_CBUSAtLeast", {none}).status, Dispatch::Status::Failed) << none;
}

// Two bus capacitors in series: a balancing resistor across each of R C =
// 20 s, rated for twice its loss at half the bus and at least 0.5 W, and
// for the half bus at 80 % of the working voltage its rating names.
TEST(GenericComponents, BalancingResistorsHoldTheMidpoint) {
  runMemberCases({
      // 10 uF on 500 V: 2 MOhm, 31 mW; 250 V of a 0.5 W part's 350 V.
      {"component_RBAL", values({10e-6, 500}), {{0, 2e6}, {1, "0.5W, 350V"}}},
      // 47 uF: 425.5 kOhm, 0.147 W, twice 0.29 W.
      {"component_RBAL", values({47e-6, 500}), {{0, 425531.91489361704}, {1, "0.5W, 350V"}}},
      // 150 uF: 133 kOhm, 0.47 W, twice 0.94 W.
      {"component_RBAL", values({150e-6, 500}), {{0, 133333.33333333334}, {1, "1W, 500V"}}},
      // 10 uF on 800 V: 400 V of half the bus is 80 % of a 2 W part's 500 V.
      {"component_RBAL", values({10e-6, 800}), {{0, 2e6}, {1, "1W, 500V"}}},
      {"component_RBAL", values({10e-6, 900}), {{0, 2e6}, {1, "3W, 750V"}}},
  });
  EXPECT_EQ(call(kGenericOnly, "component_RBAL", {0, 500}).status, Dispatch::Status::Failed);
  // No film resistor of these sizes holds 1 kV at 80 %.
  EXPECT_EQ(call(kGenericOnly, "component_RBAL", {10e-6, 2000}).status, Dispatch::Status::Failed);
}

// The switches answer their part number alone; the class's voltage is the
// BOM rows'.
TEST(GenericComponents, SwitchTables) {
  runMemberCases({
      {"component_MLS", values({400, 70}), {{0, "QX203"}}},
      {"component_MHSorMLS", values({70, 400}), {{0, "QF203"}}},
      {"component_MLS", values({350, 40}), {{0, "QF101"}}},
      {"component_MLS", values({350, 61}), {{0, "QX103"}}},
      {"component_MHSorMLS", values({61, 350}), {{0, "QF103"}}},
      {"component_MLS", values({451, 50}), {{0, "QF302"}}},
      {"component_MLS", values({500, 70}), {{0, "QF303"}}},
      {"component_MHSorMLS", values({70, 500}), {{0, "QF303"}}},
      {"component_MPFC", values({2, 300}), {{0, "QF103"}}},
      {"component_MPFC", values({1.5, 400}), {{0, "QF202"}}},
      {"component_MPFC", values({1, 500}), {{0, "QF302"}}},
      {"component_MPFC", values({2, 460}), {{0, "QF203"}}},
  });
}

TEST(GenericComponents, ReadTheLampConfigurationAndTheAdvancedScreen) {
  SimpleEnv single;
  runMemberCases({{"component_L1", values({36, 90}), {{0, "2x10mH"}, {1, "0.4A"}}}}, single);
  for (const char* lamps : {"Dual", ""}) {
    SimpleEnv other;
    other.lamps = lamps;
    runMemberCases({{"component_L1", values({36, 90}), {{0, "2x5.1mH"}, {1, "0.4A"}}}}, other);
  }

  struct RdcCase { Value field; bool present; Value expected; } rdc[] = {
      {Value("YES"), true, Value(100000.0)}, {Value("yes"), true, Value(100000.0)},
      {Value("no"), true, Value("Do Not Place")}, {Value(), true, Value("Do Not Place")},
      {Value(), false, Value("Do Not Place")},
  };
  for (const RdcCase& c : rdc) {
    SimpleEnv env;
    if (c.present) env.fields.insert(QStringLiteral("lamp_hasrdc"), c.field);
    runMemberCases({{"component_RDC", {}, {{0, c.expected}}}}, env);
  }
}

TEST(GenericComponents, FailuresAreEmpty) {
  struct Fail { const char* member; std::vector<Value> args; } cases[] = {
      {"component_RT", values({0, 60000, 45000, 1000})},
      {"component_RPH", values({20000, 0, 70000, 1000})},
      {"component_RDT", values({0, 1e-6})},
      {"component_RRUN", values({20000, 0, 50000, 1e-6, 45000})},
      {"component_RFMIN", values({10000, 45000})},  // fk = 10 kHz
      // The angle Rmin was computed from leaves no denominator.
      {"component_RMAX", values({40000, 20000, -45})},
      {"component_RS", values({0})},
      {"component_RVBUS", values({4})},
      {"component_R9orRBUS", values({2.5})},
      {"component_L1", values({36, 0})},
      {"component_F1", values({36, 0})},
      {"component_F1xDC", values({301, 20})},  // 15.05 A: above 75 % of 20 A, no fuse
      {"component_CBUSxActivePFC", values({0, 36})},
      {"component_CBUSxDC", values({3e10})},  // P \ 10 beyond a Long
      {"component_LRESs", {Value(1e-3), Value("x")}},
  };
  for (const Fail& c : cases) {
    const Dispatch d = call(kGenericOnly, c.member, c.args);
    EXPECT_EQ(d.status, Dispatch::Status::Failed) << c.member;
    EXPECT_EQ(d.answeredBy, &genericModel()) << c.member;
  }
}

TEST(GenericComponents, CbusxHasNoTrapItsFailureReachesTheCaller) {
  struct Raise { Value arg; const char* description; } cases[] = {
      {Value::null(), "Invalid use of Null"}, {Value("abc"), "Type mismatch"}, {Value(1e308), "Overflow"}};
  for (const Raise& c : cases) {
    for (int target : {kGenericOnly, 0, 9}) {
      const Dispatch d = call(target, "component_CBUSx", std::vector<Value>{c.arg});
      EXPECT_EQ(d.status, Dispatch::Status::Missing) << c.description;
      EXPECT_EQ(d.errorDescription, c.description);
    }
  }
  // The same failures in a trapping member are plain empty results.
  EXPECT_EQ(call(kGenericOnly, "component_CRESs", std::vector<Value>{Value::null()}).status, Dispatch::Status::Failed);
}
