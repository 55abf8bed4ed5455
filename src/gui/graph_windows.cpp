#include "gui/graph_windows.h"

#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "graphs/graph_operating_points_screen.h"
#include "graphs/operating_point_graph.h"
#include "gui/menu_bar_view.h"

namespace orv::gui {

OperatingPointGraphView::OperatingPointGraphView(graphs::OperatingPointGraph& graph, QWidget* parent)
    : QWidget(parent), graph_(graph) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  connect(&graph_, &graphs::OperatingPointGraph::pictureChanged, this, [this] {
    setToolTip(graph_.ttText());
    update();
  });
  connect(&graph_, &graphs::OperatingPointGraph::pointerChanged, this, &OperatingPointGraphView::followPointer);
  followPointer();
}

void OperatingPointGraphView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.drawImage(0, 0, graph_.picture());
}

void OperatingPointGraphView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) graph_.leftButtonDown(e->position().toPoint().x(), e->position().toPoint().y());
}

void OperatingPointGraphView::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) graph_.leftButtonMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void OperatingPointGraphView::mouseReleaseEvent(QMouseEvent*) { graph_.buttonUp(); }

void OperatingPointGraphView::followPointer() {
  setCursor(graph_.pointer() == graphs::OperatingPointGraph::SizeAll ? Qt::SizeAllCursor : Qt::CrossCursor);
}

GraphOperatingPointsWindow::GraphOperatingPointsWindow(graphs::GraphOperatingPointsScreen& screen,
                                                       WindowPositionStore* positions, QWidget* parent)
    : FormWindow(screen.form(), positions, parent), screen_(screen) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menu_ = new QMenuBar(this);
  bindMenuBar(menu_, screen.menuBar());
  layout->setMenuBar(menu_);
  area_ = new QWidget(this);
  area_->setAutoFillBackground(true);
  layout->addWidget(area_, 1);
  view_ = new OperatingPointGraphView(screen.graph(), area_);
  connect(&screen, &graphs::GraphOperatingPointsScreen::graphSizeChanged, view_,
          [this](QSize size) { view_->setGeometry(QRect(QPoint(0, 0), size)); });
  // The window's inner area is what the graph fills.
  area_->installEventFilter(this);
  setCloseHandler([this] {
    screen_.unload();
    return true;
  });
  setDefaultSize({800, 560}, {200, 150});
}

bool GraphOperatingPointsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_ && event->type() == QEvent::Resize) {
    const QSize inner = static_cast<QResizeEvent*>(event)->size();
    screen_.resize(inner.width(), inner.height());
  }
  return FormWindow::eventFilter(watched, event);
}

}  // namespace orv::gui
