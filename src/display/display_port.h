#pragma once
// What the windows below the picture viewers call of them: the progress
// window, the designers' datasheet buttons and the bill-of-materials
// window. The composition root hands every caller one DisplayPort; until
// the viewers are built into the program it is the UnavailableDisplay
// stand-in, and each caller tells the user in its own words. A real
// implementation provides every member.

namespace orv {

class DisplayPort {
 public:
  virtual ~DisplayPort() = default;

  // Compose and show a drawing, or hide its viewer when the design has no
  // such part.
  virtual void showLres() = 0;
  virtual void showPfc() = 0;
  virtual void hidePfc() = 0;
  virtual void showTransformer() = 0;
  virtual void showBalanceTransformer() = 0;
  virtual void showSchematic() = 0;

  // The circuit diagram's viewer, for the bill of materials.
  virtual bool schematicVisible() const = 0;
  // Zooms the circuit diagram to 400 % around X %, Y % of the drawing.
  virtual void moveSchematicTo(double xPercent, double yPercent) = 0;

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
  void showLres() override {}
  void showPfc() override {}
  void hidePfc() override {}
  void showTransformer() override {}
  void showBalanceTransformer() override {}
  void showSchematic() override {}
  bool schematicVisible() const override { return false; }
  void moveSchematicTo(double, double) override {}
  bool bomCheckAvailable() const override { return false; }
  void checkBomAgainstSchematic() override {}
  bool bomCheckShown() const override { return false; }
};

}  // namespace orv
