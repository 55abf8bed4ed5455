// The component calculator's place in the application: the calculation
// engine on the design database, the load-inputs engine, the progress
// window, the calculator window's parts and hooks, and the calculator port
// the design screens and the catalogue call.
#include "app/app_model.h"
#include "app/app_screens.h"
#include "components/component_calculator.h"
#include "components/progress_window.h"
#include "frame/load_inputs.h"

namespace orv {

void AppScreens::wireComponentCalculator() {
  Messenger* messenger = app_.config().messenger;
  loadInputs_ = std::make_unique<LoadInputs>(app_.database(), app_.forms(), app_.missingFields(), *messenger);
  progress_ = std::make_unique<components::ProgressWindow>(&app_.context(), &app_.options(), &app_.forms());
  app_.forms().add(&progress_->form());

  components::CalculatorServices s;
  s.db = &app_.database();
  s.forms = &app_.forms();
  s.messenger = messenger;
  s.selection = &app_.selection();
  s.missing = &app_.missingFields();
  s.progress = progress_.get();
  s.prepareCalculationData = [this] { search_->prepareCalculationData(); };
  s.nominalInputVoltage = [this] { return search_->nominalInputVoltage(); };
  s.transformerRatioFactor = [] { return 1.0f; };
  componentCalculator_ = std::make_unique<components::ComponentCalculator>(s);

  CalculatorScreen& calc = *calculator_;
  CalculatorScreenParts parts;
  parts.calculator = componentCalculator_.get();
  parts.loadInputs = loadInputs_.get();
  parts.selection = &app_.selection();
  parts.db = &app_.database();
  parts.advanced = &advanced_->form();
  parts.busy = app_.config().busy;
  calc.setParts(parts);
  calc.windowOps().showAtSavedPosition = [this](FormModel& f, bool withSize, const QString& section) {
    app_.positions().showFormAtSavedPosition(f, withSize, section);
  };
  calc.windowOps().savePosition = [this](FormModel& f, const QString& section) {
    app_.positions().saveFormPosition(f, section);
  };
  printables.add(calc.form().name(), &calc);

  CalculatorScreenHooks& h = calc.hooks();
  // The designers are looked up when the button is pressed: their port is
  // filled when the magnetics subsystem is wired.
  h.designInductors = [this] {
    if (designerPort.calculateInductors) return designerPort.calculateInductors();
    return calculator_->designerMissing(QStringLiteral("allow_inductor"), QStringLiteral("The inductor designer"));
  };
  h.designTransformer = [this] {
    if (designerPort.calculateTransformer) return designerPort.calculateTransformer();
    return calculator_->designerMissing(QStringLiteral("allow_transformer"),
                                        QStringLiteral("The transformer designer"));
  };
  h.configShow = [this] { app_.options().configShow(false); };
  h.printForm = [this](FormModel& f) { printForm(f); };

  calculatorPort.reset = [this](bool fetch) { return calculator_->reset(fetch); };
  calculatorPort.calculateComponents = [this](bool full, bool setupOnly) {
    return calculator_->calculateComponents(full, setupOnly);
  };
  calculatorPort.resetBomList = [this] { componentCalculator_->bomList().reset(); };
}

}  // namespace orv
