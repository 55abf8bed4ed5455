#pragma once
// What the screens call of the picture viewers and the printing service.
// The composition root hands every caller one DisplayPort; until printing
// is built into the program it is the UnavailableDisplay stand-in, and the
// caller falls back to its own means (a PDF file). A real implementation
// provides every member.

namespace orv {

class FormModel;

class DisplayPort {
 public:
  virtual ~DisplayPort() = default;

  virtual bool printingAvailable() const = 0;
  // Prints a window through the printing service.
  virtual void printForm(FormModel& host) = 0;
};

class UnavailableDisplay final : public DisplayPort {
 public:
  bool printingAvailable() const override { return false; }
  void printForm(FormModel&) override {}
};

}  // namespace orv
