#pragma once
// The program's clock: seconds since the clock was made, never going back.
// Read at the kernel's tick (a few milliseconds), which is all its readers
// need (a click at most every 0.4 s, the wait box's clock face): a value
// field reads it at every change, thousands of times a design in the
// check over the catalogue, and the tick is read without asking the
// processor's or the host's time source.
#include <time.h>

#include "core/services/services.h"

namespace orv {

class SteadyClock : public Clock {
 public:
  SteadyClock() : start_(now()) {}
  double nowSeconds() const override { return now() - start_; }

 private:
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  double start_;
};

}  // namespace orv
