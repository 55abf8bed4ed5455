#pragma once
// The design screens' place in the application: the main, advanced and
// component-calculator screens with their toolbars, the web links, the
// operating-point search, the calculation history, project files and the
// About box, and the hooks that tie them to the catalogue, the options and
// the window positions.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/app_window_services.h"
#include "components/bom_screen.h"
#include "components/calculator_port.h"
#include "components/calculator_screen.h"
#include "display/display_port.h"
#include "display/drawings.h"
#include "display/image_display.h"
#include "display/validate_schematic.h"
#include "frame/control_bar.h"
#include "frame/print_service.h"
#include "frame/window_ops.h"
#include "frame/screen_printing.h"
#include "frame/web_links.h"
#include "graphs/graph_operating_points_screen.h"
#include "graphs/graph_time_domain_screen.h"
#include "graphs/graph_port.h"
#include "graphs/startup_peaks_store.h"
#include "magnetics/designer_port.h"
#include "magnetics/designers.h"
#include "magnetics/edit_user_data_screen.h"
#include "magnetics/inductor_screen.h"
#include "magnetics/transformer_screen.h"
#include "screens/about_model.h"
#include "screens/advanced_screen.h"
#include "screens/calculation_history.h"
#include "screens/design_toolbars.h"
#include "screens/operating_point_search.h"
#include "screens/project_files.h"
#include "screens/simple_screen.h"

namespace orv {

class AppModel;
class LoadInputs;
namespace components {
class ComponentCalculator;
class ProgressScreen;
class TextfileViewer;
class DebugUtils;
}  // namespace components

class AppScreens {
 public:
  // Builds the screens and registers the main window first.
  explicit AppScreens(AppModel& app);
  ~AppScreens();

  // Connects everything once the catalogue exists.
  void wire();

  // The start screen after the start-up window: the advanced screen when
  // asked, else the main window, at its saved position.
  void showStartScreen(bool advanced);

  // The ports of the subsystems. Each is its "not available" stand-in until
  // the subsystem hands in its own (not owned; null puts the stand-in back);
  // every screen that calls it gets the new port at once.
  void setCalculatorPort(CalculatorPort* port);
  void setDesignerPort(DesignerPort* port);
  void setGraphPort(GraphPort* port);
  void setDisplayPort(DisplayPort* port);
  CalculatorPort& calculatorPort() { return *calculatorPort_; }
  DesignerPort& designerPort() { return *designerPort_; }
  GraphPort& graphPort() { return *graphPort_; }
  DisplayPort& displayPort() { return *displayPort_; }
  // The busy pointer on the screens while the operating points are searched
  // or a developer check runs (the views fill it). It is told only when the
  // pointer changes: a check holds it over thousands of designs, and setting
  // it again for each one took a round trip to the display each time.
  std::function<void(bool busy)> busyPointer;
  // The views of the shown windows keep showing the user's design while the
  // self-test passes its designs through their models, and follow once when
  // it ends (the views fill it): laying out and painting the shown windows
  // for every design took longer than the designs.
  std::function<void(bool hold)> holdViews;

  WebLinks webLinks;
  // The commands every window shares, carried out once for all of them.
  AppWindowServices windowServices;
  DesignToolbars toolbars;
  PrintableRegistry printables;

  SimpleScreen& simple() { return *simple_; }
  AdvancedScreen& advanced() { return *advanced_; }
  CalculatorScreen& calculator() { return *calculator_; }
  components::ComponentCalculator& componentCalculator() { return *componentCalculator_; }
  components::ProgressScreen& progress() { return *progress_; }
  components::BomScreen& billOfMaterials() { return *bom_; }
  // The trace viewer (with its find dialog) and the developer tools.
  components::TextfileViewer& traceViewer() { return *traceViewer_; }
  components::DebugUtils& debugUtils() { return *debugUtils_; }
  OperatingPointSearch& search() { return *search_; }
  CalculationHistory& history() { return *history_; }
  ProjectFiles& projects() { return *projects_; }
  AboutModel& about() { return *about_; }
  magnetics::InductorScreen& inductor() { return *inductor_; }
  magnetics::TransformerScreen& transformer() { return *transformer_; }
  magnetics::EditUserDataScreen& editUserData() { return *editUserData_; }
  graphs::GraphOperatingPointsScreen& operatingPointGraph() { return *opGraph_; }
  graphs::GraphTimeDomainScreen& timeDomainGraph() { return *tdGraph_; }
  // Where the start-up simulation reads its inputs: the forms and the
  // selection of this program (graph_wiring.cpp).
  graphs::StartupSources startupSources();
  // The highest current through the resonant choke in the start-up the
  // program simulates for the selected design, from the inputs its start-up
  // graph reads (the calculator's loaded for this design first when it holds
  // an earlier one's): what the inductor designer winds the choke for.
  magnetics::DesignerServices::StartupPeak startupChokePeak();
  // Hands that start-up over to be simulated with others: by a worker
  // thread while the program goes on, or, without workers, in a batch when
  // one of them is needed; nothing where the design has no start-up to
  // simulate. Its peak is then startupChokePeak's.
  void prefetchStartupChokePeak();
  // The runs kept or handed over.
  const graphs::StartupPeaksStore& startupPeaks() const { return startupPeaks_; }
  enum Viewer : int { SchematicViewer, LresViewer, PfcViewer, TransformerViewer, BalanceTransformerViewer };
  display::ImageDisplay& viewer(Viewer v) { return *viewers_.at(v); }
  display::Drawings& drawings() { return *drawings_; }
  // The cross-check's result window.
  display::ValidateSchematic& validateSchematic() { return *validateSchematic_; }

  // Prints a window through the printer dialog and the window's printScreen().
  void printForm(FormModel& form);
  ScreenPrinting& printing() { return *printing_; }

 private:
  void wireToolbars();
  void wireScreens();
  void wireCalculation();
  void wireCatalogueHooks();
  void wireComponentCalculator();  // calculator_wiring.cpp
  void wireDeveloperTools();       // calculator_wiring.cpp
  void wireDesigners(const WindowOps& ops);
  void wireUserData();  // user_data_wiring.cpp
  void wireGraphs();
  void wireTimeDomainGraph();  // graph_wiring.cpp
  void wireDisplay();  // display_wiring.cpp
  // Every window shows and saves its place through the one position store.
  void usePositions(WindowOps& ops);
  void handOutPorts();
  // Takes the busy pointer (busy) or gives it back; nested takes hold it
  // until the outermost one gives it back.
  void holdBusyPointer(bool busy);
  int busyPointerHolds_ = 0;
  // The self-test over the catalogue works through the user's windows
  // (kept_design.cpp): before it, what the user has is taken; while it
  // runs, the windows stay open or closed as the user had them; after it,
  // the user's design comes back into every window.
  void keepUserDesign();
  void putBackUserDesign();
  struct KeptDesign;
  std::unique_ptr<KeptDesign> kept_;
  bool keepsWindows_ = false;
  // The peaks of the start-ups simulated for the chokes, by their inputs:
  // the designs that share a tank on one bus (behind several line inputs)
  // share one run. The self-test hands its designs' runs to the workers
  // ahead of calculating them.
  graphs::StartupPeaksStore startupPeaks_{startupWorkers()};
  static int startupWorkers();
  // The selected design's start-up, read as startupChokePeak reads it;
  // none, with why in failure (empty: nothing to simulate), when it has none.
  // inputsOnly: the calculator's inputs are loaded without the rest of a
  // reset (the start-up is read ahead of the design's calculation).
  std::optional<graphs::StartupInputs> startupChokeInputs(QString* failure, bool inputsOnly);

  AppModel& app_;
  UnavailableCalculator noCalculator_;
  UnavailableDesigners noDesigners_;
  UnavailableGraphs noGraphs_;
  UnavailableDisplay noDisplay_;
  CalculatorPort* calculatorPort_ = &noCalculator_;
  DesignerPort* designerPort_ = &noDesigners_;
  GraphPort* graphPort_ = &noGraphs_;
  DisplayPort* displayPort_ = &noDisplay_;
  std::unique_ptr<SimpleScreen> simple_;
  std::unique_ptr<AdvancedScreen> advanced_;
  std::unique_ptr<CalculatorScreen> calculator_;
  std::unique_ptr<LoadInputs> loadInputs_;
  std::unique_ptr<components::ProgressScreen> progress_;
  std::unique_ptr<components::ComponentCalculator> componentCalculator_;
  std::unique_ptr<components::BomScreen> bom_;
  std::unique_ptr<components::TextfileViewer> traceViewer_;
  std::unique_ptr<components::DebugUtils> debugUtils_;
  std::unique_ptr<CalculatorPort> calculatorWindowPort_;  // the window and engine behind the port
  std::unique_ptr<OperatingPointSearch> search_;
  std::unique_ptr<CalculationHistory> history_;
  std::unique_ptr<ProjectFiles> projects_;
  std::unique_ptr<AboutModel> about_;
  std::unique_ptr<magnetics::InductorScreen> inductor_;
  std::unique_ptr<magnetics::TransformerScreen> transformer_;
  std::unique_ptr<magnetics::EditUserDataScreen> editUserData_;
  std::unique_ptr<ScreenPrinting> printing_;
  std::unique_ptr<magnetics::Designers> designers_;
  std::unique_ptr<graphs::GraphOperatingPointsScreen> opGraph_;
  std::unique_ptr<graphs::GraphTimeDomainScreen> tdGraph_;
  std::unique_ptr<GraphPort> graphWindowsPort_;
  // The picture viewers: circuit diagram, resonant and PFC inductors,
  // transformer, balance transformer.
  std::vector<std::unique_ptr<display::ImageDisplay>> viewers_;
  std::unique_ptr<display::Drawings> drawings_;
  std::unique_ptr<display::ValidateSchematic> validateSchematic_;
  std::unique_ptr<DisplayPort> viewersPort_;
};

}  // namespace orv
