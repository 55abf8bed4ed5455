#include "gui/menu_bar_view.h"

#include <QMenu>
#include <QMenuBar>

#include "frame/menu_model.h"

namespace orv::gui {

namespace {
void fill(QMenu* menu, MenuArray* model) {
  menu->clear();
  menu->menuAction()->setEnabled(model->isMenuEnabled() && !model->shownItems().empty());
  for (const MenuItem* item : model->shownItems()) {
    if (item->isSeparator()) {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(item->caption);
    a->setEnabled(item->enabled);
    if (item->checkable) {
      a->setCheckable(true);
      a->setChecked(item->checked);
    }
    const int index = item->index;
    QObject::connect(a, &QAction::triggered, model, [model, index] { model->trigger(index); });
  }
}
}  // namespace

void bindMenuBar(QMenuBar* bar, const std::vector<MenuArray*>& menus) {
  for (MenuArray* m : menus) {
    QMenu* menu = bar->addMenu(m->title());
    menu->setObjectName(m->name());
    fill(menu, m);
    // Rebuilt after the current event: an item may change its menu while
    // the menu's own action is being delivered.
    QObject::connect(m, &MenuArray::changed, menu, [menu, m] { fill(menu, m); }, Qt::QueuedConnection);
  }
}

}  // namespace orv::gui
