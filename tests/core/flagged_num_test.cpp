#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "core/checked_num.h"
#include "core/flagged_num.h"
#include "core/vbnum.h"

using namespace orv;

namespace {

// Formulas whose refused step leaves a finite result or none at all over
// plain steps: the step's flag is then all that tells of it.
template <typename N>
N overflowDividedAway(N x) {
  return 1 / (x * x);  // 1 / inf = 0
}
template <typename N>
N overflowUnderAnArcTangent(N x) {
  return atan(x * x * x);  // atan(inf) = pi / 2
}
template <typename N>
N divisionByZeroDividedAway(N x) {
  return 1 / (1 / (x - 3));  // 1 / inf = 0 at x = 3
}
template <typename N>
N singlePrecisionOutOfRange(N x) {
  return 2 / f32(x);  // 2 / inf = 0
}
template <typename N>
N rootOfANegativeCompared(N x) {
  const N r = sqrt(x - 10);
  return r < 0 ? N(1) : N(2);  // NaN < 0 is false
}
template <typename N>
N cubeOverflowDividedAway(N x) {
  return 1 / cube(x);
}

using Checked = Num (*)(Num);
using Flagged = FlaggedNum (*)(FlaggedNum);

// Out of the compiler's sight, as the search's own sweep is: the argument
// cannot be folded in and no step moves across the watch.
[[gnu::noipa]] double flaggedStep(Flagged f, double x) { return f(FlaggedNum(x)).v(); }

struct Case {
  const char* formula;
  Checked checked;
  Flagged flagged;
  double x;
};

#define ORV_BOTH(f) #f, &f<Num>, &f<FlaggedNum>

}  // namespace

// Over FlaggedNum a formula gives the bits it gives over Num, and where Num
// refuses a step, the watch sees a flag, also where the result hides it.
TEST(FlaggedNum, RefusesWhereTheCheckedStepsRefuseAndGivesTheirBitsElsewhere) {
  const Case cases[] = {
      {ORV_BOTH(overflowDividedAway), 1e200},        {ORV_BOTH(overflowDividedAway), 7e-3},
      {ORV_BOTH(overflowUnderAnArcTangent), 1e110}, {ORV_BOTH(overflowUnderAnArcTangent), -2.5},
      {ORV_BOTH(divisionByZeroDividedAway), 3},     {ORV_BOTH(divisionByZeroDividedAway), 3.0000001},
      {ORV_BOTH(singlePrecisionOutOfRange), 4e38},  {ORV_BOTH(singlePrecisionOutOfRange), 3.4e38},
      {ORV_BOTH(rootOfANegativeCompared), 9},       {ORV_BOTH(rootOfANegativeCompared), 11},
      {ORV_BOTH(cubeOverflowDividedAway), 1e103},   {ORV_BOTH(cubeOverflowDividedAway), -1e-5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.formula << "(" << c.x << ")");
    bool refused = false;
    double checked = 0;
    try {
      checked = c.checked(Num(c.x)).v();
    } catch (const VbError&) {
      refused = true;
    }
    double flagged = 0;
    bool faulted = false;
    {
      FaultWatch watch;
      flagged = flaggedStep(c.flagged, c.x);
      faulted = watch.faulted();
    }
    EXPECT_EQ(faulted, refused);
    if (!refused) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(flagged), std::bit_cast<std::uint64_t>(checked));
    }
  }
}

// The watch starts clean and leaves the caller's flags as they were.
TEST(FlaggedNum, TheWatchStartsCleanAndPutsTheFlagsBack) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_OVERFLOW);
  {
    FaultWatch watch;
    EXPECT_FALSE(watch.faulted());
    EXPECT_EQ(flaggedStep(&overflowDividedAway<FlaggedNum>, 1e200), 0.0);
    EXPECT_TRUE(watch.faulted());
  }
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
  std::feclearexcept(FE_ALL_EXCEPT);
}
