#pragma once
// The time-domain graph's windows: the graph with its sliders, scroll bar,
// trace buttons, cursor-information button and read-out box under the
// "Graph" and "View" menus; and the circuit window whose regions toggle the
// traces. Both show their model's state and hand gestures back.
#include <QWidget>
#include <array>

#include "gui/form_window.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QSlider;
class QSvgRenderer;
class QTimer;

namespace orv::graphs {
class GraphTimeDomainScreen;
class TimeDomainGraph;
}  // namespace orv::graphs

namespace orv::gui {

class XButton;

// The graph control: its model's picture; the mouse protocol and the edge
// scrolling timer go to the model.
class TimeDomainGraphView : public QWidget {
  Q_OBJECT
 public:
  explicit TimeDomainGraphView(graphs::TimeDomainGraph& graph, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  graphs::TimeDomainGraph& graph_;
  QTimer* scrollTimer_;
};

class GraphTimeDomainWindow : public FormWindow {
  Q_OBJECT
 public:
  GraphTimeDomainWindow(graphs::GraphTimeDomainScreen& screen, WindowPositionStore* positions,
                        QWidget* parent = nullptr);
  TimeDomainGraphView* graphView() const { return view_; }
  QMenu* viewMenu() const { return viewMenu_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void refresh();

  graphs::GraphTimeDomainScreen& screen_;
  QMenuBar* menu_;
  QWidget* area_;
  TimeDomainGraphView* view_;
  std::array<XButton*, 6> toggles_{};
  XButton* cursorInfo_;
  std::array<QSlider*, 2> sliders_{};
  QScrollBar* scroll_;
  QFrame* info_;
  std::array<QLabel*, 6> infoLabels_{}, infoValues_{};
  QMenu* viewMenu_ = nullptr;  // the menu bar's "View", also popped up on the graph
  bool refreshing_ = false;
};

// "Resonant Output Circuit": the circuit drawing with five regions.
class TimeDomainCircuitWindow : public FormWindow {
  Q_OBJECT
 public:
  TimeDomainCircuitWindow(graphs::GraphTimeDomainScreen& screen, WindowPositionStore* positions,
                          const QString& assetsDir, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();
  void refresh();

  graphs::GraphTimeDomainScreen& screen_;
  QSvgRenderer* drawing_;
  std::array<QLabel*, 5> regions_{};
};

}  // namespace orv::gui
