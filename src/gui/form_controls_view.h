#pragma once
// Builds the widgets of a window's controls from its model, each at its
// twips place inside its container: frames as panels (their caption label
// inside them is the heading), labels, value fields, tab strips with the
// children of the selected tab, lists, check and option buttons and
// buttons. Visibility, enabled state, captions, tooltips and places follow
// the model; user actions go back to it.
#include <QHash>
#include <QObject>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/forms/form_model.h"

class QTabBar;

namespace orv::gui {

class ShownFollower;
class XButton;

// A tab strip: the tabs on top, a panel below; its child controls are
// placed relative to the strip's top-left corner.
class TabStripWidget : public QWidget {
  Q_OBJECT
 public:
  TabStripWidget(TabStripModel& model, QWidget* parent = nullptr);
  QTabBar* tabBar() const { return tabs_; }
  void setTabVisible(int tab, bool visible);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  TabStripModel& model_;
  QTabBar* tabs_;
};

class FormControlsView : public QObject {
  Q_OBJECT
 public:
  // A factory may build a control's widget itself (nullptr: the default).
  using Factory = std::function<QWidget*(Control& control, QWidget* parent)>;
  // Whether a tab of a tab strip is offered at all.
  using TabFilter = std::function<bool(const QString& tabStrip, int tab)>;

  FormControlsView(FormModel& form, QWidget* root, Factory factory = {}, TabFilter tabFilter = {});

  QWidget* widget(const QString& name, int index = -1) const;
  // The widget a container text names: "Name" or an array element "Name(1)".
  QWidget* containerWidget(const QString& container) const;
  XButton* button(const QString& name, int index = -1) const;
  // Re-applies every control's state (after a layout change of the screen).
  void refreshAll();

 private:
  QWidget* build(Control& c, QWidget* parent);
  // A control's state reaches its widget at once while the window is shown,
  // and every control's when a hidden window shows: a batch of designs
  // lays out hidden windows and fills their lists thousands of times. A
  // held window (ShownFollower::holdViews) follows when the hold ends.
  void refreshWhenShown(Control& c);
  void fillWhenShown(const std::function<void()>& fill);
  void applyAll();
  void refresh(Control& c);
  static QString key(const QString& name, int index) { return name + QLatin1Char('#') + QString::number(index); }

  FormModel& form_;
  QWidget* root_;
  Factory factory_;
  TabFilter tabFilter_;
  QHash<QString, QWidget*> widgets_;
  QHash<const Control*, QWidget*> byControl_;
  // Each list's and pull-down's filling from its model, run when shown.
  std::vector<std::function<void()>> fills_;
  bool contentsStale_ = false;
  ShownFollower* follower_ = nullptr;
};

}  // namespace orv::gui
