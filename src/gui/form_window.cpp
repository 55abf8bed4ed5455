#include "gui/form_window.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "core/forms/form_model.h"
#include "core/window_positions.h"

namespace orv::twips {
namespace {
int scale(int v, double num, double den) { return static_cast<int>(std::nearbyint(v * num / den)); }
double dpiX(const QWidget* w) { return w && w->logicalDpiX() > 0 ? w->logicalDpiX() : 96.0; }
double dpiY(const QWidget* w) { return w && w->logicalDpiY() > 0 ? w->logicalDpiY() : 96.0; }
}  // namespace
int toPxX(const QWidget* w, int t) { return scale(t, dpiX(w), 1440.0); }
int toPxY(const QWidget* w, int t) { return scale(t, dpiY(w), 1440.0); }
int fromPxX(const QWidget* w, int px) { return scale(px, 1440.0, dpiX(w)); }
int fromPxY(const QWidget* w, int px) { return scale(px, 1440.0, dpiY(w)); }
QRect toPx(const QWidget* w, const TwipsRect& r) {
  return QRect(toPxX(w, r.left), toPxY(w, r.top), toPxX(w, r.width), toPxY(w, r.height));
}
TwipsRect fromPx(const QWidget* w, const QRect& r) {
  return {fromPxX(w, r.x()), fromPxY(w, r.y()), fromPxX(w, r.width()), fromPxY(w, r.height())};
}
}  // namespace orv::twips

namespace orv::gui {

namespace {
// The window manager frames all windows alike; until a window has been
// framed itself, the last frame seen on any window is the best guess.
QMargins lastFrameSeen;
}  // namespace

FormWindow::FormWindow(FormModel& form, WindowPositionStore* positions, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), form_(form), positions_(positions) {
  setWindowTitle(form.title());
  connect(&form, &FormModel::titleChanged, this, &QWidget::setWindowTitle);
  connect(&form, &FormModel::showRequested, this, &FormWindow::showFromModel);
  connect(&form, &FormModel::placeRequested, this, &FormWindow::applyPlace);
  connect(&form, &FormModel::geometryRefreshRequested, this, &FormWindow::reportFutureGeometry);
  connect(&form, &FormModel::hideRequested, this, &QWidget::hide);
  connect(&form, &FormModel::unloadRequested, this, &QWidget::hide);
  connect(&form, &FormModel::enabledChanged, this, &QWidget::setEnabled);
  // Start where the model says the window is (its design place).
  const TwipsRect g = form.geometry();
  if (g.width > 0 && g.height > 0) {
    const QRect px = twips::toPx(this, g);
    resize(px.size());
    move(px.topLeft());
  }
}

void FormWindow::setDefaultSize(QSize size, QSize minimum) {
  if (!testAttribute(Qt::WA_Resized) || width() < minimum.width() || height() < minimum.height()) resize(size);
}

void FormWindow::setClosesOnEscape() {
  // A shortcut, not a key handler: an edit box that has the focus would
  // take the key for itself and the window would never see it.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(esc, &QShortcut::activated, this, &QWidget::close);
}

void FormWindow::showFromModel() {
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  // A window shown straight from its model (not through the store's saved
  // place) still gets a first place of its own rather than Qt's default.
  if (!isVisible() && placer()) placer()->placeFirstTime(form_);
  if (!isVisible()) {
    // A window that cannot be resized offers no maximise button.
    ensurePolished();
    if (layout()) layout()->activate();
    const Qt::WindowFlags f = windowFlags();
    if (minimumSize() == maximumSize() && (f & Qt::WindowType_Mask) == Qt::Window &&
        !f.testFlag(Qt::CustomizeWindowHint))
      setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  }
  show();
  raise();
  activateWindow();
}

QMargins FormWindow::frame() const { return frameKnown_ ? frame_ : lastFrameSeen; }

void FormWindow::reportFutureGeometry() {
  if (!isVisible()) {
    // What showing would do to the size, done now so it is known.
    ensurePolished();
    if (layout()) layout()->activate();
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
  }
  reportGeometry();
}

void FormWindow::applyPlace(const TwipsRect& r, bool withSize) {
  applying_ = true;
  const QRect px = twips::toPx(this, r);
  const QMargins m = frame();
  if (withSize) {
    // The stored size is the outer size; resize() takes the inner one.
    resize((px.size().shrunkBy(m)).expandedTo(QSize(1, 1)));
  } else if (!isVisible()) {
    reportFutureGeometry();
  }
  if (frameKnown_) {
    move(px.topLeft());  // with the frame known, move() places the frame
    pendingFramePos_.reset();
  } else {
    // Before a window is framed, Qt places its inside where move() was
    // asked to put the frame, and the title bar ends above the screen:
    // the inside goes where the frame's inside will be, and the frame is
    // put right once the window manager has framed the window.
    setGeometry(QRect(px.topLeft() + QPoint(m.left(), m.top()), size()));
    pendingFramePos_ = px.topLeft();
  }
  applying_ = false;
  reportGeometry();
}

void FormWindow::settlePlacement() {
  if (!pendingFramePos_ || !frameKnown_) return;
  const QPoint want = *pendingFramePos_;
  pendingFramePos_.reset();
  if (frameGeometry().topLeft() != want) move(want);
  reportGeometry();
  if (placer()) placer()->keepOnScreen(form_);
}

void FormWindow::reportGeometry() {
  if (applying_) return;
  if (isVisible() && windowHandle()) {
    const QMargins m = windowHandle()->frameMargins();
    if (!m.isNull()) {
      frame_ = m;
      frameKnown_ = true;
      lastFrameSeen = m;
    }
  }
  form_.setGeometry(twips::fromPx(this, geometry().marginsAdded(frame())));
}

bool FormWindow::event(QEvent* e) {
  const bool handled = QWidget::event(e);
  // The window manager's frame arrives after the window is shown; one of
  // these follows it.
  switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::Paint:
      if (pendingFramePos_ && isVisible()) {
        reportGeometry();
        settlePlacement();
      }
      // Until the window has settled (its frame known, its layout done, the
      // window manager's replies to earlier requests in) it is kept on its
      // screen at each of these.
      if (shownAt_.isValid() && !pendingFramePos_ && isVisible()) {
        if (shownAt_.elapsed() > kOnScreenSpanMs)
          shownAt_.invalidate();
        else
          keepOnItsScreen();
      }
      break;
    default:
      break;
  }
  return handled;
}

void FormWindow::closeEvent(QCloseEvent* e) {
  if (closeHandler_) {
    if (closeHandler_())
      e->accept();
    else
      e->ignore();
    return;
  }
  e->ignore();
  if (positions_)
    positions_->saveFormPosition(form_, section_);  // hides the window
  else
    form_.hide();
}

void FormWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  reportGeometry();
}

void FormWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  reportGeometry();
}

void FormWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!e->spontaneous()) shownAt_.start();
  form_.setVisibleFromView(true);
}

void FormWindow::keepOnItsScreen() {
  const QScreen* s = screen();
  if (!s || isMaximized() || isFullScreen()) return;
  const QRect area = s->availableGeometry();
  const QMargins m = frame();
  const QSize room(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
  const QSize fits = size().boundedTo(room).expandedTo(minimumSize());
  if (fits != size()) resize(fits);
  const QRect outer = geometry().marginsAdded(m);
  // A frame still larger than the screen keeps its title bar on it.
  const QPoint at(std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
                  std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
  if (at == outer.topLeft()) return;
  if (frameKnown_)
    move(at);  // with the frame known, move() places the frame
  else
    setGeometry(QRect(at + QPoint(m.left(), m.top()), size()));
  reportGeometry();
}

void FormWindow::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (!e->spontaneous()) form_.setVisibleFromView(false);
}

void FormWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) form_.setMinimized(isMinimized());
}

}  // namespace orv::gui
