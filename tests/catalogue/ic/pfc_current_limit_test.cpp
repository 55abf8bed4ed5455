// The PFC switch's current limit: the sense resistor a design peak gets and
// the most it lets through, worked for catalogue peaks at the edges of the
// E24 steps.
#include <gtest/gtest.h>

#include "catalogue/ic/pfc_current_limit.h"

using namespace orv;

TEST(PfcCurrentLimit, SenseResistorAndHighestTripOfADesignPeak) {
  struct Case {
    double peakA;
    double rsOhms;   // nearest E24 of 0.5 / (1.2 peak)
    double tripA;    // 0.55 / (0.99 RS)
  } cases[] = {
      {0.5, 0.82, 0.677506},  // 0.833 Ohm: 1.355 times the peak
      {0.8, 0.51, 1.089325},  // 0.521 Ohm
      {3.0, 0.13, 4.273504},  // 0.139 Ohm, nearer 0.13 than 0.15: 1.42 times
      {5.3, 0.082, 6.775068}, // 0.0786 Ohm, nearer 0.082 than 0.075: 1.28 times
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.peakA);
    EXPECT_DOUBLE_EQ(ic::pfcSenseResistor(c.peakA).v(), c.rsOhms);
    EXPECT_NEAR(ic::pfcHighestTrip(c.rsOhms).v(), c.tripA, 1e-6);
    EXPECT_NEAR(ic::pfcLimitCurrent(c.peakA).v(), c.tripA, 1e-6);
    EXPECT_GT(ic::pfcLimitCurrent(c.peakA).v(), 1.25 * c.peakA);
  }
}

TEST(PfcCurrentLimit, NoPeakOrNoResistorRaises) {
  for (double peak : {0.0, -1.0}) EXPECT_THROW(ic::pfcSenseResistor(peak), VbError) << peak;
  EXPECT_THROW(ic::pfcLimitCurrent(0.0), VbError);
  EXPECT_THROW(ic::pfcHighestTrip(0.0), VbError);
}
