#pragma once
// Design switches: values of the design data ("allow_input",
// "line_input_pfc", "lamp_hasrdc", ...) that turn a feature on when their
// text, in any letter case, is "yes".
#include <QString>

#include "core/value.h"

namespace orv {

inline bool isSwitchOn(const Value& v) { return v.toTextOrEmpty().toLower() == QLatin1String("yes"); }

}  // namespace orv
