#include "gui/menu_bar_view.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "frame/menu_model.h"

namespace orv::gui {

void fillMenu(QMenu* menu, MenuArray* model) {
  // The submenus of the last fill go with their items.
  for (QAction* a : menu->actions())
    if (QMenu* sub = a->menu()) sub->deleteLater();
  menu->clear();
  menu->menuAction()->setEnabled(model->isMenuEnabled() && !model->shownItems().empty());
  for (const MenuItem* item : model->shownItems()) {
    if (item->isSeparator()) {
      menu->addSeparator();
      continue;
    }
    if (item->submenu) {
      QMenu* sub = menu->addMenu(item->caption);
      MenuArray* child = item->submenu;
      fillMenu(sub, child);
      sub->menuAction()->setEnabled(item->enabled && sub->menuAction()->isEnabled());
      QObject::connect(child, &MenuArray::changed, sub, [sub, child] { fillMenu(sub, child); }, Qt::QueuedConnection);
      continue;
    }
    QAction* a = menu->addAction(item->caption);
    a->setEnabled(item->enabled);
    if (item->checkable) {
      a->setCheckable(true);
      a->setChecked(item->checked);
    }
    const int index = item->index;
    QObject::connect(a, &QAction::triggered, model, [model, index, a = QPointer<QAction>(a)] {
      model->trigger(index);
      // A press toggles the action's own mark; the model's state decides it,
      // also when the choice changed nothing (a radio item chosen again).
      if (const MenuItem* now = model->item(index); a && now && now->checkable) a->setChecked(now->checked);
    });
  }
}

void bindMenuBar(QMenuBar* bar, const std::vector<MenuArray*>& menus) {
  for (MenuArray* m : menus) {
    QMenu* menu = bar->addMenu(m->title());
    menu->setObjectName(m->name());
    fillMenu(menu, m);
    // Rebuilt after the current event: an item may change its menu while
    // the menu's own action is being delivered.
    QObject::connect(m, &MenuArray::changed, menu, [menu, m] { fillMenu(menu, m); }, Qt::QueuedConnection);
  }
}

}  // namespace orv::gui
