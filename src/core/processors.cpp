#include "core/processors.h"

#include <QThread>

#ifdef __linux__
#include <sched.h>
#endif

namespace orv {

int availableProcessors() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
#endif
  const int n = QThread::idealThreadCount();
  return n > 0 ? n : 1;
}

}  // namespace orv
