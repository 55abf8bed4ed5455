// The start-up simulation's step rules, stages, bounds and look-ups, checked
// without a circuit simulator (the ngspice comparison is in
// startup_ngspice_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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
  EXPECT_FLOAT_EQ(s0.carrierSlope, sa);
  EXPECT_EQ(s0.gateLevel, v);
  EXPECT_EQ(s0.vin, v);
  EXPECT_EQ(s0.il, 0);
  EXPECT_EQ(s0.vr, 0);
  // The carrier rises at the slow slope; the tank starts from rest, with
  // the blocking capacitor at half the bus as a long preheat leaves it.
  const TimeDomainSample& s1 = r.samples[1];
  EXPECT_DOUBLE_EQ(s1.time, 1.60);
  EXPECT_NEAR(s1.carrier, 200 + 50 * s1.carrierSlope, 1e-4);
  EXPECT_EQ(s1.gateLevel, v);
  EXPECT_FLOAT_EQ(s1.il, 5e-8 * (v - v / 2) / in.tankL);
  EXPECT_FLOAT_EQ(s1.vseries, 10 * s1.il);
  EXPECT_FLOAT_EQ(s1.vcdc, v / 2 + 5e-8 * s1.il / 2 / kBlockingC);
  const double k = 5e-8 / (2 * in.tankC);
  EXPECT_FLOAT_EQ(s1.ir, k * s1.il / (kUnignitedLampR + k));
  EXPECT_FLOAT_EQ(s1.vr, s1.ir * kUnignitedLampR);
  const TimeDomainSample& s2 = r.samples[2];
  EXPECT_FLOAT_EQ(s2.il, s1.il + 5e-8 * (s1.vin - s1.vseries - s1.vcdc - s1.vr) / in.tankL);
  EXPECT_FLOAT_EQ(s2.vcdc, s1.vcdc + 5e-8 * (s2.il + s1.il) / 2 / kBlockingC);
  EXPECT_FLOAT_EQ(s2.ir, (s1.vr + k * (s2.il + s1.il - s1.ir)) / (kUnignitedLampR + k));
}

namespace {

// The mean switching frequency (kHz) over [from, to) us, from the rising
// edges of the gate: whole periods between the first and the last edge.
double edgeFrequency(const StartupResult& r, double from, double to) {
  double first = -1, last = -1;
  int periods = 0;
  for (std::size_t i = 1; i < r.samples.size(); ++i) {
    const TimeDomainSample& p = r.samples[i - 1];
    const TimeDomainSample& c = r.samples[i];
    if (c.time < from || c.time >= to || c.time - p.time > 1.5 * kStepUs) continue;
    if (p.gateLevel == 0 && c.gateLevel > 0) {
      if (first < 0) first = c.time;
      else ++periods;
      last = c.time;
    }
  }
  return periods > 0 ? 1000.0 * periods / (last - first) : 0;
}

}  // namespace

// The gate switches at the commanded frequency in every stage: at the
// preheat frequency, averaged over the sweep, and at the run frequency. A
// carrier that steps whole steps on one slope overshoots the middle of each
// half period and ran 2 to 3 % fast (41.67 kHz for 40.42 at run).
TEST(StartupSimulation, SwitchesAtTheCommandedFrequencies) {
  // The default design (QL4010, T5 28 W on a 500 V bus).
  StartupInputs defaults = t5Design();
  defaults.tankL = 5.3e-3;
  defaults.freqStart = 78.896, defaults.freqPreheat = 53.896, defaults.freqRun = 40.418;
  defaults.deadTime = 1.2;
  defaults.busPreheat = defaults.busIgnition = defaults.busRun = 500;
  defaults.ignitionVoltage = 562;
  defaults.lampR = 1003.2;
  struct Case {
    const char* what;
    std::function<void(StartupInputs&)> change;
  };
  const Case cases[] = {
      {"the default design", [&](StartupInputs& i) { i = defaults; }},
      {"a 400 V T5 design", [](StartupInputs&) {}},
      {"a dead time of 40 % of the half period", [](StartupInputs& i) { i.deadTime = 3.5; }},
      {"a bus that rises at the preheat end", [](StartupInputs& i) { i.busPreheat = 300; }},
      {"no preheat", [](StartupInputs& i) { i.target = 5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartupInputs in = t5Design();
    c.change(in);
    const StartupResult r = simulateStartup(in);
    ASSERT_EQ(r.status, StartupResult::Status::Ok) << r.message.toStdString();
    ASSERT_TRUE(r.ignited);
    const bool noPreheat = startsWithoutPreheat(in.target);
    const double s1 = r.stages[1].startTime, ramp = noPreheat ? 11000 : in.rampTime;
    if (!noPreheat) {
      const double f = edgeFrequency(r, 1100, r.samples[static_cast<std::size_t>(r.repeatEndIndex)].time);
      EXPECT_NEAR(f / in.freqPreheat, 1, 0.005) << "preheat " << f << " kHz for " << in.freqPreheat;
    }
    // From the sweep's start to ignition, the mean of the linear ramp.
    const double s2 = r.stages[2].startTime;
    const double from = noPreheat ? in.freqStart : in.freqPreheat;
    const double commanded = from - (from - in.freqRun) * (s2 - s1) / ramp / 2;
    const double sweep = edgeFrequency(r, s1, s2);
    EXPECT_NEAR(sweep / commanded, 1, 0.005) << "sweep " << sweep << " kHz for " << commanded;
    const double run = edgeFrequency(r, s1 + ramp, r.stages[2].endTime);
    EXPECT_NEAR(run / in.freqRun, 1, 0.005) << "run " << run << " kHz for " << in.freqRun;
  }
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
    ASSERT_FLOAT_EQ(x.vseries, 10 * x.il) << "sample " << i;
    if (i > 0 && i != rei + 1) {
      const TimeDomainSample& p = s[static_cast<std::size_t>(i - 1)];
      ASSERT_NEAR(x.time - p.time, kStepUs, 1e-9) << "sample " << i;
      // The run steps the time in whole hundredths: each time is the one
      // nextSampleTime gives for the last, to the bit.
      ASSERT_EQ(x.time, nextSampleTime(p.time)) << "sample " << i;
      // The samples keep single precision: some 3e-5 V at 250 V.
      ASSERT_NEAR(x.vcdc - p.vcdc, 5e-8 * (x.il + p.il) / 2 / kBlockingC, 1e-4) << "sample " << i;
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
    EXPECT_FLOAT_EQ(r.samples[0].freqKHz, in.freqStart);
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
    in.ignitionVoltage = 1e5;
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
      {"no dead time", [](StartupInputs& i) { i.deadTime = 0; }, "dead time must be between"},
      {"negative dead time", [](StartupInputs& i) { i.deadTime = -1; }, "dead time must be between"},
      {"dead time of half the start period", [](StartupInputs& i) { i.deadTime = 1000 / (2 * i.freqStart); },
       "half the period at the start"},
      {"dead time longer than half the run period", [](StartupInputs& i) { i.freqRun = 400; },
       "half the period at the run"},
      {"zero preheat frequency", [](StartupInputs& i) { i.freqPreheat = 0; }, "preheat frequency must be between"},
      {"NaN start frequency", [](StartupInputs& i) { i.freqStart = NAN; }, "start frequency must be between"},
      {"zero L", [](StartupInputs& i) { i.tankL = 0; }, "inductance must be between"},
      {"negative C", [](StartupInputs& i) { i.tankC = -1e-9; }, "capacitance must be between"},
      {"zero lamp resistance", [](StartupInputs& i) { i.lampR = 0; }, "lamp resistance must be between"},
      {"zero ramp time", [](StartupInputs& i) { i.rampTime = 0; }, "ramp time must be between"},
      {"preheat shorter than the simulated preheat", [](StartupInputs& i) { i.preheatTime = 1800; },
       "preheat time must be between 2100"},
      {"ramp of 100 s", [](StartupInputs& i) { i.rampTime = 1e8; }, "more than 4000000 samples"},
      {"a tank resonating at 2.8 MHz", [](StartupInputs& i) { i.tankL = 1e-6, i.tankC = 3.3e-9; },
       "resonate too fast for the 0.05 uSec step"},
      {"a negative bus", [](StartupInputs& i) { i.busRun = -400; }, "run bus voltage must be between 0"},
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

// Every input at the extremes a field can hand over: the run fails with a
// message that names the input, or, where the value is one the circuit can
// take (no bus voltage, an unused field), runs to finite samples. Neither a
// crash, nor an overflowed integer, nor inf or NaN reported as a result.
TEST(StartupSimulation, ExtremeInputsFailNamingTheInput) {
  const double values[] = {0, -1, INFINITY, -INFINITY, NAN, 1e300, 5e-324};
  const std::vector<double> noDrive = {0, 5e-324}, all(std::begin(values), std::end(values));
  struct Field {
    const char* name;  // as the message names it
    double StartupInputs::*member;
    bool preheatLess = false;  // on an IC without preheat
    std::vector<double> mayStand = {};  // values the circuit can take
  };
  const Field fields[] = {
      {"resonant inductance", &StartupInputs::tankL},
      {"resonant capacitance", &StartupInputs::tankC},
      {"preheat time", &StartupInputs::preheatTime},
      {"preheat time", &StartupInputs::preheatTime, true, noDrive},
      {"start frequency", &StartupInputs::freqStart},
      {"start frequency", &StartupInputs::freqStart, true},
      {"ignition frequency", &StartupInputs::freqIgnition, false, all},  // not used by the steps
      {"dead time", &StartupInputs::deadTime},
      {"dead time", &StartupInputs::deadTime, true},
      {"ignition ramp time", &StartupInputs::rampTime},
      {"preheat bus voltage", &StartupInputs::busPreheat, false, noDrive},
      {"ignition bus voltage", &StartupInputs::busIgnition, false, noDrive},
      {"ignition bus voltage", &StartupInputs::busIgnition, true, noDrive},
      {"run bus voltage", &StartupInputs::busRun, false, noDrive},
      {"ignition voltage", &StartupInputs::ignitionVoltage},
      {"preheat frequency", &StartupInputs::freqPreheat},
      {"run frequency", &StartupInputs::freqRun},
      {"run frequency", &StartupInputs::freqRun, true},
      {"lamp resistance", &StartupInputs::lampR},
      {"lamp resistance", &StartupInputs::lampR, true},
  };
  for (const Field& f : fields) {
    for (double x : values) {
      SCOPED_TRACE(testing::Message() << (f.preheatLess ? "no preheat, " : "") << "the " << f.name << " at " << x);
      StartupInputs in = t5Design();
      if (f.preheatLess) in.target = 5;
      in.*f.member = x;
      const StartupResult r = simulateStartup(in);
      const bool stands = std::find_if(f.mayStand.begin(), f.mayStand.end(), [x](double v) {
                            return v == x || (std::isnan(v) && std::isnan(x));
                          }) != f.mayStand.end();
      if (!stands) {
        ASSERT_EQ(r.status, StartupResult::Status::Failed);
        EXPECT_TRUE(r.message.contains(QLatin1String(f.name))) << r.message.toStdString();
      }
      if (r.status == StartupResult::Status::Failed) {
        // A value that stands may still fail for what it leads to, such as
        // no current crossing without a bus.
        EXPECT_TRUE(r.criticalStop ? r.message == QLatin1String(kNoCrossingStop)
                                   : r.message.startsWith(QString::fromUtf8("Time Domain Generation error :¬¬")))
            << r.message.toStdString();
        EXPECT_EQ(r.duration, -1);
        continue;
      }
      ASSERT_EQ(r.status, StartupResult::Status::Ok);
      EXPECT_TRUE(std::isfinite(r.duration) && r.duration > 0) << r.duration;
      for (const TimeDomainSample& s : r.samples) {
        ASSERT_TRUE(std::isfinite(s.time) && std::isfinite(s.il) && std::isfinite(s.vr) && std::isfinite(s.ir) &&
                    std::isfinite(s.vin) && std::isfinite(s.freqKHz) && std::isfinite(s.vcdc) &&
                    std::isfinite(s.carrier))
            << "at " << s.time << " us";
      }
      for (const StageInfo& st : r.stages) ASSERT_TRUE(std::isfinite(st.startTime) && std::isfinite(st.endTime));
    }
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

// The run that gives only its peaks (the inductor designer's) keeps none of
// the sweep's samples, and finds the peaks the full run's samples show, to
// the bit: with preheat, where the preheat's samples after the repeat block
// are dropped from both; without preheat, where the peak follows the
// lamp's strike; and on a run that never ignites or cannot be simulated.
TEST(StartupSimulation, APeaksOnlyRunFindsThePeaksOfTheFullRun) {
  struct Case {
    const char* what;
    int target;
    double ignitionVoltage;
    double deadTime;
  } cases[] = {
      {"with preheat", 1, 900, 1.5},
      {"without preheat", 9, 900, 1.5},
      {"without preheat, never ignites", 5, 1e5, 1.5},
      {"with preheat, never ignites", 1, 1e5, 1.5},
      {"a dead time no step can follow", 1, 900, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartupInputs in = t5Design();
    in.target = c.target;
    in.ignitionVoltage = c.ignitionVoltage;
    in.deadTime = c.deadTime;
    const StartupResult full = simulateStartup(in);
    const StartupPeaksResult peaks = simulateStartupPeaks(in);
    ASSERT_EQ(peaks.status, full.status);
    EXPECT_EQ(peaks.message, full.message);
    EXPECT_EQ(peaks.ignited, full.ignited);
    if (full.status != StartupResult::Status::Ok) continue;
    const RunPeaks expected = peaksOf(full);
    EXPECT_GT(expected.chokeA, 0);
    EXPECT_EQ(peaks.peaks.chokeA, expected.chokeA);
    EXPECT_EQ(peaks.peaks.capacitorV, expected.capacitorV);
    double il = 0;
    for (const TimeDomainSample& x : full.samples) il = std::max(il, std::abs(double(x.il)));
    EXPECT_EQ(expected.chokeA, il);
  }
}

// Each sample's time is the last one on the 0.01 us grid, rounded half to
// even, plus the 0.05 us step: at the halves, at the long preheat's times,
// near the top of the range a step rounds without the library and beyond
// it, where the library rounds it.
TEST(StartupSimulation, TheNextSampleTimeRoundsHalvesToEven) {
  struct Case {
    double t, next;
  } cases[] = {
      {0.005, 0.05},          {0.015, 0.07},           {0.125, 0.17},
      {0.375, 0.43},          {0.625, 0.67},           {2100, 2100.05},
      {1000000.025, 1000000.07}, {1000000000.125, 1000000000.17}, {45000000000000.125, 45000000000000.17},
      {1e14, 1e14 + 0.05},    {0, 0.05},
  };
  for (const Case& c : cases) EXPECT_EQ(nextSampleTime(c.t), c.next) << c.t;
  // Times on and off the grid, over every range a run reaches and past it,
  // and the halves of a long preheat's end.
  const auto library = [](double t) { return (std::nearbyint(100.0 * t) + 5.0) / 100.0; };
  for (double t = 1e-4; t < 1e16; t = t * 1.37 + 0.0031) EXPECT_EQ(nextSampleTime(t), library(t)) << t;
  for (int i = 0; i < 2000; ++i) {
    const double t = 1000000 + 0.005 * i;
    EXPECT_EQ(nextSampleTime(t), library(t)) << t;
  }
}
