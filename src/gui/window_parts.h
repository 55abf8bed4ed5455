#pragma once
// Pieces every design window's view is made of: the fixed-size layout, the
// menu bar with the toolbar and selector bar on top, and the client area in
// the screens' background colour.
#include <vector>

class QMenuBar;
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

}  // namespace orv::gui
