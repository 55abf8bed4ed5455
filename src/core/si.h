#pragma once
// SI prefixes and number text shared by value fields, IC models, graphs and
// project files. Values in base units get a display prefix by magnitude:
// "p" below 1e-9, "n", "u", "m" below 0.1, none from 0.1 to below 1000,
// "K" from 1000 and "M " (with a blank) from 1e6. On input "k" and "M" are
// accepted too. Conversion failures are told through the Messenger given
// (none: nothing is shown) and the function returns its neutral result.
#include <QLocale>
#include <QString>

#include "core/value.h"

namespace orv {
class Messenger;
}

namespace orv::si {

// SIFrom: value in the prefixed unit `postfix` (e.g. "KHz") converted to the
// base unit `type` (e.g. "Hz"), as a Single. An absent type or an unknown
// prefix is told and gives 0. Text that is no number raises VbError.
float from(const Value& v, const QString& postfix, const QString& type, Messenger* messenger);
// SITo: the base-unit value converted to the prefixed unit.
float to(const Value& v, const QString& type, const QString& postfix, Messenger* messenger);

// Value scaled to the prefix chosen by magnitude; text and values from 0.1
// to below 1000 are returned unchanged.
Value scaleValue(const Value& v);
// The factor scaleValue applies (single precision). Raises on non-numeric text.
float scaleFactor(const Value& v);
// The prefix scaleValue uses: "p", "n", "u", "m", "", "K" or "M "; "" for 0
// and for text.
QString prefix(const Value& v);
// SIUnscaleValue: a value given in `prefix` (trimmed; "p", "n", "u", "m",
// "M", "k", "K" or "") back in base units. Text is returned unchanged; an
// unknown prefix is told and the value returned unchanged.
Value unscaleValue(const Value& v, const QString& prefix, Messenger* messenger);
// FormatSI: the scaled number (Single) in `format` ("" for the general
// format; 0 is written "0"), the prefix and the unit. After "M " the unit's
// leading blanks are dropped.
QString formatSI(double value, const QString& unit, const QString& format, const QLocale& locale = QLocale());

// RoundToDigits: digits >= 0 rounds half to even to that many decimals;
// digits < 0 returns the number unrounded, as a Double. Text that is no
// number gives Empty. A value too large to round at that many decimals is
// kept as it is (it is whole at that magnitude) instead of being lost.
Value roundToDigits(const Value& v, int digits);

// Replaces the last `separator` in text with the locale's decimal separator
// when the two differ.
QString localiseDecimalPoint(const QString& text, const QString& separator,
                             const QLocale& locale = QLocale());

// SingleToText: the number's text in the locale; never a leading blank or a
// bare leading decimal separator.
QString singleToText(float number, const QLocale& locale = QLocale());

// Null gives ""; anything else its text, trimmed.
QString trimNull(const Value& v);

// MaxOf / MinOf: numbers compare as numbers, texts as texts; on equality
// (or when the two cannot be compared) the second argument is returned.
Value maxOf(const Value& a, const Value& b);
Value minOf(const Value& a, const Value& b);
// SortPair: order 0 puts the pair ascending, 1 descending; any other order
// leaves it.
void sortPair(Value& a, Value& b, int order);

}  // namespace orv::si
