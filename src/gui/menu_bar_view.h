#pragma once
// A QMenuBar mirroring a window's menu arrays: one menu per array, rebuilt
// when the array changes (hidden items left out, "-" as a separator, an
// item with a submenu as a cascading menu); a chosen item triggers its array
// by index.
#include <vector>

class QMenu;
class QMenuBar;

namespace orv {
class MenuArray;
}

namespace orv::gui {

void bindMenuBar(QMenuBar* bar, const std::vector<MenuArray*>& menus);
// Builds `menu` from the array now (submenus included), as the bar does on
// every change; for a menu that pops up at once after its model changed.
void fillMenu(QMenu* menu, MenuArray* model);

}  // namespace orv::gui
