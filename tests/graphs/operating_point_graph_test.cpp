#include "graphs/operating_point_graph.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <complex>
#include <map>

#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "core/vbnum.h"
#include "fake_services.h"
#include "frame/recording_canvas.h"
#include "qstring_print.h"
#include "headless/ngspice_run.h"
#include "scripted_messenger.h"

namespace orv::graphs {
namespace {

using test::ScriptedMessenger;

// The tank's transfer ratio from the circuit: series L into C parallel R.
double tankRatio(double l, double c, double r, double f) {
  const double w = 2 * M_PI * f;
  const std::complex<double> j(0, 1);
  const std::complex<double> zp = 1.0 / (1.0 / r + j * w * c);
  return std::abs(zp / (j * w * l + zp));
}

TEST(TransferRatio, IsTheTanksTransferFunction) {
  const float l = 1e-3f, c = 10e-9f;
  EXPECT_FLOAT_EQ(calculateVlamp(l, c, 1e6f, 0), 1.0f);
  EXPECT_FLOAT_EQ(calculateVlamp(l, c, 1000, 0), 1.0f);
  // Away from resonance the written constant 39.478 agrees with 4 pi^2.
  for (float f : {10e3f, 30e3f, 45e3f, 60e3f, 120e3f})
    for (float r : {100.0f, 1000.0f, 1e6f}) {
      SCOPED_TRACE(testing::Message() << f << " Hz, " << r << " ohm");
      EXPECT_NEAR(calculateVlamp(l, c, r, f) / tankRatio(l, c, r, f), 1.0, 1e-3);
    }
  // The unignited curve peaks near 1 / (2 pi sqrt(LC)) = 50.33 kHz.
  float best = 0, at = 0;
  for (float f = 45000; f < 55000; f += 1) {
    const float v = calculateVlamp(l, c, 1e6f, f);
    if (v > best) best = v, at = f;
  }
  EXPECT_NEAR(at, 50329, 2);
  EXPECT_GT(best, 100);
  EXPECT_THROW(calculateVlamp(l, c, 0, 50000), VbError);
}

TEST(FrequencyGrid, StepsFollowThePlotWidth) {
  struct Case {
    float fmin, fmax;
    int width;
    int label, tick;
    int ticks;
    const char* labels;  // the labelled ticks' texts
  };
  const Case cases[] = {
      {5000, 90000, 600, 5000, 1000, 86, "5 10 15 20 25 30 35 40 45 50 55 60 65 70 75 80 85 90"},
      {5000, 90000, 599, 10000, 1000, 86, "5 15 25 35 45 55 65 75 85"},
      {5000, 90000, 399, 20000, 2000, 43, "5 25 45 65 85"},
      {5000, 90000, 199, 50000, 5000, 18, "5 55"},
      {5000, 90000, 1, 50000, 5000, 18, "5 55"},
      // Panned: the labels count from the axis' start.
      {6234, 91234, 800, 5000, 1000, 86, "6 11 16 21 26 31 36 41 46 51 56 61 66 71 76 81 86 91"},
      {5000, 5000, 600, 5000, 1000, 1, "5"},
      {5000, 5999.5f, 600, 5000, 1000, 1, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fmin << ".." << c.fmax << " on " << c.width << " px");
    const auto g = frequencyGrid(c.fmin, c.fmax, c.width);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->labelStep, c.label);
    EXPECT_EQ(g->tickStep, c.tick);
    EXPECT_EQ(static_cast<int>(g->ticks.size()), c.ticks);
    QStringList labels;
    for (const FrequencyTick& t : g->ticks)
      if (t.labelled) labels << t.label;
    EXPECT_EQ(labels.join(' '), QString::fromLatin1(c.labels));
    EXPECT_LE(g->ticks.back().f, c.fmax);
  }
}

// An axis that cannot be drawn is refused instead of looping for ever (a
// single-precision sum stops growing beyond about 1.7e10 Hz).
TEST(FrequencyGrid, AxesThatCannotBeDrawnAreRefused) {
  const std::pair<float, float> bad[] = {
      {5000, 4000}, {5000, 1e8f}, {5000, 3e10f}, {5000, INFINITY}, {NAN, 90000}, {5000, NAN}};
  for (auto [lo, hi] : bad) {
    SCOPED_TRACE(testing::Message() << lo << ".." << hi);
    EXPECT_FALSE(frequencyGrid(lo, hi, 800).has_value());
  }
  EXPECT_TRUE(frequencyGrid(5000, 5000 + (kMaxTicks - 1) * 1000.0f, 800).has_value());
}

// With the width a label takes, the labels thin out until no two centred
// labels come closer than kLabelGap: three-digit kHz at 5 kHz steps run
// together on a plot that just reaches the 5 kHz step; two-digit ones do not.
TEST(FrequencyGrid, LabelsThinOutUntilNoneTouchesTheNext) {
  const LabelWidth digits = [](const QString& label) { return 6.2 * label.size(); };  // 8.25 pt Arial
  struct Case {
    float fmin, fmax;
    int width;
    int label, tick;
  };
  const Case cases[] = {
      {5000, 90000, 600, 5000, 1000},       // 2-digit labels 35 px apart: as the plot width says
      {5000, 185000, 606, 10000, 1000},     // "100105110..." at 5 kHz
      {5000, 185000, 1200, 5000, 1000},     // room enough for 5 kHz steps
      {5000, 185000, 250, 20000, 2000},     // the narrow plot's own steps suffice
      {5000, 2005000, 800, 100000, 10000},  // a wide axis: 4-digit labels
      {5000, 6000, 600, 5000, 1000},        // one label
      {123456, 987654, 420, 50000, 5000},   // panned far
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fmin << ".." << c.fmax << " on " << c.width << " px");
    const auto g = frequencyGrid(c.fmin, c.fmax, c.width, digits);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->labelStep, c.label);
    EXPECT_EQ(g->tickStep, c.tick);
    double previousRight = -1e9;
    int labels = 0;
    QString touching;
    for (const FrequencyTick& t : g->ticks) {
      if (!t.labelled) continue;
      ++labels;
      const double x = (t.f - c.fmin) / std::max(1.0f, c.fmax - c.fmin) * c.width;
      if (touching.isEmpty() && x - digits(t.label) / 2 < previousRight + kLabelGap) touching = t.label;
      previousRight = x + digits(t.label) / 2;
    }
    EXPECT_EQ(touching, QString());
    EXPECT_GE(labels, 1);
  }
}

// A headless advanced screen holding the fields the graph reads.
struct GraphFixture {
  ScriptedMessenger messenger;
  MissingFields missing{&messenger};
  FormContext ctx;
  FormModel advanced{QStringLiteral("Advanced"), &ctx};
  int target = 1;
  test::FakeFileDialogs dialogs;
  std::unique_ptr<OperatingPointGraph> graph;

  // The tank of a T5 28 W design on a 400 V bus: L = 3.4 mH, C = 3.3 nF.
  explicit GraphFixture(int t = 1) : target(t) {
    ctx.missing = &missing;
    ctx.messenger = &messenger;
    ctx.locale = QLocale::c();
    const std::map<const char*, double> values = {
        {"LValue", 3.4},          {"CValue", 3.3},           {"lamp_resistance", 1028.6},
        {"run_frequency", 50660}, {"start_frequency", 86000}, {"max", 100},
        {"min", 10},              {"lamp_resistance_max", 1028.6}, {"lamp_resistance_min", 16071},
        {"max_frequency", 50660}, {"min_frequency", 60500},  {"ignition_frequency", 54555},
        {"preheat_frequency", 63586}};
    for (const auto& [name, v] : values) {
      ValueField::Definition d;
      d.name = QString::fromLatin1(name);
      d.label = d.name;
      d.roundPlaces = QStringLiteral("4");
      advanced.addField(d)->setValue(Value(v), true);
    }
    GraphSources s;
    s.advanced = &advanced;
    s.missing = &missing;
    s.currentTarget = [this] { return target; };
    s.targetName = [] { return QStringLiteral("QL4010"); };
    s.selectorText = [](int kind) {
      const char* const texts[] = {"QL4010", "90 to 265VAC/500VDC", "T5 28W", "Single lamp/current-mode heating"};
      return QString::fromLatin1(texts[kind]);
    };
    graph = std::make_unique<OperatingPointGraph>(s, &messenger);
    graph->setSurfaceSize(800, 500);
  }
  void set(const char* name, double v) { advanced.field(QString::fromLatin1(name))->setValue(Value(v), true); }
  const DrawnMarker* marker(const QString& label) const {
    for (const DrawnMarker& m : graph->drawnMarkers())
      if (m.label == label) return &m;
    return nullptr;
  }
  QStringList markerLabels() const {
    QStringList out;
    for (const DrawnMarker& m : graph->drawnMarkers()) out << m.label;
    return out;
  }
};

TEST(OperatingPointGraph, DrawsTheDesignOnItsPicture) {
  GraphFixture fx;
  ASSERT_TRUE(fx.graph->renderOperatingPoints(true)) << fx.messenger.texts().join('\n').toStdString();
  EXPECT_TRUE(fx.messenger.texts().isEmpty());
  EXPECT_TRUE(fx.graph->inputsAvailable());
  EXPECT_FLOAT_EQ(fx.graph->fmin(), 5000);
  EXPECT_FLOAT_EQ(fx.graph->fmax(), 63586 * 1.5f);
  EXPECT_EQ(fx.graph->ttText(), QStringLiteral("Graph L = 3.4mH, C = 3.3nF, 90 to 265VAC/500VDC,T5 28W,Single "
                                               "lamp/current-mode heating,QL4010"));
  EXPECT_EQ(fx.markerLabels(), QStringList({"Preheat", "Ignition", "Run"}));
  ASSERT_EQ(fx.graph->drawnCurves().size(), 2u);
  // Each marker sits where its frequency maps on the axis.
  for (const DrawnMarker& m : fx.graph->drawnMarkers()) {
    SCOPED_TRACE(m.label.toStdString());
    EXPECT_NEAR(m.at.x(), (m.f - 5000.0) / (fx.graph->fmax() - 5000.0) * 740 + 50, 1e-3);
    EXPECT_NEAR(m.at.y(), 500 - 40 - m.ratio / 7.0 * 420, 1e-3);
  }
  // Dark blue (unignited) and red (running) curves are on the picture.
  int blue = 0, red = 0;
  const QImage& im = fx.graph->picture();
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      const QRgb p = im.pixel(x, y);
      blue += p == qRgb(0, 0, 160);
      red += p == qRgb(255, 0, 0);
    }
  EXPECT_GT(blue, 500);
  EXPECT_GT(red, 500);
}

// The numbers of both axes never overlap, on the screen at any size and
// on paper, for an axis that ends above 95 kHz as for a short one.
TEST(OperatingPointGraph, AxisNumbersNeverOverlap) {
  struct Case {
    double preheat;  // Hz: the axis ends at 1.5 times it
    int width, height;
  };
  const Case cases[] = {{63586, 800, 500}, {123000, 800, 500}, {123000, 1200, 800}, {123000, 416, 298},
                        {123000, 650, 120}, {1300000, 800, 500}, {63586, 250, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.preheat << " Hz on " << c.width << " x " << c.height);
    GraphFixture fx;
    fx.set("preheat_frequency", c.preheat);
    fx.graph->setSurfaceSize(c.width, c.height);
    ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
    std::vector<QRect> boxes;
    int frequencies = 0;
    for (const DrawnLabel& l : fx.graph->drawnAxisLabels()) {
      boxes.push_back(l.box);
      frequencies += l.box.top() > c.height - 40;
    }
    EXPECT_FALSE(labelsCrowd(boxes));
    EXPECT_GE(frequencies, 2);
    EXPECT_GE(boxes.size() - frequencies, 1u);
  }
  // The print of an axis reaching 185 kHz on a fine printer.
  GraphFixture fx;
  fx.set("preheat_frequency", 123000);
  ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
  RecordingCanvas page(11906, 16838, 1200);
  page.setScaleMode(PrintCanvas::ScaleMode::Pixels);
  fx.graph->setPrintSize(500, 2000, page.pageWidth() - 1000, 5000);
  ASSERT_TRUE(fx.graph->printOn(page));
  std::vector<QRect> boxes;
  for (const DrawnLabel& l : fx.graph->drawnAxisLabels()) boxes.push_back(l.box);
  EXPECT_GT(boxes.size(), 10u);
  EXPECT_FALSE(labelsCrowd(boxes));
}

// On a grey-scale printer the curves keep pens of their own: black, the
// running curve dotted (the minimum-dimming one is dashed anyway).
TEST(OperatingPointGraph, GreyPrintsTellTheCurvesApartByTheirPattern) {
  for (bool grey : {false, true}) {
    SCOPED_TRACE(grey ? "grey" : "colour");
    GraphFixture fx(2);
    ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
    RecordingCanvas page(11906, 16838, 600);
    page.setGreyScale(grey);
    page.setScaleMode(PrintCanvas::ScaleMode::Pixels);
    fx.graph->setPrintSize(500, 2000, page.pageWidth() - 1000, 3000);
    ASSERT_TRUE(fx.graph->printOn(page));
    using Pens = std::vector<std::pair<int, int>>;
    const Pens expected = grey ? Pens{{OperatingPointGraph::kBlack, penstyle::Solid},
                                      {OperatingPointGraph::kBlack, penstyle::Dot},
                                      {OperatingPointGraph::kBlack, penstyle::Solid}}
                               : Pens{{OperatingPointGraph::kDarkBlue, penstyle::Solid},
                                      {OperatingPointGraph::kRed, penstyle::Solid},
                                      {OperatingPointGraph::kRed, penstyle::Solid}};
    EXPECT_EQ(fx.graph->drawnCurvePens(), expected);
  }
  // The screen keeps its colours after a grey print.
  GraphFixture fx(2);
  ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
  EXPECT_EQ(fx.graph->drawnCurvePens().front().first, OperatingPointGraph::kDarkBlue);
}

TEST(OperatingPointGraph, TargetGroupsDrawTheirOwnCurvesAndMarkers) {
  struct Case {
    int target;
    size_t curves;
    QStringList markers;
    float fmax;
  };
  const Case cases[] = {
      {1, 2, {"Preheat", "Ignition", "Run"}, 63586 * 1.5f},
      {0, 2, {"Preheat", "Ignition", "Run"}, 63586 * 1.5f},
      {5, 2, {"Ignition", "Start", "Run"}, 96000},  // axis from the start frequency
      {2, 3, {"Preheat", "Ignition", "100%", "10%"}, 63586 * 1.5f},
      {8, 3, {"Preheat", "Ignition", "100%", "10%"}, 63586 * 1.5f},
      {9, 3, {"Ignition", "Start", "100%", "10%"}, 63586 * 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.target);
    GraphFixture fx(c.target);
    ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
    EXPECT_EQ(fx.graph->drawnCurves().size(), c.curves);
    EXPECT_EQ(fx.markerLabels(), c.markers);
    EXPECT_FLOAT_EQ(fx.graph->fmax(), c.fmax);
  }
}

// The minimum-dimming curve is dashed: of its segments only every other one
// is drawn, so its colour covers about half of what the full curve would.
TEST(OperatingPointGraph, MinimumDimmingCurveIsDashed) {
  GraphFixture dimming(2);
  ASSERT_TRUE(dimming.graph->renderOperatingPoints(true));
  const DrawnCurve& minimum = dimming.graph->drawnCurves().at(2);
  EXPECT_GT(minimum.points.size(), 100u);
  // Between two drawn segments the picture has a gap of the curve's colour.
  const QImage& im = dimming.graph->picture();
  int gaps = 0;
  for (size_t i = 1; i + 1 < minimum.points.size(); i += 2) {
    const QPointF mid = (minimum.points[i] + minimum.points[i + 1]) / 2;
    const QPoint p = mid.toPoint();
    if (!im.rect().contains(p) || p.y() < 45) continue;
    bool redNear = false;
    for (int dy = -1; dy <= 1; ++dy) redNear = redNear || im.pixel(p.x(), p.y() + dy) == qRgb(255, 0, 0);
    gaps += !redNear;
  }
  EXPECT_GT(gaps, 20);
}

TEST(OperatingPointGraph, MissingInputsShowWhyAndStopPanning) {
  GraphFixture fx;
  fx.advanced.field(QStringLiteral("LValue"))->clear();
  EXPECT_FALSE(fx.graph->renderOperatingPoints(true));
  EXPECT_FALSE(fx.graph->inputsAvailable());
  EXPECT_EQ(fx.missing.countItems(false), 1);
  EXPECT_TRUE(fx.messenger.texts().isEmpty());
  EXPECT_TRUE(fx.graph->drawnCurves().empty());
  // The text is drawn in the middle of the surface.
  const QImage& im = fx.graph->picture();
  bool dark = false;
  for (int x = 250; x < 550; ++x) dark = dark || qGray(im.pixel(x, 256)) < 128;
  EXPECT_TRUE(dark);
  fx.graph->leftButtonDown(400, 200);
  fx.graph->leftButtonMove(300, 200);
  EXPECT_EQ(fx.graph->startOffset(), 0);
  EXPECT_EQ(fx.graph->pointer(), OperatingPointGraph::Cross);
}

// The ql4070 has no operating-point calculation: the graph says so on its
// surface and in nothing else, however often it is drawn.
TEST(OperatingPointGraph, AnIcWithoutOperatingPointsShowsNoGraph) {
  GraphFixture fx(1);
  ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
  fx.target = 6;
  EXPECT_FALSE(fx.graph->renderOperatingPoints(true));
  EXPECT_FALSE(fx.graph->renderOperatingPoints(false));
  EXPECT_TRUE(fx.graph->drawnCurves().empty());
  EXPECT_TRUE(fx.messenger.texts().isEmpty());
  EXPECT_FALSE(fx.graph->inputsAvailable());
}

TEST(OperatingPointGraph, FailuresWhileDrawingAreSaid) {
  struct Case {
    const char* what;
    std::function<void(GraphFixture&)> set;
    const char* error;
  };
  const Case cases[] = {
      {"zero lamp resistance", [](GraphFixture& fx) { fx.set("lamp_resistance", 0); }, "Division by zero"},
      // A preheat frequency of 10/3 kHz puts both axis ends at 5 kHz.
      {"zero frequency span", [](GraphFixture& fx) { fx.set("preheat_frequency", 10000.0 / 3); }, "Overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GraphFixture fx;
    c.set(fx);
    EXPECT_FALSE(fx.graph->renderOperatingPoints(true));
    ASSERT_EQ(fx.messenger.texts().size(), 1);
    // The message says what the drawing worked from.
    EXPECT_TRUE(fx.messenger.texts()[0].startsWith(QStringLiteral("There was a problem drawing the graph¬Error : ") +
                                                   c.error + QStringLiteral("¬Frequency axis ")))
        << fx.messenger.texts()[0].toStdString();
    EXPECT_TRUE(fx.messenger.texts()[0].contains(QStringLiteral("; L = ")));
  }
}

// A value that is no number (a crafted project) is named before drawing.
TEST(OperatingPointGraph, AFieldHoldingNoNumberIsNamed) {
  const std::pair<const char*, Value> cases[] = {
      {"LValue", Value(QStringLiteral("abc"))},
      {"CValue", Value(-6.8)},
      {"run_frequency", Value(QStringLiteral("x"))},
  };
  for (const auto& [name, v] : cases) {
    SCOPED_TRACE(name);
    GraphFixture fx;
    fx.advanced.field(QString::fromLatin1(name))->setValue(v, true);
    EXPECT_FALSE(fx.graph->renderOperatingPoints(true));
    ASSERT_EQ(fx.messenger.texts().size(), 1);
    EXPECT_TRUE(fx.messenger.texts()[0].startsWith(QStringLiteral("There was a problem drawing the graph¬¬Advanced Screen : ") +
                                                   QString::fromLatin1(name) + QStringLiteral(" : ")))
        << fx.messenger.texts()[0].toStdString();
    EXPECT_FALSE(fx.graph->inputsAvailable());
  }
}

// An absurd axis (a user-fixed tiny C gives a preheat frequency of GHz)
// ends with the not-available text instead of drawing for ever.
TEST(OperatingPointGraph, AnAxisTooLongToDrawIsRefused) {
  for (double preheat : {1e8, 2e10}) {
    SCOPED_TRACE(preheat);
    GraphFixture fx;
    fx.set("preheat_frequency", preheat);
    EXPECT_FALSE(fx.graph->renderOperatingPoints(true));
    EXPECT_FALSE(fx.graph->inputsAvailable());
    EXPECT_TRUE(fx.messenger.texts().isEmpty());
  }
}

// Right at resonance with an unbounded R the ratio is no number: there is
// no point to draw, and the formula itself reports an overflow.
TEST(TransferRatio, HasNoPointRightAtResonanceWithAnUnboundedR) {
  const double l = 1e-3, c = 1e-8;
  // The double nearest resonance where the detuning is exactly zero.
  double f = 1 / std::sqrt(l * c * 39.478);
  for (int i = 0; i < 100; ++i) f = std::nextafter(f, 0.0);
  for (int i = 0; i < 200 && 1.0 - f * f * (l * c * 39.478) != 0; ++i) f = std::nextafter(f, 1e9);
  ASSERT_EQ(1.0 - f * f * (l * c * 39.478), 0.0) << "no frequency right at resonance";
  EXPECT_FALSE(transferRatio(l, c, 1e300, f).has_value());
  EXPECT_TRUE(transferRatio(l, c, 1e300, f * 1.01).has_value());
  EXPECT_TRUE(transferRatio(l, c, 1e6, f).has_value());
  EXPECT_THROW(transferRatio(l, c, 0, f), VbError);
}

TEST(OperatingPointGraph, PanningShiftsTheAxisButNeverBelowFiveKilohertz) {
  GraphFixture fx;
  ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
  const float span = fx.graph->fmax() - fx.graph->fmin();
  fx.graph->leftButtonDown(400, 200);
  EXPECT_EQ(fx.graph->pointer(), OperatingPointGraph::SizeAll);
  // Dragging left by 74 px (a tenth of the plot) moves the view up a tenth of the span.
  fx.graph->leftButtonMove(326, 200);
  const int shift = vb::clng(span / 10.0);
  EXPECT_EQ(fx.graph->startOffset(), shift);
  EXPECT_EQ(fx.graph->endOffset(), shift);
  EXPECT_FLOAT_EQ(fx.graph->fmin(), 5000.0f + shift);
  // Dragging right by more than that does nothing.
  fx.graph->leftButtonMove(500, 200);
  EXPECT_EQ(fx.graph->startOffset(), shift);
  // Back by exactly the same distance reaches 5 kHz again.
  fx.graph->leftButtonMove(400, 200);
  EXPECT_EQ(fx.graph->startOffset(), 0);
  fx.graph->buttonUp();
  EXPECT_EQ(fx.graph->pointer(), OperatingPointGraph::Cross);
  // Resizing keeps the pan; a new graph starts unpanned.
  fx.graph->leftButtonDown(400, 200);
  fx.graph->leftButtonMove(326, 200);
  fx.graph->setSurfaceSize(600, 400);
  ASSERT_TRUE(fx.graph->renderOperatingPoints(false));
  EXPECT_EQ(fx.graph->startOffset(), shift);
  ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
  EXPECT_EQ(fx.graph->startOffset(), 0);
}

TEST(OperatingPointGraph, SecondCaptionLineWritesLAndCWithTwoDecimals) {
  GraphFixture fx;
  fx.set("LValue", 0.25);
  ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
  EXPECT_TRUE(fx.graph->ttText().startsWith(QStringLiteral("Graph L = 0.25mH, C = 3.3nF, ")));
}

// A print draws at the print size on the page, without the caption band.
TEST(OperatingPointGraph, PrintingDrawsAtThePrintPlaceWithoutTheBand) {
  GraphFixture fx;
  ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
  QImage page(1200, 1000, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  DeviceContext dc(&p);
  fx.graph->setPrintSize(100, 200, 1000, 700);
  ASSERT_TRUE(fx.graph->renderForPrint(dc));
  p.end();
  // Nothing above the print place.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 1200; ++x) ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << x << ", " << y;
  // No caption band: its top line would run along the print place's top.
  int band = 0;
  for (int x = 100; x < 1100; ++x) band += qGray(page.pixel(x, 200)) < 64;
  EXPECT_LT(band, 100);
  // Without the band to cover them, the curves end at the plot's top (40
  // below the print place) instead of running through the caption line.
  int risen = 0;
  for (int y = 200; y < 240; ++y)
    for (int x = 100; x < 1100; ++x) {
      const QRgb c = page.pixel(x, y);
      risen += qBlue(c) > 100 && qRed(c) < 64 && qGreen(c) < 64;
    }
  EXPECT_EQ(risen, 0);
  // The axes run at the print place: the ratio axis at 100 + 50.
  int axis = 0;
  for (int y = 300; y < 800; ++y) axis += qGray(page.pixel(150, y)) < 64;
  EXPECT_GT(axis, 400);
  // The screen picture is drawn at its own size again afterwards.
  EXPECT_EQ(fx.graph->areaWidth(), 800);
}

// Nothing drawn before a marker's label (the arrows into the run point, a
// curve, another marker) runs through it: each label's box reads exactly as
// the label written alone.
TEST(OperatingPointGraph, MarkerLabelsStandClearOfArrowsAndCurves) {
  for (int target : {1, 2}) {  // the run point; the dimming range's two ends
    SCOPED_TRACE(target);
    GraphFixture fx(target);
    ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
    const QImage& picture = fx.graph->picture();
    ASSERT_GE(fx.graph->drawnMarkers().size(), 3u);
    for (const DrawnMarker& m : fx.graph->drawnMarkers()) {
      SCOPED_TRACE(m.label.toStdString());
      ASSERT_FALSE(m.labelBox.isEmpty());
      QImage alone(picture.size(), picture.format());
      alone.setDotsPerMeterX(picture.dotsPerMeterX());
      alone.setDotsPerMeterY(picture.dotsPerMeterY());
      alone.fill(Qt::white);
      QPainter p(&alone);
      QFont font(QStringLiteral("Arial"));
      font.setStyleHint(QFont::SansSerif);
      font.setPointSizeF(8.25);
      p.setFont(font);
      DeviceContext dc(&p);
      GraphicsUtility g;
      g.beginDraw(&dc);
      g.drawText(m.at.x() + 10, m.at.y() - 10, m.label, textalign::LeftBaseline, OperatingPointGraph::kBlack);
      g.endDraw();
      p.end();
      int inked = 0, differing = 0;
      for (int y = m.labelBox.top(); y <= m.labelBox.bottom(); ++y)
        for (int x = m.labelBox.left(); x <= m.labelBox.right(); ++x) {
          inked += qGray(alone.pixel(x, y)) < 128;
          differing += picture.pixel(x, y) != alone.pixel(x, y);
        }
      EXPECT_GT(inked, 10);
      EXPECT_EQ(differing, 0);
    }
  }
}

// On a page in pixel scale the print is one picture at the print place,
// covering the print's clip as far as the printable area reaches (the clip
// reaches 64 plot pixels left and 128 right of the plot, further than the
// 500-pixel margin at the finer resolutions), with the graph laid out in plot pixels over the
// print size whatever the printer's resolution, so its markers are as large
// next to its text as on the screen; a page too small for the print size
// prints none.
TEST(OperatingPointGraph, PrintOnAPagePaintsThePlotAtThePrintPlace) {
  for (double dpi : {150.0, 600.0, 1200.0}) {
    SCOPED_TRACE(dpi);
    GraphFixture fx;
    ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
    RecordingCanvas page(11906, 16838, dpi);
    page.setScaleMode(PrintCanvas::ScaleMode::Pixels);
    const double w = page.pageWidth() - 1000, h = page.pageHeight() - 3000;
    fx.graph->setPrintSize(500, 2000, w, h);
    if (h <= 0) {
      EXPECT_FALSE(fx.graph->printOn(page));
      EXPECT_TRUE(page.ops().empty());
      continue;
    }
    ASSERT_TRUE(fx.graph->printOn(page));
    ASSERT_EQ(page.ops().size(), 1u);
    const RecordingCanvas::Op& op = page.ops()[0];
    ASSERT_EQ(op.kind, RecordingCanvas::Kind::Picture);
    const double twipsPerPixel = 1440 / dpi;
    const double k = dpi / OperatingPointGraph::kPlotDpi;  // printer pixels per plot pixel
    const double left = std::round(500 / k), top = std::round(2000 / k);
    // The picture starts 64 plot pixels left of the plot, or at the page's
    // left edge when the print place is nearer to it (at 1200 dpi).
    const double reachLeft = left - std::max(left - 64, 0.0);  // plot pixels
    EXPECT_NEAR(op.x1, (left - reachLeft) * k * twipsPerPixel, 1e-6);
    EXPECT_NEAR(op.y1, top * k * twipsPerPixel, 1e-6);
    const double right = std::min(left * k + w + 128 * k, page.pageWidth());  // printer pixels
    EXPECT_NEAR(op.x2, right * twipsPerPixel, k * twipsPerPixel);
    EXPECT_LE(op.x2, 11906 + twipsPerPixel);
    EXPECT_NEAR(op.y2 - op.y1, (h + 64 * k) * twipsPerPixel, k * twipsPerPixel);
    // The picture is at most 300 per inch of paper.
    const double scale = std::clamp(dpi, OperatingPointGraph::kPlotDpi, OperatingPointGraph::kPrintPictureDpi) /
                         OperatingPointGraph::kPlotDpi;  // picture pixels per plot pixel
    EXPECT_LE(op.picture.width(), std::ceil((right / k - (left - reachLeft)) * scale) + 1);
    EXPECT_LE(op.picture.width() / ((op.x2 - op.x1) / 1440), OperatingPointGraph::kPrintPictureDpi + 1);
    // Every marker is a white circle of 14 plot pixels with a black rim.
    const auto black = [](QRgb c) { return qAlpha(c) > 128 && qRed(c) < 64 && qGreen(c) < 64 && qBlue(c) < 64; };
    ASSERT_GE(fx.graph->drawnMarkers().size(), 3u);
    for (const DrawnMarker& m : fx.graph->drawnMarkers()) {
      SCOPED_TRACE(m.label.toStdString());
      const int cx = static_cast<int>(std::lround((m.at.x() + reachLeft) * scale));
      const int cy = static_cast<int>(std::lround(m.at.y() * scale));
      EXPECT_GT(qGray(op.picture.pixel(cx, cy)), 200);
      int rim = 0;
      const int reach = static_cast<int>(9 * scale);
      for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x)
          rim += black(op.picture.pixel(x, y));
      EXPECT_GT(rim, 0.7 * 3.14159 * 14 * scale);
    }
    // The ratio axis runs down the plot's left side (50 pixels into the print).
    const int axisX = static_cast<int>((reachLeft + 50) * scale);
    int dark = 0;
    const auto inked = [&](int x, int y) {
      const QRgb c = op.picture.pixel(x, y);
      return qAlpha(c) > 128 && qGray(c) < 64;
    };
    for (int y = 0; y < op.picture.height(); ++y)
      dark += inked(axisX - 1, y) || inked(axisX, y) || inked(axisX + 1, y);
    EXPECT_GT(dark, op.picture.height() / 2);
  }
}

TEST(OperatingPointGraph, ExportSavesThePictureInTheFormatOfTheChosenName) {
  QTemporaryDir dir;
  GraphFixture fx;
  ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
  const QString target = dir.filePath(QStringLiteral("graph1.png"));
  fx.dialogs.answer(target);
  EXPECT_TRUE(fx.graph->exportGraph(fx.dialogs));
  ASSERT_EQ(fx.dialogs.asked().size(), 1u);
  EXPECT_EQ(fx.dialogs.asked()[0].title, QStringLiteral("Export Graph Image"));
  EXPECT_EQ(fx.dialogs.asked()[0].initial, QStringLiteral("Operating Points Graph.bmp"));
  QImage back(target, "PNG");
  EXPECT_EQ(back.size(), QSize(800, 500));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("graph1.png")});
}

// ------------------------------------------------ the circuit's own answer

// An AC sweep of the same tank in ngspice at the curve's frequencies.
std::vector<std::vector<double>> spiceSweep(double l, double c, double r, const DrawnCurve& curve, QString* error) {
  const double first = curve.samples.front().first, last = curve.samples.back().first;
  QString net;
  QTextStream o(&net);
  o.setRealNumberPrecision(12);
  o << "* resonant tank: series L into C parallel to the lamp\n";
  o << "V1 in 0 dc 0 ac 1\nL1 in out " << l << "\nC1 out 0 " << c << "\nR1 out 0 " << r << "\n";
  o << ".control\nac lin " << curve.samples.size() << " " << QString::number(first, 'g', 12) << " "
    << QString::number(last, 'g', 12) << "\nwrdata sweep.txt mag(v(out))\n.endc\n.end\n";
  const auto out = headless::runNgspice(net, {QStringLiteral("sweep.txt")}, error);
  if (!out) return {};
  const auto rows = headless::wrdataRows(out->value(QStringLiteral("sweep.txt")), 1);
  return rows ? *rows : std::vector<std::vector<double>>{};
}

TEST(OperatingPointGraph, CurvesMatchAnNgspiceSweepOfTheTank) {
  if (headless::ngspicePath().isEmpty()) GTEST_SKIP() << "ngspice is not installed; the circuit check is skipped";
  GraphFixture fx;
  ASSERT_TRUE(fx.graph->renderOperatingPoints(true));
  const OperatingPointInputs& in = fx.graph->inputs();
  const double f0 = 1 / (2 * M_PI * std::sqrt(double(in.l) * in.c));
  for (const DrawnCurve& curve : fx.graph->drawnCurves()) {
    SCOPED_TRACE(testing::Message() << "curve " << curve.index);
    QString error;
    const auto rows = spiceSweep(in.l, in.c, in.r[curve.index], curve, &error);
    ASSERT_EQ(rows.size(), curve.samples.size()) << error.toStdString();
    int compared = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto [f, ratio] = curve.samples[i];
      ASSERT_NEAR(rows[i][0] / f, 1.0, 1e-6);
      // The unignited curve's peak is shifted by the written constant (and
      // its Q of about 1000 makes that visible): compared away from it.
      if (curve.index == 0 && std::fabs(f - f0) < 0.05 * f0) continue;
      EXPECT_NEAR(ratio / rows[i][1], 1.0, 1e-3) << f << " Hz";
      ++compared;
    }
    EXPECT_GT(compared, 100);
  }
}

}  // namespace
}  // namespace orv::graphs
