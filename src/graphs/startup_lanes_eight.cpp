// Eight lanes, compiled for processors with 512-bit vectors (x86-64's
// fourth level).
#if defined(ORV_LANES_EIGHT)
#define ORV_LANES 8
#define ORV_LANES_NAMESPACE eight
#include "graphs/startup_lanes_kernel.h"
#endif
