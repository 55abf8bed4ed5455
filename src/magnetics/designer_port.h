#pragma once
// What the calculate chain and the catalogue call of the inductor and
// transformer designers; empty until the designers exist.
#include <functional>

namespace orv {

struct DesignerPort {
  std::function<bool()> calculateInductors;    // resonant and PFC inductors
  std::function<bool()> calculateTransformer;
  std::function<void()> hideDesigners;
};

}  // namespace orv
