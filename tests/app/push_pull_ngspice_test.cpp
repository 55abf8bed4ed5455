// The 24 V input's push-pull converter of two worked designs of different
// power, as their bills of materials build it, switched in ngspice at the
// battery's lowest, mean and highest voltage (push_pull_spice.h): the bus
// within 2 % of the divider's set point with U2 regulating inside its
// limits, every rectifier diode's reverse peak and every switch's drain peak
// at most 80 % of its rating, the switches' current within their class, and
// consecutive on-times within 5 % of each other once settled (a peak-current
// loop without slope compensation jumps between periods above a duty of one
// half; the secondary's ring at turn-on, undamped, moves the sensed current).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "design_checks.h"
#include "headless/ngspice_run.h"
#include "magnetics/core_table.h"
#include "push_pull_spice.h"
#include "running_app.h"
#include "worked_design.h"

using namespace orv;

namespace orv::test {
// A failing case names its design.
[[maybe_unused]] static void PrintTo(const DesignKey& k, std::ostream* os) { *os << k.name().toStdString(); }
}  // namespace orv::test

namespace {

// A rating's share a part may carry.
constexpr double kDerating = 0.8;
constexpr double kBusTolerance = 0.02;
constexpr double kOnTimeSpread = 0.05;
// U2 regulates: the level it is given stays below its current limit, and
// each conduction ends before the dead time would end it.
constexpr double kLimit = 0.5, kMaxDuty = 0.9, kEdge = 50e-9;

const test::DesignKey kDesigns[] = {
    {"QL4020", "24VDC", "T5 54W HO", "Dual lamp parallel/voltage-mode heating"},
    {"QL4100", "24VDC", "T5 21W", "Dual lamp series/current-mode heating"},
};

class PushPullAgainstNgspice : public testing::TestWithParam<test::DesignKey> {
 protected:
  void SetUp() override {
    if (headless::ngspicePath().isEmpty()) GTEST_SKIP() << "ngspice is not installed";
    ASSERT_EQ(app.app->startup(), AppModel::StartupResult::Running);
  }
  test::RunningApp app{{{"display_graph_op_after_calculate", "0"}}};
};

std::string designName(const testing::TestParamInfo<test::DesignKey>& p) {
  return std::string(p.param.ic) + "_" + std::to_string(p.index);
}

}  // namespace

TEST_P(PushPullAgainstNgspice, TheConverterHoldsItsBusWithinItsPartsRatingsAtSteadyOnTimes) {
  const test::DesignKey& key = GetParam();
  const QString name = key.name();
  SCOPED_TRACE(qPrintable(name));
  ASSERT_TRUE(test::calculateDesign(app, key));
  const auto cores = magnetics::readCoreTable(app.app->database());
  ASSERT_TRUE(cores);
  const test::DesignFacts facts = test::readDesignFacts(app, name, QLatin1String(key.ic), *cores);
  ASSERT_TRUE(facts.transformer);
  QString why;
  const auto c = test::readPushPullCircuit(app, facts, &why);
  ASSERT_TRUE(c) << why.toStdString();

  const double lowest = facts.transformer->minInputV, highest = facts.transformer->maxInputV;
  const double inputs[] = {lowest, (lowest + highest) / 2, highest};
  std::vector<headless::NgspiceJob> jobs;
  for (double vin : inputs) jobs.push_back(test::pushPullJob(*c, vin));
  const auto outcomes = headless::runNgspiceAll(jobs, 300000);

  const char* diodes[] = {"D1", "D2", "D3", "D4", "DCL"};
  for (size_t i = 0; i < std::size(inputs); ++i) {
    SCOPED_TRACE(QStringLiteral("at %1 V").arg(inputs[i]).toStdString());
    const auto r = test::pushPullRunOf(outcomes[i], &why);
    ASSERT_TRUE(r) << why.toStdString();

    EXPECT_LT(std::abs(r->bus / c->setPoint - 1), kBusTolerance) << r->bus << " V for " << c->setPoint << " V";
    EXPECT_LT(r->controlPeak, kLimit) << "U2 runs at its current limit";
    ASSERT_GE(r->onTimes.size(), 40u);
    const double longest = *std::max_element(r->onTimes.begin(), r->onTimes.end());
    const double shortest = *std::min_element(r->onTimes.begin(), r->onTimes.end());
    EXPECT_LT(longest, kMaxDuty * c->period() - kEdge) << "U2 runs at its duty limit";
    for (size_t k = 1; k < r->onTimes.size(); ++k)
      EXPECT_LE(std::abs(r->onTimes[k] - r->onTimes[k - 1]), kOnTimeSpread * r->onTimes[k - 1])
          << "on-times " << r->onTimes[k - 1] * 1e6 << " us then " << r->onTimes[k] * 1e6 << " us";

    for (int d = 0; d < 4; ++d)
      EXPECT_LE(r->reverseV[d], kDerating * c->diodeVolts[d])
          << diodes[d] << " blocks " << r->reverseV[d] << " V, rated " << c->diodeVolts[d] << " V";
    if (c->rcl > 0) {
      EXPECT_LE(r->reverseV[4], kDerating * c->clampDiodeVolts)
          << "DCL blocks " << r->reverseV[4] << " V, rated " << c->clampDiodeVolts << " V";
    }
    for (int q = 0; q < 2; ++q) {
      EXPECT_LE(r->drainV[q], kDerating * c->switchVolts)
          << "Q" << q + 1 << "'s drain reaches " << r->drainV[q] << " V, rated " << c->switchVolts << " V";
      EXPECT_LE(r->drainA[q], c->switchAmps)
          << "Q" << q + 1 << " carries " << r->drainA[q] << " A, a " << c->switchAmps << " A part";
    }
    // The figures, for whoever reads the log.
    std::cout << name.toStdString() << " at " << inputs[i] << " V: bus " << r->bus << " V, secondary "
              << r->secondaryV << " Vpk, D1..D4 reverse " << *std::max_element(r->reverseV, r->reverseV + 4)
              << " V of " << c->diodeVolts[0] << " V, DCL " << r->reverseV[4] << " V, drains "
              << std::max(r->drainV[0], r->drainV[1]) << " V / " << std::max(r->drainA[0], r->drainA[1])
              << " A of " << c->switchVolts << " V / " << c->switchAmps << " A, on-times " << shortest * 1e6
              << " .. " << longest * 1e6 << " us of " << c->period() * 1e6 << " us, control level "
              << r->controlPeak << " V, clamp " << r->clampW << " W, damper " << r->damperW << " W, suppressors "
              << r->suppressorW << " W\n";
  }
}

INSTANTIATE_TEST_SUITE_P(WorkedDesigns, PushPullAgainstNgspice, testing::ValuesIn(kDesigns), designName);
