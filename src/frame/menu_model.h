#pragma once
// A window's menus as data: each menu is an array of items addressed by
// index, as the screens' handlers pick their action by index or pass the
// item's tag on as a toolbar command. Views build their QMenus from it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace orv {

class ControlBarModel;
class MenuArray;

struct MenuItem {
  int index = 0;
  QString caption;  // "-" is a separator line
  QString tag;
  bool visible = true;
  bool enabled = true;
  bool checkable = false;  // shows a check mark when checked
  bool checked = false;
  MenuArray* submenu = nullptr;  // the item opens this menu (not owned)
  bool isSeparator() const { return caption == QLatin1String("-"); }
};

class MenuArray : public QObject {
  Q_OBJECT
 public:
  // `title` is the menu bar caption ("&File"); `name` the item array's name
  // ("submenu_file").
  MenuArray(QString title, QString name, QObject* parent = nullptr);

  const QString& title() const { return title_; }
  const QString& name() const { return name_; }
  const std::vector<MenuItem>& items() const { return items_; }
  int count() const { return static_cast<int>(items_.size()); }

  // Adds an item with the given index (or one past the highest index when
  // index is negative) and returns its index.
  int add(const QString& caption, const QString& tag = {}, int index = -1);
  // An item that opens `submenu`, which the owner of this menu keeps.
  int addSubmenu(const QString& caption, MenuArray* submenu, int index = -1);
  const MenuItem* item(int index) const;
  void setVisible(int index, bool visible);
  void setEnabled(int index, bool enabled);
  void setCaption(int index, const QString& caption);
  // A check mark makes the item checkable.
  void setChecked(int index, bool checked);
  void remove(int index);
  // The menu as a whole (its title in the menu bar).
  bool isMenuEnabled() const { return menuEnabled_; }
  void setMenuEnabled(bool enabled);
  // Items without the hidden template, in index order.
  std::vector<const MenuItem*> shownItems() const;

 signals:
  void changed();
  // A user's choice; the host connects its handler.
  void triggered(int index);

 public:
  void trigger(int index) { emit triggered(index); }

 private:
  MenuItem* find(int index);
  QString title_, name_;
  std::vector<MenuItem> items_;
  bool menuEnabled_ = true;
};

// A window's menu bar, in order.
class MenuBarModel {
 public:
  // A menu whose items the window handles by index.
  MenuArray* addMenu(const QString& title, const QString& name, const QStringList& items);
  // A menu the toolbar fills (setMenu): its template item names the menu
  // group, and a chosen item's tag goes to the toolbar's executeCommand.
  MenuArray* addMirrored(const QString& title, const QString& name, const QString& group, ControlBarModel& bar);
  // "&View", "&Window", ("&History",) "&Web Links" and "&Help", mirrored.
  void addToolbarMenus(ControlBarModel& bar, bool withHistory);
  std::vector<MenuArray*> menus() const;
  MenuArray& at(int i) const { return *menus_.at(i); }

 private:
  std::vector<std::unique_ptr<MenuArray>> menus_;
};

}  // namespace orv
