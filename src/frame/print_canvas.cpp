#include "frame/print_canvas.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace orv {

// ------------------------------------------------------------------ PrintCanvas

namespace {

// A colour's shade of grey, by its luminance, and a picture made of such
// shades: what a grey-scale printer is given is grey, whatever a window
// draws in colour (its toolbar's logo, the boxes of its fields, a graph's
// tick marks).
QColor greyOf(const QColor& c) {
  const int g = qGray(c.rgb());
  return QColor(g, g, g, c.alpha());
}

QImage greyOf(const QImage& picture) {
  QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const int g = qGray(row[x]);
      row[x] = qRgba(g, g, g, qAlpha(row[x]));
    }
  }
  grey.setDotsPerMeterX(picture.dotsPerMeterX());
  grey.setDotsPerMeterY(picture.dotsPerMeterY());
  return grey;
}

}  // namespace

void PrintCanvas::setOrientation(Orientation o) { orientation_ = o; }

void PrintCanvas::beginDrawing() {
  if (pageOpen_) return;
  startPage(pages_ == 0);
  ++pages_;
  pageOpen_ = true;
}

void PrintCanvas::newPage() {
  // A page that was never drawn on is not thrown out: asking twice for a
  // new page gives one page, not a blank one between.
  if (!pageOpen_) return;
  pageOpen_ = false;
  currentX_ = currentY_ = 0;
  onNewPage();
}

void PrintCanvas::endDoc() {
  pageOpen_ = false;
  currentX_ = currentY_ = 0;
  onEndDoc();
}

void PrintCanvas::print(const QString& text) {
  printAt(currentX_, currentY_, text);
  currentY_ += textHeight(text);
  currentX_ = 0;
}

void PrintCanvas::printAt(double x, double y, const QString& text) {
  beginDrawing();
  drawText(toTwips(x), toTwips(y), text, font_, transparent_);
}

void PrintCanvas::line(double x1, double y1, double x2, double y2, const QColor& colour) {
  beginDrawing();
  drawLine(toTwips(x1), toTwips(y1), toTwips(x2), toTwips(y2), greyScale_ ? greyOf(colour) : colour, drawWidth_);
  currentX_ = x2, currentY_ = y2;
}

void PrintCanvas::box(double x1, double y1, double x2, double y2, const QColor& colour, bool filled) {
  beginDrawing();
  drawBox(toTwips(x1), toTwips(y1), toTwips(x2), toTwips(y2), greyScale_ ? greyOf(colour) : colour, drawWidth_,
          filled);
  currentX_ = x2, currentY_ = y2;
}

void PrintCanvas::paintPicture(const QImage& picture, double x, double y, double width, double height) {
  beginDrawing();
  // A picture without a resolution of its own counts 96 pixels to the inch.
  const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 96 / 0.0254;
  const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 96 / 0.0254;
  const double w = width < 0 ? picture.width() / dpmX / 0.0254 * kTwipsPerInch : toTwips(width);
  const double h = height < 0 ? picture.height() / dpmY / 0.0254 * kTwipsPerInch : toTwips(height);
  drawPicture(greyScale_ ? greyOf(picture) : picture, toTwips(x), toTwips(y), w, h);
}

// ------------------------------------------------------------ PainterPrintCanvas

PainterPrintCanvas::PainterPrintCanvas(QPagedPaintDevice& device) : device_(device) {}

PainterPrintCanvas::~PainterPrintCanvas() {
  if (painter_ && painter_->isActive()) painter_->end();
}

QString PainterPrintCanvas::typefaceFor(const QString& name) {
  const QString n = name.toLower();
  if (n == QLatin1String("ms sans serif") || n == QLatin1String("arial") || n == QLatin1String("helvetica"))
    return QStringLiteral("Liberation Sans");
  if (n == QLatin1String("times new roman")) return QStringLiteral("Liberation Serif");
  if (n == QLatin1String("courier new") || n == QLatin1String("courier")) return QStringLiteral("Liberation Mono");
  return name;
}

namespace {

QFont qfontFor(const PrintFont& f) {
  QFont q(PainterPrintCanvas::typefaceFor(f.name));
  q.setStyleHint(QFont::SansSerif);
  q.setPointSizeF(f.size > 0 ? f.size : 1);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikethru);
  return q;
}

}  // namespace

double PainterPrintCanvas::dotsPerInch() const { return device_.logicalDpiX(); }

// The printable area of a page in the canvas's orientation (the device
// takes it on when the page starts).
static QRectF paintArea(const QPagedPaintDevice& device, PrintCanvas::Orientation o) {
  QPageLayout layout = device.pageLayout();
  layout.setOrientation(o == PrintCanvas::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  return layout.paintRect(QPageLayout::Inch);
}

double PainterPrintCanvas::pageWidthTwips() const { return paintArea(device_, orientation()).width() * kTwipsPerInch; }

double PainterPrintCanvas::pageHeightTwips() const {
  return paintArea(device_, orientation()).height() * kTwipsPerInch;
}

double PainterPrintCanvas::measureWidth(const QString& text, const PrintFont& f) const {
  const QFontMetricsF m(qfontFor(f), &device_);
  return m.horizontalAdvance(text) * kTwipsPerInch / dotsPerInch();
}

double PainterPrintCanvas::measureHeight(const QString&, const PrintFont& f) const {
  const QFontMetricsF m(qfontFor(f), &device_);
  return m.height() * kTwipsPerInch / dotsPerInch();
}

void PainterPrintCanvas::applyOrientation() {
  device_.setPageOrientation(orientation() == Orientation::Landscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
}

void PainterPrintCanvas::startPage(bool first) {
  if (first) {
    applyOrientation();
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&device_)) throw PrintFailure(QStringLiteral("The printer could not be started"));
  } else {
    applyOrientation();
    if (!device_.newPage()) throw PrintFailure(QStringLiteral("The printer could not start a new page"));
  }
  painter_->setRenderHint(QPainter::Antialiasing, true);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

void PainterPrintCanvas::drawText(double x, double y, const QString& text, const PrintFont& f, bool transparent) {
  const QFont q = qfontFor(f);
  painter_->setFont(q);
  const QFontMetricsF m(q, &device_);
  const QPointF topLeft(px(x), px(y));
  if (!transparent) painter_->fillRect(QRectF(topLeft, QSizeF(m.horizontalAdvance(text), m.height())), Qt::white);
  painter_->setPen(Qt::black);
  painter_->drawText(topLeft + QPointF(0, m.ascent()), text);
}

void PainterPrintCanvas::drawLine(double x1, double y1, double x2, double y2, const QColor& colour, int width) {
  painter_->setPen(QPen(colour, width));
  painter_->drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void PainterPrintCanvas::drawBox(double x1, double y1, double x2, double y2, const QColor& colour, int width,
                                 bool filled) {
  const QRectF r = QRectF(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2))).normalized();
  if (filled) painter_->fillRect(r, colour);
  painter_->setPen(QPen(colour, width));
  painter_->setBrush(Qt::NoBrush);
  painter_->drawRect(r);
}

void PainterPrintCanvas::drawPicture(const QImage& picture, double x, double y, double width, double height) {
  painter_->drawImage(QRectF(px(x), px(y), px(width), px(height)), picture);
}

void PainterPrintCanvas::finish() {
  if (!painter_) return;  // nothing was printed
  const bool ok = painter_->end();
  painter_.reset();
  if (!ok) throw PrintFailure(QStringLiteral("The printer did not accept the document"));
}

}  // namespace orv
