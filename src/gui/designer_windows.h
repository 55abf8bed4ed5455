#pragma once
// The windows of the two magnetics designers: menus, toolbar, the tab strip
// with the designer's frames, and the core box coloured by its Fix state.
#include "gui/form_window.h"

class QMenuBar;

namespace orv::magnetics {
class DesignerWindow;
class InductorScreen;
class TransformerScreen;
}  // namespace orv::magnetics

namespace orv::gui {

class ControlBarWidget;
class FormControlsView;
class ToolbarIcons;

class DesignerWindowView : public FormWindow {
  Q_OBJECT
 public:
  ControlBarWidget* controlBar() const { return bar_; }
  FormControlsView* controls() const { return view_; }

 protected:
  DesignerWindowView(magnetics::DesignerWindow& screen, WindowPositionStore* positions, const ToolbarIcons* icons,
                     const QString& coreBox, int widthTwips, std::function<bool(const QString&, int)> tabFilter,
                     QWidget* parent);
  void onButton(const QString& name, int index, std::function<void()> action);

 private:
  void colourCoreBox(int index);

  magnetics::DesignerWindow& screen_;
  QString coreBox_;
  QMenuBar* menu_ = nullptr;
  ControlBarWidget* bar_ = nullptr;
  FormControlsView* view_ = nullptr;
};

class InductorWindow : public DesignerWindowView {
  Q_OBJECT
 public:
  InductorWindow(magnetics::InductorScreen& screen, WindowPositionStore* positions, const ToolbarIcons* icons,
                 QWidget* parent = nullptr);
};

class TransformerWindow : public DesignerWindowView {
  Q_OBJECT
 public:
  TransformerWindow(magnetics::TransformerScreen& screen, WindowPositionStore* positions, const ToolbarIcons* icons,
                    QWidget* parent = nullptr);
};

}  // namespace orv::gui
