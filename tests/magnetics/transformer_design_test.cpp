// The push-pull transformer: worked values, even primary turns, and the two
// laws the turns come from (the magnetising current and Faraday's law).
#include <gtest/gtest.h>

#include <cmath>

#include "core/vbnum.h"
#include "magnetics/transformer_design.h"

namespace orv::magnetics {
namespace {

namespace msg = transformer_msg;

CoreRow core(const char* name, double le, double ae, double cf, double wa) {
  return CoreRow{QString::fromLatin1(name), Value(le), Value(ae), Value(cf), Value(wa), Value(2.0)};
}

const std::vector<CoreRow> kCores{core("e25", 57.8, 51.8, 1.114, 52.4), core("e32", 74.3, 83.2, 0.894, 88.6),
                                  core("etd39", 92.2, 125.0, 0.737, 177.0)};

// The 24 V DC input: 20..28 V, a 400 V bus, 200 mT, switched at 40 kHz.
TransformerInputs dc24(float power) {
  TransformerInputs in;
  in.inputVoltage = 20;
  in.maxInputVoltage = 28;
  in.power = power;
  in.outputVoltage = 400;
  in.magnetisingCurrent = magnetisingCurrent(power, 20);
  in.frequencyKHz = 40;
  in.peakFluxMt = Value(200.0);
  return in;
}

// Faraday's law for one primary half of a square-wave push-pull (T).
double halfFlux(double volts, double kHz, int halfTurns, double aeMm2) {
  return volts / (4 * kHz * 1000 * halfTurns * aeMm2 * 1e-6);
}

TEST(TransformerDesign, WorkedValuesFor36WattsFrom20Volts) {
  EXPECT_FLOAT_EQ(magnetisingCurrent(36, 20), 0.2f);
  EXPECT_FLOAT_EQ(transformerWireMm(2.0f), 0.8f);  // sqrt(0.5093) = 0.7137, rounded up
  EXPECT_FLOAT_EQ(transformerWireMm(0.1f), 0.2f);  // at least 0.2 mm
  const TransformerResult r = designTransformer(dc24(36), kCores);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_FLOAT_EQ(r.primaryCurrent, 2.0f);
  // 0.8 mm is thicker than twice the skin depth at 40 kHz (0.66 mm): two
  // strands of 0.6 mm carry the 2.0 A at 3.54 A/mm^2.
  EXPECT_EQ(r.primaryStrands, 2);
  EXPECT_FLOAT_EQ(r.primaryWireMm, 0.6f);
  EXPECT_EQ(r.secondaryStrands, 1);
  EXPECT_FLOAT_EQ(r.secondaryWireMm, 0.2f);  // 0.1 A
}

// A wire thicker than twice copper's skin depth (66 / sqrt f mm) is wound
// as the fewest parallel strands, each at 5 A/mm^2 of its share, that are
// no thicker; where twice the skin depth is below the smallest wire, in
// strands of that.
TEST(TransformerDesign, AThickWireIsWoundAsParallelStrands) {
  struct Case {
    float current;
    double kHz;
    int strands;
    float strandMm;
  } cases[] = {
      {2.0f, 10, 1, 0.8f},   // 2 x 0.66 mm at 10 kHz: 1.32 mm, 0.8 mm is one wire
      {2.0f, 40, 2, 0.6f},   // 0.66 mm: 0.8 mm is two strands of 0.6 mm
      {6.1f, 40, 5, 0.6f},   // 1.3 mm at 40 kHz: five of 0.6 mm (four would be 0.7 mm)
      {6.1f, 50, 7, 0.5f},   // 0.59 mm at 50 kHz: seven of 0.5 mm (six would still be 0.6 mm)
      {0.1f, 40, 1, 0.2f},   // the smallest wire is one wire
      {1.0f, 1000, 7, 0.2f}, // 0.13 mm at 1 MHz: strands of the smallest wire
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " A at " << c.kHz << " kHz");
    const TransformerWinding w = transformerWinding(c.current, c.kHz * 1000);
    EXPECT_EQ(w.strands, c.strands);
    EXPECT_FLOAT_EQ(w.diameterMm, c.strandMm);
    EXPECT_LE(c.current / (w.strands * 3.14159265 / 4 * w.diameterMm * w.diameterMm), 5 * (1 + 1e-6));
  }
  EXPECT_THROW(transformerWinding(1.0f, 0), orv::VbError);
}

// The wires as the drawing shows them for the winder: the strands of the
// bill's text in parallel, a single wire as the designer gives it.
TEST(TransformerDesign, TheWoundWiresAreTheBillsStrands) {
  struct Case {
    const char* bill;
    const char* primary;
    const char* secondary;
  } cases[] = {
      {"9T+9T 5x0.6mm, 225T", "5x0.6", "0.3"},
      {"13T+13T 2x0.5mm, 325T 2x0.4mm", "2x0.5", "2x0.4"},
      {"30T+30T, 12T", "0.6", "0.3"},
      {"no winding", "0.6", "0.3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bill);
    const WoundWires w = woundWires(QLatin1String(c.bill), QStringLiteral("0.6"), QStringLiteral("0.3"));
    EXPECT_EQ(w.primary, QLatin1String(c.primary));
    EXPECT_EQ(w.secondary, QLatin1String(c.secondary));
  }
}

// The windings fit the former with the wire's enamel and the insulation
// between layers and windings: their bare copper takes at most 0.35 of it.
// 13.7 W from 20..28 V to 400 V at 40.72 kHz (a T5 14W on the 24 V input)
// with 0.08 A of magnetising current: on an E 25/13/7 its 29+29 turns of
// 0.5 mm and 725 turns of 0.2 mm are 34.2 mm^2 of copper, 0.65 of the
// 52.4 mm^2 former (the earlier fit (2 Np Ap + Ns As) / 0.8 let the 580
// turns of a full square wave through there at 0.57). Every core up to the
// ETD 34/17/11 is refused (39+39 and 975 turns, 0.37 there); the ETD
// 39/20/13 takes 46+46 and 1150 turns at 0.31.
TEST(TransformerDesign, TheBareCopperTakesAtMostThirtyFivePercentOfTheFormer) {
  const std::vector<CoreRow> cores{
      core("E 25/13/7", 57.8, 51.8, 1.114, 52.4),     core("E 30/15/7", 65.6, 60.1, 1.092, 71.0),
      core("E 32/16/9", 74.3, 83.2, 0.894, 88.6),     core("ETD 29/16/10", 72.0, 76.0, 0.947, 97.0),
      core("ETD 34/17/11", 78.6, 97.1, 0.809, 123.0), core("ETD 39/20/13", 92.2, 125.0, 0.737, 177.0),
  };
  TransformerInputs in = dc24(13.7f);
  in.magnetisingCurrent = 0.08f;
  in.frequencyKHz = 40.72f;
  const TransformerResult r = designTransformer(in, cores);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.coreRow, 5);
  EXPECT_EQ(r.bomValue, QStringLiteral("46T+46T, 1150T"));
  const double copper = 92 * 3.14159265 / 4 * 0.25 + 1150 * 3.14159265 / 4 * 0.04;
  EXPECT_NEAR(r.copperFill, copper / 177.0, 1e-6);
  EXPECT_NEAR(r.copperFill, 0.3062, 1e-4);
  for (int row = 0; row < 5; ++row) {
    TransformerInputs fixed = in;
    fixed.coreFixed = true;
    fixed.coreName = cores[static_cast<size_t>(row)].name;
    SCOPED_TRACE(fixed.coreName.toStdString());
    const TransformerResult f = designTransformer(fixed, cores);
    EXPECT_EQ(f.message, QString::fromLatin1(msg::kDoesNotFit));
    EXPECT_GT(f.windingNeed, cores[static_cast<size_t>(row)].windingArea.toDouble());
  }
}

TEST(TransformerDesign, EachHalfHasTheTurnsOfTheLargerLaw) {
  // An E 16/8/5 (A_e 20.1 mm^2, AL 1343 nH) with room for any winding, 28 W
  // from 20..28 V at 200 mT: the magnetising current (0.156 A) asks for
  // 19.2 -> 20 turns. At 40.5 kHz Faraday asks for 28 / (4 x 40.5k x 0.2 x
  // 20.1e-6) = 42.99 -> 43 per half (the magnetising rule's 10+10 would
  // reach 0.86 T); at 400 kHz for 4.35 -> 5 per half, so the 10+10
  // stay; at 20 V the same core and 40.5 kHz want 30.7 -> 31 per half.
  const std::vector<CoreRow> e16{core("e16", 37.6, 20.1, 1.872, 1e6)};
  // The primary's 1.56 A wants 0.7 mm, wound as strands at these
  // frequencies.
  struct Case {
    const char* what;
    float kHz, vmax;
    int turns;
    const char* strands;
  } cases[] = {
      {"Faraday at 28 V", 40.5f, 28, 86, "2x0.5mm"},
      {"the magnetising rule is enough", 400, 28, 20, "10x0.2mm"},
      {"a battery that stays at 20 V", 40.5f, 20, 62, "2x0.5mm"},
      {"no highest input given: the lowest counts", 40.5f, 0, 62, "2x0.5mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TransformerInputs in = dc24(28);
    in.frequencyKHz = c.kHz;
    in.maxInputVoltage = c.vmax;
    const TransformerResult r = designTransformer(in, e16);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.primaryTurns, c.turns);
    const int half = c.turns / 2;
    const double v = std::max(c.vmax, 20.f);
    EXPECT_LE(halfFlux(v, c.kHz, half, 20.1), 0.2);
    EXPECT_NEAR(r.peakFluxT, halfFlux(v, c.kHz, half, 20.1), 1e-6 * r.peakFluxT);  // A_e in single precision
    // The secondary, its text and the ratio follow the final turns: the bus
    // from 20 V at the converter's duty of 0.8, 25 turns per primary turn
    // of a half.
    EXPECT_FLOAT_EQ(r.secondaryTurns, c.turns * 400.f / (40.f * 0.8f));
    EXPECT_FLOAT_EQ(r.ratioFactor, float(c.turns / r.secondaryTurns * 0.68));
    EXPECT_EQ(r.bomValue, QStringLiteral("%1T+%1T %2, %3T").arg(half).arg(QLatin1String(c.strands)).arg(half * 25));
    EXPECT_EQ(r.primaryTurnsText, QStringLiteral("%1+%1").arg(half));
  }
}

TEST(TransformerDesign, FaradaysTurnsMoveTheDesignToACoreWhoseFormerTakesThem) {
  // 36 W at 40 kHz: on e25 Faraday asks for 17+17, whose primary of two
  // 0.6 mm strands and 425-turn secondary are 32.6 mm^2 of copper, 0.62 of
  // its 52.4 mm^2 (the magnetising rule's 12+12 alone would have been
  // 0.44). On e32 that rule's 15+15 already keep the flux at 0.140 T, so
  // they stay, at 0.32.
  const TransformerResult r = designTransformer(dc24(36), kCores);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.coreRow, 1);
  EXPECT_EQ(r.primaryTurns, 30);
  EXPECT_LT(r.windingNeed, 88.6f);
  EXPECT_NEAR(r.copperFill, 0.3244, 1e-4);
  EXPECT_NEAR(r.peakFluxT, halfFlux(28, 40, 15, 83.2), 1e-6 * r.peakFluxT);
  const TransformerResult fixed = [] {
    TransformerInputs in = dc24(36);
    in.coreFixed = true;
    in.coreName = QStringLiteral("e25");
    return designTransformer(in, kCores);
  }();
  EXPECT_EQ(fixed.message, QString::fromLatin1(msg::kDoesNotFit));
}

TEST(TransformerDesign, OddTurnsAreMadeEvenBeforeTheSecondary) {
  // AL = 1000 nH with CF 2.514; Ae 61.2 mm^2, Imag 1 A, B 1 T: 61.2 turns
  // round to 61, made 62, and the secondary comes from 62 (at 1 MHz Faraday
  // asks for a single turn per half, and the primary's 2 A go in 13
  // strands of the smallest wire).
  TransformerInputs in = dc24(36);
  in.magnetisingCurrent = 1;
  in.peakFluxMt = Value(1000.0);
  in.frequencyKHz = 1000;
  const TransformerResult r = designTransformer(in, {core("c", 50, 61.2, 2.514, 1e6)});
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.primaryTurns, 62);
  EXPECT_FLOAT_EQ(r.secondaryTurns, 775.f);
  EXPECT_EQ(r.bomValue, QStringLiteral("31T+31T 13x0.2mm, 775T"));
}

TEST(TransformerDesign, Failures) {
  TransformerInputs zeroVin = dc24(36);
  zeroVin.inputVoltage = 0;
  TransformerInputs zeroVout = dc24(36);
  zeroVout.outputVoltage = 0;
  TransformerInputs noFlux = dc24(36);
  noFlux.peakFluxMt = Value();
  TransformerInputs noFrequency = dc24(36);
  noFrequency.frequencyKHz = 0;
  TransformerInputs tesla = dc24(36);
  tesla.peakFluxMt = Value(1e6);  // 1000 T: beyond 16-bit turns
  TransformerInputs unknown = dc24(36);
  unknown.coreFixed = true;
  unknown.coreName = QStringLiteral("E 99");
  // The window need hardly depends on the power (fewer turns of thicker
  // wire): formers of 5 mm^2 take no winding.
  std::vector<CoreRow> tight = kCores;
  for (CoreRow& c : tight) c.windingArea = Value(5.0);
  TransformerInputs fixedSmall = dc24(36);
  fixedSmall.coreFixed = true;
  fixedSmall.coreName = QStringLiteral("e25");
  struct Case {
    const char* what;
    TransformerInputs in;
    std::vector<CoreRow> cores;
    const char* message;
    int coreRow;
  } cases[] = {
      {"zero input voltage", zeroVin, kCores, msg::kCalculationError, -1},
      {"zero output voltage", zeroVout, kCores, msg::kCalculationError, -1},
      {"no flux density", noFlux, kCores, msg::kCalculationError, -1},
      {"no frequency", noFrequency, kCores, msg::kCalculationError, -1},
      {"turns beyond 16 bits", tesla, kCores, msg::kCalculationError, 0},
      {"fixed core not in the table", unknown, kCores, msg::kCalculationError, -1},
      {"empty table", dc24(36), {}, msg::kCalculationError, -1},
      {"no core takes the windings: the last is shown", dc24(36), tight, msg::kDoesNotFit, 2},
      {"the fixed core alone is tried", fixedSmall, tight, msg::kDoesNotFit, 0},
      {"a missing core figure", dc24(36), {CoreRow{"bad", Value(50.0), Value::null(), Value(1.0), Value(50.0), Value(1.0)}},
       msg::kCalculationError, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TransformerResult r = designTransformer(c.in, c.cores);
    EXPECT_FALSE(r.ok);
    // A calculation error says why after the old text; the others are as they were.
    if (c.message == msg::kCalculationError)
      EXPECT_TRUE(r.message.startsWith(QString::fromLatin1(c.message) + QStringLiteral("¬"))) << r.message.toStdString();
    else
      EXPECT_EQ(r.message, QString::fromLatin1(c.message));
    EXPECT_EQ(r.coreRow, c.coreRow);
  }
}

}  // namespace
}  // namespace orv::magnetics
