#pragma once
// Building blocks of the model members: a checked number type, so that a
// formula reads like the formula while every step goes through vbnum (a
// division by zero, the root of a negative or an overflow raises VbError,
// which the member's trap turns into Empty), and the result and text
// helpers the members share.
#include <QString>
#include <compare>
#include <cstdint>

#include "catalogue/ic/ic_model.h"
#include "core/vbnum.h"

namespace orv::ic::detail {

// A double whose arithmetic is checked step by step.
class Num {
 public:
  constexpr Num() = default;
  constexpr Num(double v) : v_(v) {}
  constexpr Num(float v) : v_(v) {}
  constexpr Num(int v) : v_(v) {}
  double v() const { return v_; }

  friend Num operator+(Num a, Num b) { return vb::add(a.v_, b.v_); }
  friend Num operator-(Num a, Num b) { return vb::sub(a.v_, b.v_); }
  friend Num operator*(Num a, Num b) { return vb::mul(a.v_, b.v_); }
  friend Num operator/(Num a, Num b) { return vb::div(a.v_, b.v_); }
  friend Num operator-(Num a) { return -vb::checked(a.v_); }
  friend bool operator==(Num a, Num b) { return a.v_ == b.v_; }
  friend std::partial_ordering operator<=>(Num a, Num b) { return a.v_ <=> b.v_; }

 private:
  double v_ = 0.0;
};

inline constexpr double kPi = vb::kPi;        // 3.141592654
inline constexpr double kTwoPi = vb::kTwoPi;  // 6.283185308

inline Num sqrt(Num x) { return vb::sqrt(x.v()); }
inline Num atan(Num x) { return vb::atan(x.v()); }
inline Num sq(Num x) { return vb::pow(x.v(), 2); }
inline Num cube(Num x) { return vb::pow(x.v(), 3); }
// Rounded to single precision (overflow raises).
inline Num f32(Num x) { return vb::csng(x.v()); }
// Int(): the whole part (floor).
inline Num wholePart(Num x) { return vb::intPart(x.v()); }
// The smaller of two frequencies: a when a < b, else b.
inline Num lesser(Num a, Num b) { return a < b ? a : b; }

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

// Values given with an SI prefix, in base units ("u" divides by 1e6,
// "n" by 1e9, "K" multiplies by 1e3).
inline Num micro(Num x) { return x / 1e6; }
inline Num nano(Num x) { return x / 1e9; }
inline Num kilo(Num x) { return x * 1e3; }

// RoundToDigits: half to even to that many decimals.
Num roundToDigits(Num x, int digits);

// Number text of a rating, with the user's decimal separator: the "0.0"
// pattern, and the plain general form.
QString oneDecimal(Num x);
QString plainNumber(Num x);

// The nearest E24 resistor of a computed value. A value that is zero,
// negative or not finite has no sensible resistor and raises, so the member
// fails instead of answering the series minimum.
Num nearestE24Resistor(Num x);

}  // namespace orv::ic::detail
