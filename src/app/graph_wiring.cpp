// The graphs' place in the application: the operating-point graph's window
// on the advanced screen's design, and the graph port the design screens,
// the projects and the catalogue call.
#include "app/app_model.h"
#include "app/app_screens.h"
#include "catalogue/selection_state.h"
#include "core/services/standard_paths.h"
#include "graphs/startup_inputs.h"
#include "graphs/startup_simulation.h"

namespace orv {

namespace {

// The two graph windows behind the graph port.
class GraphWindowsPort final : public GraphPort {
 public:
  GraphWindowsPort(graphs::GraphOperatingPointsScreen& opGraph, graphs::GraphTimeDomainScreen& tdGraph)
      : opGraph_(opGraph), tdGraph_(tdGraph) {}
  bool operatingPointGraphAvailable() const override { return true; }
  void drawOperatingPointGraph() override { opGraph_.drawGraph(); }
  bool operatingPointGraphVisible() const override { return opGraph_.form().isVisible(); }
  // The window's model exists from the start, so there is nothing to load.
  void loadOperatingPointGraph() override {}

  // A restored project redraws the shown window; nothing is simulated again.
  void drawTimeDomainGraph() override { tdGraph_.redrawShown(); }
  bool timeDomainGraphVisible() const override { return tdGraph_.form().isVisible(); }
  void unloadTimeDomainGraph() override { tdGraph_.unload(); }
  void loadTimeDomainGraph() override {}

 private:
  graphs::GraphOperatingPointsScreen& opGraph_;
  graphs::GraphTimeDomainScreen& tdGraph_;
};

}  // namespace

void AppScreens::wireGraphs() {
  graphs::GraphSources sources;
  sources.advanced = &advanced_->form();
  sources.missing = &app_.missingFields();
  sources.currentTarget = [this] { return app_.selection().currentTarget(); };
  sources.targetName = [this] { return app_.selection().targetInfo(InfoTarget).toTextOrEmpty(); };
  sources.selectorText = [this](int kind) { return advanced_->controlBar().getInfo(kind); };
  opGraph_ = std::make_unique<graphs::GraphOperatingPointsScreen>(&app_.context(), std::move(sources),
                                                                 app_.config().messenger);
  app_.forms().add(&opGraph_->form());
  printables.add(opGraph_->form().name(), opGraph_.get());
  WindowOps& ops = opGraph_->windowOps();
  usePositions(ops);
  opGraph_->setWindowServices(&windowServices);
  graphs::GraphWindowHooks& h = opGraph_->hooks();
  h.dialogs = app_.config().fileDialogs;

  wireTimeDomainGraph();
  graphWindowsPort_ = std::make_unique<GraphWindowsPort>(*opGraph_, *tdGraph_);
  setGraphPort(graphWindowsPort_.get());
}

graphs::StartupSources AppScreens::startupSources() {
  graphs::StartupSources sources;
  sources.advanced = &advanced_->form();
  sources.calculator = &calculator_->form();
  sources.missing = &app_.missingFields();
  sources.currentTarget = [this] { return app_.selection().currentTarget(); };
  sources.heatingMode = [this] { return app_.selection().configurationInfo(catalogue::InfoHeating); };
  return sources;
}

namespace {

// Every input of a run, as the key its peaks are kept under; a field added
// to the inputs must be added here too.
std::vector<double> runKey(const graphs::StartupInputs& in) {
  static_assert(sizeof(graphs::StartupInputs) == 8 + 14 * sizeof(double));
  return {double(in.target), in.tankL,       in.tankC,       in.preheatTime,     in.freqStart,
          in.freqIgnition,   in.deadTime,    in.rampTime,    in.busPreheat,      in.busIgnition,
          in.busRun,         in.ignitionVoltage, in.freqPreheat, in.freqRun, in.lampR};
}

// The self-test's thousands of designs share about a quarter as many runs;
// past this many the kept peaks start again.
constexpr size_t kKeptRuns = 4096;

}  // namespace

magnetics::DesignerServices::StartupPeak AppScreens::startupChokePeak() {
  // An IC the target table does not know has no start-up to simulate (its
  // calculation says what is wrong).
  if (app_.selection().currentTarget() < 0 || app_.selection().targetInfo(InfoTarget).toTextOrEmpty().isEmpty())
    return {};
  // The start-up reads the calculator's frequencies and times: those of this
  // design, as Design Ballast loads them (the designers run before it
  // does), unless the calculator already holds this design's.
  if (!calculator_->form().showsCurrentDesign() && !calculatorPort_->reset(true))
    return {std::nullopt, QStringLiteral("the component calculator's inputs could not be loaded")};
  graphs::StartupInputs in;
  QString refused;
  if (!graphs::readStartupInputs(startupSources(), &in, &refused))
    return {std::nullopt, refused.isEmpty() ? QStringLiteral("an input of the start-up simulation is missing") : refused};
  std::vector<double> key = runKey(in);
  auto it = startupPeaks_.find(key);
  if (it == startupPeaks_.end()) {
    if (startupPeaks_.size() >= kKeptRuns) startupPeaks_.clear();
    it = startupPeaks_.emplace(std::move(key), graphs::simulateStartupPeaks(in)).first;
  }
  const graphs::StartupPeaksResult& r = it->second;
  if (r.status != graphs::StartupResult::Status::Ok) return {std::nullopt, r.message};
  return {r.peaks.chokeA, QString()};
}

void AppScreens::wireTimeDomainGraph() {
  tdGraph_ = std::make_unique<graphs::GraphTimeDomainScreen>(&app_.context(), startupSources(),
                                                            app_.config().messenger, app_.config().wait);
  app_.forms().add(&tdGraph_->form());
  app_.forms().add(&tdGraph_->rclForm());
  printables.add(tdGraph_->form().name(), tdGraph_.get());
  WindowOps& ops = tdGraph_->windowOps();
  usePositions(ops);
  // The circuit opens beside the waveform, not over it.
  app_.positions().setCompanion(QLatin1String(window::TimeDomainRcl), QLatin1String(window::GraphTimeDomain));
  tdGraph_->setWindowServices(&windowServices);
  graphs::GraphWindowHooks& h = tdGraph_->hooks();
  h.dialogs = app_.config().fileDialogs;
  // The calculator's time-domain button: a run that gives nothing closes
  // the window.
  CalculatorScreenHooks& calc = calculator_->hooks();
  calc.generateTimeDomain = [this] { return tdGraph_->generate(); };
  calc.drawTimeDomain = [this] { tdGraph_->drawGraph(); };
  calc.unloadTimeDomain = [this] { tdGraph_->unload(); };
}

}  // namespace orv
