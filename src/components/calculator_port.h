#pragma once
// What the design screens and the catalogue call of the component
// calculator. The composition root hands every caller one CalculatorPort;
// until the calculator is built into the program that port is the
// UnavailableCalculator, which answers "not available" and changes nothing,
// and each caller tells the user in its own words.
//
// A real calculator implements every member, so no caller is left holding
// an entry point that nothing fills.
#include <cstdint>

namespace orv {

class CalculatorPort {
 public:
  // What CalculateComponents(FullBOM, SetupOnly) is asked for.
  struct ComponentRun {
    bool fullBom = true;     // the whole bill of materials, not a single stage
    bool setupOnly = false;  // prepare the stages without calculating them
  };

  virtual ~CalculatorPort() = default;

  // False for the stand-in only.
  virtual bool available() const = 0;
  // Prepares the calculator for a new calculation; false when its inputs
  // cannot be loaded.
  virtual bool reset(bool loadOpPoints) = 0;
  // The inputs alone, loaded from the design as reset(true) loads them, for
  // a caller that only reads them: the rest of what the calculator shows
  // stays, and it is not taken as loaded (the reset before a calculation
  // still lays it out). False when they cannot be loaded.
  virtual bool loadInputs() = 0;
  // The rule-driven component calculation; true on success.
  virtual bool calculateComponents(ComponentRun run) = 0;
  // A count of the resets and calculations asked of the calculator, as a
  // mark; and whether, after the mark, a reset loaded its inputs from the
  // design and nothing was asked of it since (a reset now would give the
  // state it has).
  virtual std::uint64_t operations() const = 0;
  virtual bool loadedSince(std::uint64_t mark) const = 0;
  // Copies the E12/E24 choice into the calculator's option buttons.
  virtual void setSeriesChoice(bool e12, bool e24) = 0;
  // Empties the shared bill-of-materials list.
  virtual void resetBomList() = 0;
};

// The calculator of a program that has none: a reset succeeds (there is
// nothing to prepare), a calculation fails, the rest does nothing.
class UnavailableCalculator final : public CalculatorPort {
 public:
  bool available() const override { return false; }
  bool reset(bool) override { return true; }
  bool loadInputs() override { return true; }
  bool calculateComponents(ComponentRun) override { return false; }
  std::uint64_t operations() const override { return 0; }
  bool loadedSince(std::uint64_t) const override { return false; }
  void setSeriesChoice(bool, bool) override {}
  void resetBomList() override {}
};

}  // namespace orv
