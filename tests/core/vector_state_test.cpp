#include "core/vector_state.h"

#include <gtest/gtest.h>

namespace {

#if defined(__x86_64__)
// Puts a value in the upper half of ymm1 behind the compiler's back, as a
// library routine built for AVX can leave it (the compiler would clear the
// state after code of its own). Only called where the processor has AVX
// (which reporting the registers in use implies).
void leaveUpperHalvesInUse() {
  static const float kOne = 1.0f;
  asm volatile("vbroadcastss %0, %%ymm1" : : "m"(kOne) : "xmm1");
}

TEST(VectorState, ClearingMarksTheUpperHalvesUnused) {
  if (!orv::upperVectorStateKnown()) GTEST_SKIP() << "the processor does not report its registers in use";
  leaveUpperHalvesInUse();
  ASSERT_TRUE(orv::upperVectorStateInUse());
  orv::clearUpperVectorState();
  EXPECT_FALSE(orv::upperVectorStateInUse());
}
#endif

}  // namespace
