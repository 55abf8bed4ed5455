#include "core/vector_state.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace orv {

#if defined(__x86_64__)
namespace {

// Only processors with AVX have the upper halves (and the instruction that
// clears them); the C library's check includes the system's support.
bool hasAvx() {
  static const bool avx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
  }();
  return avx;
}

[[gnu::target("avx")]] void zeroUpper() { _mm256_zeroupper(); }

// XGETBV with ECX = 1 gives the groups in use (leaf 0xD, sub-leaf 1, EAX
// bit 2 says it is there); bit 2 of the answer is the upper halves of
// registers 0 to 15.
bool hasInUseQuery() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!hasAvx() || __get_cpuid_max(0, nullptr) < 0xD) return false;
  __cpuid_count(0xD, 1, a, b, c, d);
  return (a & (1u << 2)) != 0;
}

}  // namespace

void clearUpperVectorState() {
  if (hasAvx()) zeroUpper();
}

bool upperVectorStateKnown() {
  static const bool query = hasInUseQuery();
  return query;
}

bool upperVectorStateInUse() {
  if (!upperVectorStateKnown()) return false;
  unsigned lo = 0, hi = 0;
  asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
  return (lo & (1u << 2)) != 0;
}

#else

void clearUpperVectorState() {}
bool upperVectorStateKnown() { return false; }
bool upperVectorStateInUse() { return false; }

#endif

}  // namespace orv
