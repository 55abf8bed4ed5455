#pragma once
// Reaching the advanced screen's value fields by name from the engines that
// work on it. A field missing from the model is a fault of the program, not
// of the user's input: it raises, and the calculation reports that it could
// not be completed.
#include "core/forms/form_model.h"

namespace orv {

ValueField& advancedField(FormModel& advanced, const char* name);

}  // namespace orv
