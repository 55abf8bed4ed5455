#pragma once
// The component calculator's window as far as the design screens, the
// options and the project files address it: the E12/E24 option buttons,
// the two dimming-frequency fields whose captions follow the advanced
// screen's MAX%/MIN% levels, and the toolbar. The calculation itself is not
// part of this window yet.
#include <QObject>
#include <memory>
#include <vector>

#include "core/forms/form_model.h"
#include "frame/control_bar.h"
#include "frame/menu_model.h"

namespace orv {

class CalculatorScreen : public QObject {
  Q_OBJECT
 public:
  CalculatorScreen(FormContext* context, ControlBarServices* toolbarServices, QObject* parent = nullptr);
  ~CalculatorScreen() override;

  FormModel& form() { return *form_; }
  ControlBarModel& controlBar() { return *controlBar_; }
  std::vector<MenuArray*> menuBar() const { return menus_.menus(); }

  // Toolbar type 1 without the screen buttons, selectors off. Runs once.
  void load();
  bool isLoaded() const { return loaded_; }

  // The E12/E24 choice as the options apply it (values of the two buttons).
  void setSeries(int e12, int e24);
  int e12() const;
  int e24() const;

 private:
  std::unique_ptr<FormModel> form_;
  std::unique_ptr<ControlBarModel> controlBar_;
  MenuBarModel menus_;
  bool loaded_ = false;
};

}  // namespace orv
