#include "gui/bom_window.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMenuBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "components/bom_screen.h"
#include "gui/control_bar_widget.h"
#include "gui/control_metrics.h"
#include "gui/window_parts.h"

namespace orv::gui {

BomWindow::BomWindow(components::BomScreen& screen, WindowPositionStore* positions, const ToolbarIcons* icons,
                     QWidget* parent)
    : FormWindow(screen.form(), positions, parent), screen_(screen) {
  QVBoxLayout* layout = windowLayout(this, false);
  bar_ = addMenusAndToolbar(this, layout, screen.menuBar(), screen.controlBar(), icons, &menu_);

  components::BomTableModel& model = screen.grid();
  grid_ = new QTableView(this);
  grid_->setModel(&model);
  // The model sorts on a heading click; the view's own sorting stays off.
  grid_->setSortingEnabled(false);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setWordWrap(false);
  grid_->verticalHeader()->hide();
  QHeaderView* heading = grid_->horizontalHeader();
  heading->setSectionsClickable(true);
  heading->setHighlightSections(false);
  heading->setStretchLastSection(false);
  layout->addWidget(grid_, 1);

  // A column is as wide as its part of the column definition in the grid's
  // font, or as its widest text, with the cell's margins and grid line; the
  // printed grid takes its widths the same way in the print's font.
  const QFontMetrics metrics(grid_->font());
  const int cellMargin = 2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1) + 1;
  model.setTextWidthTwips([metrics, cellMargin](const QString& text) {
    return static_cast<double>(twips(metrics.horizontalAdvance(text) + cellMargin));
  });
  const auto applyWidths = [this, &model] {
    for (int c = 0; c < model.columnCount(); ++c) grid_->setColumnWidth(c, px(static_cast<int>(model.columnWidthTwips(c))));
    grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid_->font()).height() + 4);
  };
  applyWidths();
  connect(&model, &QAbstractItemModel::modelReset, this, applyWidths);
  connect(&model, &QAbstractItemModel::rowsInserted, this, applyWidths);

  connect(heading, &QHeaderView::sectionClicked, &model, &components::BomTableModel::headingClicked);
  connect(grid_, &QTableView::clicked, &model, [&model](const QModelIndex&) { model.cellClicked(); });
  connect(&model, &components::BomTableModel::currentRowChanged, this, &BomWindow::showCurrentRow);

  setCloseHandler([this] {
    screen_.unload();
    return true;
  });
  setDefaultSize({960, 420}, {200, 150});
}

void BomWindow::showCurrentRow(int row) {
  if (row < 0) {
    grid_->clearSelection();
    return;
  }
  grid_->selectRow(row);
  grid_->scrollTo(grid_->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

}  // namespace orv::gui
