// The start-up simulation's step rules, stages, bounds and look-ups, checked
// without a circuit simulator (the ngspice comparison is in
// startup_ngspice_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "graphs/startup_simulation.h"
#include "qstring_print.h"

using namespace orv::graphs;

namespace {

// A T5 28 W single-lamp tank on a 400 V bus, designed for 246 Vpk at run.
StartupInputs t5Design() {
  StartupInputs in;
  in.target = 1;
  in.tankL = 3.4e-3;
  in.tankC = 3.3e-9;
  in.preheatTime = 1e6;
  in.freqStart = 88.586;
  in.freqIgnition = 54.55;
  in.deadTime = 1.5;
  in.rampTime = 10000;
  in.busPreheat = in.busIgnition = in.busRun = 400;
  in.ignitionVoltage = 900;
  in.freqPreheat = 63.586;
  in.freqRun = 50.66;
  in.lampR = 1028.6;
  return in;
}

bool onGrid(double t) { return std::fabs(t * 100 - std::nearbyint(t * 100)) < 1e-6; }

}  // namespace

TEST(StartupSimulation, FirstStepsFollowTheStepRulesByHand) {
  const StartupInputs in = t5Design();
  const StartupResult r = simulateStartup(in);
  ASSERT_EQ(r.status, StartupResult::Status::Ok) << r.message.toStdString();
  ASSERT_GT(r.samples.size(), 3u);
  // The start ramp has already moved the frequency at the first sample.
  const double v = 400, f = 1000 * (in.freqStart - (in.freqStart - in.freqPreheat) * 1.55 / 1000), td = in.deadTime;
  const double sa = v * f * 1e-9 / (1 - 2 * td * 1e-6 * f);
  const TimeDomainSample& s0 = r.samples[0];
  EXPECT_DOUBLE_EQ(s0.time, 1.55);
  EXPECT_DOUBLE_EQ(s0.carrier, 200);
  EXPECT_DOUBLE_EQ(s0.carrierSlope, sa);
  EXPECT_EQ(s0.gateLevel, v);
  EXPECT_EQ(s0.vin, v);
  EXPECT_EQ(s0.il, 0);
  EXPECT_EQ(s0.vr, 0);
  // The carrier rises at the slow slope; the tank starts from rest with the
  // full bus across L.
  const TimeDomainSample& s1 = r.samples[1];
  EXPECT_DOUBLE_EQ(s1.time, 1.60);
  EXPECT_NEAR(s1.carrier, 200 + 50 * s1.carrierSlope, 1e-12);
  EXPECT_EQ(s1.gateLevel, v);
  EXPECT_DOUBLE_EQ(s1.il, 5e-8 * v / in.tankL);
  EXPECT_DOUBLE_EQ(s1.vseries, 10 * s1.il);
  EXPECT_DOUBLE_EQ(s1.vcdc, 5e-8 * s1.il / 2 / kBlockingC);
  const double k = 5e-8 / (2 * in.tankC);
  EXPECT_DOUBLE_EQ(s1.ir, k * s1.il / (kUnignitedLampR + k));
  EXPECT_DOUBLE_EQ(s1.vr, s1.ir * kUnignitedLampR);
  const TimeDomainSample& s2 = r.samples[2];
  EXPECT_DOUBLE_EQ(s2.il, s1.il + 5e-8 * (s1.vin - s1.vseries - s1.vcdc - s1.vr) / in.tankL);
  EXPECT_DOUBLE_EQ(s2.vcdc, s1.vcdc + 5e-8 * (s2.il + s1.il) / 2 / kBlockingC);
  EXPECT_DOUBLE_EQ(s2.ir, (s1.vr + k * (s2.il + s1.il - s1.ir)) / (kUnignitedLampR + k));
}

TEST(StartupSimulation, DefaultRunKeepsItsInvariants) {
  const StartupInputs in = t5Design();
  const StartupResult r = simulateStartup(in);
  ASSERT_EQ(r.status, StartupResult::Status::Ok) << r.message.toStdString();
  ASSERT_TRUE(r.ignited);
  ASSERT_TRUE(r.hasRepeatBlock);
  const auto& s = r.samples;
  const auto n = static_cast<std::int64_t>(s.size());
  const std::int64_t rei = r.repeatEndIndex;
  ASSERT_GT(rei, r.repeatStartIndex);
  EXPECT_GE(s[static_cast<std::size_t>(r.repeatStartIndex)].time, 1500);
  EXPECT_LE(s[static_cast<std::size_t>(rei)].time, 2100);

  // The bridged preheat: the sample after the block is at the preheat end.
  EXPECT_DOUBLE_EQ(s[static_cast<std::size_t>(rei + 1)].time, in.preheatTime);
  EXPECT_EQ(s[static_cast<std::size_t>(rei + 1)].stage, 1);
  EXPECT_EQ(r.stages[0].endIndex, rei);
  EXPECT_EQ(r.stages[1].startIndex, rei + 1);
  EXPECT_EQ(r.stages[2].endIndex, n - 1);
  EXPECT_EQ(s[static_cast<std::size_t>(r.stages[2].startIndex)].stage, 2);
  EXPECT_EQ(s[static_cast<std::size_t>(r.stages[2].startIndex - 1)].stage, 1);
  EXPECT_DOUBLE_EQ(r.stages[2].endTime, in.preheatTime + in.rampTime + 1000);
  EXPECT_DOUBLE_EQ(r.duration, r.stages[2].endTime - in.deadTime);
  // 42,000 preheat samples (less the rest of the block) plus 20 per us.
  EXPECT_EQ(n, rei + 1 + static_cast<std::int64_t>(std::nearbyint((in.rampTime + 1000) / kStepUs)));

  int stage = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const TimeDomainSample& x = s[static_cast<std::size_t>(i)];
    ASSERT_TRUE(onGrid(x.time)) << "sample " << i;
    ASSERT_GE(x.stage, stage) << "sample " << i;
    stage = x.stage;
    ASSERT_TRUE(x.gateLevel == 0 || x.gateLevel == 400) << "sample " << i;
    ASSERT_GE(x.vin, 0) << "sample " << i;
    ASSERT_LE(x.vin, 400) << "sample " << i;
    ASSERT_DOUBLE_EQ(x.vseries, 10 * x.il) << "sample " << i;
    if (i > 0 && i != rei + 1) {
      const TimeDomainSample& p = s[static_cast<std::size_t>(i - 1)];
      ASSERT_NEAR(x.time - p.time, kStepUs, 1e-9) << "sample " << i;
      ASSERT_NEAR(x.vcdc - p.vcdc, 5e-8 * (x.il + p.il) / 2 / kBlockingC, 1e-9) << "sample " << i;
    }
  }
  // The lamp is 1 Mohm until ignition and its running resistance 100 us on.
  const TimeDomainSample& before = s[static_cast<std::size_t>(r.stages[2].startIndex - 10)];
  if (std::fabs(before.ir) > 1e-6) {
    EXPECT_NEAR(before.vr / before.ir, kUnignitedLampR, 1);
  }
  const auto lit = static_cast<std::size_t>(r.stages[2].startIndex + 2000 + 50);
  EXPECT_NEAR(s[lit].vr / s[lit].ir, in.lampR, 1e-6 * in.lampR);

  // The envelope brackets the samples of each window.
  ASSERT_EQ(r.envelope.size(), s.size() / kEnvelopeStride + 1);
  for (std::size_t k = 0; k * kEnvelopeStride + kEnvelopeWindow <= s.size(); k += 97) {
    const SampleEnvelope& e = r.envelope[k];
    EXPECT_EQ(e.max.time, s[k * kEnvelopeStride].time);
    for (std::size_t i = k * kEnvelopeStride; i < k * kEnvelopeStride + kEnvelopeWindow; ++i) {
      ASSERT_LE(s[i].vr, e.max.vr);
      ASSERT_GE(s[i].vr, e.min.vr);
      ASSERT_LE(s[i].il, e.max.il);
      ASSERT_GE(s[i].il, e.min.il);
      ASSERT_LE(s[i].vin, e.max.vin);
      ASSERT_GE(s[i].ir, e.min.ir);
    }
  }
  const SampleEnvelope& last = r.envelope.back();
  EXPECT_EQ(last.max.time, 0);
}

TEST(StartupSimulation, FindItemNoMapsTheAxisOntoTheSamples) {
  const StartupResult r = simulateStartup(t5Design());
  ASSERT_EQ(r.status, StartupResult::Status::Ok) << r.message.toStdString();
  const auto n = static_cast<std::int64_t>(r.samples.size());
  const double s1 = r.stages[1].startTime;
  const double repeatEnd = r.samples[static_cast<std::size_t>(r.repeatEndIndex)].time;
  EXPECT_EQ(r.findItemNo(-5, false), 0);
  EXPECT_EQ(r.findItemNo(1e12, false), n - 1);
  EXPECT_EQ(r.findItemNo(s1, false), r.stages[1].startIndex);
  EXPECT_EQ(r.findItemNo(s1 + 100, false), r.stages[1].startIndex + 2000);
  // A time in the bridged preheat shows a sample of the repeat block.
  for (double t : {repeatEnd + 1, 5e5, s1 - 0.05}) {
    const std::int64_t i = r.findItemNo(t, false);
    EXPECT_GE(i, r.repeatStartIndex) << t;
    EXPECT_LT(i, r.repeatEndIndex) << t;
  }
  // The short timeline leaves out the bridged span.
  EXPECT_DOUBLE_EQ(r.durationBetweenRepeatEndAndIgnition(), s1 - repeatEnd);
  EXPECT_EQ(r.findItemNo(repeatEnd + 1, true), r.findItemNo(s1 + 1, false));
  // Monotone outside the bridged preheat.
  std::int64_t prev = 0;
  for (double t = 0; t < repeatEnd; t += 0.37) {
    const std::int64_t i = r.findItemNo(t, false);
    ASSERT_GE(i, prev) << t;
    prev = i;
  }
  for (double t = s1; t < r.stages[2].endTime + 10; t += 0.37) {
    const std::int64_t i = r.findItemNo(t, false);
    ASSERT_GE(i, prev) << t;
    prev = i;
  }
  EXPECT_DOUBLE_EQ(r.stageTime(0, true), 1.5);
  EXPECT_DOUBLE_EQ(r.stageTime(2, false), r.stages[2].endTime);
}

TEST(StartupSimulation, WithoutPreheatTheSweepStartsAtTheDeadTime) {
  for (int target : {5, 9}) {
    SCOPED_TRACE(target);
    StartupInputs in = t5Design();
    in.target = target;
    in.rampTime = 3;  // replaced by the 11 ms sweep
    in.freqPreheat = 0;  // not read
    const StartupResult r = simulateStartup(in);
    ASSERT_EQ(r.status, StartupResult::Status::Ok) << r.message.toStdString();
    EXPECT_DOUBLE_EQ(r.samples[0].time, 0.05);
    EXPECT_DOUBLE_EQ(r.samples[0].freqKHz, in.freqStart);
    EXPECT_EQ(r.samples[0].stage, 1);
    EXPECT_EQ(r.stages[0].startTime, 0);
    EXPECT_EQ(r.stages[0].endTime, 0);
    EXPECT_DOUBLE_EQ(r.stageTime(0, true), 0);
    // The first sample at or after the sweep's start.
    EXPECT_EQ(r.stages[1].startIndex, 29);
    EXPECT_DOUBLE_EQ(r.samples[29].time, in.deadTime);
    EXPECT_EQ(r.durationBetweenRepeatEndAndIgnition(), 0);
    EXPECT_EQ(stageString(target, 0), "INVALID");
    EXPECT_EQ(stageString(target, 1), "Frequency Sweep");
    EXPECT_EQ(r.findItemNo(in.deadTime + 100, false), 29 + 2000);
    ASSERT_TRUE(r.ignited);
    EXPECT_DOUBLE_EQ(r.stages[2].endTime, in.deadTime + 11000 + 1000);
  }
  EXPECT_EQ(stageString(1, 0), "Preheat");
  EXPECT_EQ(stageString(1, 1), "Ignition");
  EXPECT_EQ(stageString(1, 2), "Run");
  EXPECT_EQ(stageString(1, 3), "Unknown");
}

// Without ignition a run without preheat ends with its sweep, not 10 ms
// after a one-second preheat it never had.
TEST(StartupSimulation, RunsThatNeverIgniteEndWithTheSweep) {
  for (int target : {1, 5}) {
    SCOPED_TRACE(target);
    StartupInputs in = t5Design();
    in.target = target;
    in.ignitionVoltage = 1e6;
    const StartupResult r = simulateStartup(in);
    ASSERT_EQ(r.status, StartupResult::Status::Ok) << r.message.toStdString();
    EXPECT_FALSE(r.ignited);
    const double sweep = target == 5 ? 11000 : in.rampTime;
    EXPECT_DOUBLE_EQ(r.stages[2].endTime, r.stages[1].startTime + sweep);
    EXPECT_LT(r.samples.size(), 300000u);
    EXPECT_EQ(r.samples.back().stage, 1);
  }
}

TEST(StartupSimulation, InputsThatCannotBeSimulatedFailWithTheGenerationError) {
  struct Case {
    const char* what;
    std::function<void(StartupInputs&)> change;
    const char* reason;
  };
  const Case cases[] = {
      {"no dead time", [](StartupInputs& i) { i.deadTime = 0; }, "dead time must be positive"},
      {"negative dead time", [](StartupInputs& i) { i.deadTime = -1; }, "dead time must be positive"},
      {"dead time of half the start period", [](StartupInputs& i) { i.deadTime = 1000 / (2 * i.freqStart); },
       "half the period at the start"},
      {"dead time longer than half the run period", [](StartupInputs& i) { i.freqRun = 400; },
       "half the period at the run"},
      {"zero preheat frequency", [](StartupInputs& i) { i.freqPreheat = 0; }, "preheat frequency must be positive"},
      {"NaN start frequency", [](StartupInputs& i) { i.freqStart = NAN; }, "start frequency must be positive"},
      {"zero L", [](StartupInputs& i) { i.tankL = 0; }, "inductance must be positive"},
      {"negative C", [](StartupInputs& i) { i.tankC = -1e-9; }, "capacitance must be positive"},
      {"zero lamp resistance", [](StartupInputs& i) { i.lampR = 0; }, "lamp resistance must be positive"},
      {"zero ramp time", [](StartupInputs& i) { i.rampTime = 0; }, "ramp time must be positive"},
      {"preheat shorter than the simulated preheat", [](StartupInputs& i) { i.preheatTime = 1800; },
       "preheat time must be at least 2100"},
      {"ramp of 100 s", [](StartupInputs& i) { i.rampTime = 1e8; }, "more than 4000000 samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartupInputs in = t5Design();
    c.change(in);
    const StartupResult r = simulateStartup(in);
    EXPECT_EQ(r.status, StartupResult::Status::Failed);
    EXPECT_TRUE(r.message.startsWith(QString::fromUtf8("Time Domain Generation error :¬¬"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QLatin1String(c.reason))) << r.message.toStdString();
    EXPECT_EQ(r.duration, -1);
    EXPECT_TRUE(r.samples.empty());
  }
}

TEST(StartupSimulation, APreheatWithoutACurrentCrossingHasNoRepeatBlock) {
  StartupInputs in = t5Design();
  in.busPreheat = 0;  // nothing drives the tank
  const StartupResult r = simulateStartup(in);
  EXPECT_EQ(r.status, StartupResult::Status::Failed);
  EXPECT_EQ(r.message, QString::fromUtf8("Time Domain Generation error :¬¬Failed to find preheat repeat block"));
  EXPECT_EQ(r.duration, -1);
}

TEST(StartupSimulation, CancelStopsTheRunAndStillClosesTheTables) {
  int calls = 0;
  const StartupResult r = simulateStartup(t5Design(), [&] { return ++calls == 5; });
  EXPECT_EQ(r.status, StartupResult::Status::Cancelled);
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(r.duration, -1);
  EXPECT_EQ(r.samples.size(), 5u * 4096u - 1);
  EXPECT_EQ(r.stages[2].endIndex, static_cast<std::int64_t>(r.samples.size()) - 1);
  EXPECT_NE(r.envelope[0].max.vr, 0);
}

// A preheat of 30 s: times near 3e9 hundredths of a microsecond stay exact.
TEST(StartupSimulation, ALongPreheatKeepsTheTimeGrid) {
  StartupInputs in = t5Design();
  in.preheatTime = 3e7;
  const StartupResult r = simulateStartup(in);
  ASSERT_EQ(r.status, StartupResult::Status::Ok) << r.message.toStdString();
  const auto first = static_cast<std::size_t>(r.stages[1].startIndex);
  EXPECT_DOUBLE_EQ(r.samples[first].time, 3e7);
  EXPECT_DOUBLE_EQ(r.samples[first + 1000].time, 3e7 + 50);
  EXPECT_DOUBLE_EQ(r.samples.back().time + kStepUs, 3e7 + in.rampTime + 1000);
  EXPECT_TRUE(r.ignited);
}
