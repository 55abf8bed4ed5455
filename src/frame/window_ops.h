#pragma once
// Showing and hiding windows through the window-position store: shown at
// the saved position, position saved when hidden. Until a store is wired
// in, windows are shown and hidden where they are.
#include <QString>
#include <functional>

#include "core/forms/form_model.h"

namespace orv {

struct WindowOps {
  // ShowFormAtSavedPosition(form, withSize, section)
  std::function<void(FormModel&, bool withSize, const QString& section)> showAtSavedPosition;
  // SaveFormPosition(form, section): writes the position and hides.
  std::function<void(FormModel&, const QString& section)> savePosition;

  void show(FormModel& form, bool withSize = false, const QString& section = {}) const {
    if (showAtSavedPosition)
      showAtSavedPosition(form, withSize, section);
    else
      form.show(withSize);
  }
  void saveAndHide(FormModel& form, const QString& section = {}) const {
    if (savePosition)
      savePosition(form, section);
    else
      form.hide();
  }
};

}  // namespace orv
