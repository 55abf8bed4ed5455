#pragma once
// Number text as the program shows it: the general number format (shortest
// form with a given number of significant digits, scientific notation
// outside 1e-4 .. 10^digits) and the Format$-style patterns the screens use.
#include <QString>

namespace orv::vbfmt {

// General number format with "." as the decimal point: up to `significant`
// digits, trailing zeros removed, "E+15"/"E-05" style exponents.
QString generalNumber(double value, int significant = 15);

}  // namespace orv::vbfmt
