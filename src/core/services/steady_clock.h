#pragma once
// The program's clock: seconds since the clock was made, never going back.
#include <QElapsedTimer>

#include "core/services/services.h"

namespace orv {

class SteadyClock : public Clock {
 public:
  SteadyClock() { timer_.start(); }
  double nowSeconds() const override { return static_cast<double>(timer_.nsecsElapsed()) * 1e-9; }

 private:
  QElapsedTimer timer_;
};

}  // namespace orv
