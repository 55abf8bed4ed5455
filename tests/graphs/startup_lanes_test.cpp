// Start-ups stepped side by side in the lanes of the processor's vectors
// give, to the bit, the peaks, status, message and ignition each gives
// alone, at every width the program is built for and the processor runs,
// whatever the order, the company and the number of runs.
#include "graphs/startup_lanes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "graphs/startup_simulation.h"
#include "headless/startup_check.h"
#include "same_startup_peaks.h"

using namespace orv;
using namespace orv::graphs;
using orv::testsupport::expectSamePeaks;

namespace {

using Case = orv::testsupport::StartupCase;

// A preheat at 600 kHz: some 360 periods in the window, more than the
// lanes keep points of.
void fastPreheat(StartupInputs& in) { in.deadTime = 0.4, in.freqStart = 600, in.freqPreheat = 600; }

// Runs that take every path of the preheat, sweep and run: with and
// without preheat, igniting early, late and never, a bus that changes at
// ignition and none at all, a lamp resistance far from the unignited
// 1 Mohm, a preheat without a repeat block, the shortest and a long one,
// a preheat of more periods than the lanes keep points of, and inputs that
// are refused before any step.
std::vector<Case> cases() {
  const StartupInputs base = headless::defaultDesignInputs();
  std::vector<Case> c;
  auto add = [&c, &base](const char* what, auto change) {
    StartupInputs in = base;
    change(in);
    c.push_back({what, in});
  };
  add("the default design", [](StartupInputs&) {});
  add("without preheat, target 9", [](StartupInputs& in) { in.target = 9; });
  add("without preheat, target 5", [](StartupInputs& in) { in.target = 5; });
  add("never ignites", [](StartupInputs& in) { in.ignitionVoltage = 1e5; });
  add("without preheat, never ignites", [](StartupInputs& in) { in.target = 5, in.ignitionVoltage = 1e5; });
  add("ignites early", [](StartupInputs& in) { in.ignitionVoltage = 200; });
  add("a run bus other than the ignition bus", [](StartupInputs& in) { in.busIgnition = 420, in.busRun = 380; });
  add("a low lamp resistance", [](StartupInputs& in) { in.lampR = 50; });
  add("a wide dead time", [](StartupInputs& in) { in.deadTime = 4; });
  add("another tank", [](StartupInputs& in) { in.tankC *= 1.5, in.tankL *= 0.8; });
  add("a short ramp", [](StartupInputs& in) { in.rampTime = 2000; });
  add("without preheat or an ignition bus", [](StartupInputs& in) { in.target = 9, in.busIgnition = 0; });
  add("no ignition bus after preheat", [](StartupInputs& in) { in.busIgnition = 0; });
  add("no preheat bus, so no repeat block", [](StartupInputs& in) { in.busPreheat = 0; });
  add("the shortest preheat", [](StartupInputs& in) { in.preheatTime = kPreheatSimulatedUs; });
  add("a long preheat", [](StartupInputs& in) { in.preheatTime = 123456789.25; });
  add("a preheat of more periods than points", [](StartupInputs& in) { fastPreheat(in); });
  add("refused inputs", [](StartupInputs& in) { in.deadTime = 0; });
  return c;
}

}  // namespace

TEST(StartupLanes, EveryWidthGivesEachRunsPeaksAsItGivesThemAlone) {
  const std::vector<Case> all = cases();
  std::vector<StartupPeaksResult> alone;
  for (const Case& c : all) alone.push_back(simulateStartupPeaks(c.in));
  // The cases end in every way a run can: ignited, not, failed.
  EXPECT_TRUE(std::any_of(alone.begin(), alone.end(), [](const auto& r) { return r.ignited; }));
  EXPECT_TRUE(std::any_of(alone.begin(), alone.end(),
                          [](const auto& r) { return r.status == StartupResult::Status::Ok && !r.ignited; }));
  EXPECT_TRUE(std::any_of(alone.begin(), alone.end(), [](const auto& r) { return r.criticalStop; }));
  EXPECT_TRUE(std::any_of(alone.begin(), alone.end(), [](const auto& r) {
    return r.message.endsWith(QLatin1String("Failed to find preheat repeat block"));
  }));

  std::vector<StartupInputs> forward, backward;
  for (const Case& c : all) forward.push_back(c.in);
  backward.assign(forward.rbegin(), forward.rend());
  for (const lanes::Width& w : lanes::builtWidths()) {
    SCOPED_TRACE(testing::Message() << w.lanes << " lanes");
    if (!w.runsHere) {
      std::printf("%d lanes: not on this processor\n", w.lanes);
      continue;
    }
    // More runs than lanes, so that lanes are filled again as runs end,
    // in both orders; and each run alone in the lanes.
    const std::vector<StartupPeaksResult> f = simulateStartupPeaksTogether(forward, w.stepToEnd);
    const std::vector<StartupPeaksResult> b = simulateStartupPeaksTogether(backward, w.stepToEnd);
    ASSERT_EQ(f.size(), all.size());
    ASSERT_EQ(b.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      SCOPED_TRACE(all[i].what);
      expectSamePeaks(f[i], alone[i]);
      expectSamePeaks(b[all.size() - 1 - i], alone[i]);
      const std::vector<StartupPeaksResult> one = simulateStartupPeaksTogether({all[i].in}, w.stepToEnd);
      ASSERT_EQ(one.size(), 1u);
      expectSamePeaks(one[0], alone[i]);
    }
  }
}

TEST(StartupLanes, TheWidestWidthThisProcessorRunsIsTheOneInUse) {
  int widest = 0;
  for (const lanes::Width& w : lanes::builtWidths())
    if (w.runsHere) widest = std::max(widest, w.lanes);
  EXPECT_EQ(lanes::lanesInUse(), widest);
  EXPECT_TRUE(simulateStartupPeaksTogether({}).empty());
}

// Past the last point the lanes keep, the preheat's end steps again from
// it: the same figures as the run alone, and the points did run out.
TEST(StartupLanes, APreheatOfMorePeriodsThanPointsStepsAgainFromTheLastOne) {
  StartupInputs in = headless::defaultDesignInputs();
  fastPreheat(in);
  static bool ranOut;
  ranOut = false;
  const lanes::StepToEnd watched = [](std::vector<lanes::SweepRun*>& runs) {
    lanes::stepToEnd(runs);
    for (const lanes::SweepRun* r : runs)
      if (r->preheating && r->pointCapacity > 0 && r->pointCount == r->pointCapacity) ranOut = true;
  };
  const StartupPeaksResult alone = simulateStartupPeaks(in);
  ASSERT_EQ(alone.status, StartupResult::Status::Ok) << alone.message.toStdString();
  const std::vector<StartupPeaksResult> together = simulateStartupPeaksTogether({in, in}, watched);
  EXPECT_TRUE(ranOut);
  for (const StartupPeaksResult& r : together) expectSamePeaks(r, alone);
}

namespace {

// Changes the state a run's sweep starts the lanes with, before the width's
// own steps; the first run's only.
struct Tampered {
  static inline lanes::StepToEnd width = nullptr;
  static inline void (*change)(lanes::SweepRun&) = nullptr;
  static inline bool done = false;
  static inline double at = 0, chokeBefore = 0, capacitorBefore = 0;
  static inline std::int64_t n = 0;
  static inline lanes::SweepRun left;  // as the lanes left it
  static void step(std::vector<lanes::SweepRun*>& runs) {
    const bool now = !done && !runs.empty() && !runs[0]->preheating;
    if (now) {
      done = true;
      lanes::SweepRun& r = *runs[0];
      change(r);
      at = r.time, n = r.n, chokeBefore = r.peakChokeA, capacitorBefore = r.peakCapacitorV;
    }
    width(runs);
    if (now) left = *runs[0];
  }
};

}  // namespace

// A run whose figures overflow in the lanes leaves at the step that
// overflowed, with the peaks of the steps before it, and the runs beside it
// go on as alone; one whose figures are all finite, though so large that
// their sum is not, steps on.
TEST(StartupLanes, ARunLeavesAtTheStepThatOverflowsWithThePeaksBeforeIt) {
  const StartupInputs in = headless::defaultDesignInputs();
  const StartupPeaksResult alone = simulateStartupPeaks(in);
  ASSERT_EQ(alone.status, StartupResult::Status::Ok) << alone.message.toStdString();
  for (const lanes::Width& w : lanes::builtWidths()) {
    SCOPED_TRACE(testing::Message() << w.lanes << " lanes");
    if (!w.runsHere) continue;
    Tampered::width = w.stepToEnd;

    Tampered::done = false;
    Tampered::change = [](lanes::SweepRun& s) { s.vcdc = INFINITY; };  // the next current is -inf
    std::vector<StartupPeaksResult> r = simulateStartupPeaksTogether({in, in, in}, &Tampered::step);
    ASSERT_TRUE(Tampered::done);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(Tampered::left.end, lanes::SweepRun::End::Overflow);
    EXPECT_EQ(Tampered::left.failedAt, Tampered::at);
    EXPECT_EQ(Tampered::left.n, Tampered::n);
    EXPECT_EQ(Tampered::left.peakChokeA, double(float(Tampered::chokeBefore)));
    EXPECT_EQ(Tampered::left.peakCapacitorV, double(float(Tampered::capacitorBefore)));
    EXPECT_EQ(r[0].status, StartupResult::Status::Failed);
    EXPECT_TRUE(r[0].message.endsWith(QStringLiteral("Overflow at %1 uSec").arg(Tampered::at)))
        << r[0].message.toStdString();
    expectSamePeaks(r[1], alone);
    expectSamePeaks(r[2], alone);

    Tampered::done = false;
    Tampered::change = [](lanes::SweepRun& s) { s.vcdc = 2e38, s.vr = 2e38; };
    r = simulateStartupPeaksTogether({in, in}, &Tampered::step);
    ASSERT_TRUE(Tampered::done);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_GT(Tampered::left.n, Tampered::n);
    if (Tampered::left.end == lanes::SweepRun::End::Overflow) {
      EXPECT_GT(Tampered::left.failedAt, Tampered::at);
    }
    expectSamePeaks(r[1], alone);
  }
}
