#pragma once
// The bill-of-materials window: its File menu and toolbar over the grid of
// the window's model. Heading and cell clicks go to the model, which sorts;
// the row the model highlights is selected and scrolled to the top. The
// grid fills the window below the toolbar at any size.
#include "gui/form_window.h"

class QMenuBar;
class QTableView;

namespace orv::components {
class BomScreen;
}  // namespace orv::components

namespace orv::gui {

class ControlBarWidget;
class ToolbarIcons;

class BomWindow : public FormWindow {
  Q_OBJECT
 public:
  BomWindow(components::BomScreen& screen, WindowPositionStore* positions, const ToolbarIcons* icons,
            QWidget* parent = nullptr);
  QTableView* grid() const { return grid_; }
  ControlBarWidget* controlBar() const { return bar_; }
  QMenuBar* menuBar() const { return menu_; }

 private:
  void showCurrentRow(int row);

  components::BomScreen& screen_;
  QMenuBar* menu_;
  ControlBarWidget* bar_;
  QTableView* grid_;
};

}  // namespace orv::gui
