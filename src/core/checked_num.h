#pragma once
// A number for formula code: it reads like the formula while every step goes
// through vbnum, so a division by zero, the root of a negative or an overflow
// raises VbError instead of carrying inf or NaN into a result. The caller
// (a model member's trap, an engine's compute) turns the raise into a failure.
#include <compare>

#include "core/vbnum.h"

namespace orv {

// A double whose arithmetic goes through Steps: the four operations and the
// negation, each on the doubles (see Num and FlaggedNum).
template <typename Steps>
class BasicNum {
 public:
  constexpr BasicNum() = default;
  constexpr BasicNum(double v) : v_(v) {}
  constexpr BasicNum(float v) : v_(v) {}
  constexpr BasicNum(int v) : v_(v) {}
  double v() const { return v_; }

  friend BasicNum operator+(BasicNum a, BasicNum b) { return Steps::add(a.v_, b.v_); }
  friend BasicNum operator-(BasicNum a, BasicNum b) { return Steps::sub(a.v_, b.v_); }
  friend BasicNum operator*(BasicNum a, BasicNum b) { return Steps::mul(a.v_, b.v_); }
  friend BasicNum operator/(BasicNum a, BasicNum b) { return Steps::div(a.v_, b.v_); }
  friend BasicNum operator-(BasicNum a) { return Steps::negate(a.v_); }
  friend bool operator==(BasicNum a, BasicNum b) { return a.v_ == b.v_; }
  friend std::partial_ordering operator<=>(BasicNum a, BasicNum b) { return a.v_ <=> b.v_; }

 private:
  double v_ = 0.0;
};

struct CheckedSteps {
  static double add(double a, double b) { return vb::add(a, b); }
  static double sub(double a, double b) { return vb::sub(a, b); }
  static double mul(double a, double b) { return vb::mul(a, b); }
  static double div(double a, double b) { return vb::div(a, b); }
  static double negate(double a) { return -vb::checked(a); }
};

// A double whose arithmetic is checked step by step.
using Num = BasicNum<CheckedSteps>;

inline Num sqrt(Num x) { return vb::sqrt(x.v()); }
inline Num atan(Num x) { return vb::atan(x.v()); }
// By multiplication: the same bits as x ^ 2 at a fraction of the cost.
inline Num sq(Num x) { return x * x; }
inline Num cube(Num x) { return vb::pow(x.v(), 3); }
// The single-precision step: rounded to float (overflow raises), as the
// formulas that keep their values in single precision do after each step.
inline Num f32(Num x) { return vb::csng(x.v()); }
// The single-precision value itself, for a working value kept as float.
inline float toFloat(Num x) { return vb::csng(x.v()); }
// Int(): the whole part (floor).
inline Num wholePart(Num x) { return vb::intPart(x.v()); }
// The smaller of two values: a when a < b, else b.
inline Num lesser(Num a, Num b) { return a < b ? a : b; }

// Values given with an SI prefix, in base units ("u" divides by 1e6,
// "n" by 1e9, "K" multiplies by 1e3).
inline Num micro(Num x) { return x / 1e6; }
inline Num nano(Num x) { return x / 1e9; }
inline Num kilo(Num x) { return x * 1e3; }

}  // namespace orv
