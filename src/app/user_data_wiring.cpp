// The user-data editor's place in the application: opened by the item
// browser's Edit button (lamps) and by the designers' "Edit User Data"
// (cores); a saved or deleted core reloads both designers' core lists, a
// saved or deleted lamp unloads the item browser so it reads its groups anew.
#include "app/app_model.h"
#include "app/app_screens.h"
#include "core/services/services.h"

namespace orv {

void AppScreens::wireUserData() {
  editUserData_ = std::make_unique<magnetics::EditUserDataScreen>(&app_.database(), app_.config().messenger,
                                                                  &app_.context());
  app_.forms().add(editUserData_.get());
  auto& h = editUserData_->hooks();
  h.reinitialiseDesigners = [this] {
    inductor_->reloadCores();
    transformer_->reloadCores();
  };
  h.unloadItemBrowser = [this] { app_.browserForm().unload(); };
  app_.browserForm().hooks().editUserLamps = [this] { editUserData_->initialiseLamp(); };
  for (magnetics::DesignerScreen* w : {static_cast<magnetics::DesignerScreen*>(inductor_.get()),
                                       static_cast<magnetics::DesignerScreen*>(transformer_.get())})
    w->hooks().editUserData = [this] { editUserData_->initialiseInductor(); };
}

}  // namespace orv
