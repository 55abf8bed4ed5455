#include "display/drawing_file.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <cmath>

namespace orv::display {

namespace {

// The root's viewBox as four finite numbers with a positive width and
// height, whose far corner is finite too.
bool parseViewBox(QStringView text, QRectF* box) {
  const QStringList parts = text.toString()
                                .simplified()
                                .replace(QLatin1Char(','), QLatin1Char(' '))
                                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.size() != 4) return false;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].toDouble(&ok);
    if (!ok || !std::isfinite(v[i])) return false;
  }
  if (!(v[2] > 0) || !(v[3] > 0) || !std::isfinite(v[0] + v[2]) || !std::isfinite(v[1] + v[3])) return false;
  *box = QRectF(v[0], v[1], v[2], v[3]);
  return true;
}

}  // namespace

DrawingFile::~DrawingFile() = default;

QString DrawingFile::check(const QByteArray& svg, QRectF* viewBox) {
  if (svg.size() > kMaxBytes)
    return QStringLiteral("the file is larger than the %1 bytes a drawing may have").arg(kMaxBytes);
  QXmlStreamReader xml(svg);
  QRectF box;
  int elements = 0;
  int depth = 0;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType t = xml.readNext();
    if (t == QXmlStreamReader::DTD) return QStringLiteral("the file declares a document type");
    if (t == QXmlStreamReader::EndElement) --depth;
    if (t != QXmlStreamReader::StartElement) continue;
    if (++elements > kMaxElements)
      return QStringLiteral("the drawing has more than the %1 elements a drawing may have").arg(kMaxElements);
    if (++depth > kMaxDepth)
      return QStringLiteral("the drawing nests its elements deeper than the %1 levels a drawing may have")
          .arg(kMaxDepth);
    const QStringView name = xml.name();
    if (elements == 1) {
      if (name != QLatin1String("svg")) return QStringLiteral("the file is no SVG drawing");
      if (!parseViewBox(xml.attributes().value(QLatin1String("viewBox")), &box))
        return QStringLiteral("the drawing has no viewBox of four finite numbers with a positive size");
    }
    // QtSvg would open whatever these name: a file, a FIFO, a device.
    if (name == QLatin1String("image") || name == QLatin1String("use"))
      return QStringLiteral("the drawing holds an <%1> element").arg(name.toString());
    for (const QXmlStreamAttribute& a : xml.attributes())
      if (a.name() == QLatin1String("href") && !a.value().trimmed().startsWith(QLatin1Char('#')))
        return QStringLiteral("the drawing refers to '%1' outside itself").arg(a.value().left(80).toString());
  }
  if (xml.hasError()) return QStringLiteral("the drawing cannot be read: ") + xml.errorString();
  if (elements == 0) return QStringLiteral("the file is no SVG drawing");
  if (viewBox) *viewBox = box;
  return {};
}

std::shared_ptr<const DrawingFile> DrawingFile::fromData(const QByteArray& svg, const QString& name, QString* why) {
  QRectF box;
  const QString refused = check(svg, &box);
  if (!refused.isEmpty()) {
    if (why) *why = refused;
    return nullptr;
  }
  std::shared_ptr<DrawingFile> d(new DrawingFile);
  d->renderer_ = std::make_unique<QSvgRenderer>(svg);
  if (!d->renderer_->isValid()) {
    if (why) *why = QStringLiteral("the drawing cannot be rendered");
    return nullptr;
  }
  d->viewBox_ = box;
  d->path_ = name;
  return d;
}

std::shared_ptr<const DrawingFile> DrawingFile::load(const QString& path, QString* why) {
  QFile f(path);
  if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
    if (why) *why = path.isEmpty() ? QStringLiteral("no file is named") : f.errorString();
    return nullptr;
  }
  // Read one byte past the limit, so an oversized file is told from one
  // exactly at it.
  const QByteArray data = f.read(kMaxBytes + 1);
  if (f.error() != QFileDevice::NoError) {
    if (why) *why = f.errorString();
    return nullptr;
  }
  return fromData(data, path, why);
}

void DrawingFile::render(QPainter& painter, const QRectF& target) const {
  renderer_->setViewBox(viewBox_);
  renderer_->render(&painter, target);
}

}  // namespace orv::display
