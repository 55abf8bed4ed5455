#pragma once
// The options window "Configure Orvane": a view on the Options model. The
// tab strip selects which option frame is stacked above the buttons; the
// model lays the frames out (in twips) and the view follows.
#include <QTabBar>
#include <map>

#include "gui/form_window.h"

class QFrame;

namespace orv {
class Options;
class Control;
}  // namespace orv

namespace orv::gui {

class OptionsWindow : public FormWindow {
  Q_OBJECT
 public:
  explicit OptionsWindow(Options& options, QWidget* parent = nullptr);

 private:
  void relayout();
  QWidget* makeControl(Control* c, QWidget* parent);

  Options& options_;
  QTabBar* tabs_;
  QFrame* panel_;
  std::map<Control*, QWidget*> views_;  // frames and their controls
};

}  // namespace orv::gui
