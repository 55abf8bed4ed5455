#pragma once
// The view base of every window: a top-level widget bound to a FormModel.
// It follows the model's show, place, hide and unload requests and caption,
// reports its outer geometry (in twips), visibility and minimised state
// back, and turns the close box into the model's close handling: by default
// the window's position is saved and it is hidden.
#include <QElapsedTimer>
#include <QWidget>
#include <QMargins>
#include <functional>
#include <optional>

#include "core/forms/control.h"

namespace orv {
class FormModel;
class WindowPositionStore;

namespace twips {
// Twips are 1/1440 inch; the conversion uses the widget's logical DPI.
int toPxX(const QWidget* w, int twips);
int toPxY(const QWidget* w, int twips);
int fromPxX(const QWidget* w, int px);
int fromPxY(const QWidget* w, int px);
QRect toPx(const QWidget* w, const TwipsRect& r);
TwipsRect fromPx(const QWidget* w, const QRect& r);
}  // namespace twips

}  // namespace orv

namespace orv::gui {

class FormWindow : public QWidget {
  Q_OBJECT
 public:
  FormWindow(FormModel& form, WindowPositionStore* positions, QWidget* parent = nullptr,
             Qt::WindowFlags flags = Qt::Window);

  FormModel& form() const { return form_; }
  // What the close box does. The handler returns true when the window may
  // close; the default saves the position and hides the window.
  void setCloseHandler(std::function<bool()> handler) { closeHandler_ = std::move(handler); }
  // The section name the position is saved under ("" = the window's name).
  void setPositionSection(const QString& section) { section_ = section; }
  // The size the window opens with when its model gave it none, or one
  // smaller than `minimum`. A window left unsized would shrink to its
  // contents' size hint the first time it is shown at a saved position.
  void setDefaultSize(QSize size, QSize minimum);
  // For a window that keeps no saved place (a dialog, a developer tool):
  // the store that gives it a first place of its own and keeps it on the
  // screen. A window built with a store uses that one.
  void setPlacer(WindowPositionStore* placer) { placer_ = placer; }
  // Esc closes the window as its close box does, wherever in it the focus is.
  void setClosesOnEscape();

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;
  // The model asks for a place (and with withSize, a size); r is the
  // outer rectangle.
  virtual void applyPlace(const TwipsRect& r, bool withSize);

 private:
  void reportGeometry();
  void reportFutureGeometry();
  void showFromModel();
  // The frame the window manager puts round this window: the one seen on
  // it, or before it has been seen the one last seen on any window.
  QMargins frame() const;
  // Once the window manager has framed a window placed before it was
  // framed, the frame is moved where it was asked to go and kept on screen.
  void settlePlacement();
  // Once shown at its real size (a layout can make a window taller than the
  // place it was given, as the user-data editor's lamp page is), the whole
  // frame is kept on the usable area of the screen the window opened on:
  // made to fit where it is larger, as far as its layout lets it shrink, and
  // moved inside.
  void keepOnItsScreen();
  WindowPositionStore* placer() const { return positions_ ? positions_ : placer_; }

  FormModel& form_;
  WindowPositionStore* positions_;
  WindowPositionStore* placer_ = nullptr;
  std::function<bool()> closeHandler_;
  QString section_;
  bool applying_ = false;
  bool frameKnown_ = false;
  QMargins frame_;
  std::optional<QPoint> pendingFramePos_;
  // For a short while after it is shown the window is kept on its screen
  // at every move and resize (keepOnItsScreen): its layout can still grow
  // it, and the window manager can still carry out a place asked before the
  // frame was known (under openbox the component calculator, restored with
  // a project at 1280x800, had grown by 40 px and was moved down by 20 px
  // after its one check, its bottom row below the edge). Later moves are
  // the user's: a window dragged partly off the screen stays there.
  static constexpr int kOnScreenSpanMs = 2000;
  QElapsedTimer shownAt_;
};

}  // namespace orv::gui
