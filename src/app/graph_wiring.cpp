// The graphs' place in the application: the operating-point graph's window
// on the advanced screen's design, and the graph port the design screens,
// the projects and the catalogue call.
#include "app/app_model.h"
#include "app/app_screens.h"
#include "core/services/standard_paths.h"

namespace orv {

namespace {

// The operating-point graph window behind the graph port. The start-up
// waveform's graph is not part of the program yet: its members do what the
// stand-in does.
class GraphWindowsPort final : public GraphPort {
 public:
  explicit GraphWindowsPort(graphs::GraphOperatingPointsScreen& opGraph) : opGraph_(opGraph) {}
  bool operatingPointGraphAvailable() const override { return true; }
  void drawOperatingPointGraph() override { opGraph_.drawGraph(); }
  bool operatingPointGraphVisible() const override { return opGraph_.form().isVisible(); }
  // The window's model exists from the start, so there is nothing to load.
  void loadOperatingPointGraph() override {}

  void drawTimeDomainGraph() override {}
  bool timeDomainGraphVisible() const override { return false; }
  void unloadTimeDomainGraph() override {}
  void loadTimeDomainGraph() override {}

 private:
  graphs::GraphOperatingPointsScreen& opGraph_;
};

}  // namespace

void AppScreens::wireGraphs() {
  graphs::GraphSources sources;
  sources.advanced = &advanced_->form();
  sources.missing = &app_.missingFields();
  sources.currentTarget = [this] { return app_.selection().currentTarget(); };
  sources.targetName = [this] { return app_.selection().targetInfo(0).toTextOrEmpty(); };
  sources.selectorText = [this](int kind) { return advanced_->controlBar().getInfo(kind); };
  opGraph_ = std::make_unique<graphs::GraphOperatingPointsScreen>(&app_.context(), std::move(sources),
                                                                 app_.config().messenger);
  app_.forms().add(&opGraph_->form());
  printables.add(opGraph_->form().name(), opGraph_.get());
  WindowOps& ops = opGraph_->windowOps();
  ops.showAtSavedPosition = [this](FormModel& f, bool withSize, const QString& section) {
    app_.positions().showFormAtSavedPosition(f, withSize, section);
  };
  ops.savePosition = [this](FormModel& f, const QString& section) { app_.positions().saveFormPosition(f, section); };
  graphs::GraphWindowHooks& h = opGraph_->hooks();
  h.printForm = [this](FormModel& f) { printForm(f); };
  h.exportDir = [this] {
    const Paths* paths = app_.config().paths;
    return paths ? place::exportDir(*paths) : QString();
  };
  h.dialogs = app_.config().fileDialogs;


  graphWindowsPort_ = std::make_unique<GraphWindowsPort>(*opGraph_);
  setGraphPort(graphWindowsPort_.get());
}

}  // namespace orv
