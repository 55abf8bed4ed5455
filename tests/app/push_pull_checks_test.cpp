// The push-pull converter checks of the whole-catalogue walk on designs made
// up here: the bus an open-loop converter lets follow the battery, a ratio
// that cannot reach the bus at the lowest input within the duty limit, a
// divider that sets another bus, an oscillator below T1's frequency, and
// the parts on both sides of T1 against what they carry.
#include <gtest/gtest.h>

#include "bom_checks.h"
#include "design_checks.h"
#include "made_up_design.h"
#include "push_pull_checks.h"
#include "qstring_print.h"

using namespace orv;
using namespace orv::test;
using components::ComponentVariable;

namespace {

// A 400 V bus from 20..28 V: T1 11+11 turns over 275 (25:1, the bus at the
// lowest input at a duty of 0.8), switched at 42 kHz; U2 holds 402.5 V from
// 2 x 1.2 MOhm over 15 kOhm and runs at 1/(2 x 11 kOhm x 1 nF) = 45.5 kHz.
// 80 W: Ip 4.44 A, the secondary's 0.222 A into an 18.4 mH choke, two
// input capacitors of 47 uF sharing the battery side's ripple; RS 33
// mOhm with its ramp through 22 kOhm over 1 kOhm; 1200 V rectifiers under
// a clamp of 2 x 47 kOhm into the bus and a damper of 3.6 kOhm and 10 pF.
const char* const kInsulation =
    "polyester tape 0.05mm: 1 layer per secondary layer, 3 between windings, 2mm margins";

// The baseline of the cases below: as it stands it draws no fault from the checks they run, so a
// fault in a case comes from the one change made to it. Several margins are narrow (1.35 A in
// input capacitors rated 1.4 A, 0.4455 W in a damper resistor that may take 0.5 W), so a new
// figure here can upset cases that do not mention it.
DesignFacts converter() {
  DesignFacts d;
  d.name = "made up";
  d.inputKey = QStringLiteral("DC24");
  d.busV = 400;
  // The same highest battery voltage as t.maxInputV below; a design for another range changes
  // both.
  d.maxLineV = 28;
  TransformerFacts t;
  t.minInputV = 20;
  t.maxInputV = 28;
  t.outputV = 400;
  t.frequencyKHz = 42;
  // The turns ratio the cases expect follows this text, while the insulation is told by T1's entry
  // in the parts. The winding therefore stands twice, and a case that rewinds T1 for its ratio
  // changes only this one.
  t.bomText = QStringLiteral("11T+11T, 275T");
  t.primaryCurrentA = 4.44;
  // 80 W at 400 V is 0.2 A on the bus; over a duty of 0.9 it becomes 0.222 A while the secondary
  // conducts. Through 25:1 that is the 5.556 A pulse the input capacitor cases expect.
  t.secondaryCurrentA = 80 / (0.9 * 400);
  d.transformer = t;
  // Each reference occurs once, which set() relies on. CIN3 is listed but not placed: counted as a
  // third capacitor it would bring each share of the ripple down from 1.35 A to 0.90 A and hide an
  // underrated part.
  d.parts = {part("T1", Value("11T+11T, 275T"), "", kInsulation), part("U2", Value("QP201"), ""),          part("RFB1", Value(1.2e6), "Ohm", "0.5W, 350V"),
             part("RFB2", Value(1.2e6), "Ohm", "0.5W, 350V"), part("RFB3", Value(15e3), "Ohm", "0.25W"),
             part("RT2", Value(11e3), "Ohm"),          part("CT2", Value(1e-9), "F", "50V C0G"),
             part("CIN1", Value(47e-6), "F", "50V, 1.4A rms"), part("CIN2", Value(47e-6), "F", "50V, 1.4A rms"),
             part("CIN3", Value("Do Not Place"), "F"),
             part("TVS1", Value("64V"), "", "Vc 103V, 1500W"), part("TVS2", Value("64V"), "", "Vc 103V, 1500W"),
             part("Q1", Value(20.0), "A", "150V"),       part("Q2", Value(20.0), "A", "150V"),
             part("D1", Value(1.0), "A", "1200V"),       part("D2", Value(1.0), "A", "1200V"),
             part("D3", Value(1.0), "A", "1200V"),       part("D4", Value(1.0), "A", "1200V"),
             part("DCL", Value(1.0), "A", "1200V"),      part("CCL", Value(2.2e-9), "F", "1600V", "10%"),
             part("RCL1", Value(47e3), "Ohm", "3W", "5%"), part("RCL2", Value(47e3), "Ohm", "3W", "5%"),
             part("RSN", Value(3.6e3), "Ohm", "1W, 1kV", "5%"), part("CSN", Value(10e-12), "F", "2kV", "10%"),
             part("CVCC2", Value(100e-9), "F", "50V X7R", "10%", "Ceramic Capacitor"),
             part("RS", Value(0.033), "Ohm", "3W", "1%"),      part("RCSF", Value(1e3), "Ohm", "0.25W", "1%"),
             part("RSLOPE", Value(22e3), "Ohm", "0.25W", "1%"), part("LOUT", Value(0.0184), "H", "0.37 Apk")};
  return d;
}

// Changes a part in place and leaves its description and tolerance alone. Without a rating
// argument the old rating stays, while an empty string clears it. A reference that is not in the
// bill changes nothing and raises no error, so a misspelt one shows only as a case whose expected
// fault does not come.
void set(DesignFacts& d, const char* ref, Value value, const char* rating = nullptr) {
  for (ComponentVariable& v : d.parts)
    if (v.reference == QLatin1String(ref)) {
      // The value is moved out at the first match, so a second part of the same reference would
      // get what the move left behind.
      v.value = std::move(value);
      if (rating) v.rating = QLatin1String(rating);
    }
}

// Takes a part off the bill altogether, unlike a value of "Do Not Place", which keeps its line. A
// reference that is not there is passed over silently.
void drop(DesignFacts& d, const char* ref) {
  std::erase_if(d.parts, [&](const ComponentVariable& v) { return v.reference == QLatin1String(ref); });
}

}  // namespace

// Follows one design through regulation, then open loop, then as another kind of input, so that
// the duty, the bus and the highest bus are held to the same figures.
TEST(PushPullChecks, TheBusAtTheLowestMeanAndHighestInput) {
  const DesignFacts d = converter();
  const auto c = pushPullBus(d);
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->regulated);
  EXPECT_DOUBLE_EQ(c->ratio, 25);
  // 2.5 V x (1 + 2.4 MOhm / 15 kOhm) = 2.5 x 161 = 402.5 V. That is 0.6 % above the design's 400 V
  // and so inside the 2 % allowed.
  EXPECT_DOUBLE_EQ(c->setPoint, 402.5);
  // The oscillator runs at 1 / (11 kOhm x 1 nF) = 90.9 kHz and each switch takes every second
  // period, hence the half here.
  EXPECT_NEAR(c->frequencyHz, 45454.5, 0.1);
  // (402.5 + 3) / (25 (V - 1.5)): the duty falls as the battery rises, the bus stays.
  const double duty[] = {0.8768, 0.7209, 0.6121};
  // The middle point is the mean of the two ends, (20 + 28) / 2 = 24 V, so the three inputs lie 4
  // V apart. At 20 V the duty is 405.5 / (25 x 18.5) = 0.8768, just under the limit of 0.9.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(c->at[i].input, 20.0 + 4 * i);
    EXPECT_NEAR(c->at[i].duty, duty[i], 1e-4);
    EXPECT_DOUBLE_EQ(c->at[i].bus, 402.5);
  }
  EXPECT_TRUE(run(&pushPullHoldsItsBus, d).isEmpty()) << run(&pushPullHoldsItsBus, d).join("\n").toStdString();
  EXPECT_TRUE(run(&pushPullPartsRatedForTheirVoltage, d).isEmpty())
      << run(&pushPullPartsRatedForTheirVoltage, d).join("\n").toStdString();
  // The parts on the bus are held to the bus at the highest battery
  // voltage; open loop that is 474 V for a 400 V design.
  EXPECT_DOUBLE_EQ(highestBus(d).volts, 402.5);
  EXPECT_EQ(highestBus(d).what, "the bus at the highest battery voltage");
  DesignFacts open = d;
  std::erase_if(open.parts, [](const ComponentVariable& v) { return v.reference == "RFB3"; });
  // Without RFB3 there is no divider, so the duty stays at 0.9 and the bus follows the battery:
  // 0.9 x 20 x (28 - 1.5) - 3 = 474 V with T1 rewound to 220 / 11 = 20:1.
  open.transformer->bomText = QStringLiteral("11T+11T, 220T");
  EXPECT_NEAR(highestBus(open).volts, 474, 1e-9);
  DesignFacts mains = d;
  // The input key alone decides here: the parts are still those of the push-pull converter, yet no
  // bus is told for them.
  mains.inputKey = QStringLiteral("UNIV400");
  EXPECT_FALSE(pushPullBus(mains));
}

TEST(PushPullChecks, AConverterThatCannotHoldItsBusIsNamedWithItsFigures) {
  // At 20:1 the mean input is a near miss: 402.5 V from 24 V needs a duty of 405.5 / (20 x 22.5) =
  // 0.901, and 0.9 gives 402 V. It is a fault although 402 V lies within 2 % of the bus, because
  // U2 no longer regulates there; 28 V needs only 0.765. The divider with 16 kOhm holds 2.5 x 151
  // = 377.5 V, 5.6 % low.
  struct Case {
    const char* what;
    // A plain function pointer, so a case's lambda can capture nothing; whatever it changes it
    // reaches through its argument.
    void (*change)(DesignFacts&);
    QStringList faults;
  } cases[] = {
      {"open loop, as the converter was drawn: T1 20:1 at full duty",
       [](DesignFacts& d) {
         d.transformer->bomText = QStringLiteral("11T+11T, 220T");
         drop(d, "RFB1"), drop(d, "RFB2"), drop(d, "RFB3");
       },
       {"U2 has no divider from the bus into FB: the bus follows the battery, 330 V at 20 V, 402 V at 24 V, "
        "474 V at 28 V, for a 400 V design"}},
      {"T1 wound for the bus at full duty: short up to the mean input",
       [](DesignFacts& d) { d.transformer->bomText = QStringLiteral("11T+11T, 220T"); },
       {"T1 11T+11T, 220T (20:1) makes only 330 V at 20 V at U2's duty limit 0.9",
        "T1 11T+11T, 220T (20:1) makes only 402 V at 24 V at U2's duty limit 0.9"}},
      {"a divider for another bus",
       [](DesignFacts& d) { set(d, "RFB3", Value(16e3)); },
       {"the divider RFB1 + RFB2 over RFB3 holds 377.5 V for the design's 400 V"}},
      {"an oscillator below T1's frequency",
       [](DesignFacts& d) { set(d, "RT2", Value(13e3)); },
       {"U2 switches T1 at 38.46 kHz, below the 42 kHz it was wound for (its flux then above the field)"}},
      {"no oscillator parts",
       [](DesignFacts& d) { drop(d, "RT2"); },
       {"U2 has no oscillator parts RT2, CT2: nothing sets the frequency T1 was wound for"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh design for each case, so that no change carries over into the next.
    DesignFacts d = converter();
    c.change(d);
    // The whole list is compared, so the wording, the rounding and the order of the faults count,
    // and an unexpected extra fault fails the case too.
    EXPECT_EQ(run(&pushPullHoldsItsBus, d), c.faults);
  }
}

TEST(PushPullChecks, EachPartOnEitherSideOfTheTransformerAgainstWhatItCarries) {
  // The limit is 80 % of a rating. The 103 V clamp is 69 % of the baseline's 150 V switches; T1 at
  // 40:1 puts 40 x 28 = 1120 V on 1200 V rectifiers, while the divider keeps the bus, and so
  // RFB1's and RFB2's 200 V each, where it was. The 51 V suppressor clamps lower, at 82.4 V, so
  // the switches pass and only its stand-off is named. A rating that tells no voltage is a fault,
  // not a pass.
  struct Case {
    const char* what;
    void (*change)(DesignFacts&);
    QStringList faults;
  } cases[] = {
      {"100 V switches under a 103 V clamp",
       [](DesignFacts& d) { set(d, "Q1", Value(20.0), "100V"), set(d, "Q2", Value(20.0), "100V"); },
       {"Q1 rated 100 V carries 103 V, its drain spike, clamped: 103 % of its rating",
        "Q2 rated 100 V carries 103 V, its drain spike, clamped: 103 % of its rating"}},
      {"no suppressors, as the converter was drawn",
       [](DesignFacts& d) { drop(d, "TVS1"), drop(d, "TVS2"); },
       {"nothing clamps Q1's drain spike above twice the highest input (56 V)",
        "nothing clamps Q2's drain spike above twice the highest input (56 V)"}},
      {"a suppressor that conducts at the flat top",
       [](DesignFacts& d) { set(d, "TVS2", Value("51V"), "Vc 82.4V, 1500W"); },
       {"TVS2 stands off 51 V, below twice the highest input (56 V): it clamps every cycle"}},
      {"an input capacitor at its rating",
       [](DesignFacts& d) { set(d, "CIN1", Value(47e-6), "25V, 1.4A rms"); },
       {"CIN1 rated 25 V carries 28 V, the highest input: 112 % of its rating"}},
      {"a rectifier below the secondary's peak behind the choke: T1 40:1",
       [](DesignFacts& d) { d.transformer->bomText = QStringLiteral("10T+10T, 400T"); },
       {"D1 rated 1200 V carries 1120 V, the secondary's peak at the highest input: 93.33 % of its rating",
        "D2 rated 1200 V carries 1120 V, the secondary's peak at the highest input: 93.33 % of its rating",
        "D3 rated 1200 V carries 1120 V, the secondary's peak at the highest input: 93.33 % of its rating",
        "D4 rated 1200 V carries 1120 V, the secondary's peak at the highest input: 93.33 % of its rating"}},
      {"divider resistors of a small package",
       [](DesignFacts& d) { set(d, "RFB1", Value(1.2e6), "0.25W, 150V"), set(d, "RFB2", Value(1.2e6), "0.25W"); },
       {"RFB1 rated 150 V carries 200 V, its share of the bus: 133.3 % of its rating",
        "RFB2 (\"1200000\", rating \"0.25W\") tells no voltage; it carries 200 V, its share of the bus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesignFacts d = converter();
    c.change(d);
    EXPECT_EQ(run(&pushPullPartsRatedForTheirVoltage, d), c.faults);
  }
}

// The primary's pulses of 25 x 0.222 A = 5.56 A at the duty of 0.612 at
// 28 V, the nearest to one half: 2.71 A rms, 1.35 A for each of two parts.
TEST(PushPullChecks, TheInputCapacitorsShareTheRippleWithinTheirRating) {
  // The ripple is 5.556 A x sqrt(0.612 x 0.388) = 2.707 A; at 20 V, with a duty of 0.877, it would
  // be only 1.83 A, so the highest input decides. The single part of 2.8 A could carry all of it
  // and fails only on the 2 A one electrolytic is allowed; the figure in that fault is its rating,
  // not its share.
  struct Case {
    const char* what;
    void (*change)(DesignFacts&);
    QStringList faults;
  } cases[] = {
      {"two parts of 1.4 A", [](DesignFacts&) {}, {}},
      {"one part for all of it, as the bill had it",
       [](DesignFacts& d) {
         set(d, "CIN1", Value(100e-6), "50V, 2.8A rms");
         set(d, "CIN2", Value("Do Not Place"), "");
       },
       {"CIN1 is asked for 2.8 A rms, more than one low-ESR electrolytic carries (2 A rms)"}},
      {"a part rated below its share",
       [](DesignFacts& d) { set(d, "CIN2", Value(47e-6), "50V, 1.2A rms"); },
       {"CIN2 (rating \"50V, 1.2A rms\") carries 1.354 A rms, its share of the input's 2.707 A rms ripple"}},
      {"none fitted",
       [](DesignFacts& d) { drop(d, "CIN1"), drop(d, "CIN2"); },
       {"no input capacitor gives the primary's pulses of 5.556 A (2.707 A rms)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesignFacts d = converter();
    c.change(d);
    EXPECT_EQ(run(&pushPullInputCapacitorsCarryTheRipple, d), c.faults);
  }
}

// The secondary swings to 25 x 28 V = 700 V against the primary.
TEST(PushPullChecks, TheTransformersInsulationIsStated) {
  // The faults quote the part's value and rating as the bill has them, so each expected text is
  // built from the rating under test.
  const QString t1 = QStringLiteral("T1 (\"11T+11T, 275T\", rating \"%1\")");
  struct Case {
    const char* rating;
    // An empty rating draws all four faults, one for the missing statement and one for each thing
    // it should tell; a rating that lacks one thing draws that fault alone.
    QStringList faults;
  } cases[] = {
      {kInsulation, {}},
      {"",
       {t1.arg("") + " names no insulation for a secondary that swings to 700 V against the primary",
        t1.arg("") + " puts no tape between the secondary's layers (adjacent layers see twice a layer's share)",
        t1.arg("") + " puts fewer than 3 layers of tape between the windings",
        t1.arg("") + " leaves no margins at the flanges: the end turns drop onto the layer below"}},
      {"polyester tape 0.05mm: 1 layer per secondary layer, 1 between windings, 2mm margins",
       {t1.arg("polyester tape 0.05mm: 1 layer per secondary layer, 1 between windings, 2mm margins") +
        " puts fewer than 3 layers of tape between the windings"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rating);
    DesignFacts d = converter();
    set(d, "T1", Value("11T+11T, 275T"), c.rating);
    EXPECT_EQ(run(&pushPullTransformerInsulationStated, d), c.faults);
  }
}

TEST(PushPullChecks, TheControllerIsDecoupledAtItsPin) {
  // The baseline's 100 nF sits exactly on the least value allowed and passes. The size and the
  // kind of capacitor are judged apart: the electrolytic has enough capacitance and is still
  // refused.
  struct Case {
    const char* what;
    void (*change)(DesignFacts&);
    QStringList faults;
  } cases[] = {
      {"a ceramic capacitor of 100 nF at the pin", [](DesignFacts&) {}, {}},
      {"nothing at the pin, as the converter was drawn", [](DesignFacts& d) { drop(d, "CVCC2"); },
       {"U2's VCC has no capacitor at its pin: it takes its supply straight from the battery line"}},
      {"too small", [](DesignFacts& d) { set(d, "CVCC2", Value(10e-9)); },
       {"CVCC2 (\"1E-08\") at U2's VCC is below 100 nF"}},
      {"an electrolytic alone",
       [](DesignFacts& d) {
         // set() reaches only the value and the rating, so the description is changed by hand.
         for (ComponentVariable& v : d.parts)
           if (v.reference == "CVCC2") v.description = QStringLiteral("Electrolytic Capacitor");
       },
       {"CVCC2 (\"Electrolytic Capacitor\") is no ceramic capacitor: it does not decouple at the pin's frequencies"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesignFacts d = converter();
    c.change(d);
    EXPECT_EQ(run(&pushPullControllerDecoupledAtItsPin, d), c.faults);
  }
  DesignFacts mains = converter();
  mains.inputKey = QStringLiteral("UNIV400");
  // The capacitor is taken off so that the empty result shows the check passing over another
  // input, not finding the part.
  drop(mains, "CVCC2");
  EXPECT_TRUE(run(&pushPullControllerDecoupledAtItsPin, mains).isEmpty());
}

// The loop at 20 V: 0.877 of the period; the choke's 0.03 A of ripple, 6.37 A
// at the primary's peak; CS sees kr = 1/23 of the ramp (202 kV/s, 0.51 of
// the down-slope's 17.3 kV/s) and 0.203 V of RS: 0.331 V in all, within the
// 0.45 V the limit trips at its lowest.
TEST(PushPullChecks, TheCurrentLoopHasItsSlopeCompensationWithinItsLimit) {
  // The ramp at CS is 2 V / 9.9 us / 23 = 8.8 kV/s against a down-slope of 17.3 kV/s, a share of
  // 0.51 where (2 x 0.9 - 1) / (2 x 0.9) = 0.444 is needed. With 33 kOhm it is divided by 34 and
  // falls to 0.339. The 56 mOhm case lowers RSLOPE to 13 kOhm because the larger RS steepens the
  // down-slope as well; its share stays at 0.51 and only the control level is at fault.
  struct Case {
    const char* what;
    void (*change)(DesignFacts&);
    // Both checks run on every case, which shows that RS is bounded from both sides: too large and
    // the control level meets the current limit, too small and the limit lets too much through. At
    // 33 mOhm the switches see at most 0.55 / (0.99 x 0.033) = 16.8 A, at 22 mOhm 25.25 A, above
    // their 20 A.
    QStringList loop, switches;
  } cases[] = {
      {"as designed", [](DesignFacts&) {}, {}, {}},
      {"no ramp into CS, as the converter was drawn",
       [](DesignFacts& d) { drop(d, "RSLOPE"), drop(d, "RCSF"); },
       {"U2's current loop has no slope compensation: at a duty of 0.8768 at 20 V a disturbance of the choke's "
        "current grows from one oscillator period to the next"},
       {}},
      {"a ramp of a third of the down-slope", [](DesignFacts& d) { set(d, "RSLOPE", Value(33e3)); },
       {"U2's ramp rises at 0.3392 of the choke's down-slope at CS, below the 0.4444 a duty of 0.9 needs"}, {}},
      {"RS sized for the peak alone, 56 mOhm, under the ramp",
       [](DesignFacts& d) { set(d, "RS", Value(0.056)), set(d, "RSLOPE", Value(13e3)); },
       {"at 20 V and full load U2's control level reaches 0.5452 V (0.3346 V of RS at the 6.37 A peak, 0.2106 V "
        "of the ramp), above the 0.45 V its current limit may trip at"},
       {}},
      {"switches below the limit of 22 mOhm", [](DesignFacts& d) { set(d, "RS", Value(0.022)); }, {},
       {"Q1 of 20 A carries up to 25.25 A, what RS 0.022 Ohm's current limit lets through at start-up",
        "Q2 of 20 A carries up to 25.25 A, what RS 0.022 Ohm's current limit lets through at start-up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesignFacts d = converter();
    c.change(d);
    EXPECT_EQ(run(&pushPullCurrentLoopCompensated, d), c.loop);
    EXPECT_EQ(run(&pushPullSwitchesCarryTheCurrentLimit, d), c.switches);
  }
}

// The secondary at the highest input: its flat top 25 x 28 V = 700 V; the
// ring of 30 pF with 5 nH x 275^2 = 378 uH of leakage (3.55 kOhm) reaches
// 1400 V undamped; 2 x 47 kOhm into the 402.5 V bus hold its crest at 838 V
// at 90.9 kHz, each taking 4.6 mA and 1.0 W; the damper's 10 pF charge
// through RSN each turn-on, 0.45 W, the 700 V step across it.
TEST(PushPullChecks, TheSecondarysRingWithinItsRectifiersRating) {
  // The crest of 838 V is 70 % of 1200 V but 84 % of 1000 V, so the clamp alone does not make up
  // for the lower rating. Larger clamp resistors return less to the bus and the crest rises to
  // 1031 V. The damper's loss, 10 pF x (700 V)^2 x 90.9 kHz = 0.4455 W, does not depend on RSN: at
  // 100 Ohm only the match to the ring fails, as RSN must lie between about 1.8 and 7.1 kOhm.
  struct Case {
    const char* what;
    void (*change)(DesignFacts&);
    QStringList faults;
  };
  const Case cases[] = {
      {"as designed", [](DesignFacts&) {}, {}},
      {"1000 V rectifiers, no clamp and no damper, as the converter was drawn",
       [](DesignFacts& d) {
         // Clamp and damper go together here: without the clamp the rectifiers are held to the
         // undamped 2 x 700 V, and the missing damper is a fault of its own after theirs. DCL is
         // off the bill and draws none.
         for (const char* r : {"DCL", "CCL", "RCL1", "RCL2", "RSN", "CSN"}) drop(d, r);
         for (const char* r : {"D1", "D2", "D3", "D4"}) set(d, r, Value(1.0), "1000V");
       },
       {"D1 rated 1000 V carries 1400 V, the secondary's ring at each turn-on, twice its flat top undamped: 140 % "
        "of its rating",
        "D2 rated 1000 V carries 1400 V, the secondary's ring at each turn-on, twice its flat top undamped: 140 % "
        "of its rating",
        "D3 rated 1000 V carries 1400 V, the secondary's ring at each turn-on, twice its flat top undamped: 140 % "
        "of its rating",
        "D4 rated 1000 V carries 1400 V, the secondary's ring at each turn-on, twice its flat top undamped: 140 % "
        "of its rating",
        "nothing damps the secondary's ring below the crest: it moves the current U2 senses"}},
      {"the clamp over 1000 V rectifiers", [](DesignFacts& d) { set(d, "D1", Value(1.0), "1000V"); },
       {"D1 rated 1000 V carries 838.4 V, the crest its clamp holds at the highest input: 83.84 % of its rating"}},
      {"clamp resistors that hold the crest too high",
       [](DesignFacts& d) { set(d, "RCL1", Value(200e3)), set(d, "RCL2", Value(200e3)); },
       {"D1 rated 1200 V carries 1031 V, the crest its clamp holds at the highest input: 85.88 % of its rating",
        "D2 rated 1200 V carries 1031 V, the crest its clamp holds at the highest input: 85.88 % of its rating",
        "D3 rated 1200 V carries 1031 V, the crest its clamp holds at the highest input: 85.88 % of its rating",
        "D4 rated 1200 V carries 1031 V, the crest its clamp holds at the highest input: 85.88 % of its rating",
        "DCL rated 1200 V carries 1031 V, the crest its clamp holds at the highest input: 85.88 % of its rating"}},
      {"clamp resistors of 0.5 W", [](DesignFacts& d) { set(d, "RCL1", Value(47e3), "0.5W"); },
       {"RCL1 (rating \"0.5W\") dissipates 1.011 W, the clamp's return into the bus: above 50 % of its rating"}},
      {"a damper's resistor of 0.5 W and 350 V", [](DesignFacts& d) { set(d, "RSN", Value(3.6e3), "0.5W"); },
       {"RSN (rating \"0.5W\") dissipates 0.4455 W, CSN's charge each turn-on, the flat top stepped across it: "
        "above 50 % of its rating",
        "RSN (rating \"0.5W\") carries 700 V, CSN's charge each turn-on, the flat top stepped across it: above the "
        "voltage it works to"}},
      {"a damper that does not match the ring", [](DesignFacts& d) { set(d, "RSN", Value(100.0)); },
       {"RSN 100 Ohm is no damper of the secondary's ring of 3550 Ohm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesignFacts d = converter();
    c.change(d);
    EXPECT_EQ(run(&pushPullSecondaryWithinItsRectifier, d), c.faults);
  }
}
