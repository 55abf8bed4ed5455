// The PFC choke's auxiliary winding and the resistor into the controller's
// zero-current detector: worked designs from the catalogue's buses and
// lines, the resistor at the E24 step above the clamp's current, and the
// inputs no boost stage can have.
#include <gtest/gtest.h>

#include "catalogue/ic/pfc_zero_current.h"

using namespace orv;
using namespace orv::ic;

TEST(PfcZeroCurrent, WindingAndResistorOfWorkedDesigns) {
  struct Case {
    double mainTurns, busV, maxLineV;
    double auxTurns;  // 1.5 x 2.1 V Np / (Vbus - crest), up to whole turns
    double peakV;     // the bus over the ratio
    double ohms;      // E24 at or above peakV / (0.95 x 3 mA)
    double pinA;      // peakV / (0.95 ohms)
    double watts;     // peakV^2 / (4 ohms)
    const char* rating;
  } cases[] = {
      // 25.2 V of headroom behind 265 V: 7.49 turns; 18.7 kOhm needed, 22k
      // is the nearest E24 but 20k the one at or above it
      {60, 400, 265, 8, 53.333333, 20000, 2.807018e-3, 0.0355556, "0.25W, 200V"},
      // 125.2 V: 2.06 turns up to 3
      {82, 500, 265, 3, 18.292683, 6800, 2.831685e-3, 0.0123023, "0.25W, 200V"},
      {45, 300, 140, 2, 13.333333, 4700, 2.986189e-3, 0.0094563, "0.25W, 200V"},
      // a few main turns far above the line's crest: never below one turn
      {10, 400, 120, 1, 40, 15000, 2.807018e-3, 0.0266667, "0.25W, 200V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainTurns);
    const Num na = zcd::auxTurns(c.mainTurns, c.busV, c.maxLineV);
    EXPECT_EQ(na.v(), c.auxTurns);
    const Num peak = zcd::auxPeakVoltage(c.mainTurns, na, c.busV, c.maxLineV);
    EXPECT_NEAR(peak.v(), c.peakV, 1e-5);
    // The winding swings at least 1.5 times the arming threshold at the
    // highest line's crest.
    EXPECT_GE((c.busV - 1.4142136 * c.maxLineV) * na.v() / c.mainTurns, 1.5 * zcd::kArmingThreshold);
    const Num r = zcd::seriesResistor(peak);
    EXPECT_DOUBLE_EQ(r.v(), c.ohms);
    EXPECT_NEAR(zcd::pinCurrent(peak, r).v(), c.pinA, 1e-9);
    EXPECT_LE(zcd::pinCurrent(peak, r).v(), zcd::kClampCurrent);
    EXPECT_NEAR(zcd::seriesResistorPower(peak, r).v(), c.watts, 1e-7);
    EXPECT_EQ(zcd::seriesResistorRating(peak, r), QString::fromLatin1(c.rating));
  }
}

TEST(PfcZeroCurrent, ResistorRatingTakesTheSwingAtEightyPercentOfItsWorkingVoltage) {
  struct Case {
    double peakV, ohms;
    const char* rating;
  } cases[] = {
      {160, 56000, "0.25W, 200V"},  // 80 % of 200 V; 0.11 W, rated for 0.23 W
      {161, 56000, "0.5W, 350V"},   // above 80 %, though 0.25 W would take 0.23 W
      {60, 6800, "0.5W, 350V"},     // 0.13 W: twice it is above 0.25 W
  };
  for (const Case& c : cases)
    EXPECT_EQ(zcd::seriesResistorRating(c.peakV, c.ohms), QString::fromLatin1(c.rating)) << c.peakV;
  // 2.2 W in 330 Ohm: twice it is more than a 3 W part takes.
  EXPECT_THROW(zcd::seriesResistorRating(53.3, 330), VbError);
}

TEST(PfcZeroCurrent, NoBoostStageOrNoWindingRaises) {
  // A bus at or below the highest line's crest (374.8 V behind 265 V).
  EXPECT_THROW(zcd::auxTurns(60, 374, 265), VbError);
  EXPECT_THROW(zcd::auxTurns(60, 300, 265), VbError);
  for (double turns : {0.0, -5.0}) EXPECT_THROW(zcd::auxTurns(turns, 400, 265), VbError) << turns;
  EXPECT_THROW(zcd::auxPeakVoltage(0, 8, 400, 265), VbError);
  for (double v : {0.0, -1.0}) EXPECT_THROW(zcd::seriesResistor(v), VbError) << v;
  EXPECT_THROW(zcd::seriesResistorPower(50, 0), VbError);
}
