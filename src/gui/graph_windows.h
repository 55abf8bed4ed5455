#pragma once
// The graph windows: the operating-point graph's window shows its graph's
// picture under the "Graph" menu and hands the mouse and the window's size
// back to the model.
#include <QWidget>

#include "gui/form_window.h"

class QMenuBar;

namespace orv::graphs {
class GraphOperatingPointsScreen;
class OperatingPointGraph;
}  // namespace orv::graphs

namespace orv::gui {

// The graph control: its model's picture, the tooltip, the pointer, and the
// left button's drags for panning.
class OperatingPointGraphView : public QWidget {
  Q_OBJECT
 public:
  explicit OperatingPointGraphView(graphs::OperatingPointGraph& graph, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void followPointer();
  graphs::OperatingPointGraph& graph_;
};

class GraphOperatingPointsWindow : public FormWindow {
  Q_OBJECT
 public:
  GraphOperatingPointsWindow(graphs::GraphOperatingPointsScreen& screen, WindowPositionStore* positions,
                             QWidget* parent = nullptr);
  OperatingPointGraphView* graphView() const { return view_; }
  QMenuBar* menuBar() const { return menu_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  graphs::GraphOperatingPointsScreen& screen_;
  QMenuBar* menu_;
  QWidget* area_;
  OperatingPointGraphView* view_;
};

}  // namespace orv::gui
