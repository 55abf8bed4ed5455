#pragma once
// What the windows below the picture viewers call of them. The composition
// root hands every caller one DisplayPort; until the viewers are built into
// the program it is the UnavailableDisplay stand-in, and each caller tells
// the user in its own words. A real implementation provides every member.

namespace orv {

class DisplayPort {
 public:
  virtual ~DisplayPort() = default;

  // The bill-of-materials window's check of its references against the
  // schematic drawing (its export with Shift, Ctrl or Alt held).
  virtual bool bomCheckAvailable() const = 0;
  // Checks the bill-of-materials window's list against the schematic and
  // shows the result window.
  virtual void checkBomAgainstSchematic() = 0;
  // Whether the check's result window is shown: a new bill of materials is
  // then checked again, so the lists never describe an older one.
  virtual bool bomCheckShown() const = 0;
};

// The viewers of a program that has none: nothing is shown, so nothing is
// ever checked again.
class UnavailableDisplay final : public DisplayPort {
 public:
  bool bomCheckAvailable() const override { return false; }
  void checkBomAgainstSchematic() override {}
  bool bomCheckShown() const override { return false; }
};

}  // namespace orv
