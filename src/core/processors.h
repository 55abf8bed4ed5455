#pragma once
// The processors this program may run on.

namespace orv {

// The number of processors the system lets this process run on (its
// affinity: a run pinned to one core counts one), at least 1.
int availableProcessors();

}  // namespace orv
