#pragma once
// The inductor designer window ("Inductor"): the resonant choke on tab 0
// and, when the line input has a PFC stage, the PFC choke on tab 1. Every
// control of a tab is an array element indexed by the tab. The window takes
// its inputs through the load sets "InductorLRES" and "InductorLPFC" plus
// its own running-current rules, runs the choke design per tab and writes
// the result into the tab's fields.
//
// It is created hidden; only reInitialise() shows it, so the calculate
// chain designs on a hidden window. A user close hides it.
#include <array>
#include <optional>

#include "core/forms/window_names.h"
#include "frame/print_service.h"
#include "magnetics/designer_screen.h"
#include "magnetics/inductor_design.h"

namespace orv::magnetics {

class InductorScreen : public DesignerScreen, public Printable {
  Q_OBJECT
 public:
  static constexpr const char* kWindowName = window::Inductor;
  static constexpr const char* kCaption = "Orvane Inductor Designer";
  enum Tab : int { Resonant = 0, Pfc = 1 };

  InductorScreen(FormContext* context, WindowServices* toolbarServices, QObject* parent = nullptr);
  ~InductorScreen() override;

  // Form_Load: initialise and the toolbar. Runs once.
  void load();
  bool isLoaded() const { return loaded_; }

  // Designs the chokes the current design needs; fix frees core and gap of
  // each tab first. True when done or nothing to design.
  bool calculate(bool fix);
  // Clears both tabs and fills both core lists.
  void initialise();
  // After the user's cores changed: both core lists again; the inputs and
  // each tab's fixed core and gap stay the user's, and so do its core and
  // its design while that core's row is in the table as it was.
  void reloadCores();
  // The PFC tab follows the line input; shows the window.
  void reInitialise();
  // Loads one tab's inputs; false when an input is missing or unusable.
  bool loadInputs(int tab);
  // Designs one tab from its fields (the Calculate button's action).
  bool designInductor(int tab);
  void clearValues(int tab, bool clearInputs);

  void printScreen(PrintService& printer) override;

  // Handlers.
  void fixCoreClicked(int tab);
  void calculateClicked();
  void loadInputsClicked();
  void tabClicked();
  void showDatasheetClicked();

  int currentTab() const;
  // Whether a tab of the tab strip is offered: the PFC tab only for a line
  // input with a PFC stage (as of the last reInitialise).
  bool tabVisible(const QString& strip, int tab) const;
  // Offers the PFC tab or takes it away (the resonant tab then shows).
  void showPfcTab(bool shown);

 signals:
  void layoutChanged();

 private:
  ValueField& field(const char* name, int tab) const;
  ComboModel& coreBox(int tab) const;
  CheckModel& fixCore(int tab) const;
  void refreshCoreBoxColour(int tab);
  void fillCoreLists();
  // The cores as the boxes last listed them: a reload keeps a tab's design
  // on a core whose row it still finds as it was.
  std::shared_ptr<const std::vector<CoreRow>> listed_;
  // The core each tab's shown design was wound on (empty: none shown).
  std::array<QString, 2> designedOn_;
  // The tank's run points as the operating-point search left them on the
  // advanced screen (an empty field is reported missing).
  std::vector<RunPoint> runPoints() const;
  // The most current the PFC switch's limit lets through the choke, from
  // the larger of the peak typed on the tab and the advanced screen's;
  // nothing (told) when it cannot be found.
  std::optional<Value> pfcLimitCurrent(const Value& typedPeak);
  // The highest current through the resonant choke in the simulated
  // start-up; Empty when the design has no start-up to simulate (an IC the
  // program does not know), nothing (told) when it cannot be found.
  std::optional<Value> startupPeakCurrent();
  // The PFC stage the choke works in: its switching frequency (Hz), bus and
  // highest line (V), each Empty where the advanced screen holds none.
  struct PfcStage {
    Value frequencyHz, busV, maxLineV;
  };
  PfcStage pfcStage() const;

 public:
  // The designer holds what the bill takes of it for the design the
  // program works on: the current the resonant choke is wound for and,
  // where the line input has a PFC stage, the PFC choke's winding (both
  // cleared when the design moves on; a project saved without them brings
  // back none).
  bool holdsTheBillsWindings() const {
    return tabs_[Resonant].fluxCurrent->getValue().toDouble() > 0 &&
           (!advancedSwitch("line_input_pfc") || !pfc_.winding->isItEmpty());
  }

 private:

  // Each tab's controls, found once: the calculate chain designs through
  // them for every design.
  struct TabControls {
    ValueField *inductance, *peakCurrent, *runningCurrent;
    ValueField *gap, *al, *turns, *wire, *flux;
    ValueField* fluxCurrent;  // the current the flux is at
    ComboModel* core;
    CheckModel* fix;
  };
  std::array<TabControls, 2> tabs_{};
  struct PfcControls {
    ValueField *strands, *auxTurns, *auxWire, *winding;
  };
  PfcControls pfc_{};
  bool loaded_ = false;
  bool pfcTab_ = true;
};

}  // namespace orv::magnetics
