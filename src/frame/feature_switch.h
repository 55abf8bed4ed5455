#pragma once
// A design feature switch of the advanced screen (allow_input,
// line_input_pfc, ...): on when its field holds "yes", in any letter case.
#include <QString>

#include "core/design_switch.h"
#include "core/forms/form_model.h"

namespace orv {

inline bool featureSwitchOn(const FormModel* form, const QString& name) {
  ValueField* f = form ? form->field(name) : nullptr;
  return f && isSwitchOn(f->getValue(false));
}

}  // namespace orv
