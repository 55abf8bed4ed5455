#include "screens/about_art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

namespace orv::about {

namespace {

// A fluorescent tube lying along `r`: glass with a glow, metal end caps
// with two pins each.
void paintTube(QPainter& p, const QRectF& r, bool lit) {
  const qreal h = r.height();
  const qreal cap = h * 1.1;
  if (lit) {
    QRectF glow = r.adjusted(-h * 0.6, -h * 1.6, h * 0.6, h * 1.6);
    QRadialGradient g(glow.center(), glow.width() / 2);
    g.setColorAt(0.0, QColor(255, 255, 230, 150));
    g.setColorAt(0.5, QColor(255, 250, 200, 45));
    g.setColorAt(1.0, QColor(255, 250, 200, 0));
    p.save();
    p.translate(glow.center());
    p.scale(1.0, glow.height() / glow.width());
    p.translate(-glow.center());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(glow.center(), glow.width() / 2, glow.width() / 2);
    p.restore();
  }
  QRectF glass = r.adjusted(cap, 0, -cap, 0);
  QLinearGradient gl(glass.topLeft(), glass.bottomLeft());
  gl.setColorAt(0.0, lit ? QColor(255, 255, 250) : QColor(225, 230, 235));
  gl.setColorAt(0.45, lit ? QColor(250, 252, 235) : QColor(200, 205, 212));
  gl.setColorAt(1.0, lit ? QColor(220, 228, 210) : QColor(170, 176, 185));
  p.setPen(QPen(QColor(150, 160, 170), std::max<qreal>(1.0, h * 0.06)));
  p.setBrush(gl);
  p.drawRoundedRect(glass, h / 2, h / 2);
  for (int side = 0; side < 2; ++side) {
    QRectF c = side == 0 ? QRectF(r.left(), r.top() - h * 0.05, cap, h * 1.1)
                         : QRectF(r.right() - cap, r.top() - h * 0.05, cap, h * 1.1);
    QLinearGradient m(c.topLeft(), c.bottomLeft());
    m.setColorAt(0.0, QColor(215, 218, 222));
    m.setColorAt(0.5, QColor(150, 155, 162));
    m.setColorAt(1.0, QColor(105, 110, 118));
    p.setPen(QPen(QColor(80, 85, 92), std::max<qreal>(1.0, h * 0.05)));
    p.setBrush(m);
    p.drawRoundedRect(c, h * 0.15, h * 0.15);
    p.setPen(QPen(QColor(90, 95, 100), std::max<qreal>(1.0, h * 0.12), Qt::SolidLine, Qt::RoundCap));
    const qreal x = side == 0 ? c.left() : c.right();
    const qreal dx = side == 0 ? -h * 0.35 : h * 0.35;
    for (qreal y : {c.top() + c.height() * 0.3, c.top() + c.height() * 0.7}) p.drawLine(QPointF(x, y), QPointF(x + dx, y));
  }
}

// A green board with a controller chip, an inductor, capacitors and traces.
void paintBoard(QPainter& p, const QRectF& b) {
  p.setPen(QPen(QColor(20, 70, 40), b.height() * 0.02));
  p.setBrush(QColor(30, 120, 70));
  p.drawRoundedRect(b, b.height() * 0.08, b.height() * 0.08);
  p.setPen(QPen(QColor(200, 170, 80, 200), b.height() * 0.025, Qt::SolidLine, Qt::RoundCap));
  const qreal w = b.width(), h = b.height();
  auto at = [&](qreal fx, qreal fy) { return QPointF(b.left() + fx * w, b.top() + fy * h); };
  p.drawLine(at(0.08, 0.75), at(0.30, 0.75));
  p.drawLine(at(0.30, 0.75), at(0.30, 0.45));
  p.drawLine(at(0.52, 0.30), at(0.70, 0.30));
  p.drawLine(at(0.52, 0.70), at(0.88, 0.70));
  p.drawLine(at(0.88, 0.70), at(0.88, 0.40));
  // Controller IC.
  QRectF ic(at(0.32, 0.28), at(0.50, 0.72));
  p.setPen(QPen(QColor(190, 190, 195), h * 0.02));
  for (int i = 0; i < 4; ++i) {
    const qreal y = ic.top() + ic.height() * (0.15 + 0.23 * i);
    p.drawLine(QPointF(ic.left() - w * 0.02, y), QPointF(ic.left(), y));
    p.drawLine(QPointF(ic.right(), y), QPointF(ic.right() + w * 0.02, y));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(35, 35, 40));
  p.drawRoundedRect(ic, h * 0.03, h * 0.03);
  p.setBrush(QColor(90, 90, 100));
  p.drawEllipse(QPointF(ic.left() + ic.width() * 0.2, ic.top() + ic.height() * 0.12), h * 0.03, h * 0.03);
  // Resonant inductor: a core with copper windings.
  QRectF core(at(0.58, 0.18), at(0.80, 0.58));
  p.setBrush(QColor(70, 70, 78));
  p.drawRoundedRect(core, h * 0.03, h * 0.03);
  p.setBrush(QColor(200, 120, 50));
  p.drawRect(QRectF(core.left() + core.width() * 0.22, core.top() - h * 0.03, core.width() * 0.56,
                    core.height() + h * 0.06));
  p.setPen(QPen(QColor(150, 80, 30), h * 0.012));
  for (int i = 1; i < 6; ++i) {
    const qreal y = core.top() + core.height() * i / 6.0;
    p.drawLine(QPointF(core.left() + core.width() * 0.22, y), QPointF(core.right() - core.width() * 0.22, y));
  }
  // Capacitors.
  p.setPen(QPen(QColor(30, 40, 90), h * 0.015));
  p.setBrush(QColor(60, 90, 200));
  p.drawRoundedRect(QRectF(at(0.10, 0.22), at(0.24, 0.60)), h * 0.06, h * 0.06);
  p.setBrush(QColor(230, 170, 60));
  p.drawRoundedRect(QRectF(at(0.83, 0.20), at(0.93, 0.36)), h * 0.03, h * 0.03);
}

void paintPerson(QPainter& p, QPointF feet, qreal height, const QColor& shirt, const QColor& skin,
                 const QColor& hair) {
  const qreal head = height * 0.16;
  const QPointF headCentre(feet.x(), feet.y() - height + head);
  QPainterPath body;
  const qreal shoulders = height * 0.36;
  const qreal top = headCentre.y() + head * 1.15;
  body.moveTo(feet.x() - shoulders / 2, feet.y());
  body.lineTo(feet.x() - shoulders / 2, top + height * 0.12);
  body.quadTo(feet.x() - shoulders / 2, top, feet.x() - shoulders / 4, top);
  body.lineTo(feet.x() + shoulders / 4, top);
  body.quadTo(feet.x() + shoulders / 2, top, feet.x() + shoulders / 2, top + height * 0.12);
  body.lineTo(feet.x() + shoulders / 2, feet.y());
  body.closeSubpath();
  QLinearGradient g(QPointF(feet.x() - shoulders / 2, top), QPointF(feet.x() + shoulders / 2, feet.y()));
  g.setColorAt(0.0, shirt.lighter(125));
  g.setColorAt(1.0, shirt.darker(120));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPath(body);
  // Collar.
  p.setBrush(shirt.lighter(150));
  QPainterPath collar;
  collar.moveTo(feet.x() - head * 0.5, top);
  collar.lineTo(feet.x(), top + head * 0.6);
  collar.lineTo(feet.x() + head * 0.5, top);
  collar.closeSubpath();
  p.drawPath(collar);
  p.setBrush(skin);
  p.drawRect(QRectF(feet.x() - head * 0.28, headCentre.y() + head * 0.7, head * 0.56, head * 0.5));
  p.drawEllipse(headCentre, head * 0.92, head);
  p.setBrush(hair);
  p.drawChord(QRectF(headCentre.x() - head * 0.98, headCentre.y() - head * 1.08, head * 1.96, head * 1.5),
              0, 180 * 16);
}

}  // namespace

void paintEmblem(QPainter& p, const QRectF& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = std::min(r.width(), r.height());
  const QRectF sq(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
  QLinearGradient bg(sq.topLeft(), sq.bottomRight());
  bg.setColorAt(0.0, QColor(24, 52, 92));
  bg.setColorAt(1.0, QColor(16, 96, 112));
  p.setPen(Qt::NoPen);
  p.setBrush(bg);
  p.drawRoundedRect(sq, s * 0.14, s * 0.14);
  paintTube(p, QRectF(sq.left() + s * 0.12, sq.top() + s * 0.2, s * 0.76, s * 0.11), true);
  paintBoard(p, QRectF(sq.left() + s * 0.16, sq.top() + s * 0.5, s * 0.68, s * 0.34));
  p.restore();
}

QImage teamPicture(const QStringList& names, const QSize& size) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const qreal w = size.width(), h = size.height();

  QLinearGradient wall(0, 0, 0, h);
  wall.setColorAt(0.0, QColor(22, 40, 70));
  wall.setColorAt(0.65, QColor(30, 70, 96));
  wall.setColorAt(1.0, QColor(18, 36, 52));
  p.fillRect(img.rect(), wall);

  paintTube(p, QRectF(w * 0.12, h * 0.09, w * 0.76, h * 0.05), true);

  // The figures stand behind the bench, tallest in the middle.
  const int n = std::max<int>(1, static_cast<int>(names.size()));
  const QColor shirts[] = {QColor(200, 80, 60), QColor(60, 130, 200), QColor(70, 160, 110),
                           QColor(210, 160, 60), QColor(140, 90, 180), QColor(80, 170, 180)};
  const QColor skins[] = {QColor(241, 204, 170), QColor(160, 110, 80), QColor(224, 180, 140),
                          QColor(120, 80, 60), QColor(233, 192, 160), QColor(200, 150, 110)};
  const QColor hairs[] = {QColor(60, 40, 30), QColor(20, 20, 20), QColor(170, 120, 60),
                          QColor(40, 30, 30), QColor(120, 120, 125), QColor(90, 50, 30)};
  const qreal bench = h * 0.66;
  const qreal step = w * 0.8 / n;
  for (int i = 0; i < n; ++i) {
    const qreal x = w * 0.1 + step * (i + 0.5);
    const qreal tall = h * (0.44 + 0.04 * (1.0 - std::abs(i - (n - 1) / 2.0) / std::max(1.0, n / 2.0)));
    paintPerson(p, QPointF(x, bench + h * 0.02), tall, shirts[i % 6], skins[i % 6], hairs[i % 6]);
  }

  // The bench with the board on it.
  QLinearGradient top(0, bench, 0, h);
  top.setColorAt(0.0, QColor(150, 110, 70));
  top.setColorAt(0.08, QColor(120, 84, 52));
  top.setColorAt(1.0, QColor(70, 48, 30));
  p.setPen(Qt::NoPen);
  p.setBrush(top);
  p.drawRect(QRectF(0, bench, w, h - bench));
  paintBoard(p, QRectF(w * 0.36, bench - h * 0.05, w * 0.28, h * 0.11));

  // Names under the figures, caption at the bottom.
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(std::max(10, static_cast<int>(h * 0.032)));
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 244, 220));
  for (int i = 0; i < names.size(); ++i) {
    const qreal x = w * 0.1 + step * i;
    p.drawText(QRectF(x, bench + h * 0.09, step, h * 0.1), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               names[i]);
  }
  f.setPixelSize(std::max(12, static_cast<int>(h * 0.05)));
  p.setFont(f);
  p.setPen(QColor(255, 255, 255));
  p.drawText(QRectF(0, h * 0.85, w, h * 0.12), Qt::AlignCenter, QStringLiteral("The Orvane Team"));
  return img;
}

}  // namespace orv::about
