// The graphs' place in the application: the operating-point graph's window
// on the advanced screen's design, and the graph port the design screens,
// the projects and the catalogue call.
#include <algorithm>
#include <optional>

#include "app/app_model.h"
#include "app/app_screens.h"
#include "catalogue/selection_state.h"
#include "core/processors.h"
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

// One processor for the walk, the others for the runs; beyond eight
// workers the walk's own thread, which reads every design's inputs before it
// calculates them, is the slower.
int AppScreens::startupWorkers() { return std::min(availableProcessors() - 1, 8); }

std::optional<graphs::StartupInputs> AppScreens::startupChokeInputs(QString* failure, bool inputsOnly) {
  failure->clear();
  // An IC the target table does not know has no start-up to simulate (its
  // calculation says what is wrong).
  if (app_.selection().currentTarget() < 0 || app_.selection().targetInfo(InfoTarget).toTextOrEmpty().isEmpty())
    return std::nullopt;
  // The start-up reads the calculator's frequencies and times: those of this
  // design, as Design Ballast loads them (the designers run before it
  // does), unless the calculator already holds this design's. Read ahead
  // of the design's calculation, the inputs alone are loaded: the reset
  // before the calculation lays the window out.
  if (!calculator_->form().showsCurrentDesign() &&
      !(inputsOnly ? calculatorPort_->loadInputs() : calculatorPort_->reset(true))) {
    *failure = QStringLiteral("the component calculator's inputs could not be loaded");
    return std::nullopt;
  }
  graphs::StartupInputs in;
  QString refused;
  if (!graphs::readStartupInputs(startupSources(), &in, &refused)) {
    *failure = refused.isEmpty() ? QStringLiteral("an input of the start-up simulation is missing") : refused;
    return std::nullopt;
  }
  return in;
}

magnetics::DesignerServices::StartupPeak AppScreens::startupChokePeak() {
  QString failure;
  const std::optional<graphs::StartupInputs> in = startupChokeInputs(&failure, false);
  if (!in) return {std::nullopt, failure};
  const graphs::StartupPeaksResult r = startupPeaks_.peaks(*in);
  if (r.status != graphs::StartupResult::Status::Ok) return {std::nullopt, r.message};
  return {r.peaks.chokeA, QString()};
}

void AppScreens::prefetchStartupChokePeak() {
  QString failure;
  if (const std::optional<graphs::StartupInputs> in = startupChokeInputs(&failure, true)) startupPeaks_.prefetch(*in);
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
