#pragma once
// The windows of the design screens: the main window with its five big
// buttons, the advanced screen and the component calculator. Each is a
// FormWindow with the screen's menus, its toolbar and selector bar, and its
// controls built from the screen's model.
#include <functional>

#include "gui/form_window.h"

class QMenuBar;

namespace orv {
class AdvancedScreen;
class CalculatorScreen;
class SimpleScreen;
}  // namespace orv

namespace orv::gui {

class ControlBarWidget;
class FormControlsView;
class ToolbarIcons;
class XButton;

class SimpleWindow : public FormWindow {
  Q_OBJECT
 public:
  // assetsDir holds graphics/buttons.
  SimpleWindow(SimpleScreen& screen, WindowPositionStore* positions, const ToolbarIcons* icons,
               const QString& assetsDir, QWidget* parent = nullptr);
  ControlBarWidget* controlBar() const { return bar_; }
  QMenuBar* menuBar() const { return menu_; }
  XButton* mainButton(int index) const;

 private:
  SimpleScreen& screen_;
  QMenuBar* menu_;
  ControlBarWidget* bar_;
  QList<XButton*> buttons_;
};

struct AdvancedWindowHooks {
  // The output tab's history list: a line clicked (row), the focus left it.
  std::function<void(int row)> historyLineClicked;
  std::function<void()> historyListLostFocus;
};

class AdvancedWindow : public FormWindow {
  Q_OBJECT
 public:
  AdvancedWindow(AdvancedScreen& screen, WindowPositionStore* positions, const ToolbarIcons* icons,
                 const QString& assetsDir, AdvancedWindowHooks hooks = {}, QWidget* parent = nullptr);
  ControlBarWidget* controlBar() const { return bar_; }
  QMenuBar* menuBar() const { return menu_; }
  FormControlsView* controls() const { return view_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AdvancedScreen& screen_;
  AdvancedWindowHooks hooks_;
  QMenuBar* menu_;
  ControlBarWidget* bar_;
  FormControlsView* view_ = nullptr;
};

class CalculatorWindow : public FormWindow {
  Q_OBJECT
 public:
  // assetsDir holds graphics/buttons.
  CalculatorWindow(CalculatorScreen& screen, WindowPositionStore* positions, const ToolbarIcons* icons,
                   const QString& assetsDir, QWidget* parent = nullptr);
  ControlBarWidget* controlBar() const { return bar_; }
  FormControlsView* view() const { return view_; }

 private:
  QMenuBar* menu_;
  ControlBarWidget* bar_;
  FormControlsView* view_ = nullptr;
};

}  // namespace orv::gui
