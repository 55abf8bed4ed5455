#pragma once
// The transformer designer window ("Transformer"): the push-pull transformer
// of the DC input. Its inputs come through the load set "Transformer" (the
// magnetising current is the window's own: a tenth of the input current);
// the design picks the first core whose former takes both windings, or the
// fixed core, with the turns that keep the flux under the peak flux field
// (mT) at the design's highest input, and leaves the turns ratio, scaled by
// 0.68, to the component calculation.
//
// Its second tab designs the converter's output choke LOUT after the
// transformer (output_choke_design.h): the currents it is wound for, its
// core, turns, gap, wire and flux at the current limit, and the winding the
// bill's LOUT line names.
//
// Created hidden; only reInitialise() shows it. A user close hides it.
#include <optional>
#include <vector>

#include "core/forms/window_names.h"
#include "frame/print_service.h"
#include "magnetics/designer_screen.h"
#include "magnetics/transformer_design.h"

namespace orv::magnetics {

class TransformerScreen : public DesignerScreen, public Printable {
  Q_OBJECT
 public:
  static constexpr const char* kWindowName = window::Transformer;
  static constexpr const char* kCaption = "Orvane Transformer Designer";

  TransformerScreen(FormContext* context, WindowServices* toolbarServices, QObject* parent = nullptr);
  ~TransformerScreen() override;

  // Form_Load: initialise and the toolbar. Runs once.
  void load();
  bool isLoaded() const { return loaded_; }

  // Designs the transformer when the design has one; fix frees the core
  // first. True when done or nothing to design.
  bool calculate(bool fix);
  void initialise();
  // After the user's cores changed: the core list again, the outputs
  // cleared; the inputs and a fixed core stay the user's.
  void reloadCores();
  void reInitialise();
  // Loads the inputs and works out the magnetising current.
  bool loadTheInputs();
  bool designTransformer();
  // With reload, the inputs take their defaults (no sources).
  void clearValues(bool reload);

  // The output choke wound anew for the transformer the window holds (none:
  // nothing to wind), from its fields as they stand, before the component
  // calculation names it in the bill: a project saved before the window had
  // the choke, loaded over another design, left that design's choke in its
  // fields. False (said) when it cannot be wound.
  bool windOutputChokeForTheBill();

  void printScreen(PrintService& printer) override;

  void calculateClicked() { designTransformer(); }
  // Load Inputs: the inputs fetched anew, the last design's results cleared.
  void loadInputsClicked();
  void showDatasheetClicked();

  // The magnetising current as this window last worked it out (none: the
  // field holds the user's own): what follows the power and the input
  // voltage, kept and put back with the window's values.
  const std::optional<Value>& derivedMagnetisingCurrent() const { return derivedImag_; }
  void putBackDerivedMagnetisingCurrent(const std::optional<Value>& imag) { derivedImag_ = imag; }

 private:
  ComboModel& coreBox() const { return *c_.core; }
  CheckModel& fixCore() const { return *c_.fix; }
  void showFixCoreState();
  void fillCoreList();
  float highestInputVoltage() const;  // V; 0 when the design gives none
  std::vector<ValueField*> outputChokeFields() const;
  // LOUT from the converter of the transformer just designed; false (said)
  // when it cannot be wound.
  bool designOutputChoke();
  // The magnetising current as the window works it out, kept as derived.
  void storeDerivedImag(float imag);
  // The derived magnetising current again from the power and input
  // voltage; nothing when the user's own current stands in the field.
  void followDerivedInputs();

  // The window's controls, found once: every design reads and writes them.
  struct Controls {
    ValueField *inputVoltage, *power, *outputVoltage, *frequency, *flux, *imag;
    ValueField *al, *primaryCurrent, *primaryTurns, *primaryWire, *secondaryTurns, *secondaryWire,
        *primaryInductance, *bomValue;
    ValueField *loutInductance, *loutPeak, *loutLimit, *loutRms, *loutCore, *loutAl, *loutGap, *loutTurns, *loutWire,
        *loutFlux, *loutBomValue;
    ComboModel* core;
    CheckModel* fix;
  };
  Controls c_{};
  // The magnetising current as this window last stored it; none once the
  // field holds another (the user's own).
  std::optional<Value> derivedImag_;
  bool loaded_ = false;
};

}  // namespace orv::magnetics
