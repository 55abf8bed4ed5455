#include "gui/form_window.h"

#include <QCloseEvent>
#include <cmath>

#include "core/forms/form_model.h"
#include "core/window_positions.h"

namespace orv {

namespace twips {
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
}  // namespace twips

FormWindow::FormWindow(FormModel& form, WindowPositionStore* positions, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), form_(form), positions_(positions) {
  setWindowTitle(form.caption());
  connect(&form, &FormModel::captionChanged, this, &QWidget::setWindowTitle);
  connect(&form, &FormModel::showRequested, this, &FormWindow::showFromModel);
  connect(&form, &FormModel::placeRequested, this, &FormWindow::applyPlace);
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

void FormWindow::showFromModel() {
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void FormWindow::applyPlace(const TwipsRect& r, bool withSize) {
  applying_ = true;
  const QRect px = twips::toPx(this, r);
  if (withSize) {
    // The stored size is the outer size; resize() takes the inner one. A
    // hidden window knows no frame, so the last one seen is used.
    resize((px.size() - frameExtra_).expandedTo(QSize(1, 1)));
  }
  move(px.topLeft());  // move() places the outer frame
  applying_ = false;
  reportGeometry();
}

void FormWindow::reportGeometry() {
  if (applying_) return;
  if (isVisible()) frameExtra_ = frameGeometry().size() - size();
  form_.setGeometry(twips::fromPx(this, frameGeometry()));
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
  form_.setVisibleFromView(true);
}

void FormWindow::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  if (!e->spontaneous()) form_.setVisibleFromView(false);
}

void FormWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) form_.setMinimized(isMinimized());
}

}  // namespace orv
