#include "core/heap.h"

// A C library header first: __GLIBC__ is defined by the library's own
// headers, and without one before the test below the call compiled to
// nothing and the freed pages stayed with the program.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orv {

void returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace orv
