#pragma once
// What the design screens call of the graph windows; empty until they exist.
#include <functional>

namespace orv {

struct GraphPort {
  std::function<void()> drawOperatingPointGraph;   // after a calculation
  std::function<void()> unloadTimeDomainGraph;     // on every item selection
  std::function<bool()> operatingPointGraphVisible;
};

}  // namespace orv
