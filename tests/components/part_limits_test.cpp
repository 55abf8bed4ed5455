// What a design's parts stand of the bus and the line, from the largest
// ratings their rows offer: worked values by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "components/part_limits.h"
#include "qstring_print.h"

using namespace orv;
using namespace orv::components;

namespace {

RatingTexts texts(const char* rating, const char* value = "", const char* code = "") {
  return {QString::fromLatin1(rating), QString::fromLatin1(value), QString(), QString::fromLatin1(code)};
}

OfferedPart rated(const char* ref, const char* rating, const char* value = "", const char* code = "") {
  return {QString::fromLatin1(ref), largestRating(texts(rating, value, code))};
}

// The half-bridge switches' row writes their class by script: 400, 500 or 650 V.
const char* const kSwitchClasses =
    "If bus <= 350 Then $\"rating\", \"400V\" Else If bus <= 450 Then $\"rating\", \"500V\" Else $\"rating\", \"650V\"";

}  // namespace

TEST(PartLimits, TheLargestRatingARowNames) {
  struct Case {
    const char* reference;
    RatingTexts texts;
    double volts;  // 0: none
    bool ac;
  } cases[] = {
      {"MHS", texts("", "", kSwitchClasses), 650, false},
      {"RFB1", texts("0.5W, 350V"), 350, false},
      {"RV1", texts("10mm disc", "275VAC"), 275, true},
      {"CX", texts("1.2kV"), 1200, false},
      {"CT", texts("50V C0G"), 50, false},
      {"RCS", texts("2W"), 0, false},
      {"L1", texts(""), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    const auto r = largestRating(c.texts);
    ASSERT_EQ(r.has_value(), c.volts > 0);
    if (!r) continue;
    EXPECT_DOUBLE_EQ(r->volts, c.volts);
    EXPECT_EQ(r->ac, c.ac);
  }
}

// The highest bus: the least of the bus parts' ratings over the share of
// the bus they carry; the highest line: the line parts' VAC ratings, their
// DC ratings at the line's peak, and what the bus parts allow at the bus
// the line makes (its peak, twice it behind a doubler).
TEST(PartLimits, TheHighestBusAndLineOfADesignsParts) {
  const double r2 = std::sqrt(2.0);
  struct Case {
    const char* what;
    InputKind kind;
    std::vector<OfferedPart> parts;
    double bus;
    const char* busPart;
    double line;
    const char* linePart;
  } cases[] = {
      // 120VAC/400VDC: CBUS holds 500 V; C1 275 VAC, BR1 600 V at
      // 424 V rms, CBUS 500 V at the line's peak 354 V rms.
      {"a PFC input's bus capacitor",
       InputKind::Pfc,
       {rated("MHS", "", "", kSwitchClasses), rated("CBUS", "500V"), rated("CDC", "630V"), rated("C1", "275VAC"),
        rated("BR1", "600V"), rated("RT", "")},
       500, "CBUS", 275, "C1"},
      // 90 to 265VAC/500VDC: two 400 V capacitors hold 800 V, the 650 V
      // switches 650 V, the start-up resistor 750 V.
      {"two bus capacitors in series",
       InputKind::Pfc,
       {rated("CBUS1", "400V"), rated("CBUS2", "400V"), rated("MHS", "", "", kSwitchClasses),
        rated("RSUPPLY", "3W, 750V"), rated("RV1", "10mm disc", "275VAC")},
       650, "MHS", 275, "RV1"},
      // 120VAC voltage doubler: each capacitor holds one peak, 250 V,
      // 177 V rms; the switches twice the peak.
      {"a doubler",
       InputKind::Doubler,
       {rated("MHS", "", "", kSwitchClasses), rated("CBUS1", "250V"), rated("D1", "1000V")},
       500, "CBUS1", 250 / r2, "CBUS1"},
      // 230VAC full-bridge rectifier: the bus capacitor at the line's peak.
      {"a rectifier", InputKind::Rectifier, {rated("CBUS", "450V")}, 450, "CBUS", 450 / r2, "CBUS"},
      // 24VDC: the push-pull switches block twice the battery; the bus is
      // the converter's.
      {"a battery",
       InputKind::Battery,
       {rated("Q1", "150V"), rated("CBUS", "500V"), rated("D1", "1000V"), rated("F1", "32VDC")},
       500, "CBUS", 75, "Q1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StandLimits l = standLimits(c.parts, c.kind);
    EXPECT_NEAR(l.bus.volts, c.bus, 1e-9);
    EXPECT_EQ(l.bus.part, c.busPart);
    EXPECT_NEAR(l.line.volts, c.line, 1e-9);
    EXPECT_EQ(l.line.part, c.linePart);
  }
  // Parts that name no voltage set no limit.
  const StandLimits none = standLimits({rated("RT", ""), rated("L1", "1.0A")}, InputKind::Pfc);
  EXPECT_FALSE(none.bus.known());
  EXPECT_FALSE(none.line.known());
}

// A designator is of a stem where it is the stem and digits after it alone.
TEST(PartLimits, ADesignatorIsOfAStemFollowedByDigitsAlone) {
  struct Case {
    const char* ref;
    const char* stem;
    bool of;
  } cases[] = {
      {"CRES", "CRES", true}, {"CRES2", "CRES", true}, {"CRES12", "CRES", true}, {"CRE", "CRES", false},
      {"CRESA", "CRES", false}, {"CRES2A", "CRES", false}, {"cres1", "CRES", false}, {"D1", "D", true},
      {"DZ1", "D", false}, {"", "D", false}, {"R1", "", false}, {"12", "", true}, {"", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(named(QString::fromLatin1(c.ref), c.stem), c.of) << c.ref << " " << c.stem;
  EXPECT_FALSE(named(QString::fromUtf8("D\u00b9"), "D"));  // a superscript one is no digit of a designator
}
