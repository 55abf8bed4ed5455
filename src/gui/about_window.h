#pragma once
// The About box and the team picture window: thin views on AboutModel.
#include <QLabel>

#include "gui/form_window.h"

namespace orv {
class AboutModel;
class Control;
}  // namespace orv

namespace orv::gui {

class XButton;

class AboutWindow : public FormWindow {
  Q_OBJECT
 public:
  explicit AboutWindow(AboutModel& model, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QLabel* bindLabel(Control* c);
  XButton* bindButton(Control* c);
  AboutModel& model_;
};

class TeamPictureWindow : public FormWindow {
  Q_OBJECT
 public:
  explicit TeamPictureWindow(AboutModel& model, QWidget* parent = nullptr);
};

}  // namespace orv::gui
