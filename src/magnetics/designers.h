#pragma once
// The designers as the rest of the program reaches them: the calculate
// chain, the component calculator's design buttons, the advanced screen's
// step buttons, the catalogue's hides and the project files. Each designer
// window is built (Form_Load) on its first use; designing never shows it.
#include "magnetics/designer_port.h"
#include "magnetics/inductor_screen.h"
#include "magnetics/transformer_screen.h"

namespace orv::magnetics {

class Designers final : public DesignerPort {
 public:
  Designers(InductorScreen& inductor, TransformerScreen& transformer)
      : inductor_(inductor), transformer_(transformer) {}

  bool inductorAvailable() const override { return true; }
  bool transformerAvailable() const override { return true; }
  bool calculateInductors(bool fix) override {
    inductor_.load();
    return inductor_.calculate(fix);
  }
  bool calculateTransformer(bool fix) override {
    transformer_.load();
    return transformer_.calculate(fix);
  }
  void reInitialiseInductor() override {
    inductor_.load();
    inductor_.reInitialise();
  }
  void reInitialiseTransformer() override {
    transformer_.load();
    transformer_.reInitialise();
  }
  void loadInductor() override { inductor_.load(); }
  void loadTransformer() override { transformer_.load(); }
  void hideInductor() override { hide(inductor_.form()); }
  void hideTransformer() override { hide(transformer_.form()); }

 private:
  static void hide(FormModel& form) {
    if (form.isVisible()) form.hide();
  }
  InductorScreen& inductor_;
  TransformerScreen& transformer_;
};

}  // namespace orv::magnetics
