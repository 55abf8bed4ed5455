#include "screens/menu_model.h"

#include <algorithm>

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

std::vector<const MenuItem*> MenuArray::shownItems() const {
  std::vector<const MenuItem*> out;
  for (const MenuItem& m : items_)
    if (m.visible) out.push_back(&m);
  return out;
}

}  // namespace orv
