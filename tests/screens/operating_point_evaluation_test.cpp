#include <gtest/gtest.h>

#include <cmath>

#include "operating_point_fixture.h"

using namespace orv;
using test::num;
using test::SearchFixture;

// ---------------------------------------------------------------------------
// One evaluation.

TEST(OperatingPointEvaluation, LimitTestsApplyOnlyWhileLOrCIsFree) {
  struct Case { int target; int config; int freeCount; float vph; float frun; int expected; };
  const Case cases[] = {
      {0, 0, 1, 327, 45000, 0},  // preheat voltage exactly at max + 2: rejected
      {0, 0, 0, 327, 45000, 1},  // the same pair fixed by the user
      {0, 0, 1, 326.9f, 45000, 1},
      {0, 1, 1, 500, 45000, 1},  // voltage mode never rejects on preheat voltage
      {5, 0, 1, 500, 45000, 1},  // nor do the QL4060 and QL4100
      {9, 0, 1, 500, 45000, 1},
      {0, 0, 1, 300, 40000, 1},  // run exactly at the ballast frequency
      {0, 0, 1, 300, 39999, 0},
      {0, 0, 0, 300, 39999, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << "/" << c.config << "/" << c.vph << "/" << c.frun);
    SearchFixture fx(c.target, c.config);
    fx.members["calculate_preheat_voltage"] = [&c](auto&) { return num(c.vph); };
    fx.members["calculate_run_frequency"] = [&c](auto&) { return num(c.frun); };
    OperatingPointSearch& s = *fx.search;
    s.work() = OperatingPointWork{};
    s.work().maxPreheatVoltage = 325;
    s.work().ballastRunFrequency = 40000;
    s.work().lampVoltage = 240;
    s.work().lampPower = 28;
    s.work().minLampVoltage = 300;
    s.work().minLampPower = 2.8f;
    s.work().minDimming = 0.1f;
    s.work().runBus = s.work().minBus = s.work().preheatBus = 400;
    s.work().maxIgnitionVoltage = 800;
    s.work().preheatCurrent = 0.3f;
    s.work().l = 0.0034f;
    s.work().c = 3.3e-9f;
    s.work().preheatFrequency = 123;
    s.setFreeCount(c.freeCount);
    const QString heating = fx.selection.configurationInfo(3);
    EXPECT_EQ(s.calculateOperatingPoints(heating == "Current Mode"), c.expected);
    // A candidate rejected on its preheat voltage keeps the previous preheat frequency.
    if (c.expected == 0 && c.vph >= 327) {
      EXPECT_EQ(s.work().preheatFrequency, 123.0f);
    }
    if (c.expected == 1) {
      EXPECT_NE(s.work().preheatFrequency, 123.0f);
    }
  }
}

TEST(OperatingPointEvaluation, FailedMembers) {
  SearchFixture fx(0, 0);
  OperatingPointSearch& s = *fx.search;
  auto prime = [&] {
    s.work().lampVoltage = 240;
    s.work().lampPower = 28;
    s.work().runBus = s.work().preheatBus = 400;
    s.work().maxIgnitionVoltage = 800;
    s.work().maxPreheatVoltage = 325;
    s.work().ballastRunFrequency = 40000;
    s.work().preheatCurrent = 0.3f;
    s.work().l = 0.0034f;
    s.work().c = 3.3e-9f;
    s.setFreeCount(2);
  };
  prime();
  // A run frequency that cannot be computed rejects the candidate.
  fx.members["calculate_run_frequency"] = [](auto&) { return ic::ModelResult::empty(); };
  EXPECT_EQ(s.calculateOperatingPoints(true), 0);
  EXPECT_TRUE(s.calculationFailed());
  // A later member failing makes the evaluation failed, silently.
  fx.members.clear();
  fx.members["calculate_resonance"] = [](auto&) { return ic::ModelResult::empty(); };
  EXPECT_EQ(s.calculateOperatingPoints(true), 2);
  EXPECT_EQ(s.work().resonanceFrequency, 0.0f);
  // A result too large for single precision is a failed evaluation.
  fx.members["calculate_resonance"] = [](auto&) { return num(1e300); };
  EXPECT_EQ(s.calculateOperatingPoints(true), 2);
  EXPECT_TRUE(fx.messenger.shown().empty());
  fx.members.clear();
  EXPECT_EQ(s.calculateOperatingPoints(true), 1);
  EXPECT_FALSE(s.calculationFailed());
}

TEST(OperatingPointEvaluation, CalculateResult) {
  SearchFixture fx(1, 0);  // QL4010: answered by the generic model
  OperatingPointSearch& s = *fx.search;
  fx.search->hooks().callModel = nullptr;  // the real calling convention
  EXPECT_FLOAT_EQ(s.calculateResult("calculate_lamp_resistance", {100.0f, 50.0f}), 100.0f);
  EXPECT_FALSE(s.calculationFailed());
  EXPECT_TRUE(fx.messenger.shown().empty());

  // Arguments reach the member in single precision; empty counts as 0.
  fx.search->hooks().callModel = nullptr;
  const Value args[] = {Value(0.1), Value()};
  EXPECT_FLOAT_EQ(s.calculateResult("calculate_lamp_resistance", std::span<const Value>(args, 2)), 0.0f);
  EXPECT_TRUE(s.calculationFailed());  // division by zero: Empty, silently
  EXPECT_TRUE(fx.messenger.shown().empty());

  EXPECT_EQ(s.calculateResult("calculate_min_run_frequency", {1, 2, 3, 4, 5, 6, 7, 8}), 0.0f);
  EXPECT_TRUE(fx.messenger.saw("Could not find the calculation function : calculate_min_run_frequency"));
  EXPECT_EQ(s.calculateResult("calculate_resonance", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 0.0f);
  EXPECT_TRUE(fx.messenger.saw("Too many parameters for calculate function : calculate_resonance"));

  SearchFixture rec(1, 0);
  rec.recordCalls = true;
  const Value precise[] = {Value(0.1), Value()};
  rec.search->calculateResult("calculate_lamp_resistance", std::span<const Value>(precise, 2));
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].args, (std::vector<double>{double(0.1f), 0.0}));
}

TEST(OperatingPointEvaluation, CandidateListHelpers) {
  SearchFixture fx;
  const struct { float from; double next; } steps[] = {
      {3.3f, -1}, {10, 8.2}, {100, 10}, {6.8f, 5.6}, {5.6f, 4.7}, {4.7f, 3.9}, {3.9f, 3.3}, {3.0f, -1}};
  for (const auto& st : steps) EXPECT_DOUBLE_EQ(fx.search->findNextLowestCFromPossibleCValues(st.from), st.next);

  fx.search->storePossibleResult(1, 2, 3, 4, 5, 6);
  fx.search->work().preheatFrequency = 77;
  fx.search->storePossibleResult(11, 12, 13, 14, 15, 16);
  const auto& r = fx.search->possibleResults();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].l, 11);
  EXPECT_EQ(r[1].c, 12);
  EXPECT_EQ(r[1].fign, 16);
  EXPECT_EQ(r[1].fph, 77);
}

TEST(OperatingPointEvaluation, VoltageModeBusPreparation) {
  const char* buses[] = {"preheat_dc_bus_voltage", "ignition_dc_bus_voltage", "max_dc_bus_voltage",
                         "min_dc_bus_voltage", "running_dc_bus_voltage"};
  for (int config : {0, 1}) {
    SearchFixture fx(1, config);
    for (const char* b : buses) fx.set(b, Value(300.0));
    fx.set("running_dc_bus_voltage_mode", Value(400.0));
    fx.search->prepareCalculationData();
    for (const char* b : buses) EXPECT_DOUBLE_EQ(fx.num(b), config == 1 ? 400.0 : 300.0) << b;
  }
}
