#pragma once
// The behaviour both designer windows share: messages owned by the window,
// the advanced screen's design switches and values, the core box text and
// colour, and the toolbar and menus of a secondary design window.
#include <QObject>
#include <memory>
#include <optional>
#include <vector>

#include "core/forms/form_model.h"
#include "frame/control_bar.h"
#include "frame/menu_model.h"
#include "magnetics/core_table.h"
#include "magnetics/designer_services.h"

namespace orv::magnetics {

class DesignerScreen : public QObject {
  Q_OBJECT
 public:
  DesignerScreen(const QString& name, const QString& caption, FormContext* context,
                 WindowServices* toolbarServices, QObject* parent = nullptr);
  ~DesignerScreen() override;

  FormModel& form() { return *form_; }
  ControlBarModel& controlBar() { return *controlBar_; }
  std::vector<MenuArray*> menuBar() const { return menus_.menus(); }
  DesignerServices& services() { return services_; }
  DesignerHooks& hooks() { return hooks_; }

  // The core box colours (0xRRGGBB), by core box index.
  uint32_t coreBoxColour(int index) const;

  // Form_QueryUnload: a close by the user hides the window instead (true =
  // cancelled).
  bool queryUnload(bool byUser);
  // Form_Unload: the position is saved.
  void unload();

  void editUserDataClicked();

 signals:
  void coreBoxColourChanged(int index);

 protected:
  // Form_Load's toolbar: secondary-window buttons without the screen
  // buttons, the selectors off.
  void setUpToolbar();
  void say(const QString& text) const;
  bool advancedSwitch(const char* name) const;
  std::optional<std::vector<CoreRow>> readCores() const;  // says so when it cannot
  void setCoreBoxColour(int index, bool fixed);
  void showNotAvailable(const QString& what) const;

  std::unique_ptr<FormModel> form_;
  std::unique_ptr<ControlBarModel> controlBar_;
  MenuBarModel menus_;
  DesignerServices services_;
  DesignerHooks hooks_;
  uint32_t colours_[2] = {kCoreFreeColour, kCoreFreeColour};
};

// The core box shows a name: its list entry when it has one.
void showCoreName(ComboModel& box, const QString& name);

}  // namespace orv::magnetics
