#pragma once
// The picture viewer's window: the toolbar, the File and View menus, the
// model's picture with the two scroll bars along its bottom and right
// edges. Scroll values, mouse drags and sizes go back to the model; the
// window shows the picture the model painted.
#include <QWidget>

#include "gui/form_window.h"

class QMenuBar;
class QScrollBar;

namespace orv::display {
class ImageDisplay;
}

namespace orv::gui {

class ControlBarWidget;
class ToolbarIcons;

class ImageCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit ImageCanvas(display::ImageDisplay& model, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  display::ImageDisplay& model_;
};

class ImageDisplayWindow : public FormWindow {
  Q_OBJECT
 public:
  ImageDisplayWindow(display::ImageDisplay& model, WindowPositionStore* positions, const ToolbarIcons* icons,
                     QWidget* parent = nullptr);
  ImageCanvas* canvas() const { return canvas_; }
  QScrollBar* hScroll() const { return h_; }
  QScrollBar* vScroll() const { return v_; }
  QMenuBar* menuBar() const { return menu_; }
  ControlBarWidget* controlBar() const { return bar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void reportSize();
  void syncBars();

  display::ImageDisplay& model_;
  QMenuBar* menu_;
  ControlBarWidget* bar_;
  ImageCanvas* canvas_;
  QScrollBar* h_;
  QScrollBar* v_;
};

}  // namespace orv::gui
