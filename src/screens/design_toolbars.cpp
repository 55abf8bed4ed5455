#include "screens/design_toolbars.h"

#include "frame/control_bar.h"
#include "frame/menu_model.h"

namespace orv {

ControlBarModel* DesignToolbars::toolbar(Screen screen) const {
  const Provider& p = providers_[screen];
  return p ? p() : nullptr;
}

void DesignToolbars::setAvailableAll(SelectorAvailability allow) {
  if (ControlBarModel* t = toolbar(Simple)) {
    t->setAvailable(allow);
    if (simpleView_) simpleView_->setEnabled(2, allow.advanced);
  }
  // The advanced screen never offers the way to itself.
  SelectorAvailability advanced = allow;
  advanced.advanced = false;
  if (ControlBarModel* t = toolbar(Advanced)) t->setAvailable(advanced);
  // The component calculator's selectors are never available.
  if (ControlBarModel* t = toolbar(Calculator))
    t->setAvailable({.input = false, .lamp = false, .ic = false, .config = false, .advanced = false});
  for (Screen s : {Inductor, Transformer})
    if (ControlBarModel* t = toolbar(s)) t->setAvailable(allow);
}

void DesignToolbars::setInfoAll(int kind, int id, const QString& text) {
  for (Screen s : {Simple, Advanced, Calculator, Inductor, Transformer})
    if (ControlBarModel* t = toolbar(s)) t->setInfo(kind, id, text);
}

bool DesignToolbars::checkSelectionsAvailable(int kind, bool autoselect) {
  ControlBarModel* simple = toolbar(Simple);
  for (int k : {KindInput, KindLamp, KindConfiguration}) {
    if (k == kind) continue;
    if (checkAvailable) checkAvailable(k, simple ? simple->getInfo(k, false) : QString(), autoselect);
  }
  return true;
}

}  // namespace orv
