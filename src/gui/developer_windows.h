#pragma once
// The developer's windows: the trace viewer ("Calculation Information")
// with its find dialog, and the developer tools. Thin views: the models in
// components::TextfileViewer, TextfileFind and DebugUtils decide; these
// show them and hand the user's gestures back.
#include <QWidget>

#include "gui/form_window.h"

class QListWidget;
class QMenuBar;

namespace orv::components {
class TextfileViewer;
class TextfileFind;
class DebugUtils;
}  // namespace orv::components

namespace orv::gui {

class FormControlsView;

class TraceViewerWindow : public FormWindow {
  Q_OBJECT
 public:
  explicit TraceViewerWindow(components::TextfileViewer& viewer, QWidget* parent = nullptr);
  QListWidget* list() const { return list_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void reload();
  void popUpFileMenu();

  components::TextfileViewer& viewer_;
  QMenuBar* menuBar_;
  QListWidget* list_;
};

class TraceFindWindow : public FormWindow {
  Q_OBJECT
 public:
  explicit TraceFindWindow(components::TextfileFind& find, QWidget* parent = nullptr);

 private:
  FormControlsView* view_;
};

class DebugUtilsWindow : public FormWindow {
  Q_OBJECT
 public:
  explicit DebugUtilsWindow(components::DebugUtils& tools, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void applyPlace(const TwipsRect& r, bool withSize) override;

 private:
  // The size inside the frame of a window whose outer rectangle is outer.
  static QSize insideOf(const TwipsRect& outer);
  QWidget* area_;
  FormControlsView* view_;
};

}  // namespace orv::gui
