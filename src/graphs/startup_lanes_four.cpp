// Four lanes, compiled for processors with 256-bit vectors (AVX2).
#if defined(ORV_LANES_FOUR)
#define ORV_LANES 4
#define ORV_LANES_NAMESPACE four
#include "graphs/startup_lanes_kernel.h"
#endif
