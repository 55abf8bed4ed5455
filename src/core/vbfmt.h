#pragma once
// Number text as the program shows it: the general number format (shortest
// form with a given number of significant digits, scientific notation
// outside 1e-4 .. 10^digits) and the digit patterns the screens use.
#include <QLocale>
#include <QString>
#include <cstddef>

namespace orv::vbfmt {

// A number's decimal digits rounded to `significant` digits (1 to 15), as
// %.*e and %.*g round them, without their trailing zeros, found from the
// shortest text that reads back as the double, or as the single-precision
// number it holds, where that is shown to be the rounding: a fraction of
// the time the rounding takes. False where it is not shown so (and for 0,
// subnormal, infinite and NaN values): round them as before.
struct RoundedDigits {
  bool negative = false;
  char digits[20] = {};
  int count = 0;     // digits[0 .. count)
  int exponent = 0;  // the power of ten of digits[0]
  // The digits read back as the double itself (it is its own rounding).
  bool readsBackAsItself = false;
};
bool roundedDigits(double value, int significant, RoundedDigits* out);
// The digits as %e writes them ("-1.25e+07", "3e-05"); the length written,
// at most 28 characters.
std::size_t writeScientific(const RoundedDigits& digits, char* out);

// General number format with "." as the decimal point: up to `significant`
// digits, trailing zeros removed, "E+15"/"E-05" style exponents.
QString generalNumber(double value, int significant = 15);

// A digit pattern such as "0.00", "##.00", "#########0.0" or "0.000####":
// before the point, "0" is a digit always shown and "#" one shown only when
// needed (so "##.00" writes 0.5 as ".50"); after it, "0" is a decimal always
// shown and "#" one shown only when not a trailing zero. The number is taken
// at `significant` digits (15 for a Double, 7 for a Single) and rounded to
// the pattern's decimals with halves to the even neighbour. The decimal
// separator is the locale's. An empty pattern gives the general format.
QString format(double value, const QString& pattern, const QLocale& locale = QLocale(), int significant = 15);
QString format(float value, const QString& pattern, const QLocale& locale = QLocale());

}  // namespace orv::vbfmt
