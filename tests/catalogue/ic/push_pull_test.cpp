// The push-pull converter's members on a worked design: 80 W from 20..28 V
// onto a 400 V bus at 42 kHz (T1 11+11 turns over 275, Ip = 4.44 A): the
// conduction current Ip / 0.8 = 5.55 A, the full-load peak 7.38 A with half
// the choke's ripple and the magnetising current. Its 18.4 mH choke's
// current falls at 25 x 400 V / 18.4 mH = 0.543 A/us seen through T1; U2's
// ramp rises at half that, which over 0.9 of the 11.9 us oscillator period
// (and the valley's 1 V of the 2 V swing on top) stands for 4.37 A of RS:
// the current limit 1.25 times the peak and the ramp, 14.69 A.
#include <gtest/gtest.h>

#include "catalogue/ic/push_pull.h"
#include "ic_test_support.h"

using namespace orv;
using namespace orv::ic;
using namespace orv::ic::test;

namespace {
// The ramp of the worked design, as primary amperes over RS.
const double kRamp = 0.5 * 25 * 400 / 0.0184 * (0.9 / (2 * 42000)) * 1.5;

// The numbers, then the output choke's winding as the transformer designer
// names it.
std::vector<Value> withWinding(std::initializer_list<double> xs, const Value& winding) {
  std::vector<Value> v = values(xs);
  v.push_back(winding);
  return v;
}
std::vector<Value> withWinding(std::initializer_list<double> xs, const char* winding) {
  return withWinding(xs, Value(QString::fromLatin1(winding)));
}
}  // namespace

TEST(PushPullMembers, PeakRampAndLimitOfThePrimary) {
  EXPECT_DOUBLE_EQ(push_pull::fullLoadPeak(4.44).v(), 4.44 * 1.6625);
  EXPECT_NEAR(kRamp, 4.367, 1e-3);
  EXPECT_NEAR(push_pull::rampCurrent(0.0184, 20, 400, 42000).v(), kRamp, 1e-12);
  EXPECT_NEAR(push_pull::tripCurrent(4.44, 0.0184, 20, 400, 42000).v(), 1.25 * (4.44 * 1.6625 + kRamp), 1e-12);
  // 0.55 V over 0.99 x 33 mOhm.
  EXPECT_NEAR(push_pull::highestTrip(0.033).v(), 0.55 / (0.99 * 0.033), 1e-12);
}

TEST(PushPullMembers, TheConvertersPartsOfAWorkedDesign) {
  runMemberCases({
      // 0.5 V at 14.69 A, 34.0 mOhm; Ip^2 / 0.8 x R = 0.84 W, twice it 1.68
      // W. (At 1.25 times the peak alone, 54.2 mOhm, the limit tripped below
      // the peak and the ramp: the converter could not make its power at
      // 20 V.) The power classes at their edges, each choke for 0.5 of its
      // current: 1.54 A gives 0.29 W, rated 1 W; 0.3 A 0.06 W, 0.25 W;
      // 10 A 1.9 W, twice it 3.8 W: 5 W.
      {"component_RSxPushPull", values({4.44, 0.0184, 20, 400, 42000}),
       {{0, 0.5 / (1.25 * (4.44 * 1.6625 + kRamp))}, {1, "2W"}}},
      {"component_RSxPushPull", values({1.54, 0.0184 * 4.44 / 1.54, 20, 400, 42000}),
       {{0, 0.5 / (1.25 * (1.54 * 1.6625 + kRamp * 1.54 / 4.44))}, {1, "1W"}}},
      {"component_RSxPushPull", values({0.3, 0.0184 * 4.44 / 0.3, 20, 400, 42000}),
       {{0, 0.5 / (1.25 * (0.3 * 1.6625 + kRamp * 0.3 / 4.44))}, {1, "0.25W"}}},
      {"component_RSxPushPull", values({10, 0.0184 * 4.44 / 10, 20, 400, 42000}),
       {{0, 0.5 / (1.25 * (10 * 1.6625 + kRamp * 10 / 4.44))}, {1, "5W"}}},
      // RS 33 mOhm: the down-slope at CS 33 mOhm x 0.543 A/us; RAMP's 2 V over
      // 0.9 x 11 us = 0.202 V/us; half the down-slope is 1/22.5 of it: RSLOPE
      // 22.5 kOhm over RCSF's 1 kOhm.
      {"component_RSLOPExPushPull", values({0.033, 0.0184, 20, 400, 11000, 1e-9}),
       {{0, 1000 * 0.0184 * (2 / (0.9 * 11000 * 1e-9)) / (0.5 * 0.033 * 25 * 400)}}},
      // The switches' class: 33 mOhm lets up to 16.8 A through, 20 A parts;
      // 22 mOhm 25.3 A, 30 A parts; 12 mOhm 46.3 A, 60 A parts.
      {"component_QxPushPull", values({0.033}), {{0, 20.0}}},
      {"component_QxPushPull", values({0.022}), {{0, 30.0}}},
      {"component_QxPushPull", values({0.012}), {{0, 60.0}}},
      // The duty at 28 V, 0.571, is the nearest to 0.5: 5.55 A x sqrt(0.571 x
      // 0.429) = 2.75 A rms, more than one part's 2 A: two in parallel, 1.37
      // A each; 5.55 x 0.2449 / (2 x 42 kHz x 0.2 V) = 80.9 uF, 40.5 uF
      // each, 47 uF (E6 at or above); the third place is not fitted. 50 V:
      // 28 V is 56 % of it. (One part was asked for the whole 2.8 A.)
      {"component_CIN1xPushPull", values({4.44, 20, 28, 42000}), {{0, 47e-6}, {1, "50V, 1.4A rms"}}},
      {"component_CIN2xPushPull", values({4.44, 20, 28, 42000}), {{0, 47e-6}, {1, "50V, 1.4A rms"}}},
      {"component_CIN3xPushPull", values({4.44, 20, 28, 42000}), {{0, "Do Not Place"}}},
      // With the battery at 20 V all the way the duty stays 0.8: 5.55 x 0.4 =
      // 2.22 A, 1.11 A each of two; 20 V is 57 % of 35 V. The 52.9 uF of the
      // ripple rule at 42 kHz, 26.4 uF each, are 33 uF parts; at 84 kHz the
      // bulk of 47 uF stays, 23.5 uF each: 33 uF.
      {"component_CIN1xPushPull", values({4.44, 20, 20, 42000}), {{0, 33e-6}, {1, "35V, 1.2A rms"}}},
      {"component_CIN2xPushPull", values({4.44, 20, 20, 84000}), {{0, 33e-6}, {1, "35V, 1.2A rms"}}},
      // 1.54 A: 0.95 A rms, one part of the bulk's 47 uF, the others not
      // fitted.
      {"component_CIN1xPushPull", values({1.54, 20, 28, 42000}), {{0, 47e-6}, {1, "50V, 1.0A rms"}}},
      {"component_CIN2xPushPull", values({1.54, 20, 28, 42000}), {{0, "Do Not Place"}}},
      // 8 A: 10 A x 0.4949 = 4.95 A rms, three parts of 1.65 A; 146 uF, 48.6
      // uF each: 68 uF.
      {"component_CIN3xPushPull", values({8, 20, 28, 42000}), {{0, 68e-6}, {1, "50V, 1.7A rms"}}},
      // Half the bus current, 0.111 A, of ripple at 28 V: 400 x 0.429 / (84 kHz x
      // 0.0555 A) = 18.4 mH; the current limit through 25:1, 0.588 A.
      {"component_LOUTxPushPull", values({4.44, 20, 28, 400, 42000}), {{0, 0.0184}, {1, "0.59 Apk"}}},
      // RS 68 mOhm lets up to 0.55 / (0.99 x 0.068) = 8.17 A through the
      // primary, 0.327 A through 25:1; the line names the winding the
      // transformer designer gave the choke for that current.
      {"component_LOUTAtLimit", withWinding({0.0238, 0.068, 20, 400}, "E 30/15/7 376T 0.2mm gap 0.4mm"),
       {{0, 0.0238}, {1, "0.33 Apk current limit, E 30/15/7 376T 0.2mm gap 0.4mm"}}},
      // 39 mOhm: 14.2 A, 0.57 A.
      {"component_LOUTAtLimit", withWinding({0.0101, 0.039, 20, 400}, "E 25/13/7 212T 0.3mm gap 0.5mm"),
       {{0, 0.0101}, {1, "0.57 Apk current limit, E 25/13/7 212T 0.3mm gap 0.5mm"}}},
      // Stand-off 64 V above 1.1 x 56 V, clamping at 103 V. 11 turns per
      // half: 0.605 uH; 1.65e-5 J at 7.38 A, 0.69 W at 42 kHz, 1.52 W with
      // the supply's share 103 / 47.
      {"component_TVSxPushPull", values({4.44, 20, 28, 400, 42000, 275}),
       {{0, "64V"}, {1, "Vc 103V, 1500W, 1.6W avg"}}},
      // The clamp at 0.7 x 1200 V = 840 V over the flat top 25 x 28 V = 700 V:
      // the ring of 30 pF gives it 30 pF x (700^2 - 140^2) / 2 x 840 / 140 =
      // 42.3 uJ a turn-on, 3.85 W at 1 / (11 kOhm x 1 nF) = 90.9 kHz; 440 V x
      // 840 V over it: 96.0 kOhm, two of 47 kOhm (E24 at or below 48.0
      // kOhm), each 1.03 W, rated 3 W. At 83.3 kHz: 104.8 kOhm, two of 51
      // kOhm, 0.95 W each, 2 W.
      {"component_RCLxPushPull", values({20, 28, 400, 11000, 1e-9}), {{0, 47000.0}, {1, "3W"}}},
      {"component_RCLxPushPull", values({20, 28, 400, 12000, 1e-9}), {{0, 51000.0}, {1, "2W"}}},
      // The damper: the leakage 5 nH x 225^2 = 253 uH over 30 pF, 2.90 kOhm: 3
      // kOhm; 325 turns 4.20 kOhm: 4.3 kOhm. 10 pF x (700 V)^2 at 90.9 kHz,
      // 0.45 W, rated 1 W; at 147 kHz (6.8 kOhm) 0.72 W, 2 W.
      {"component_RSNxPushPull", values({225, 20, 28, 400, 11000, 1e-9}), {{0, 3000.0}, {1, "1W, 1kV"}}},
      {"component_RSNxPushPull", values({325, 20, 28, 400, 6800, 1e-9}), {{0, 4300.0}, {1, "2W, 1kV"}}},
      // 2.5 V from 2 x 1.2 MOhm: 2.4 MOhm x 2.5 / 397.5.
      {"component_RFB3xPushPull", values({400, 1.2e6, 1.2e6}), {{0, 2.4e6 * 2.5 / 397.5}}},
      // 1 / (2 x 42 kHz x 1 nF) = 11.9 kOhm: the E24 value below it, 11 kOhm
      // (45.5 kHz); the nearest, 12 kOhm, would run T1 at 41.7 kHz.
      {"component_RT2xPushPull", values({1e-9, 42000}), {{0, 11000.0}}},
      // An exact E24 value stays.
      {"component_RT2xPushPull", values({1e-9, 1 / (2 * 1e-9 * 12000.0)}), {{0, 12000.0}}},
  });
}

TEST(PushPullMembers, WhatNoPartCanTakeIsAFailure) {
  const struct {
    const char* member;
    std::initializer_list<double> args;
  } cases[] = {
      // A 100 V battery: no suppressor stands off 220 V, no listed electrolytic takes it.
      {"component_TVSxPushPull", {4.44, 80, 100, 400, 42000, 275}},
      {"component_CIN1xPushPull", {4.44, 80, 100, 42000}},
      // 10 A: 6.2 A rms, more than the three places' 2 A each.
      {"component_CIN1xPushPull", {10, 20, 28, 42000}},
      {"component_CIN3xPushPull", {10, 20, 28, 42000}},
      // 10 W of leakage is beyond the 5000 W class run at half its 8 W.
      {"component_TVSxPushPull", {20, 20, 28, 400, 42000, 550}},
      // No frequency, no choke: no ramp to size them for.
      {"component_RSxPushPull", {4.44, 0.0184, 20, 400, 0}},
      {"component_RSxPushPull", {4.44, 0, 20, 400, 42000}},
      {"component_RSLOPExPushPull", {0, 0.0184, 20, 400, 11000, 1e-9}},
      // 5 mOhm lets 111 A through, beyond every class.
      {"component_QxPushPull", {0.005}},
      {"component_RT2xPushPull", {1e-9, 0}},
      // A 36 V battery: its flat top of 900 V is above the clamp's 840 V.
      {"component_RCLxPushPull", {20, 36, 400, 11000, 1e-9}},
      {"component_RCLxPushPull", {20, 28, 400, 11000, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    EXPECT_EQ(call(kGenericOnly, c.member, c.args).status, Dispatch::Status::Failed);
  }
  // An output choke the designer could not wind (no winding text) is no
  // line: it was "0.33 Apk", an inductance nobody could order or wind.
  for (const Value& none : {Value(), Value(QStringLiteral("  "))})
    EXPECT_EQ(call(kGenericOnly, "component_LOUTAtLimit", withWinding({0.0238, 0.068, 20, 400}, none)).status,
              Dispatch::Status::Failed);
}

// The clamp's crest for its resistors: 2 x 47 kOhm at 90.9 kHz hold 838 V
// (below the 840 V designed for, E24 at or below), 2 x 100 kOhm hold more,
// a capacitance of twice the estimate lifts it (still within 80 % of the
// 1200 V rectifier); resistors that barely load the clamp let the crest
// reach twice the flat top, 1400 V, as no clamp would.
TEST(PushPullMembers, TheClampsCrestForItsResistors) {
  const auto at = [](double rcl, double c) { return push_pull::clampPoint(rcl, 20, 28, 400, 1 / 11e-6, c); };
  const auto designed = at(94000, 30e-12);
  ASSERT_TRUE(designed);
  EXPECT_NEAR(designed->crest.v(), 837.9, 0.1);
  EXPECT_NEAR(designed->watts.v(), (designed->crest.v() - 400) * designed->crest.v() / 94000, 1e-3);
  EXPECT_GT(at(200000, 30e-12)->crest.v(), designed->crest.v());
  EXPECT_GT(at(94000, 60e-12)->crest.v(), designed->crest.v());
  EXPECT_LT(at(94000, 60e-12)->crest.v(), 0.8 * 1200);
  EXPECT_NEAR(at(1e12, 30e-12)->crest.v(), 1400, 0.01);
}
