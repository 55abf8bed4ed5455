#pragma once
// Building blocks of the model members, written over the checked number
// `Num` (a raise in any step is turned into Empty by the member's trap): the
// result and text helpers the members share.
#include <QString>
#include <cstdint>

#include "catalogue/ic/ic_model.h"
#include "core/checked_num.h"

namespace orv::ic::detail {

inline constexpr double kPi = vb::kPi;        // 3.141592654
inline constexpr double kTwoPi = vb::kTwoPi;  // 6.283185308

// Argument i as a number: Empty is 0; Null or text that is no number raise.
inline Num arg(const Args& a, size_t i) { return a.num(i); }

// Result lists.
ModelResult valueOf(const Value& v);                       // (0, v)
inline ModelResult valueOf(Num v) { return valueOf(Value(v.v())); }
ModelResult valueAndRating(const Value& v, const QString& rating);  // (0, v, 1, r)
inline ModelResult valueAndRating(Num v, const QString& rating) { return valueAndRating(Value(v.v()), rating); }
ModelResult ratingOnly(const QString& rating);             // (1, r)
ModelResult notConnected();                                // (0, "N/C", 1, "N/C", 2, "N/C")
inline ModelResult number(Num v) { return ModelResult::number(v.v()); }

// The smallest usual resistor power rating of at least `watts` ("0.5W");
// above 5 W the next whole watt.
QString powerRating(Num watts);

// A film resistor's rating for what it dissipates and the voltage it
// holds: the smallest power rating of at least `watts` whose working
// voltage (makers' limiting element voltage of axial film resistors:
// 0.25 W 200 V, 0.5 W 350 V, 1 W and 2 W 500 V, 3 W 750 V) holds `volts` at
// 80 %, with both named ("0.5W, 350V"); raises where none of them does.
QString filmResistorRating(Num watts, Num volts);

// RoundToDigits: half to even to that many decimals.
Num roundToDigits(Num x, int digits);

// Number text of a rating, with the user's decimal separator: the "0.0"
// pattern, and the plain general form.
QString oneDecimal(Num x);
QString plainNumber(Num x);
// A voltage rating in the plain general form ("250V").
QString volts(Num v);

// Up to the next multiple of `step`, so a rating never reads below what
// flows or heats (to the nearest tenth, 2.04 A read 2.0). A figure within a
// billionth of a step above a multiple is that multiple.
Num upTo(Num x, double step);

// A computed resistor, handed on exact: its BOM line matches it to the
// series its tolerance implies (E96 at 1 %), which a nearest E24 value here
// would have rounded first. A value that is zero, negative or not finite has
// no sensible resistor and raises, so the member fails instead of handing it
// on.
Num positiveResistor(Num x);
// The nearest E24 resistor of a computed value, for a member that picks
// its own series value; raises as positiveResistor does.
Num nearestE24Resistor(Num x);

}  // namespace orv::ic::detail
