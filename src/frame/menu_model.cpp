#include "frame/menu_model.h"

#include <QSignalBlocker>
#include <algorithm>

#include "frame/control_bar.h"

namespace orv {

MenuArray::MenuArray(QString title, QString name, QObject* parent)
    : QObject(parent), title_(std::move(title)), name_(std::move(name)) {}

int MenuArray::add(const QString& caption, const QString& tag, int index) {
  if (index < 0) {
    index = 0;
    for (const MenuItem& m : items_) index = std::max(index, m.index + 1);
  }
  MenuItem m;
  m.index = index;
  m.caption = caption;
  m.tag = tag;
  auto pos = std::upper_bound(items_.begin(), items_.end(), index,
                              [](int i, const MenuItem& it) { return i < it.index; });
  items_.insert(pos, m);
  emit changed();
  return index;
}

int MenuArray::addSubmenu(const QString& caption, MenuArray* submenu, int index) {
  QSignalBlocker quiet(this);
  index = add(caption, {}, index);
  find(index)->submenu = submenu;
  quiet.unblock();
  emit changed();
  return index;
}

MenuItem* MenuArray::find(int index) {
  for (MenuItem& m : items_)
    if (m.index == index) return &m;
  return nullptr;
}

const MenuItem* MenuArray::item(int index) const { return const_cast<MenuArray*>(this)->find(index); }

void MenuArray::setVisible(int index, bool visible) {
  if (MenuItem* m = find(index); m && m->visible != visible) {
    m->visible = visible;
    emit changed();
  }
}

void MenuArray::setEnabled(int index, bool enabled) {
  if (MenuItem* m = find(index); m && m->enabled != enabled) {
    m->enabled = enabled;
    emit changed();
  }
}

void MenuArray::setCaption(int index, const QString& caption) {
  if (MenuItem* m = find(index); m && m->caption != caption) {
    m->caption = caption;
    emit changed();
  }
}

void MenuArray::setChecked(int index, bool checked) {
  if (MenuItem* m = find(index); m && (m->checked != checked || !m->checkable)) {
    m->checkable = true;
    m->checked = checked;
    emit changed();
  }
}

void MenuArray::remove(int index) {
  const auto it = std::find_if(items_.begin(), items_.end(), [index](const MenuItem& m) { return m.index == index; });
  if (it == items_.end()) return;
  items_.erase(it);
  emit changed();
}

void MenuArray::setMenuEnabled(bool enabled) {
  if (menuEnabled_ == enabled) return;
  menuEnabled_ = enabled;
  emit changed();
}

std::vector<const MenuItem*> MenuArray::shownItems() const {
  std::vector<const MenuItem*> out;
  for (const MenuItem& m : items_)
    if (m.visible) out.push_back(&m);
  return out;
}

MenuArray* MenuBarModel::addMenu(const QString& title, const QString& name, const QStringList& items) {
  menus_.push_back(std::make_unique<MenuArray>(title, name));
  for (const QString& item : items) menus_.back()->add(item);
  return menus_.back().get();
}

MenuArray* MenuBarModel::addMirrored(const QString& title, const QString& name, const QString& group,
                                     ControlBarModel& bar) {
  MenuArray* m = addMenu(title, name, {group});
  QObject::connect(m, &MenuArray::triggered, &bar, [m, &bar](int index) {
    if (const MenuItem* it = m->item(index)) bar.executeCommand(it->tag);
  });
  return m;
}

void MenuBarModel::addToolbarMenus(ControlBarModel& bar, bool withHistory) {
  addMirrored(QStringLiteral("&View"), QStringLiteral("submenu_view"), QStringLiteral("view"), bar);
  addMirrored(QStringLiteral("&Window"), QStringLiteral("submenu_window"), QStringLiteral("window"), bar);
  if (withHistory)
    addMirrored(QStringLiteral("&History"), QStringLiteral("submenu_history"), QStringLiteral("history"), bar);
  addMirrored(QStringLiteral("&Web Links"), QStringLiteral("submenu_weblinks"), QStringLiteral("weblinks"), bar);
  addMirrored(QStringLiteral("&Help"), QStringLiteral("submenu_help"), QStringLiteral("help"), bar);
}

std::vector<MenuArray*> MenuBarModel::menus() const {
  std::vector<MenuArray*> out;
  for (const auto& m : menus_) out.push_back(m.get());
  return out;
}

}  // namespace orv
