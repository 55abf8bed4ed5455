// Two lanes, which every x86-64 processor's vectors hold, and the choice of
// the widest lanes the processor runs.
#define ORV_LANES 2
#define ORV_LANES_NAMESPACE two
#include "graphs/startup_lanes_kernel.h"

namespace orv::graphs::lanes {

namespace {

bool hasFour() {
#if defined(ORV_LANES_FOUR)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// The vector unit that the eight lanes are compiled for: x86-64's fourth
// level (512-bit vectors with their masks, double and quadword forms).
bool hasEight() {
#if defined(ORV_LANES_EIGHT)
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

void stepInTwo(std::vector<SweepRun*>& runs) { two::stepToEnd(runs.data(), runs.size()); }
#if defined(ORV_LANES_FOUR)
void stepInFour(std::vector<SweepRun*>& runs) { four::stepToEnd(runs.data(), runs.size()); }
#endif
#if defined(ORV_LANES_EIGHT)
void stepInEight(std::vector<SweepRun*>& runs) { eight::stepToEnd(runs.data(), runs.size()); }
#endif

}  // namespace

std::vector<Width> builtWidths() {
  std::vector<Width> w{{2, &stepInTwo, true}};
#if defined(ORV_LANES_FOUR)
  w.push_back({4, &stepInFour, hasFour()});
#endif
#if defined(ORV_LANES_EIGHT)
  w.push_back({8, &stepInEight, hasEight()});
#endif
  return w;
}

namespace {

// The widest width this processor runs: the last of builtWidths that runs here.
const Width& inUse() {
  static const Width widest = [] {
    Width w{};
    for (const Width& b : builtWidths())
      if (b.runsHere) w = b;
    return w;
  }();
  return widest;
}

}  // namespace

int lanesInUse() { return inUse().lanes; }

void stepToEnd(std::vector<SweepRun*>& runs) { inUse().stepToEnd(runs); }

}  // namespace orv::graphs::lanes
