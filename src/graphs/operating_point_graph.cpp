#include "graphs/operating_point_graph.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cfloat>
#include <cmath>

#include "catalogue/ic/ic_model.h"
#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "core/forms/quantity_check.h"
#include "core/item_kind.h"
#include "core/services/messenger.h"
#include "core/vbfmt.h"
#include "core/vbnum.h"
#include "frame/picture_export.h"

namespace orv::graphs {

namespace {

using vb::csng;

constexpr double kTwoPiSquared = 39.478;  // as the transfer ratio is written, not 4 pi^2
constexpr float kUnignitedResistance = 1e6f;
const QString kNotAvailable = QStringLiteral("Graph Inputs Not Available, Retry Calculation");
constexpr const char* kDrawingProblem = "There was a problem drawing the graph";

// What each IC's graph shows. Running ICs have one running curve and a run
// point; the dimming ICs two running curves and the ends of the dimming
// range; the start-capacitor ICs a start point and no preheat point; the
// ql4060's axis ends 10 kHz above its start frequency. The ql4070 has no
// operating-point calculation, so there is nothing to draw.
bool hasRunPoint(int t) { return ic::targetTraits(t) && ic::targetTraits(t)->searched && !ic::isDimmingTarget(t); }
bool axisFromStart(int t) { return ic::targetTraits(t) && ic::targetTraits(t)->graphAxisFromStart; }
bool drawsGraph(int t) { return hasRunPoint(t) || ic::isDimmingTarget(t); }

QString whole(double v) { return vbfmt::generalNumber(std::floor(v)); }

}  // namespace

std::optional<float> transferRatio(double l, double c, double r, double f) {
  const double ff = f * f;
  const double detune = 1.0 - ff * (l * c * kTwoPiSquared);
  const double lOverR = vb::div(l, r);
  const double loss = ff * (lOverR * lOverR * kTwoPiSquared);
  const double v = 1.0 / std::sqrt(detune * detune + loss);
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
  return static_cast<float>(v);
}

float calculateVlamp(float l, float c, float r, float f) {
  const std::optional<float> v = transferRatio(l, c, r, f);
  if (!v) throw VbError(VbError::Overflow);
  return *v;
}

namespace {

// The next coarser steps of the frequency axis: labels every 5, 10, 20, 50,
// 100, 200, 500 kHz and so on (1, 2 or 5 times a power of ten), ticks every
// 1 kHz up to 10 kHz labels and a tenth of the label step from then on.
void thinOut(FrequencyGrid& g) {
  int decade = 1;
  while (decade <= g.labelStep / 10) decade *= 10;
  const int lead = g.labelStep / decade;
  g.labelStep = (lead == 1 ? 2 : lead == 2 ? 5 : 10) * decade;
  g.tickStep = g.labelStep == 10000 ? 1000 : g.labelStep / 10;
}

// Whether two neighbouring labels of the steps, centred on their
// frequencies, would come closer than kLabelGap pixels.
bool labelsCrowd(float fmin, float fmax, int plotWidth, int labelStep, const LabelWidth& labelWidth) {
  const double span = static_cast<double>(fmax) - fmin;
  if (!(span > 0) || labelStep > span) return false;
  const double perHz = plotWidth / span;
  double previousRight = -1e300;
  for (double fromStart = 0; fromStart <= span; fromStart += labelStep) {
    const double x = fromStart * perHz;
    const double half = labelWidth(whole(csng(static_cast<double>(fmin) + fromStart) / 1000.0)) / 2;
    if (x - half < previousRight + kLabelGap) return true;
    previousRight = x + half;
  }
  return false;
}

}  // namespace

std::optional<FrequencyGrid> frequencyGrid(float fmin, float fmax, int plotWidth, const LabelWidth& labelWidth) {
  if (!std::isfinite(fmin) || !std::isfinite(fmax) || fmax < fmin) return std::nullopt;
  FrequencyGrid g;
  g.labelStep = 5000;
  g.tickStep = 1000;
  if (plotWidth < 200) {
    g.labelStep = 50000;
    g.tickStep = 5000;
  } else if (plotWidth < 400) {
    g.labelStep = 20000;
    g.tickStep = 2000;
  } else if (plotWidth < 600) {
    g.labelStep = 10000;
  }
  // The ticks are counted, not accumulated: a single-precision sum stops
  // growing once f is large enough, and the loop would never end.
  const double span = static_cast<double>(fmax) - fmin;
  if (std::floor(span / g.tickStep) + 1 > kMaxTicks) return std::nullopt;
  // A step coarser than the whole axis shows no fewer labels.
  if (labelWidth)
    while (g.labelStep <= span && labelsCrowd(fmin, fmax, plotWidth, g.labelStep, labelWidth)) thinOut(g);
  const int n = static_cast<int>(std::floor(span / g.tickStep) + 1);
  g.ticks.reserve(n);
  for (int i = 0; i < n; ++i) {
    FrequencyTick t;
    t.f = csng(static_cast<double>(fmin) + static_cast<double>(i) * g.tickStep);
    const double fromStart = static_cast<double>(t.f) - fmin;
    t.labelled = fromStart / g.labelStep == static_cast<double>(vb::idiv(fromStart, g.labelStep));
    if (t.labelled) t.label = whole(t.f / 1000.0);
    g.ticks.push_back(t);
  }
  return g;
}

OperatingPointGraph::OperatingPointGraph(GraphSources sources, Messenger* messenger, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), messenger_(messenger) {
  setSurfaceSize(100, 100);
}

void OperatingPointGraph::setSurfaceSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (picture_.width() == width && picture_.height() == height) return;
  picture_ = QImage(width, height, QImage::Format_RGB32);
  // 96 dpi, so that the graph's point-sized font has the same pixel size everywhere.
  picture_.setDotsPerMeterX(3780);
  picture_.setDotsPerMeterY(3780);
  picture_.fill(Qt::white);
}

int OperatingPointGraph::areaWidth() const { return printing_ ? printWidth_ : picture_.width(); }
int OperatingPointGraph::areaHeight() const { return printing_ ? printHeight_ : picture_.height(); }

void OperatingPointGraph::setPrintSize(double left, double top, double width, double height) {
  printLeft_ = vb::clng(left);
  printTop_ = vb::clng(top);
  printWidth_ = vb::clng(width);
  printHeight_ = vb::clng(height);
}

bool OperatingPointGraph::renderOperatingPoints(bool newGraph, std::optional<int> startOffset,
                                                std::optional<int> endOffset) {
  QPainter p(&picture_);
  DeviceContext dc(&p);
  const bool ok = render(dc, newGraph, startOffset, endOffset, false);
  p.end();
  emit pictureChanged();
  return ok;
}

bool OperatingPointGraph::renderForPrint(DeviceContext& page) { return render(page, false, {}, {}, true); }

bool OperatingPointGraph::printOn(PrintCanvas& page) {
  if (printWidth_ <= 0 || printHeight_ <= 0) return false;
  // The print size is in the printer's pixels. Laid out in those, a
  // 14-pixel marker would be a speck on a fine printer and the point-sized
  // labels would run into each other and into the axis; the graph is laid
  // out in plot pixels over the same place instead, as on the screen.
  const double dpi = page.dotsPerInch();
  const double k = dpi / kPlotDpi;  // printer pixels per plot pixel
  const int deviceLeft = printLeft_, deviceTop = printTop_, deviceWidth = printWidth_, deviceHeight = printHeight_;
  printLeft_ = vb::clng(deviceLeft / k);
  printTop_ = vb::clng(deviceTop / k);
  printWidth_ = vb::clng(deviceWidth / k);
  printHeight_ = vb::clng(deviceHeight / k);
  // The print's clip reaches 64 pixels left of the plot area, 128 right and
  // 64 below it; the picture ends at the printable area's edges all the
  // same. Laid out to the clip's right edge it ran past the page's right
  // edge (by 730 twips on a page with the 1200-twip margin), a blank strip
  // off the printable area.
  const double pageRight = page.pageWidth() / k, pageBottom = page.pageHeight() / k;  // plot pixels
  const double left = std::max(printLeft_ - 64.0, 0.0), top = printTop_;
  const double width = std::min(printLeft_ + printWidth_ + 128.0, pageRight) - left;
  const double height = std::min(printTop_ + printHeight_ + 64.0, pageBottom) - top;
  bool ok = false;
  if (printWidth_ > 0 && printHeight_ > 0 && width > 0 && height > 0) {
    const double scale = std::clamp(dpi, kPlotDpi, kPrintPictureDpi) / kPlotDpi;  // picture pixels per plot pixel
    QImage picture(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale)),
                   QImage::Format_RGB32);
    // Point-sized fonts are sized in plot pixels, then scaled with the rest.
    const int dotsPerMeter = static_cast<int>(std::lrint(kPlotDpi / 0.0254));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    // White, not transparent: nothing else is printed there, and a
    // transparent picture's edges print as grey fringes round the labels.
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.translate(-left, -top);
    DeviceContext dc(&p);
    // Pen widths scale with the plot: a two-pixel curve stays as bold as on the screen.
    g_.setCosmeticPens(false);
    greyPrint_ = page.greyScale();
    ok = renderForPrint(dc);
    greyPrint_ = false;
    g_.setCosmeticPens(true);
    p.end();
    if (ok) page.paintPicture(picture, left * k, top * k, width * k, height * k);
  }
  printLeft_ = deviceLeft;
  printTop_ = deviceTop;
  printWidth_ = deviceWidth;
  printHeight_ = deviceHeight;
  return ok;
}

bool OperatingPointGraph::render(DeviceContext& dc, bool newGraph, std::optional<int> startOffset,
                                 std::optional<int> endOffset, bool printing) {
  curves_.clear();
  markers_.clear();
  axisLabels_.clear();
  curvePens_.clear();
  try {
    if (newGraph) startOffset_ = endOffset_ = 0;
    if (!newGraph && startOffset) startOffset_ = *startOffset;
    if (!newGraph && endOffset) endOffset_ = *endOffset;
    printing_ = printing;
    if (!printing) picture_.fill(Qt::white);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    dc.painter->setFont(font);
    w_ = areaWidth();
    h_ = areaHeight();
    if (printing)
      g_.setDrawOffset(printLeft_, printTop_);
    else
      g_.setDrawOffset(0, 0);
    if (newGraph) loadInputs();
    g_.beginDraw(&dc);
    g_.setClipRect(-64, 0, w_ + 128, h_ + 64);
    if (!inputsAvailable_ || !draw(dc, printing)) {
      drawNotAvailable();
      g_.endDraw();
      printing_ = false;
      return false;
    }
    inputsAvailable_ = true;
    g_.endDraw();
    printing_ = false;
    return true;
  } catch (const std::exception& e) {
    g_.endDraw();
    printing_ = false;
    const QString why = dynamic_cast<const VbError*>(&e) ? static_cast<const VbError&>(e).description()
                                                         : QString::fromLocal8Bit(e.what());
    // What the drawing worked from, so the user can tell which value is absurd.
    const QString from = QStringLiteral("¬Frequency axis %1 Hz to %2 Hz; L = %3 mH, C = %4 nF")
                             .arg(vbfmt::generalNumber(fmin_, 7), vbfmt::generalNumber(fmax_, 7),
                                  vbfmt::generalNumber(in_.lmH, 7), vbfmt::generalNumber(in_.cnF, 7));
    if (messenger_)
      messenger_->msg(QString(), QString::fromLatin1(kDrawingProblem) + QStringLiteral("¬Error : ") + why + from,
                      msg::Ok, 0);
    return false;
  }
}

void OperatingPointGraph::loadInputs() {
  startOffset_ = endOffset_ = 0;
  inputsAvailable_ = false;
  in_ = OperatingPointInputs{};
  if (sources_.missing) sources_.missing->reset();
  OperatingPointInputs& in = in_;
  in.target = sources_.currentTarget ? sources_.currentTarget() : -1;
  FormModel* a = sources_.advanced;
  // L and C must be positive numbers and every other value a finite one: a
  // field that holds text, inf or NaN (a crafted project) is named instead
  // of surfacing as an overflow half-way through the drawing. (A result the
  // IC does not compute may be 0.)
  QuantityCheck check;
  auto number = [&](const char* name, bool report) -> float {
    ValueField* f = a ? a->field(QString::fromLatin1(name)) : nullptr;
    if (!f) throw VbError(VbError::InvalidCall, QStringLiteral("Could not find \"%1\"").arg(QLatin1String(name)));
    return csng(report ? check.positive(*f) : check.finite(*f, false));
  };
  in.lmH = number("LValue", true);
  in.cnF = number("CValue", true);
  in.l = csng(in.lmH * 0.001);
  in.c = csng(in.cnF * 1e-9);
  auto selector = [this](int kind) { return sources_.selectorText ? sources_.selectorText(kind) : QString(); };
  in.configuration = selector(KindConfiguration);
  in.lineInput = selector(KindInput);
  in.lamp = selector(KindLamp);
  in.targetName = sources_.targetName ? sources_.targetName() : QString();
  ttText_ = QStringLiteral("Graph L = ") + vbfmt::generalNumber(in.lmH, 7) + QStringLiteral("mH, C = ") +
            vbfmt::generalNumber(in.cnF, 7) + QStringLiteral("nF, ") + in.lineInput + u',' + in.lamp + u',' +
            in.configuration + u',' + in.targetName;
  const int t = in.target;
  if (ic::isDimmingTarget(t)) {
    in.lastCurve = 2;
    in.dimMax = number("max", false);
    in.dimMin = number("min", false);
    in.r = {kUnignitedResistance, number("lamp_resistance_max", false),
            csng(number("lamp_resistance_min", false) / 10.0)};
    in.fMaximum = number("max_frequency", false);
    in.fMinimum = number("min_frequency", false);
  } else if (hasRunPoint(t)) {
    in.lastCurve = 1;
    in.r = {kUnignitedResistance, number("lamp_resistance", false), 0};
    in.fRun = number("run_frequency", false);
  }
  if (ic::isStartCapTarget(t)) in.fStart = number("start_frequency", false);
  in.fIgnition = number("ignition_frequency", false);
  in.fPreheat = number("preheat_frequency", false);
  inputsAvailable_ = drawsGraph(t) && (!sources_.missing || sources_.missing->countItems(false) == 0) && check.ok();
  if (drawsGraph(t) && !check.ok() && messenger_)
    messenger_->msg(QString(), check.message(QString::fromLatin1(kDrawingProblem)), msg::Ok, 0);
}

void OperatingPointGraph::drawNotAvailable() {
  g_.drawText(w_ / 2.0, h_ / 2.0, kNotAvailable, textalign::CenterTop, kBlack);
}

double OperatingPointGraph::xOf(double f) const {
  return vb::div(f - fmin_, static_cast<double>(fmax_) - fmin_) * plotWidth() + kPlotLeft;
}

double OperatingPointGraph::yOf(double v) const {
  return h_ - kBottomMargin - vb::div(v - kVmin, kVmax - kVmin) * plotHeight();
}

std::optional<QPointF> OperatingPointGraph::pointOn(int curve, float f) const {
  const std::optional<float> v = transferRatio(in_.l, in_.c, in_.r[curve], f);
  if (!v) return std::nullopt;
  return QPointF(xOf(f), yOf(*v));
}

bool OperatingPointGraph::draw(DeviceContext& dc, bool printing) {
  const OperatingPointInputs& in = in_;
  const int pw = plotWidth();
  const int bottom = h_ - kBottomMargin;

  // Axis ends.
  fmin_ = csng(5000.0 + startOffset_);
  fmax_ = csng((axisFromStart(in.target) ? in.fStart + 10000.0 : in.fPreheat / 2.0 + in.fPreheat) + endOffset_);
  const QFontMetricsF metrics = g_.fontMetrics();
  const std::optional<FrequencyGrid> grid =
      frequencyGrid(fmin_, fmax_, pw, [&metrics](const QString& label) { return metrics.horizontalAdvance(label); });
  if (!grid) {
    // An axis too long to draw comes from absurd inputs.
    inputsAvailable_ = false;
    return false;
  }
  fminWhole_ = vb::clng(fmin_);
  fmaxWhole_ = vb::clng(fmax_);

  // Frequency grid.
  g_.setPen(kGrey, penstyle::Solid, 1);
  for (const FrequencyTick& t : grid->ticks) {
    const double x = xOf(t.f);
    if (t.labelled) {
      g_.drawLine(x, bottom, x, kPlotTop);
      g_.drawLine(x, bottom, x, bottom + 10);
      g_.drawText(x, bottom + 10, t.label, textalign::CenterTop, kBlack);
      axisLabels_.push_back({t.label, g_.textBox(x, bottom + 10, t.label, textalign::CenterTop)});
    } else {
      g_.drawLine(x, bottom, x, bottom + 5);
    }
  }
  g_.deletePen();
  g_.drawText(pw / 2.0 + kPlotLeft, h_ - 17, QStringLiteral("Frequency (Khz)"), textalign::CenterTop, kBlack);

  // Ratio axis, with the grey pen the painter still holds.
  for (float v = kVmin; v <= kVmax; v = csng(v + 0.2)) g_.drawLine(kPlotLeft, yOf(v), kPlotLeft - 5, yOf(v));
  // On a short plot the numbers thin out (every second one, every third...,
  // on a flat one down to the 0) rather than print over one another.
  int every = 1;
  while (every <= 7 && every * std::fabs(yOf(0) - yOf(1)) < metrics.height() + kLabelGap) ++every;
  for (int v = 0; v <= 7; ++v) {
    const double y = yOf(v);
    g_.drawLine(kPlotLeft, y, kPlotLeft - 10, y);
    g_.drawLine(kPlotLeft, y, w_, y);
    if (v % every != 0) continue;
    g_.drawText(30, y, QString::number(v), textalign::CenterTop, kBlack);
    axisLabels_.push_back({QString::number(v), g_.textBox(30, y, QString::number(v), textalign::CenterTop)});
  }
  // The ratio axis's title, on paper too: a printed axis without it says
  // nothing of what it measures. It is drawn in device units, so a print
  // puts it at the print place itself.
  const int titleLeft = printing ? printLeft_ : 0, titleTop = printing ? printTop_ : 0;
  drawRotatedText(dc, 90, titleLeft + 5, titleTop + vb::clng((h_ - 40) / 2.0 + 40), QStringLiteral("Arial"), 12,
                  QStringLiteral("V Lamp / V in"));

  // Axes.
  g_.setPen(kBlack, penstyle::Solid, 1);
  g_.drawLine(kPlotLeft, bottom, kPlotLeft, kPlotTop);
  g_.drawLine(kPlotLeft, bottom, w_, bottom);
  g_.deletePen();

  // On the screen the caption band covers the curves where they rise above
  // the plot; a print has no band, so there they end at the plot's top
  // instead of running through the caption line.
  if (printing) g_.setClipRect(-64, kPlotTop + 1, w_ + 128, h_ + 64);
  drawCurves();
  if (printing) g_.setClipRect(-64, 0, w_ + 128, h_ + 64);
  if (in.fIgnition <= in.fPreheat) drawSweepArrows();
  drawMarkers();

  if (!printing) {
    g_.setPen(kBlack, penstyle::Solid, 1);
    g_.setBrush(kWhite);
    g_.drawRectangle(0, 0, w_, 41);
    g_.drawLine(0, 0, w_, 0);
    g_.deleteBrush();
    g_.deletePen();
    g_.drawText(w_ / 2.0, 5, in.configuration + QStringLiteral(",  ") + in.lineInput + QStringLiteral(",  ") + in.lamp,
                textalign::CenterTop, kBlack);
  }
  const QLocale locale = sources_.advanced ? sources_.advanced->userLocale() : QLocale();
  g_.drawText(w_ / 2.0, 20,
              in.targetName + QStringLiteral(",  L = ") + vbfmt::format(in.lmH, QStringLiteral("##.00"), locale) +
                  QStringLiteral(" mH,  C = ") + vbfmt::format(in.cnF, QStringLiteral("##.00"), locale) +
                  QStringLiteral(" nF"),
              textalign::CenterTop, kBlack);
  return true;
}

void OperatingPointGraph::drawCurves() {
  const int pw = plotWidth();
  for (int k = 0; k <= in_.lastCurve; ++k) {
    // On a grey-scale printer blue and red come out alike: the running
    // curve is dotted there (the minimum-dimming one is dashed anyway).
    const int colour = greyPrint_ ? kBlack : k == 0 ? kDarkBlue : kRed;
    const int style = greyPrint_ && k == 1 ? penstyle::Dot : penstyle::Solid;
    g_.setPen(colour, style, 2);
    curvePens_.emplace_back(colour, style);
    DrawnCurve curve;
    curve.index = k;
    // A plain point and flag: an optional point here draws a false
    // maybe-uninitialized warning from GCC once the checked steps inline.
    QPointF previous;
    bool hasPrevious = false;
    int segment = 0;
    for (int x = 0; x <= pw - 1; x += 5) {
      const float f = csng((static_cast<double>(fmax_) - fmin_) * (static_cast<double>(x) / pw) + fmin_);
      const std::optional<float> v = transferRatio(in_.l, in_.c, in_.r[k], f);
      if (!v) {
        // No point here: the line breaks rather than running off to infinity.
        hasPrevious = false;
        continue;
      }
      const QPointF at(x + kPlotLeft, yOf(*v));
      // The minimum-dimming curve is dashed: every other segment.
      if (hasPrevious && (k != 2 || segment % 2 == 0)) g_.drawLine(previous.x(), previous.y(), at.x(), at.y());
      if (hasPrevious) ++segment;
      previous = at;
      hasPrevious = true;
      curve.points.push_back(at);
      curve.samples.emplace_back(f, *v);
    }
    g_.deletePen();
    curves_.push_back(std::move(curve));
  }
}

void OperatingPointGraph::drawSweepArrows() {
  const int pw = plotWidth();
  const float ignition = in_.fIgnition;
  QPointF previous(0, 0);
  std::optional<QPointF> anchor;
  auto inBand = [this](const QPointF& p) { return p.y() > kPlotTop && p.y() < h_; };
  for (int x = 0; x <= pw - 1; x += 15) {
    const float f = csng((static_cast<double>(fmax_) - fmin_) * (static_cast<double>(x) / pw) + fmin_);
    const std::optional<float> v = transferRatio(in_.l, in_.c, in_.r[0], f);
    const QPointF p(x + kPlotLeft, v ? csng(yOf(*v)) : 0.0);
    if (v && inBand(p) && inBand(previous) && ignition < f && f < fmax_) {
      if (!anchor) {
        anchor = p;
      } else if (std::hypot(p.x() - anchor->x(), p.y() - anchor->y()) > 10) {
        const double a = getAngle(p.x() - previous.x(), p.y() - previous.y());
        g_.setPen(kBlack, penstyle::Solid, 1);
        for (float side : {-5.0f, 5.0f}) {
          float bx = side, by = csng(20.0 / 3.0);
          rotatePoint(bx, by, a);
          g_.drawLine(p.x(), p.y(), p.x() + bx, p.y() + by);
        }
        g_.deletePen();
        anchor = p;
      }
    }
    previous = p;
  }
}

void OperatingPointGraph::drawMarkers() {
  const OperatingPointInputs& in = in_;
  const int t = in.target;
  const bool start = ic::isStartCapTarget(t);
  const bool dimming = ic::isDimmingTarget(t);
  auto mark = [this](const QString& label, int curve, float f) -> std::optional<QPointF> {
    const std::optional<QPointF> at = pointOn(curve, f);
    if (at) markers_.push_back({label, f, *transferRatio(in_.l, in_.c, in_.r[curve], f), *at, QRect()});
    return at;
  };
  if (!start) mark(QStringLiteral("Preheat"), 0, in.fPreheat);
  const std::optional<QPointF> ignition = mark(QStringLiteral("Ignition"), 0, in.fIgnition);
  if (start) mark(QStringLiteral("Start"), 0, in.fStart);
  std::optional<QPointF> run;
  if (dimming) {
    run = mark(vbfmt::generalNumber(in.dimMax, 7) + u'%', 1, in.fMaximum);
    mark(vbfmt::generalNumber(in.dimMin, 7) + u'%', 2, in.fMinimum);
  } else {
    run = mark(QStringLiteral("Run"), 1, in.fRun);
  }
  if (ignition && run) graphArrows(ignition->x(), ignition->y(), run->x(), run->y(), kBlack);

  g_.setPen(kBlack, penstyle::Solid, 1);
  g_.setBrush(kWhite);
  for (const DrawnMarker& m : markers_) g_.drawCircle(m.at.x(), m.at.y(), 14);
  // The labels are written on white, after every circle: the chain of
  // arrows ends at the run point's upper right, where its label is, and two
  // markers can sit close together.
  for (DrawnMarker& m : markers_)
    m.labelBox = g_.drawTextOnWhite(m.at.x() + 10, m.at.y() - 10, m.label, textalign::LeftBaseline, kBlack);
  g_.deleteBrush();
  g_.deletePen();
}

void OperatingPointGraph::graphArrows(float px1, float py1, float px2, float py2, int colour) {
  if (px1 == px2 && py1 == py2) return;
  const float dx = px2 - px1, dy = py2 - py1;
  const float length = csng(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  g_.setPen(colour, penstyle::Solid, 1);
  const bool alongY = std::fabs(dy) >= std::fabs(dx);
  const float along = alongY ? dy : dx;
  const float step = csng(along / (length / 15.0));
  // Counted steps (a single-precision sum can stop growing far off the plot).
  const double first = 1.5 * step, last = along + step / 2.0;
  const double count = std::floor((last - first) / step) + 1;
  QPointF previous;
  for (int i = 0; i < std::min(count, 100000.0); ++i) {
    const float t = csng(first + i * static_cast<double>(step));
    const QPointF point = alongY ? QPointF(csng(static_cast<double>(dx) / dy * t + px1), csng(t + py1))
                                 : QPointF(csng(t + px1), csng(static_cast<double>(dy) / dx * t + py1));
    if (i > 0) {
      const double a = getAngle(point.x() - previous.x(), point.y() - previous.y());
      float tx = 0, ty = 10;
      rotatePoint(tx, ty, a);
      const QPointF tail(previous.x() + tx, previous.y() + ty);
      g_.drawLine(previous.x(), previous.y(), tail.x(), tail.y());
      for (float side : {-5.0f, 5.0f}) {
        float bx = side, by = csng(-20.0 / 3.0);
        rotatePoint(bx, by, a);
        g_.drawLine(tail.x(), tail.y(), tail.x() + bx, tail.y() + by);
      }
    }
    previous = point;
  }
  g_.deletePen();
}

bool OperatingPointGraph::exportGraph(FileDialogs& dialogs) {
  if (!messenger_) return false;
  return pictures::exportPicture(*messenger_, dialogs, QStringLiteral("Export Graph Image"), picture_,
                                 QString::fromLatin1(kExportFile)) != pictures::Outcome::Failed;
}

void OperatingPointGraph::leftButtonDown(int x, int y) {
  if (!inputsAvailable_) return;
  lastX_ = x;
  lastY_ = y;
  pointer_ = SizeAll;
  emit pointerChanged();
}

void OperatingPointGraph::buttonUp() {
  if (!inputsAvailable_) return;
  pointer_ = Cross;
  emit pointerChanged();
}

void OperatingPointGraph::leftButtonMove(int x, int y) {
  if (!inputsAvailable_ || plotWidth() <= 0) return;
  const double delta = static_cast<double>(x - lastX_) * (static_cast<double>(fmax_) - fmin_) / plotWidth();
  if (startOffset_ - delta < 0) return;
  const double start = startOffset_ - delta, end = endOffset_ - delta;
  if (std::fabs(start) > INT32_MAX || std::fabs(end) > INT32_MAX) return;
  lastX_ = x;
  lastY_ = y;
  renderOperatingPoints(false, vb::clng(start), vb::clng(end));
}

}  // namespace orv::graphs
