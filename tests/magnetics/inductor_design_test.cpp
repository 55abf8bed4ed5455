// The choke design on small core tables, checked against the physics it
// stands for: the gapped-core inductance law and Ampere's law for the flux.
#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/ic/pfc_zero_current.h"
#include "magnetics/inductor_design.h"
#include "magnetics/transformer_design.h"

namespace orv::magnetics {
namespace {

namespace msg = inductor_msg;

CoreRow core(const char* name, double le, double ae, double cf, double wa, double gmax) {
  return CoreRow{QString::fromLatin1(name), Value(le), Value(ae), Value(cf), Value(wa), Value(gmax)};
}

// An E 25/13/7-like core and an ETD 39-like core.
const CoreRow kSmall = core("small", 57.8, 51.8, 1.114, 52.4, 1.9);
const CoreRow kLarge = core("large", 92.2, 125.0, 0.737, 177.0, 3.0);

InductorInputs choke(double mh, double ipk, double irun) {
  InductorInputs in;
  in.inductanceMh = Value(mh);
  in.peakCurrent = Value(ipk);
  in.runningCurrent = Value(irun);
  return in;
}

InductorInputs withCore(InductorInputs in, const char* name) {
  in.coreFixed = true;
  in.coreName = QString::fromLatin1(name);
  return in;
}

InductorInputs withGap(InductorInputs in, Value gap) {
  in.gapFixed = true;
  in.gapMm = gap;
  return in;
}

// The ideal gapped-core law, fringing neglected: the core path le/mu_i in
// series with the gap g, over the area Ae (mm, mm^2; H and T out).
constexpr double kMu0 = 4e-7 * M_PI;
double pathMetres(const CoreRow& c, double gapMm) { return (gapMm + c.le.toDouble() / 2000) * 1e-3; }
double gappedCoreInductance(double turns, const CoreRow& c, double gapMm) {
  return kMu0 * turns * turns * c.ae.toDouble() * 1e-6 / pathMetres(c, gapMm);
}
// Ampere's law around the same path.
double peakFlux(double turns, double amps, const CoreRow& c, double gapMm) {
  return kMu0 * turns * amps / pathMetres(c, gapMm);
}

TEST(InductorWire, TheRunningCurrentSeesAtMostFiveAmpsPerSquareMillimetre) {
  struct Case {
    double irun, diameter;
  } cases[] = {
      {1.0, 0.6},    // sqrt(0.2546) = 0.5046, rounded up
      {2.0, 0.8},    // sqrt(0.5093) = 0.7137
      {0.42, 0.4},   // sqrt(0.1070) = 0.327
      {0.2, 0.3},    // 0.2257: 0.2 mm would carry 6.4 A/mm^2
      {0.1, 0.2},    // 0.16 -> at least 0.2
      {0.03, 0.2},   // 0.087 -> at least 0.2
      {0.35342917, 0.3},  // exactly 5 A/mm^2 in 0.3 mm: stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.irun);
    const Wire w = wireFor(c.irun);
    EXPECT_NEAR(w.diameterMm, c.diameter, 1e-12);
    EXPECT_LE(c.irun / (M_PI * w.diameterMm * w.diameterMm / 4), 5 * (1 + 1e-6));
    // The turn area is that of the wire wound, never of a thinner one.
    EXPECT_NEAR(w.turnArea, 3.1415927 * c.diameter * c.diameter, 1e-6);
  }
}

TEST(InductorDesign, GapSearchStaysWithinTheCoreMaximum) {
  // A winding that always fits and a flux that the gap keeps lowering: the
  // search runs to the core's maximum gap of 1.0 mm and keeps the last gap
  // the core takes (accumulated 0.1 steps: 0.9999999999999999).
  const std::vector<CoreRow> cores{core("roomy", 50, 40, 1.25, 10000, 1.0)};
  const InductorResult r = designInductor(withCore(choke(1.0, 0.1, 0.2), "roomy"), cores);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_LE(r.gapMm, 1.0);
  EXPECT_NEAR(r.gapMm, 1.0, 1e-12);
}

TEST(InductorDesign, GapSearchStepsBackWhenTheWindingBreaks) {
  // The widest gap whose winding fits: one step further does not.
  const std::vector<CoreRow> cores{kSmall};
  const InductorInputs in = withCore(choke(2.0, 1.5, 0.4), "small");
  const InductorResult r = designInductor(in, cores);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_GT(r.gapMm, 0);
  EXPECT_LE(r.windingNeed, 52.4f);
  const InductorResult wider = designInductor(withGap(in, Value(r.gapMm + 0.1)), cores);
  EXPECT_EQ(wider.message, QString::fromLatin1(msg::kDoesNotFit));
}

TEST(InductorDesign, FluxFallsAndTurnsBracketTheInductanceAsTheGapGrows) {
  const std::vector<CoreRow> cores{kLarge};
  const double l = 2.5e-3;
  double previousFlux = 1e9;
  for (int step = 0; step <= 30; ++step) {
    const double gap = step * 0.1;
    SCOPED_TRACE(gap);
    const InductorResult r = designInductor(withGap(withCore(choke(2.5, 2.0, 0.4), "large"), Value(gap)), cores);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const double n = r.turns;
    EXPECT_LE(n * n * r.al, l * (1 + 1e-12));
    EXPECT_LT(l, (n + 1) * (n + 1) * r.al);
    EXPECT_LT(r.fluxT, previousFlux * (1 + 1e-9));
    previousFlux = r.fluxT;
    // Written truncated.
    EXPECT_EQ(r.alNh, std::floor(r.al * 1e9));
    EXPECT_EQ(r.fluxMt, std::floor(r.fluxT * 1000));
  }
}

TEST(InductorDesign, DesignHoldsByTheGappedCoreLaw) {
  // Recomputed independently: the inductance of the turns found on the gap
  // found, and the peak flux by Ampere's law B = mu0 N I / (g + le/mu_i).
  struct Case {
    double mh, ipk, irun;
  } cases[] = {{1.2, 2.5, 0.45}, {2.2, 1.8, 0.42}, {3.9, 1.2, 0.3}, {0.8, 4.0, 1.0}};
  const std::vector<CoreRow> cores{kSmall, kLarge};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mh);
    const InductorResult r = designInductor(choke(c.mh, c.ipk, c.irun), cores);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const CoreRow& taken = cores[static_cast<size_t>(r.coreRow)];
    const double l = c.mh / 1000;
    // N turns give at most L, N + 1 more than L; 0.5 % covers mu0 = 1.257e-6
    // and a core factor that is l_e / A_e to three figures.
    EXPECT_LE(gappedCoreInductance(r.turns, taken, r.gapMm), l * 1.005);
    EXPECT_GT(gappedCoreInductance(r.turns + 1, taken, r.gapMm), l * 0.995);
    const double b = peakFlux(r.turns, c.ipk, taken, r.gapMm);
    EXPECT_NEAR(r.fluxT, b, b * 5e-3);
    EXPECT_LT(r.fluxT, 0.3);
    EXPECT_TRUE(r.message.isEmpty());
  }
}

TEST(InductorDesign, ModeATakesTheFirstCoreThatWorks) {
  // Both cores give B < 0.3 T; the smaller winding area comes first.
  const std::vector<CoreRow> cores{kSmall, kLarge};
  const InductorResult r = designInductor(choke(1.0, 1.0, 0.3), cores);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.coreRow, 0);
}

TEST(InductorDesign, ModeASkipsACoreWhoseWindingNeverFits) {
  // The first core would keep its flux low but cannot take the winding at
  // any gap: the design moves on instead of promising it.
  const std::vector<CoreRow> cores{core("tiny window", 57.8, 51.8, 1.114, 1.0, 1.9), kLarge};
  const InductorResult r = designInductor(choke(2.0, 0.5, 0.4), cores);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.coreRow, 1);
  EXPECT_LE(r.windingNeed, 177.0f);
}

TEST(InductorDesign, FluxWarningKeepsTheDesign) {
  // Mode B has no flux test: a too small fixed core still gives a design,
  // with the warning.
  const std::vector<CoreRow> cores{core("e13", 29.7, 12.4, 2.394, 14.5, 0.9)};
  const InductorResult r = designInductor(withCore(choke(2.0, 3.0, 0.05), "e13"), cores);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_GT(r.fluxT, 0.3);
  EXPECT_EQ(r.message, QString::fromLatin1(msg::kFluxTooHigh));
}

TEST(InductorDesign, FailuresOfEveryMode) {
  const std::vector<CoreRow> cores{kSmall, kLarge};
  const std::vector<CoreRow> tiny{core("e13", 29.7, 12.4, 2.394, 14.5, 0.9)};
  const InductorInputs big = choke(10.0, 3.0, 1.0);
  struct Case {
    const char* what;
    InductorInputs in;
    std::vector<CoreRow> cores;
    const char* message;
    int coreRow;
  } cases[] = {
      {"A: no core keeps the flux down", big, tiny, msg::kNoSolution, 0},
      {"B: the winding does not fit", withCore(big, "e13"), tiny, msg::kDoesNotFit, 0},
      {"B: no such core", withCore(big, "E 99"), cores, msg::kCalculationError, -1},
      {"C: empty gap", withGap(big, Value()), cores, msg::kNoGap, -1},
      {"C: negative gap", withGap(big, Value(-0.1)), cores, msg::kNoGap, -1},
      {"C: gap above 3 mm", withGap(big, Value(3.01)), cores, msg::kGapTooLarge, -1},
      {"C: no core large enough", withGap(big, Value(0.1)), tiny, msg::kNoCoreLargeEnough, 0},
      {"D: empty gap", withGap(withCore(big, "small"), Value()), cores, msg::kNoGap, 0},
      {"D: negative gap", withGap(withCore(big, "small"), Value(-1.0)), cores, msg::kNoGap, 0},
      {"D: gap above 3 mm", withGap(withCore(big, "small"), Value(3.5)), cores, msg::kGapTooLarge, 0},
      {"D: the winding does not fit", withGap(withCore(big, "e13"), Value(1.0)), tiny, msg::kDoesNotFit, 0},
      {"empty table", choke(1.0, 1.0, 0.3), {}, msg::kCalculationError, -1},
      {"zero inductance", choke(0.0, 1.0, 0.3), cores, msg::kCalculationError, -1},
      {"zero peak current", choke(1.0, 0.0, 0.3), cores, msg::kCalculationError, -1},
      {"zero running current", choke(1.0, 1.0, 0.0), cores, msg::kCalculationError, -1},
      {"text as inductance", choke(1.0, 1.0, 0.3), cores, msg::kCalculationError, -1},
  };
  cases[15].in.inductanceMh = Value("many");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InductorResult r = designInductor(c.in, c.cores);
    EXPECT_FALSE(r.ok);
    // A calculation error says why after the old text; the others are as they were.
    if (c.message == msg::kCalculationError)
      EXPECT_TRUE(r.message.startsWith(QString::fromLatin1(c.message) + QStringLiteral("¬"))) << r.message.toStdString();
    else
      EXPECT_EQ(r.message, QString::fromLatin1(c.message));
    EXPECT_EQ(r.coreRow, c.coreRow);
  }
}

TEST(InductorDesign, FixedGapOfExactlyThreeMillimetres) {
  const std::vector<CoreRow> cores{kLarge};
  const InductorResult r = designInductor(withGap(choke(2.0, 1.0, 0.3), Value(3.0)), cores);
  EXPECT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_DOUBLE_EQ(r.gapMm, 3.0);
}

InductorInputs withLimit(InductorInputs in, Value amps) {
  in.limitCurrent = amps;
  return in;
}

// A choke whose current limit lets more than the peak through is held
// below 0.3 T at the limit: on a fixed core the winding (turns, gap) is that
// of the peak, its flux the limit's; free, a core that takes the peak but
// not the limit is passed over. A limit at or below the peak is the peak.
TEST(InductorDesign, FluxIsHeldAtTheCurrentLimit) {
  const std::vector<CoreRow> cores{kSmall, kLarge};
  const InductorInputs in = choke(1.0, 1.0, 0.3);
  const InductorResult atPeak = designInductor(withCore(in, "small"), cores);
  ASSERT_TRUE(atPeak.ok) << atPeak.message.toStdString();
  ASSERT_LT(atPeak.fluxT, 0.3);
  // The limit that takes the small core just past 0.3 T.
  const double past = 1.01 * 0.3 / atPeak.fluxT;
  struct Case {
    const char* what;
    InductorInputs in;
    int coreRow;
    double fluxOverPeaks;  // the flux over the small core's at the peak
  } cases[] = {
      {"no limit", in, 0, 1},
      {"a limit below the peak", withLimit(in, Value(0.5)), 0, 1},
      {"the limit on the fixed core", withCore(withLimit(in, Value(1.42)), "small"), 0, 1.42},
      {"a limit the free small core does not take", withLimit(in, Value(past)), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InductorResult r = designInductor(c.in, cores);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.coreRow, c.coreRow);
    if (c.coreRow != 0) {
      EXPECT_LT(r.fluxT, 0.3);
      continue;
    }
    EXPECT_EQ(r.turns, atPeak.turns);
    EXPECT_DOUBLE_EQ(r.gapMm, atPeak.gapMm);
    EXPECT_NEAR(r.fluxT, c.fluxOverPeaks * atPeak.fluxT, 1e-12);
    EXPECT_DOUBLE_EQ(r.fluxMt, std::floor(r.fluxT * 1000));
  }
  // A limit that is no positive current is no design.
  for (double bad : {0.0, -1.0}) {
    const InductorResult r = designInductor(withLimit(in, Value(bad)), cores);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_TRUE(r.message.startsWith(QString::fromLatin1(msg::kCalculationError))) << r.message.toStdString();
  }
}

InductorInputs atFrequency(InductorInputs in, double hz) {
  in.frequencyHz = Value(hz);
  return in;
}

InductorInputs withAux(InductorInputs in, double busV, double maxLineV) {
  in.busV = Value(busV);
  in.maxLineV = Value(maxLineV);
  return in;
}

// Where one wire would be thicker than twice copper's skin depth at the
// switching frequency (66 / sqrt f mm: 0.539 mm at 60 kHz), the main
// winding is the fewest parallel strands, each at 5 A/mm^2 of its share,
// that are no thicker: the transformer's rule, one and the same.
TEST(InductorWire, StrandsNoThickerThanTwiceTheSkinDepth) {
  struct Case {
    double irun, hz;
    int strands;
    double diameter;
  } cases[] = {
      {2.3, 60e3, 3, 0.5},   // one wire 0.8, two 0.6: both above 0.539
      {1.0, 60e3, 2, 0.4},   // one wire 0.6
      {0.3, 60e3, 1, 0.3},   // 0.3 <= 0.539: one wire
      {1.0, 10e3, 1, 0.6},   // 1.32 mm at 10 kHz
      {0.05, 1e6, 1, 0.2},   // never below the smallest wire, however high f
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.irun);
    const Wire w = wireFor(c.irun, c.hz);
    EXPECT_EQ(w.strands, c.strands);
    EXPECT_NEAR(w.diameterMm, c.diameter, 1e-12);
    EXPECT_LE(c.irun / (c.strands * M_PI * w.diameterMm * w.diameterMm / 4), 5 * (1 + 1e-6));
    // Every strand takes its room in the former.
    EXPECT_NEAR(w.turnArea, c.strands * 3.1415927 * c.diameter * c.diameter, 1e-6);
    const TransformerWinding t = transformerWinding(static_cast<float>(c.irun), c.hz);
    EXPECT_EQ(t.strands, w.strands);
    EXPECT_NEAR(t.diameterMm, w.diameterMm, 1e-6);
  }
  EXPECT_THROW(wireFor(1.0, 0), VbError);
}

// A choke designed at its switching frequency winds its strands and fits
// them in the former; one whose wire is thin enough designs to the bit as
// it did without the frequency.
TEST(InductorDesign, MainWindingInStrandsAtTheSwitchingFrequency) {
  const std::vector<CoreRow> cores{kSmall, kLarge};
  const InductorResult stranded = designInductor(atFrequency(choke(1.0, 1.0, 1.0), 60e3), cores);
  ASSERT_TRUE(stranded.ok) << stranded.message.toStdString();
  EXPECT_EQ(stranded.strands, 2);
  EXPECT_NEAR(stranded.wireMm, 0.4, 1e-12);
  EXPECT_NEAR(stranded.windingNeed, stranded.turns * 2 * 3.1415927 * 0.16 / 0.8, 1e-3);
  EXPECT_EQ(windingText(stranded), Value(stranded.turns).toText() + QStringLiteral("T 2x0.4mm"));

  const InductorResult plain = designInductor(choke(1.0, 1.0, 0.3), cores);
  const InductorResult thin = designInductor(atFrequency(choke(1.0, 1.0, 0.3), 60e3), cores);
  ASSERT_TRUE(plain.ok && thin.ok);
  EXPECT_EQ(thin.strands, 1);
  EXPECT_EQ(thin.coreRow, plain.coreRow);
  EXPECT_EQ(thin.turns, plain.turns);
  EXPECT_EQ(thin.gapMm, plain.gapMm);
  EXPECT_EQ(thin.windingNeed, plain.windingNeed);
  EXPECT_EQ(windingText(thin), Value(plain.turns).toText() + QStringLiteral("T 0.3mm"));
}

// The auxiliary winding into the zero-current detector: the fewest turns
// whose swing while the switch is off, (Vbus - sqrt 2 Vline) Na / Np at the
// crest of the highest line, is at least 1.5 times the 2.1 V arming
// threshold; wound in the smallest wire, its copper in the fit.
TEST(InductorDesign, AuxiliaryWindingArmsTheDetectorAtTheHighestLine) {
  const std::vector<CoreRow> cores{kSmall, kLarge};
  struct Case {
    double bus, line;
  } cases[] = {{400, 265}, {500, 265}, {400, 120}, {400, 277}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bus);
    SCOPED_TRACE(c.line);
    const InductorResult r = designInductor(withAux(choke(1.0, 1.0, 0.3), c.bus, c.line), cores);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const double headroom = c.bus - std::sqrt(2.0) * c.line;
    const double armed = 1.5 * 2.1;
    EXPECT_GE(headroom * r.auxTurns / r.turns, armed * (1 - 1e-6));
    EXPECT_LT(headroom * (r.auxTurns - 1) / r.turns, armed);
    EXPECT_DOUBLE_EQ(r.auxWireMm, 0.2);
    EXPECT_NEAR(r.windingNeed, (r.turns * 3.1415927 * 0.09 + r.auxTurns * 3.1415927 * 0.04) / 0.8, 1e-3);
    EXPECT_TRUE(windingText(r).endsWith(QStringLiteral(", aux ") + Value(r.auxTurns).toText() +
                                        QStringLiteral("T 0.2mm")))
        << windingText(r).toStdString();
  }
  // 400 V - 1.414 x 265 V = 25.2 V: 3.15 V takes one turn in eight.
  const InductorResult r = designInductor(withAux(choke(1.0, 1.0, 0.3), 400, 265), cores);
  EXPECT_EQ(r.auxTurns, std::ceil(3.15 * r.turns / (400 - 1.4142136 * 265)));
  // Without the stage's figures no auxiliary winding.
  EXPECT_EQ(designInductor(choke(1.0, 1.0, 0.3), cores).auxTurns, 0);
  // A bus at or below the line's crest is no boost stage: the design says so.
  const InductorResult none = designInductor(withAux(choke(1.0, 1.0, 0.3), 370, 265), cores);
  EXPECT_FALSE(none.ok);
  EXPECT_TRUE(none.message.startsWith(QString::fromLatin1(msg::kCalculationError))) << none.message.toStdString();
  EXPECT_TRUE(none.message.contains(QStringLiteral("bus"))) << none.message.toStdString();
}

InductorInputs clearOfLimit(InductorInputs in) {
  in.clearOfGapLimit = true;
  return in;
}

// A gap within a step of the core's maximum is at the core's limit. Clear
// of it, the free search stops two steps below the maximum, and a core whose
// flux needs more takes the next; on a fixed core the search runs to the
// maximum and the warning says the gap is at the limit; a choke not held
// clear of it (and a gap the user fixed) designs as before.
TEST(InductorDesign, AGapAtTheCoreLimitTakesTheNextCore) {
  // The roomy core takes the winding at any gap, so its search runs to its
  // 1.0 mm maximum: 0.1 A keeps its flux low at 0.8 mm, 1.6 A does not
  // (0.31 T there, 0.28 T at 1.0 mm). The snug one's winding breaks at
  // 1.1 mm of its 3.0.
  const CoreRow roomy = core("roomy", 50, 40, 1.25, 10000, 1.0);
  const CoreRow snug = core("snug", 92.2, 125.0, 0.737, 30.0, 3.0);
  const InductorInputs low = choke(1.0, 0.1, 0.2), high = choke(1.0, 1.6, 0.2);
  struct Case {
    const char* what;
    InductorInputs in;
    int coreRow;
    double gap;
    bool atLimit;
    const char* message;
  } cases[] = {
      {"clear: a step below the limit", clearOfLimit(low), 0, 0.8, false, ""},
      {"clear: the flux needs the limit, the next core", clearOfLimit(high), 1, 1.0, false, ""},
      {"clear, fixed core: the user's core at its limit", withCore(clearOfLimit(low), "roomy"), 0, 1.0, true,
       msg::kGapAtLimit},
      {"not held clear: to the limit", low, 0, 1.0, true, ""},
      {"clear, fixed core and gap: the user's", withGap(withCore(clearOfLimit(low), "roomy"), Value(1.0)), 0, 1.0,
       false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InductorResult r = designInductor(c.in, {roomy, snug});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.coreRow, c.coreRow);
    EXPECT_NEAR(r.gapMm, c.gap, 1e-9);
    EXPECT_EQ(r.gapAtLimit, c.atLimit);
    EXPECT_EQ(r.message, QString::fromLatin1(c.message));
    if (c.coreRow == 1) {
      EXPECT_LT(r.fluxT, 0.3);
    }
  }
  // The flux that needs the roomy core's limit.
  EXPECT_GE(designInductor(withGap(withCore(high, "roomy"), Value(0.8)), {roomy}).fluxT, 0.3);
  EXPECT_LT(designInductor(withCore(high, "roomy"), {roomy}).fluxT, 0.3);
}

TEST(InductorDesign, BadCoreFiguresAreACalculationError) {
  // Whichever figure is missing, not a number or not positive, the row
  // that holds it ends the design with the error (and is the row shown).
  const Value bad[] = {Value::null(), Value("wide"), Value(0.0), Value(-1.0)};
  for (int column = 0; column < 5; ++column) {
    for (const Value& v : bad) {
      SCOPED_TRACE(column);
      SCOPED_TRACE(v.typeName().toStdString());
      CoreRow broken = kSmall;
      Value* cells[] = {&broken.le, &broken.ae, &broken.cf, &broken.windingArea, &broken.maxGap};
      *cells[column] = v;
      const InductorResult r = designInductor(choke(1.0, 1.0, 0.3), {broken, kLarge});
      EXPECT_FALSE(r.ok);
      EXPECT_TRUE(r.message.startsWith(QString::fromLatin1(msg::kCalculationError) + QStringLiteral("¬Core '") +
                                       broken.name + QStringLiteral("' : Error : ")))
          << r.message.toStdString();
      EXPECT_EQ(r.coreRow, 0);
    }
  }
}

}  // namespace
}  // namespace orv::magnetics
