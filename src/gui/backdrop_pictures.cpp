#include "gui/backdrop_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace orv::gui {

namespace {
void drawMark(QPainter& p, const QRectF& box, const QString& mark, const QColor& colour, double scale) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setBold(true);
  f.setPixelSize(static_cast<int>(box.height() * scale));
  p.setFont(f);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, mark);
}

QImage paint(int number) {
  QImage img(512, 512, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF disc(36, 36, 440, 440);
  if (number == 3) {
    QPainterPath tri;
    tri.moveTo(256, 40);
    tri.lineTo(480, 452);
    tri.lineTo(32, 452);
    tri.closeSubpath();
    p.setPen(QPen(QColor(250, 236, 170), 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 246, 200));
    p.drawPath(tri);
    drawMark(p, QRectF(156, 150, 200, 290), QStringLiteral("!"), Qt::white, 0.9);
  } else {
    const bool question = number == 2;
    const QColor rim = question ? QColor(248, 214, 214) : QColor(214, 226, 250);
    const QColor fill = question ? QColor(253, 232, 232) : QColor(232, 240, 253);
    p.setPen(QPen(rim, 18));
    p.setBrush(fill);
    p.drawEllipse(disc);
    drawMark(p, disc, question ? QStringLiteral("?") : QStringLiteral("i"), Qt::white, 0.62);
  }
  return img;
}
}  // namespace

const QImage& backdropPicture(int number) {
  static const std::array<QImage, 3> pictures = {paint(1), paint(2), paint(3)};
  if (number < 1 || number > 3) number = 1;
  return pictures[static_cast<size_t>(number - 1)];
}

QImage warningSign(int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  QPainterPath tri;
  tri.moveTo(s / 2, s * 0.06);
  tri.lineTo(s * 0.96, s * 0.9);
  tri.lineTo(s * 0.04, s * 0.9);
  tri.closeSubpath();
  p.setPen(QPen(QColor(40, 40, 40), s / 24, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(255, 204, 0));
  p.drawPath(tri);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setBold(true);
  f.setPixelSize(static_cast<int>(s * 0.55));
  p.setFont(f);
  p.setPen(QColor(40, 40, 40));
  p.drawText(QRectF(0, s * 0.25, s, s * 0.62), Qt::AlignCenter, QStringLiteral("!"));
  return img;
}

}  // namespace orv::gui
