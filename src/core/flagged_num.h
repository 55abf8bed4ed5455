#pragma once
// A number for a hot loop of formula code that cannot afford a test at every
// step. The formulas are written once over the number type (Num by default);
// over FlaggedNum they run as plain double steps in the same order, so every
// result has the same bits as over Num. A step that Num refuses (a division
// by zero, the root of a negative, an overflow, a rounding to single
// precision out of its range) raises the processor's sticky invalid,
// divide-by-zero or overflow flag instead, and a FaultWatch tells afterwards
// whether any step did. Where one did, the caller computes the whole stretch
// again over Num, which finds the failure and gives it as Num does.
//
// Only steps from finite values raise a flag (inf - 1 raises nothing), so
// the inputs of the stretch must be finite; the results of its own steps
// then are, until a flag is raised.
#include <cfenv>
#include <cmath>

#include "core/checked_num.h"

namespace orv {

struct PlainSteps {
  static double add(double a, double b) { return a + b; }
  static double sub(double a, double b) { return a - b; }
  static double mul(double a, double b) { return a * b; }
  static double div(double a, double b) { return a / b; }
  static double negate(double a) { return -a; }
};

using FlaggedNum = BasicNum<PlainSteps>;

// The steps of checked_num.h, each the same operation on the double.
inline FlaggedNum sqrt(FlaggedNum x) { return std::sqrt(x.v()); }
inline FlaggedNum atan(FlaggedNum x) { return std::atan(x.v()); }
inline FlaggedNum sq(FlaggedNum x) { return x * x; }
inline FlaggedNum cube(FlaggedNum x) { return std::pow(x.v(), 3.0); }
inline FlaggedNum f32(FlaggedNum x) { return static_cast<float>(x.v()); }
inline float toFloat(FlaggedNum x) { return static_cast<float>(x.v()); }

// Watches the steps between its construction and faulted(): clears the
// flags, holds traps off (a trap would end the program where Num raises),
// and puts the caller's floating-point environment back when it goes.
//
// The steps watched must not be moved across the watch by the compiler:
// run them in a function it cannot see into from here ([[gnu::noipa]]),
// and keep every result they give (a result that is never used may not
// be computed at all, and then raises nothing).
class FaultWatch {
 public:
  static constexpr int kRefused = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
  FaultWatch() { held_ = std::feholdexcept(&saved_) == 0; }
  ~FaultWatch() {
    if (held_) std::fesetenv(&saved_);
  }
  FaultWatch(const FaultWatch&) = delete;
  FaultWatch& operator=(const FaultWatch&) = delete;

  // True when a watched step was refused, or when the flags cannot be
  // watched here (the caller then takes the checked way).
  bool faulted() const { return !held_ || std::fetestexcept(kRefused) != 0; }

 private:
  std::fenv_t saved_{};
  bool held_ = false;
};

}  // namespace orv
