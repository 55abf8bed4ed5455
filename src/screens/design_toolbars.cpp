#include "screens/design_toolbars.h"

#include "frame/control_bar.h"
#include "frame/menu_model.h"

namespace orv {

ControlBarModel* DesignToolbars::toolbar(Screen screen) const {
  const Provider& p = providers_[screen];
  return p ? p() : nullptr;
}

void DesignToolbars::setAvailableAll(bool allowInput, bool allowLamp, bool allowIC, bool allowConfig,
                                     bool allowAdvanced) {
  if (ControlBarModel* t = toolbar(Simple)) {
    t->setAvailable(allowInput, allowLamp, allowIC, allowConfig, allowAdvanced);
    if (simpleView_) simpleView_->setEnabled(2, allowAdvanced);
  }
  // The advanced screen never offers the way to itself.
  if (ControlBarModel* t = toolbar(Advanced)) t->setAvailable(allowInput, allowLamp, allowIC, allowConfig, false);
  // The component calculator's selectors are never available.
  if (ControlBarModel* t = toolbar(Calculator)) t->setAvailable(false, false, false, false, false);
  for (Screen s : {Inductor, Transformer})
    if (ControlBarModel* t = toolbar(s)) t->setAvailable(allowInput, allowLamp, allowIC, allowConfig, allowAdvanced);
}

void DesignToolbars::setInfoAll(int kind, int id, const QString& text) {
  for (Screen s : {Simple, Advanced, Calculator, Inductor, Transformer})
    if (ControlBarModel* t = toolbar(s)) t->setInfo(kind, id, text);
}

bool DesignToolbars::checkSelectionsAvailable(int kind, bool autoselect) {
  ControlBarModel* simple = toolbar(Simple);
  for (int k : {1, 2, 3}) {
    if (k == kind) continue;
    if (checkAvailable) checkAvailable(k, simple ? simple->getInfo(k, false) : QString(), autoselect);
  }
  return true;
}

}  // namespace orv
