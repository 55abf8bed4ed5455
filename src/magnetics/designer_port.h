#pragma once
// What the calculate chain, the advanced screen and the catalogue call of
// the inductor and transformer designers. The composition root hands every
// caller one DesignerPort; until a designer is built into the program the
// port says it is not available and each caller tells the user in its own
// words. A real implementation provides every member.

namespace orv {

class DesignerPort {
 public:
  virtual ~DesignerPort() = default;

  virtual bool inductorAvailable() const = 0;
  virtual bool transformerAvailable() const = 0;

  // Designs the resonant inductor and, for a line input with PFC, the PFC
  // inductor; fix releases each design's fixed core and air gap first. True
  // when every design succeeded or none is allowed; a failing step reports
  // itself.
  virtual bool calculateInductors(bool fix) = 0;
  // Designs the transformer; fix releases its fixed core size first. True
  // when the design succeeded or is not allowed.
  virtual bool calculateTransformer(bool fix) = 0;

  // Brings a designer up to date with the design and shows it.
  virtual void reInitialiseInductor() = 0;
  virtual void reInitialiseTransformer() = 0;
  // Loads a designer's window, hidden, when it has never been shown, so a
  // project can save or restore its values.
  virtual void loadInductor() = 0;
  virtual void loadTransformer() = 0;
  // Hides a designer the current design does not allow.
  virtual void hideInductor() = 0;
  virtual void hideTransformer() = 0;
};

// The designers of a program that has none: no design succeeds, nothing is
// shown or hidden.
class UnavailableDesigners final : public DesignerPort {
 public:
  bool inductorAvailable() const override { return false; }
  bool transformerAvailable() const override { return false; }
  bool calculateInductors(bool) override { return false; }
  bool calculateTransformer(bool) override { return false; }
  void reInitialiseInductor() override {}
  void reInitialiseTransformer() override {}
  void loadInductor() override {}
  void loadTransformer() override {}
  void hideInductor() override {}
  void hideTransformer() override {}
};

}  // namespace orv
