#pragma once
// Model objects for the controls of a window. Every window is a FormModel
// holding its controls in control order; views mirror them, engines,
// projects and database rows address them by window and control name.
#include <QObject>
#include <QString>
#include <QStringList>

namespace orv {

class FormModel;

struct TwipsRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TwipsRect&) const = default;
};

class Control : public QObject {
  Q_OBJECT
 public:
  enum class Type { ValueField, ComboBox, ListBox, Frame, Label, CheckBox, OptionButton, TabStrip, Button };

  Control(Type type, QString name, int index, FormModel* owner);

  Type type() const { return type_; }
  const QString& name() const { return name_; }
  // Index within a control array; -1 when the control is not in one.
  int index() const { return index_; }
  FormModel* owner() const { return owner_; }

  // The frame (or other container control) the control sits in; "" for the window.
  const QString& container() const { return container_; }
  void setContainer(const QString& c) { container_ = c; }
  // For a direct child of a tab strip: the tab (from 0) it shows on; -1
  // when it shows whatever tab is selected.
  int tab() const { return tab_; }
  void setTab(int t) { tab_ = t; }

  bool isVisible() const { return visible_; }
  void setVisible(bool v);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e);

  const QString& caption() const { return caption_; }
  void setCaption(const QString& c);
  const QString& tag() const { return tag_; }
  void setTag(const QString& t) { tag_ = t; }
  // Where a label's or text box's text sits in its width.
  enum class Alignment { Left = 0, Right = 1, Centre = 2 };
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment a) { alignment_ = a; }
  const QString& toolTip() const { return toolTip_; }
  void setToolTip(const QString& t);
  const TwipsRect& geometry() const { return geometry_; }
  void setGeometry(const TwipsRect& g);

 signals:
  void changed();  // any presentation property changed

 protected:
  // Whether anything is connected to the control's signals. A model that
  // no view shows (the headless check over the catalogue, a window not yet
  // made) has nobody to tell, and the meta-object system found that out
  // anew for each of the millions of changes the check makes (a few per
  // cent of its time). Counted as connections are made and undone; undoing
  // every connection at once is told once, which leaves the count high,
  // never low.
  bool heard() const { return connections_ > 0; }
  void connectNotify(const QMetaMethod& signal) override;
  void disconnectNotify(const QMetaMethod& signal) override;

 private:
  int connections_ = 0;
  Type type_;
  QString name_;
  int index_;
  FormModel* owner_;
  QString container_;
  int tab_ = -1;
  bool visible_ = true;
  bool enabled_ = true;
  QString caption_, tag_, toolTip_;
  TwipsRect geometry_;
  Alignment alignment_ = Alignment::Left;
};

// A pull-down list or list box: entries and the selected entry.
class ComboModel : public Control {
  Q_OBJECT
 public:
  ComboModel(QString name, int index, FormModel* owner, Type type = Type::ComboBox);
  const QStringList& items() const { return items_; }
  void setItems(const QStringList& items);
  void addItem(const QString& item);
  void clear();
  int listIndex() const { return listIndex_; }
  // -1 for none; an index outside the list is refused (returns false).
  bool setListIndex(int i);
  QString text() const;
  void setText(const QString& t);  // free text of an editable list

 signals:
  void listIndexChanged(int index);
  void itemsChanged();

 private:
  QStringList items_;
  int listIndex_ = -1;
  QString text_;
};

// A check box (value 0, 1 or 2 for grey) or an option button (0 or 1).
class CheckModel : public Control {
  Q_OBJECT
 public:
  CheckModel(QString name, int index, FormModel* owner, Type type = Type::CheckBox);
  int value() const { return value_; }
  void setValue(int v);
  bool isChecked() const { return value_ == 1; }

 signals:
  void valueChanged(int value);

 private:
  int value_ = 0;
};

// A tab strip: captions, optional tags, the selected tab (0-based).
class TabStripModel : public Control {
  Q_OBJECT
 public:
  TabStripModel(QString name, int index, FormModel* owner);
  const QStringList& tabs() const { return tabs_; }
  void setTabs(const QStringList& captions);
  int selected() const { return selected_; }
  void setSelected(int i);
  QString selectedCaption() const;

 signals:
  void selectedChanged(int index);

 private:
  QStringList tabs_;
  int selected_ = 0;
};

}  // namespace orv
