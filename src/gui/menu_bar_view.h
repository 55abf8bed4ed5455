#pragma once
// A QMenuBar mirroring a window's menu arrays: one menu per array, rebuilt
// when the array changes (hidden items left out, "-" as a separator); a
// chosen item triggers its array by index.
#include <vector>

class QMenuBar;

namespace orv {
class MenuArray;
}

namespace orv::gui {

void bindMenuBar(QMenuBar* bar, const std::vector<MenuArray*>& menus);

}  // namespace orv::gui
