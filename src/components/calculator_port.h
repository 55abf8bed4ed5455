#pragma once
// What the design screens and the catalogue call of the component
// calculator. The composition root fills these in; until the calculator
// exists they stay empty and callers report that the step is not available.
#include <functional>

namespace orv {

struct CalculatorPort {
  // Prepares the calculator for a new calculation; false when its inputs
  // cannot be loaded.
  std::function<bool(bool loadOpPoints)> reset;
  // The rule-driven component calculation; true on success.
  std::function<bool(bool fullBom, bool setupOnly)> calculateComponents;
  // Copies the E12/E24 choice into the calculator's option buttons.
  std::function<void(bool e12, bool e24)> setSeriesChoice;
  // Empties the shared bill-of-materials list.
  std::function<void()> resetBomList;

  bool available() const { return static_cast<bool>(calculateComponents); }
};

}  // namespace orv
