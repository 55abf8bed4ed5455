// The push-pull converter's output choke LOUT, designed with the chokes'
// rules on the shipped cores: its inductance from the ripple, RS as the
// component calculation picks it, the current limit it is held below the
// field at, and the winding the bill names.
#include <gtest/gtest.h>

#include <cmath>

#include "magnetics/output_choke_design.h"

namespace orv::magnetics {
namespace {

CoreRow core(const char* name, double le, double ae, double cf, double wa, double gmax) {
  return CoreRow{QString::fromLatin1(name), Value(le), Value(ae), Value(cf), Value(wa), Value(gmax)};
}

// The shipped table from E 25/13/7 up (55_magnetics.sql).
const std::vector<CoreRow> kCores{
    core("E 25/13/7", 57.8, 51.8, 1.114, 52.4, 1.9),        core("E 30/15/7", 65.6, 60.1, 1.092, 71.0, 1.8),
    core("E 32/16/9", 74.3, 83.2, 0.894, 88.6, 2.4),        core("ETD 29/16/10", 72.0, 76.0, 0.947, 97.0, 2.4),
    core("ETD 34/17/11", 78.6, 97.1, 0.809, 123.0, 2.8),    core("ETD 39/20/13", 92.2, 125.0, 0.737, 177.0, 3.0)};

// 20..28 V onto a 400 V bus.
OutputChokeInputs dc24(double ip, double hz) { return {ip, 20, 28, 400, hz}; }

// AL (H) of a core row at a gap, as the chokes are designed.
double alOf(const CoreRow& c, double gapMm) {
  return 1.257e-9 * (2000 / (1 + 2000 * gapMm / c.le.toDouble())) / c.cf.toDouble();
}

TEST(OutputChokeDesign, WorkedDesigns) {
  struct Case {
    double ip, hz;
    double henries, rs, limit;  // the bill's inductance, its RS, the current it is rated at
    const char* bom;
  } cases[] = {
      // 80 W (Ip 4.44 A) at 42 kHz: half the 0.222 A bus current of ripple
      // at 28 V, 400 x 0.429 / (84 kHz x 0.111 A) = 18.4 mH; RS 0.5 V over
      // 1.25 x (7.38 A + the ramp's 4.37 A) = 34.0 mOhm, 33 mOhm in E24,
      // whose highest trip 0.55 / (0.99 x 0.033) = 16.8 A is 0.674 A
      // through 25:1, rated 0.68 A. 0.224 A rms: 0.3 mm. 489 turns with a
      // 2 mm gap on ETD 39/20/13 (AL 76.9 nH) reach 204 mT there; no smaller
      // core takes the turns below 0.3 T.
      {4.44, 42000, 0.0184, 0.033, 0.68, "ETD 39/20/13 489T 0.3mm gap 2mm"},
      // 16 W (Ip 0.89 A) at 40.8 kHz: 94.4 mH, RS 160 mOhm: 0.14 A; 551
      // turns of 0.2 mm with a 0.3 mm gap on E 32/16/9 (AL 310 nH), 287 mT
      // there.
      {0.89, 40810, 0.0944, 0.16, 0.14, "E 32/16/9 551T 0.2mm gap 0.3mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ip);
    const OutputChokeResult r = designOutputChoke(dc24(c.ip, c.hz), kCores);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_NEAR(r.inductanceH, c.henries, 1e-12);
    EXPECT_NEAR(r.senseOhms, c.rs, 1e-12);
    EXPECT_NEAR(r.limitA, c.limit, 1e-12);
    EXPECT_EQ(r.bomValue, QLatin1String(c.bom));
    // Wound as the text says it stays below 0.3 T at the limit, within the
    // inductance, on its former.
    const auto w = readOutputChokeWinding(r.bomValue);
    ASSERT_TRUE(w);
    const CoreRow& k = kCores[static_cast<size_t>(findCore(kCores, w->core))];
    const double al = alOf(k, w->gapMm);
    EXPECT_LT(w->turns * al * c.limit / (k.ae.toDouble() * 1e-6), 0.3);
    EXPECT_LE(w->turns * w->turns * al, c.henries * (1 + 1e-9));
    EXPECT_GT((w->turns + 1) * (w->turns + 1) * al, c.henries);
    EXPECT_LE(w->turns * M_PI * w->wireMm * w->wireMm / 0.8, k.windingArea.toDouble());
    // The wire carries the bus current with its ripple at 5 A/mm^2.
    EXPECT_LE(r.rmsA / (M_PI / 4 * w->wireMm * w->wireMm), 5.0);
    EXPECT_GT(r.rmsA, c.ip * 20 / 400);
    EXPECT_EQ(r.winding.fluxCurrentA, c.limit);
  }
}

// A converter with no current, voltage or frequency has no choke, and one
// no core of the table can wind is said, never a design.
TEST(OutputChokeDesign, WhatCannotBeWoundIsAFailure) {
  for (const OutputChokeInputs& in : {dc24(4.44, 0), dc24(0, 42000), OutputChokeInputs{4.44, 20, 28, 0, 42000}}) {
    const OutputChokeResult r = designOutputChoke(in, kCores);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(QLatin1String(output_choke_msg::kCalculationError))) << r.message.toStdString();
    EXPECT_TRUE(r.bomValue.isEmpty());
  }
  // 80 W on the smallest core alone.
  const OutputChokeResult small = designOutputChoke(dc24(4.44, 42000), {kCores.front()});
  EXPECT_FALSE(small.ok);
  EXPECT_EQ(small.message, QStringLiteral("Output Choke Calculation error¬No Solution Found"));
}

TEST(OutputChokeDesign, TheWindingReadsBackFromItsText) {
  const auto w = readOutputChokeWinding(QStringLiteral("ETD 39/20/13 489T 0.3mm gap 2mm"));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->core, QStringLiteral("ETD 39/20/13"));
  EXPECT_EQ(w->turns, 489);
  EXPECT_DOUBLE_EQ(w->wireMm, 0.3);
  EXPECT_DOUBLE_EQ(w->gapMm, 2.0);
  for (const char* text : {"", "18.4 mH", "489T 0.3mm gap 2mm", "ETD 39/20/13 489T 0.3mm"})
    EXPECT_FALSE(readOutputChokeWinding(QLatin1String(text))) << text;
}

}  // namespace
}  // namespace orv::magnetics
