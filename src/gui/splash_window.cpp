#include "gui/splash_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <cmath>

#include "core/splash.h"

namespace orv::gui {

namespace {
const QColor kNavyTop(12, 28, 48);
const QColor kNavyBottom(22, 52, 82);
const QColor kAccent(240, 164, 48);
const QColor kMuted(170, 194, 216);

void paintTube(QPainter& p, const QRectF& tube) {
  // Glow first, then the glass, then the end caps with their pins.
  p.setPen(Qt::NoPen);
  for (int i = 16; i >= 1; --i) {
    p.setBrush(QColor(190, 235, 255, 10 + 2 * (16 - i)));
    const qreal g = i * 2.0;
    p.drawRoundedRect(tube.adjusted(-g, -g, g, g), tube.height() / 2 + g, tube.height() / 2 + g);
  }
  QLinearGradient glass(tube.topLeft(), tube.bottomLeft());
  glass.setColorAt(0.0, QColor(235, 250, 255));
  glass.setColorAt(0.45, QColor(255, 255, 255));
  glass.setColorAt(1.0, QColor(178, 222, 246));
  p.setBrush(glass);
  p.drawRoundedRect(tube, tube.height() / 2, tube.height() / 2);

  const qreal capW = 26, pinW = 10, pinH = 3;
  for (int side = 0; side < 2; ++side) {
    const qreal x = side == 0 ? tube.left() - capW + 6 : tube.right() - 6;
    QRectF cap(x, tube.top() - 2, capW, tube.height() + 4);
    QLinearGradient metal(cap.topLeft(), cap.bottomLeft());
    metal.setColorAt(0, QColor(200, 206, 214));
    metal.setColorAt(0.5, QColor(132, 142, 156));
    metal.setColorAt(1, QColor(92, 100, 112));
    p.setBrush(metal);
    p.drawRoundedRect(cap, 4, 4);
    p.setBrush(QColor(210, 214, 220));
    const qreal px = side == 0 ? cap.left() - pinW : cap.right();
    p.drawRect(QRectF(px, cap.center().y() - 7, pinW, pinH));
    p.drawRect(QRectF(px, cap.center().y() + 4, pinW, pinH));
  }
}

void paintWave(QPainter& p, const QRectF& band) {
  // The ballast's high-frequency drive: a sine that settles after ignition.
  QPainterPath path;
  const int n = 400;
  for (int i = 0; i <= n; ++i) {
    const qreal t = qreal(i) / n;
    const qreal env = 0.35 + 0.65 * std::exp(-5.0 * t);
    const qreal y = band.center().y() - std::sin(t * 2 * M_PI * 9) * env * band.height() / 2;
    const QPointF pt(band.left() + t * band.width(), y);
    if (i == 0)
      path.moveTo(pt);
    else
      path.lineTo(pt);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 60), 6, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(path);
  p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(path);
}
}  // namespace

void paintSplashPicture(QPainter& p, const QRectF& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(r.topLeft());
  p.scale(r.width() / 640.0, r.height() / 400.0);
  const QRectF all(0, 0, 640, 400);

  QLinearGradient bg(all.topLeft(), all.bottomLeft());
  bg.setColorAt(0, kNavyTop);
  bg.setColorAt(1, kNavyBottom);
  p.fillRect(all, bg);
  QRadialGradient halo(QPointF(320, 120), 300);
  halo.setColorAt(0, QColor(120, 190, 240, 70));
  halo.setColorAt(1, QColor(120, 190, 240, 0));
  p.fillRect(all, halo);

  paintTube(p, QRectF(110, 104, 420, 30));
  paintWave(p, QRectF(70, 168, 500, 44));

  QFont title(QStringLiteral("Liberation Sans"));
  title.setPixelSize(64);
  title.setBold(true);
  title.setLetterSpacing(QFont::PercentageSpacing, 104);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 226, 640, 76), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Orvane"));

  QFont sub(QStringLiteral("Liberation Sans"));
  sub.setPixelSize(17);
  p.setFont(sub);
  p.setPen(kMuted);
  p.drawText(QRectF(0, 300, 640, 26), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("Electronic ballast design for fluorescent lamps"));

  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  p.drawLine(QPointF(32, 352), QPointF(608, 352));
  QFont small(QStringLiteral("Liberation Sans"));
  small.setPixelSize(12);
  p.setFont(small);
  p.setPen(QColor(140, 164, 188));
  p.drawText(QRectF(32, 358, 400, 28), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Operating points \u00b7 Resonant tank \u00b7 Magnetics \u00b7 Bill of materials"));
  p.restore();
}

SplashWindow::SplashWindow(Splash& model, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), model_(model) {
  setFixedSize(Splash::kWidthPx, Splash::kHeightPx);
  setFocusPolicy(Qt::StrongFocus);
  setWindowTitle(model.form().caption());

  release_ = new QLabel(this);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(13);
  f.setBold(true);
  release_->setFont(f);
  release_->setStyleSheet(QStringLiteral("color: rgb(240, 164, 48); background: transparent;"));
  release_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  release_->setGeometry(440, 358, 168, 28);
  release_->setText(model.release());
  Control* rel = model.form().control(QStringLiteral("Release"));
  connect(rel, &Control::changed, this, [this, rel] { release_->setText(rel->caption()); });

  fade_.setInterval(Splash::kFadeIntervalMs);
  fadeOut_.setInterval(Splash::kFadeIntervalMs);
  wait_.setInterval(Splash::kSplashIntervalMs);
  wait_.setSingleShot(true);
  connect(&fade_, &QTimer::timeout, &model, &Splash::fadeTick);
  connect(&fadeOut_, &QTimer::timeout, &model, &Splash::fadeOutTick);
  connect(&wait_, &QTimer::timeout, &model, &Splash::splashTimerFired);
  connect(&model, &Splash::timersChanged, this, &SplashWindow::followTimers);
  // A compositing window manager picks a new opacity up only with new
  // content: each step is painted at once, or the window keeps the first
  // step's near-transparency for its whole life.
  connect(&model, &Splash::alphaChanged, this, [this](int a) {
    setWindowOpacity(a / 255.0);
    if (isVisible()) repaint();
  });
  connect(&model, &Splash::busyChanged, this, [this](bool busy) {
    if (busy)
      setCursor(Qt::WaitCursor);
    else
      unsetCursor();
  });
  connect(&model.form(), &FormModel::showRequested, this, [this] {
    centreOnScreen();
    show();
    raise();
    activateWindow();
    setFocus();
  });
  connect(&model.form(), &FormModel::hideRequested, this, &QWidget::hide);
  connect(&model.form(), &FormModel::unloadRequested, this, &QWidget::close);
  setWindowOpacity(model.alpha() / 255.0);
}

void SplashWindow::followTimers() {
  auto follow = [](QTimer& t, bool on) {
    if (on && !t.isActive()) t.start();
    if (!on) t.stop();
  };
  follow(fade_, model_.fadeTimerEnabled());
  follow(fadeOut_, model_.fadeOutTimerEnabled());
  follow(wait_, model_.splashTimerEnabled());
}

void SplashWindow::centreOnScreen() {
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    const QRect a = s->availableGeometry();
    move(a.center() - rect().center());
  }
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintSplashPicture(p, rect());
}

void SplashWindow::mousePressEvent(QMouseEvent* e) {
  model_.click();
  e->accept();
}

void SplashWindow::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  if (!t.isEmpty() && model_.keyPress(t.front()))
    e->accept();
  else
    QWidget::keyPressEvent(e);
}

}  // namespace orv::gui
