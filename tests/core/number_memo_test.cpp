#include "core/number_memo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace orv {
namespace {

// Four slots and two hundred keys: every slot is taken over many times,
// and a key is answered only with what was kept for it.
TEST(NumberMemo, AKeyIsAnsweredOnlyWithWhatWasKeptForIt) {
  NumberMemo<double, 2> memo;
  EXPECT_EQ(memo.find(1.0, 7), nullptr);  // nothing kept yet

  std::vector<double> keys;
  for (int i = 0; i < 100; ++i) keys.push_back(1.0 + i * std::numeric_limits<double>::epsilon());
  for (int i = 0; i < 100; ++i) keys.push_back(std::ldexp(1.0, i - 50));
  for (const double k : keys) {
    for (std::uint32_t tag : {7u, 15u}) {
      const double given = k * 3 + tag;
      EXPECT_EQ(memo.keep(k, tag, given), given);
      const double* kept = memo.find(k, tag);
      ASSERT_NE(kept, nullptr);
      EXPECT_EQ(*kept, given);
    }
    // Every key found is found with its own result, whichever slot it took.
    for (const double other : keys)
      for (std::uint32_t tag : {7u, 15u})
        if (const double* kept = memo.find(other, tag)) {
          EXPECT_EQ(*kept, other * 3 + tag) << other << " " << tag;
        }
  }
}

TEST(NumberMemo, NumbersThatCompareEqualAreKeysOfTheirOwn) {
  NumberMemo<int, 8> memo;
  memo.keep(0.0, 15, 1);
  EXPECT_EQ(memo.find(-0.0, 15), nullptr);
  memo.keep(-0.0, 15, 2);
  // Wherever the two fell, each finds only its own.
  if (const int* k = memo.find(0.0, 15)) {
    EXPECT_EQ(*k, 1);
  }
  EXPECT_EQ(*memo.find(-0.0, 15), 2);

  const double quiet = std::numeric_limits<double>::quiet_NaN();
  memo.keep(quiet, 15, 3);
  EXPECT_EQ(*memo.find(quiet, 15), 3);  // not lost for comparing unequal to itself
  EXPECT_EQ(memo.find(quiet, 7), nullptr);  // another tag, another key
}

}  // namespace
}  // namespace orv
