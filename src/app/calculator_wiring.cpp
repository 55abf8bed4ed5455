// The component calculator's place in the application: the calculation
// engine on the design database, the load-inputs engine, the progress
// window, the calculator window's parts and hooks, and the calculator port
// the design screens and the catalogue call.
#include "app/app_model.h"
#include "app/app_screens.h"
#include "components/calculator/component_calculator.h"
#include "components/debug_utils.h"
#include "components/trace_viewer.h"
#include "core/services/standard_paths.h"
#include "components/progress_screen.h"
#include "frame/load_inputs.h"

namespace orv {

namespace {

// The calculator window and its engine behind the port the design screens
// and the catalogue call.
class CalculatorWindowPort final : public CalculatorPort {
 public:
  CalculatorWindowPort(CalculatorScreen& screen, components::ComponentCalculator& engine)
      : screen_(screen), engine_(engine) {}
  bool available() const override { return true; }
  bool reset(bool loadOpPoints) override { return screen_.reset(loadOpPoints); }
  bool loadInputs() override { return screen_.loadInputs(); }
  bool calculateComponents(ComponentRun run) override {
    return screen_.calculateComponents(run.fullBom, run.setupOnly);
  }
  std::uint64_t operations() const override { return screen_.operations(); }
  bool loadedSince(std::uint64_t mark) const override { return screen_.loadedSince(mark); }
  // The engine falls back on this choice when the window's option buttons
  // are not there.
  void setSeriesChoice(bool e12, bool e24) override { engine_.setSeriesChoice(e12, e24); }
  void resetBomList() override { engine_.bomList().reset(); }

 private:
  CalculatorScreen& screen_;
  components::ComponentCalculator& engine_;
};

}  // namespace

void AppScreens::wireComponentCalculator() {
  Messenger* messenger = app_.config().messenger;
  loadInputs_ = std::make_unique<LoadInputs>(app_.database(), app_.forms(), app_.missingFields(), *messenger);
  progress_ = std::make_unique<components::ProgressScreen>(&app_.context(), &app_.options(), &app_.forms());
  app_.forms().add(&progress_->form());

  components::CalculatorServices s;
  s.db = &app_.database();
  s.forms = &app_.forms();
  s.messenger = messenger;
  s.selection = &app_.selection();
  s.missing = &app_.missingFields();
  s.progress = progress_.get();
  s.prepareCalculationData = [this] { search_->prepareCalculationData(); };
  s.designValues = &app_.designValues();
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
  usePositions(calc.windowOps());
  printables.add(calc.form().name(), &calc);

  CalculatorScreenHooks& h = calc.hooks();
  // The designers are looked up when the button is pressed: their port is
  // filled when the magnetics subsystem is wired.
  h.designInductors = [this] {
    if (designerPort_->inductorAvailable()) return designerPort_->calculateInductors(false);
    return calculator_->designerMissing(QStringLiteral("allow_inductor"), QStringLiteral("The inductor designer"));
  };
  h.windChokesForTheBill = [this] {
    if (designerPort_->transformerAvailable() && transformer_ && !transformer_->windOutputChokeForTheBill())
      return false;
    if (!designerPort_->inductorAvailable() || !inductor_ || inductor_->holdsTheBillsWindings()) return true;
    return designerPort_->calculateInductors(false);
  };
  h.designTransformer = [this] {
    if (designerPort_->transformerAvailable()) return designerPort_->calculateTransformer(false);
    return calculator_->designerMissing(QStringLiteral("allow_transformer"),
                                        QStringLiteral("The transformer designer"));
  };

  // The bill-of-materials window over the engine's list; a finished full
  // calculation fills and shows it.
  bom_ = std::make_unique<components::BomScreen>(&app_.context(), &windowServices, messenger,
                                                 &componentCalculator_->bomList(), app_.config().fileDialogs);
  app_.forms().add(&bom_->form());
  printables.add(bom_->form().name(), bom_.get());
  bom_->windowOps() = calc.windowOps();
  bom_->hooks().targetInfo = [this](int field) { return app_.selection().targetInfo(field).toTextOrEmpty(); };
  bom_->hooks().calculateSimple = [this] { simple_->calculateSimple(); };
  bom_->hooks().listSource = [this] { return &calculator_->form(); };
  progress_->views().setupBom = [this] { bom_->setupBom(); };
  // The cross-check belongs to the picture viewers; their port is read at
  // each press, as it is filled when they are wired.
  bom_->hooks().crossCheckAvailable = [this] { return displayPort_->bomCheckAvailable(); };
  bom_->hooks().crossCheck = [this] { displayPort_->checkBomAgainstSchematic(); };
  bom_->hooks().crossCheckShown = [this] { return displayPort_->bomCheckShown(); };

  wireDeveloperTools();

  calculatorWindowPort_ = std::make_unique<CalculatorWindowPort>(calc, *componentCalculator_);
  setCalculatorPort(calculatorWindowPort_.get());
}

// The calculation trace goes to CCBomDebug.txt in the user's data folder;
// a stopped calculation and a finished developer check show it in the
// viewer, whose break text and watched variable every trace shares. The
// developer tools come from the options window's Debug button.
void AppScreens::wireDeveloperTools() {
  Messenger* messenger = app_.config().messenger;
  components::TraceState* state = &componentCalculator_->traceState();
  traceViewer_ = std::make_unique<components::TextfileViewer>(&app_.context(), messenger, state);
  app_.forms().add(&traceViewer_->form());
  app_.forms().add(&traceViewer_->finder().form());
  const QString traceFile = place::traceFile(app_.paths());
  const auto showTrace = [this](const QString& file) { traceViewer_->showFile(file); };
  componentCalculator_->trace().setFile(traceFile);
  componentCalculator_->trace().setViewer(showTrace);

  debugUtils_ = std::make_unique<components::DebugUtils>(&app_.context(), &app_.database(), messenger,
                                                         &app_.selection(), state);
  app_.forms().add(&debugUtils_->form());
  debugUtils_->trace().setFile(traceFile);
  debugUtils_->trace().setViewer(showTrace);
  debugUtils_->hooks().testAllCalculations = [this] { simple_->testAllCalculations(); };
  debugUtils_->hooks().busyPointer = [this](bool busy) { holdBusyPointer(busy); };
  app_.options().hooks().showDebugUtils = [this] { debugUtils_->show(); };

  SelfTestParts parts;
  parts.catalogue = &app_.catalogue();
  parts.selection = &app_.selection();
  parts.options = &app_.options();
  parts.route = &app_.messageRoute();
  parts.missing = &app_.missingFields();
  parts.db = &app_.database();
  parts.trace = &componentCalculator_->trace();
  parts.wait = app_.config().wait;
  // The run holds the busy pointer throughout, whoever started it; the
  // history records none of its designs, a shown graph and the views of
  // the shown windows keep the user's design and no window opens or closes;
  // the operating points' sweeps are kept for the designs alike.
  parts.batchRunning = [this](bool running) {
    progress_->setQuiet(running);
    holdBusyPointer(running);
    history_->hold(running);
    search_->holdGraph(running);
    search_->keepSweeps(running);
    keepsWindows_ = running;
    if (holdViews) holdViews(running);
  };
  parts.keepUserDesign = [this] { keepUserDesign(); };
  parts.putBackUserDesign = [this] { putBackUserDesign(); };
  // Handed over, the start-ups are simulated a batch at a time, on the
  // workers or, without them, on the check's thread when one is needed.
  parts.prefetchStartup = [this] { prefetchStartupChokePeak(); };
  parts.dropPrefetchedStartups = [this] { startupPeaks_.dropPending(); };
  simple_->setSelfTestParts(parts);
}

}  // namespace orv
