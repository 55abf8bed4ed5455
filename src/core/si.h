#pragma once
// SI prefixes and number text shared by value fields, IC models, graphs and
// project files. Values in base units get a display prefix by magnitude:
// "p" below 1e-9, "n", "u", "m" below 0.1, none from 0.1 to below 1000,
// "K" from 1000 and "M " (with a blank) from 1e6.
#include <QLocale>
#include <QString>

#include "core/value.h"

namespace orv::si {

// Value scaled to the prefix chosen by magnitude; text is returned unchanged.
Value scaleValue(const Value& v);
// The factor scaleValue applies (single precision). Raises on non-numeric text.
float scaleFactor(const Value& v);
// The prefix scaleValue uses: "p", "n", "u", "m", "", "K" or "M ".
QString prefix(const Value& v);

// RoundToDigits: digits >= 0 rounds half to even to that many decimals;
// digits < 0 returns the number unrounded. Text that is no number gives
// Empty. Large values whose scaled form does not fit 64 bits are kept as
// they are (already whole at that magnitude) rather than lost.
Value roundToDigits(const Value& v, int digits);

// Replaces the last `separator` in text with the locale's decimal separator
// when the two differ.
QString localiseDecimalPoint(const QString& text, const QString& separator,
                             const QLocale& locale = QLocale());

// Null gives ""; anything else its text, trimmed.
QString trimNull(const Value& v);

}  // namespace orv::si
