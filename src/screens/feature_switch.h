#pragma once
// A design feature switch of the advanced screen (allow_input,
// line_input_pfc, ...): on when its text in lower case is "yes".
#include <QString>

#include "core/forms/form_model.h"

namespace orv {

inline bool featureSwitchOn(const FormModel* form, const QString& name) {
  ValueField* f = form ? form->field(name) : nullptr;
  return f && f->getValue(false).toTextOrEmpty().toLower() == QLatin1String("yes");
}

}  // namespace orv
