#include "display/drawing_file.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace orv::display {

DrawingFile::~DrawingFile() = default;

bool DrawingFile::readViewBox(const QByteArray& svg, QRectF* viewBox) {
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType t = xml.readNext();
    if (t == QXmlStreamReader::DTD) return false;
    if (t != QXmlStreamReader::StartElement) continue;
    if (xml.name() != QLatin1String("svg")) return false;
    const QStringList parts = xml.attributes()
                                  .value(QLatin1String("viewBox"))
                                  .toString()
                                  .simplified()
                                  .replace(QLatin1Char(','), QLatin1Char(' '))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4) return false;
    double v[4];
    for (int i = 0; i < 4; ++i) {
      bool ok = false;
      v[i] = parts[i].toDouble(&ok);
      if (!ok) return false;
    }
    if (!(v[2] > 0) || !(v[3] > 0)) return false;
    if (viewBox) *viewBox = QRectF(v[0], v[1], v[2], v[3]);
    return true;
  }
  return false;
}

std::shared_ptr<const DrawingFile> DrawingFile::fromData(const QByteArray& svg, const QString& name) {
  if (svg.size() > kMaxBytes) return nullptr;
  QRectF box;
  if (!readViewBox(svg, &box)) return nullptr;
  std::shared_ptr<DrawingFile> d(new DrawingFile);
  d->renderer_ = std::make_unique<QSvgRenderer>(svg);
  if (!d->renderer_->isValid()) return nullptr;
  d->viewBox_ = box;
  d->path_ = name;
  return d;
}

std::shared_ptr<const DrawingFile> DrawingFile::load(const QString& path) {
  QFile f(path);
  if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return nullptr;
  // Read one byte past the limit, so an oversized file is told from one
  // exactly at it.
  const QByteArray data = f.read(kMaxBytes + 1);
  if (f.error() != QFileDevice::NoError) return nullptr;
  return fromData(data, path);
}

void DrawingFile::render(QPainter& painter, const QRectF& target) const {
  renderer_->setViewBox(viewBox_);
  renderer_->render(&painter, target);
}

}  // namespace orv::display
