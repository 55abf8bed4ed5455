#pragma once
// Pieces every design window's view is made of: the fixed-size layout, the
// menu bar with the toolbar and selector bar on top, and the client area in
// the screens' background colour; and how a list tells its model which row
// the user chose.
#include <functional>
#include <vector>

class QListWidget;
class QMenuBar;
class QObject;
class QVBoxLayout;
class QWidget;

namespace orv {
class ControlBarModel;
class MenuArray;
}  // namespace orv

namespace orv::gui {

class ControlBarWidget;
class ToolbarIcons;

// A layout without margins; a fixed-size window keeps the size its contents need.
QVBoxLayout* windowLayout(QWidget* w, bool fixedSize = true);
ControlBarWidget* addMenusAndToolbar(QWidget* window, QVBoxLayout* layout, const std::vector<MenuArray*>& menus,
                                     ControlBarModel& bar, const ToolbarIcons* icons, QMenuBar** menuBar);
QWidget* clientArea(QWidget* parent, int widthTwips, int heightTwips);

// Calls chosen(row) whenever the list's highlighted row changes, -1 for
// none. The highlighted row is the chosen one, not the current row: a list
// that takes the focus makes its first row current without highlighting it,
// and a button acting on that row would act on a row the user never picked.
void followHighlightedRow(QListWidget* list, QObject* context, std::function<void(int row)> chosen);

}  // namespace orv::gui
