#include <gtest/gtest.h>

#include <cmath>

#include "operating_point_fixture.h"

using namespace orv;
using test::num;
using test::SearchFixture;

// ---------------------------------------------------------------------------
// Retries, and that each of them ends.

// QL4060: run above ignition with 6.8 and 5.6 nF; `lowerFinds` says whether
// 4.7 nF gives candidates with run below ignition or none at all.
static void lowerCapacitorCase(bool lowerFinds) {
  SearchFixture fx(5, 1);
  fx.members["calculate_ignition_frequency"] = [](const std::vector<double>& a) {
    return num(a[3] > 5e-9 ? 45000 : 60000);
  };
  fx.members["calculate_run_frequency"] = [lowerFinds](const std::vector<double>& a) {
    if (a[1] < 5e-9) return num(lowerFinds ? 50000 : 1000);
    return num(a[0] < 0.0015 ? 50000 : 1000);
  };
  fx.recordCalls = true;
  ASSERT_TRUE(fx.search->calculate(false));
  std::vector<double> sweeps;
  for (const auto& call : fx.callsOf("calculate_preheat_voltage")) {
    const double c = std::round(call.args[2] * 1e10) / 10;
    if (sweeps.empty() || sweeps.back() != c) sweeps.push_back(c);
  }
  if (lowerFinds) {
    EXPECT_EQ(sweeps, (std::vector<double>{6.8, 5.6, 4.7}));
    EXPECT_DOUBLE_EQ(fx.num("CValue"), 4.7);
    EXPECT_FALSE(fx.messenger.saw("significantly higher than the ignition"));
  } else {
    // The lower capacitors find nothing: the 5.6 nF solution stands (and
    // its run-above-ignition is reported), with no bus raise or failure.
    EXPECT_EQ(sweeps, (std::vector<double>{6.8, 5.6, 4.7, 5.6}));
    EXPECT_DOUBLE_EQ(fx.num("CValue"), 5.6);
    EXPECT_TRUE(fx.messenger.saw("The running frequency is significantly higher than the ignition frequency."));
    EXPECT_FALSE(fx.messenger.saw("No solution found"));
    EXPECT_FALSE(fx.messenger.saw("Hard-switching"));
    EXPECT_FALSE(fx.search->possibleResults().empty());
  }
}

TEST(OperatingPointSearch, LowerStartCapacitorRetry) { lowerCapacitorCase(true); }
TEST(OperatingPointSearch, LowerStartCapacitorThatFindsNothingKeepsTheSolution) { lowerCapacitorCase(false); }

TEST(OperatingPointSearch, VoltageModePreheatCurrentStepsDownAndStops) {
  SearchFixture fx(0, 1);  // QL4020, single lamp, voltage-mode preheat
  fx.set("max_preheat_voltage", Value(10.0));  // no preheat current gets below it
  fx.recordCalls = true;
  ASSERT_TRUE(fx.search->calculate(false));
  std::vector<float> currents;
  for (const auto& call : fx.callsOf("calculate_preheat_voltage"))
    if (currents.empty() || currents.back() != float(call.args[3])) currents.push_back(float(call.args[3]));
  ASSERT_GE(currents.size(), 13u);
  EXPECT_FLOAT_EQ(currents.front(), 0.3f);
  for (size_t i = 1; i < currents.size(); ++i) EXPECT_NEAR(currents[i - 1] - currents[i], 0.02, 1e-6);
  EXPECT_LE(currents.back(), 0.0400001f);
  EXPECT_GT(currents.back(), 0.02f);
  EXPECT_DOUBLE_EQ(fx.num("preheat_current"), 0.3);
}

TEST(OperatingPointSearch, NonPfcBusIsRaisedInTensUpTo350) {
  for (int foundAt : {330, 0}) {
    SCOPED_TRACE(foundAt);
    SearchFixture fx(1, 0);
    fx.set("running_dc_bus_voltage", Value(305.0));
    fx.members["calculate_preheat_voltage"] = [](auto&) { return num(300); };
    fx.members["calculate_run_frequency"] = [foundAt](const std::vector<double>& a) {
      return num(foundAt && a[3] >= foundAt ? 45000 : 1000);
    };
    fx.recordCalls = true;
    const bool ok = fx.search->calculate(true);
    std::vector<double> buses;
    for (const auto& call : fx.callsOf("calculate_run_frequency"))
      if (buses.empty() || buses.back() != call.args[3]) buses.push_back(call.args[3]);
    EXPECT_DOUBLE_EQ(fx.num("running_dc_bus_voltage"), 305.0);
    if (foundAt) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(buses, (std::vector<double>{305, 310, 320, 330}));
      EXPECT_TRUE(fx.messenger.saw("Hard-switching of the half-bridge may occur"));
      EXPECT_TRUE(fx.messenger.saw("calculated for a DC bus voltage of 330 V instead of 305 V"));
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(buses, (std::vector<double>{305, 310, 320, 330, 340, 350}));
      EXPECT_EQ(fx.messenger.count("No solution found"), 1);
    }
  }
}

// Without a PFC stage the calculation still leaves the ballast's input
// power behind (the DC input's transformer is wound for it), whatever the
// last selection cleared: the item's own figure times the configuration's
// factor, applied once however often it runs; a fixed figure stays. The
// fixture's 28 W lamp power is per lamp in parallel (DLPCM) and for both
// lamps in series (DLSCM).
TEST(OperatingPointSearch, NonPfcInputKeepsTheBallastInputPower) {
  struct Case { int configuration; double fixedPower; double expected; };
  const Case cases[] = {{0, -1, 28}, {2, -1, 28}, {4, -1, 56}, {2, 45, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configuration);
    SearchFixture fx(1, c.configuration);
    fx.f("pfc_input_power").clear();
    if (c.fixedPower >= 0) fx.fix("pfc_input_power", c.fixedPower);
    for (int run = 0; run < 2; ++run) {
      ASSERT_TRUE(fx.search->calculate(true)) << fx.messenger.texts().join(" | ").toStdString();
      EXPECT_DOUBLE_EQ(fx.num("pfc_input_power"), c.expected);
    }
  }
}

TEST(OperatingPointSearch, FixedBallastIcsTry30kHzOnce) {
  for (bool foundAt30 : {true, false}) {
    SCOPED_TRACE(foundAt30);
    SearchFixture fx(7, 0);  // QL4080
    fx.set("line_input_pfc", Value("yes"));
    fx.set("ballast_run_frequency", Value(55.0));
    fx.members["calculate_preheat_voltage"] = [](auto&) { return num(300); };
    fx.members["calculate_run_frequency"] = [foundAt30](auto&) { return num(foundAt30 ? 35000 : 1000); };
    fx.members["calculate_ignition_frequency"] = [](auto&) { return num(60000); };
    EXPECT_EQ(fx.search->calculate(true), foundAt30);
    EXPECT_DOUBLE_EQ(fx.num("ballast_run_frequency"), 30.0);
    EXPECT_EQ(fx.messenger.count("No solution found"), foundAt30 ? 0 : 1);
    if (foundAt30) {
      EXPECT_TRUE(fx.messenger.saw("The running frequency is lower than 40kHz."));
    }
  }
}

TEST(OperatingPointSearch, VoltageModeOffer) {
  enum Answer { No, YesSwitched, YesRefused };
  for (Answer answer : {No, YesSwitched, YesRefused}) {
    SCOPED_TRACE(answer);
    SearchFixture fx(1, 2);  // QL4010, dual lamp series, current mode
    fx.members["calculate_preheat_voltage"] = [](auto&) { return num(300); };
    // The two buses differ, so the pass after the switch shows which one it used.
    fx.set("running_dc_bus_voltage", Value(450.0));
    fx.set("running_dc_bus_voltage_mode", Value(380.0));
    std::vector<bool> passBuses;  // per run-frequency call: did it see the voltage-mode bus?
    fx.members["calculate_run_frequency"] = [&](auto& a) {
      passBuses.push_back(std::find(a.begin(), a.end(), 380.0) != a.end());
      return num(60000);
    };
    fx.members["calculate_ignition_frequency"] = [](auto&) { return num(55000); };
    int selects = 0;
    fx.search->hooks().itemSelect = [&](int kind, int id) {
      ++selects;
      EXPECT_EQ(kind, 3);
      EXPECT_EQ(id, 3);
      if (answer == YesSwitched) fx.selection.setCurrentConfiguration(id);
      return answer == YesSwitched;
    };
    fx.messenger.answer(answer == No ? msg::No : msg::Yes);
    EXPECT_TRUE(fx.search->calculate(true));
    EXPECT_EQ(fx.messenger.count("Do you wish to retry the calculation in voltage mode ?"), 1);
    EXPECT_EQ(selects, answer == No ? 0 : 1);
    // The voltage-mode pass shows its warning without a new offer.
    EXPECT_EQ(fx.records, answer == YesSwitched ? 2 : 1);
    EXPECT_EQ(fx.selection.currentConfiguration(), answer == YesSwitched ? 3 : 2);
    ASSERT_FALSE(passBuses.empty());
    EXPECT_FALSE(passBuses.front());
    EXPECT_EQ(passBuses.back(), answer == YesSwitched);
    EXPECT_DOUBLE_EQ(fx.num("running_dc_bus_voltage"), answer == YesSwitched ? 380.0 : 450.0);
  }
}

// ---------------------------------------------------------------------------
// Early ends and the report.

TEST(OperatingPointSearch, EndsEarly) {
  {  // QL4070 has no operating points: True at once, even with empty inputs.
    SearchFixture fx(6, 0);
    for (ValueField* f : fx.form->fields()) f->clear();
    EXPECT_TRUE(fx.search->calculate(true));
    EXPECT_TRUE(fx.messenger.shown().empty());
    EXPECT_EQ(fx.records, 0);
  }
  {  // Missing inputs: the list is offered and nothing is evaluated.
    SearchFixture fx(1, 0);
    fx.f("preheat_current").clear();
    fx.messenger.answer(msg::No);
    fx.recordCalls = true;
    EXPECT_FALSE(fx.search->calculate(true));
    EXPECT_EQ(fx.missing.lines(), QStringList{"Advanced Screen : Preheat Current"});
    EXPECT_TRUE(fx.calls.empty());
  }
  {  // A configuration without a heating mode.
    SearchFixture fx(1, 7);
    EXPECT_FALSE(fx.search->calculate(true));
    EXPECT_TRUE(fx.messenger.saw("Calculate : Unknown Voltage/Current ... Mode in calculate"));
    EXPECT_TRUE(fx.f("run_frequency").isItEmpty());
  }
  {  // A fault in the search's own arithmetic (text where a number belongs).
    SearchFixture fx(1, 0);
    fx.set("preheat_current", Value("abc"));
    EXPECT_FALSE(fx.search->calculate(true));
    EXPECT_TRUE(fx.messenger.saw("The calculation could not be completed. Please check input values"));
  }
}

// A quantity that cannot be designed with is refused before the search: no
// model call, no output, no history record, one message naming the field.
TEST(OperatingPointSearch, RefusesInputsThatAreNoPositiveQuantity) {
  struct Case {
    int target;
    const char* field;
    Value value;
    const char* line;
  };
  const Case cases[] = {
      {1, "running_lamp_power", Value(-5.0), "Advanced Screen : Running Lamp  Power : must be greater than 0 (it is -5 W)"},
      {1, "running_dc_bus_voltage", Value(0.0), "Advanced Screen : Running DC Bus Voltage : must be greater than 0 (it is 0 VDC)"},
      {1, "preheat_current", Value("abc"), "Advanced Screen : Preheat Current : is not a number (\"abc\")"},
      {1, "ballast_run_frequency", Value(-40.0), "Advanced Screen : Ballast Run Frequency : must be greater than 0 (it is -40 KHz)"},
      {1, "preheat_time", Value(-1.0), "Advanced Screen : Preheat Time : must be greater than 0 (it is -1 Sec)"},
      {1, "min_input_voltage", Value(-90.0), "Advanced Screen : Minimum Input Voltage : must be greater than 0 (it is -90 VAC)"},
      {2, "pmin", Value(-2.8), "Advanced Screen : PMIN% : must be greater than 0 (it is -2.8 W)"},
      {2, "min_dc_bus_voltage", Value(-400.0), "Advanced Screen : MIN% DC Bus Voltage : must be greater than 0 (it is -400 VDC)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    SearchFixture fx(c.target, 0);
    fx.set(c.field, c.value);
    fx.recordCalls = true;
    EXPECT_FALSE(fx.search->calculate(true));
    EXPECT_TRUE(fx.calls.empty());
    EXPECT_EQ(fx.records, 0);
    EXPECT_TRUE(fx.f("LValue").isItEmpty());
    ASSERT_EQ(fx.messenger.shown().size(), 1u);
    EXPECT_TRUE(fx.messenger.shown()[0].text.startsWith("The calculation could not be completed. Please check input values"));
    EXPECT_TRUE(fx.messenger.shown()[0].text.contains(c.line)) << fx.messenger.shown()[0].text.toStdString();
  }
  {  // Every refused field in the one message; an empty one goes to the missing list first.
    SearchFixture fx(1, 0);
    fx.set("running_lamp_power", Value(-5.0));
    fx.set("preheat_current", Value(-0.3));
    EXPECT_FALSE(fx.search->calculate(true));
    ASSERT_EQ(fx.messenger.shown().size(), 1u);
    EXPECT_EQ(fx.messenger.shown()[0].text,
              "The calculation could not be completed. Please check input values¬¬"
              "Advanced Screen : Running Lamp  Power : must be greater than 0 (it is -5 W)¬"
              "Advanced Screen : Preheat Current : must be greater than 0 (it is -0.3 Arms)");
    fx.messenger.clear();
    fx.f("running_lamp_voltage").clear();
    fx.messenger.answer(msg::No);
    EXPECT_FALSE(fx.search->calculate(true));
    EXPECT_EQ(fx.missing.lines(), QStringList{"Advanced Screen : Running Lamp Voltage "});
    EXPECT_FALSE(fx.messenger.saw("must be greater than 0"));
  }
  {  // The dimming percentages may be 0.
    SearchFixture fx(2, 0);
    fx.set("min", Value(0.0));
    fx.search->calculate(true);
    EXPECT_FALSE(fx.messenger.saw("MIN%"));
  }
}

TEST(OperatingPointSearch, ReportByCallerAndOptions) {
  {  // From the simple screen without warnings nothing is shown.
    SearchFixture fx(1, 0);
    fx.options.insert("display_calculation_complete_message");
    ASSERT_TRUE(fx.search->calculate(false));
    EXPECT_TRUE(fx.messenger.shown().empty());
  }
  {  // From the advanced screen with the completion option.
    SearchFixture fx(1, 0);
    fx.options.insert("display_calculation_complete_message");
    ASSERT_TRUE(fx.search->calculate(true));
    ASSERT_EQ(fx.messenger.shown().size(), 1u);
    EXPECT_EQ(fx.messenger.shown()[0].text, "Calculation 1 Complete\r\n\r\nBallast Run Frequency = 50.7kHz");
    EXPECT_EQ(fx.messenger.shown()[0].picture, 1);
    EXPECT_EQ(fx.messenger.shown()[0].owner, "Advanced");
  }
  {  // Warnings from either caller; the heading only from the advanced screen.
    for (bool advanced : {true, false}) {
      SearchFixture fx(1, 0);
      fx.members["calculate_preheat_voltage"] = [](auto&) { return num(300); };
      fx.members["calculate_run_frequency"] = [](const std::vector<double>& a) { return num(a[3] > 305 ? 45000 : 1); };
      fx.set("running_dc_bus_voltage", Value(305.0));
      if (!advanced) fx.fix("LValue", 0);  // released first from the simple screen
      ASSERT_TRUE(fx.search->calculate(advanced));
      ASSERT_EQ(fx.messenger.shown().size(), 1u);
      const QString& t = fx.messenger.shown()[0].text;
      EXPECT_EQ(fx.messenger.shown()[0].picture, 3);
      EXPECT_EQ(t.startsWith("Calculation 1 Complete"), advanced);
      EXPECT_EQ(t.contains("¬¬Warning: The circuit may be operating too close to resonance"), advanced);
      if (!advanced) {
        EXPECT_TRUE(t.startsWith("The circuit may be operating too close to resonance"));
      }
      EXPECT_TRUE(t.contains("310 V instead of 305 V"));
    }
  }
  {  // The QL4060/QL4100 run-frequency limit names the IC and the frequency.
    for (int target : {5, 9}) {
      SearchFixture fx(target, 1);
      fx.members["calculate_run_frequency"] = [](auto&) { return num(75126.4); };
      fx.members["calculate_ignition_frequency"] = [](auto&) { return num(90000); };
      ASSERT_TRUE(fx.search->calculate(false));
      EXPECT_TRUE(fx.messenger.saw(QString("The %1 maximum run frequency of 70kHz has been exceeded (75.13 kHz)")
                                       .arg(target == 5 ? "QL4060" : "QL4100")));
    }
  }
  {  // No graph window yet: said so once instead of silently skipping it or nagging every time.
    SearchFixture fx(1, 0);
    fx.graph = test::FakeGraphs{};
    fx.options.insert("display_graph_op_after_calculate");
    ASSERT_TRUE(fx.search->calculate(false));
    EXPECT_TRUE(fx.messenger.saw("operating-point graph is not available"));
    ASSERT_TRUE(fx.search->calculate(false));
    EXPECT_EQ(fx.messenger.count("operating-point graph is not available"), 1);
  }
}

