#pragma once
// The main window: four big buttons that open the item browser for the IC,
// the line input, the lamp and the configuration, a fifth that designs the
// whole ballast in one go (the calculate chain), the toolbar with its
// selector bar and the menus. Closing it ends the program.
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "components/calculator_port.h"
#include "frame/control_bar.h"
#include "frame/menu_model.h"
#include "frame/window_ops.h"
#include "magnetics/designer_port.h"

namespace orv {

class Messenger;
class RoutedMessenger;
class BusyState;
class Options;
class MissingFields;
class Database;
class WaitIndicator;
namespace components {
class Trace;
}
namespace catalogue {
class BrowserControl;
class SelectionState;
struct OfferedDesign;
}  // namespace catalogue

struct SimpleHooks {
  // configure_enforcesettings: the series option into the calculator.
  std::function<void()> enforceSettings;
  // The advanced screen's operating-point calculation, Calculate(False).
  std::function<bool(bool advancedCalculation)> calculateOperatingPoints;
  // The current IC's name when it has no operating-point calculation (its
  // designs have no operating points and no resonant L and C); "" otherwise.
  std::function<QString()> icWithoutOperatingPoints;
};

// What the self-test over the catalogue works with; not owned.
struct SelfTestParts {
  catalogue::BrowserControl* catalogue = nullptr;
  catalogue::SelectionState* selection = nullptr;
  // The views the finished calculation opens are switched off in it.
  Options* options = nullptr;
  // Its taker catches every message of a design instead of showing it.
  RoutedMessenger* route = nullptr;
  // The inputs a failed design lacked are named in the report.
  MissingFields* missing = nullptr;
  // Lets the timers and painting through once per design (empty: none).
  std::function<void()> yield;
  // Told true when the run starts and false when it ends: meanwhile the
  // progress window stays hidden instead of coming and going at every
  // design, the busy pointer stays up, the history records none of the
  // run's designs and no window opens or closes (empty: nothing to tell).
  std::function<void(bool running)> batchRunning;
  // Takes what the user has before the run and puts it back after it: the
  // selected design with what every window shows of it and which windows
  // are open (empty: the selection alone is chosen again).
  std::function<void()> keepUserDesign;
  std::function<void()> putBackUserDesign;
  // Sees each design that calculated, while it is still selected (empty:
  // none); its messages go wherever the route sent them before the run.
  std::function<void(const catalogue::OfferedDesign&)> calculated;
  // Hands the selected design's start-up, as its choke is wound for, over
  // to be simulated with others (empty: each is simulated when its choke is
  // wound). Set, the run first takes every design through its operating
  // points and hands its start-up over, then calculates the designs while
  // the workers, where there are any, simulate.
  std::function<void()> prefetchStartup;
  // Drops the start-ups handed over that nobody has begun, when the run
  // ends (empty: nothing to drop).
  std::function<void()> dropPrefetchedStartups;
  // Only this IC's designs are calculated (empty: the whole catalogue).
  QString onlyIc;
  // Read in one snapshot over the whole run (none: statement by statement).
  Database* db = nullptr;
  // The calculation's trace: written once at the end, the last design's.
  components::Trace* trace = nullptr;
  // The wait box with its Cancel, open while the run goes on and asked
  // after every design (none: the run cannot be cancelled).
  WaitIndicator* wait = nullptr;
};

// The outcome of TestAllCalculations.
struct SelfTestResult {
  bool ok = false;
  bool cancelled = false;  // the user pressed Cancel; no report follows
  int designs = 0;         // designs calculated, the failed one included
  QString design;          // the failed design, "IC / input / lamp / configuration"
  QString firstMessage;    // what it said first (or where it stopped)
  QStringList missing;     // the inputs it lacked, when it said so
};

// The toolbar pictures every screen's toolbar uses, loaded from
// graphics/icons in this order: picture n (from 1) is the toolbar's image n,
// in its normal ("on") and disabled ("off") look.
struct ToolbarIconFile {
  const char* on;
  const char* off;
};
const std::array<ToolbarIconFile, 24>& toolbarIconFiles();
// The five main buttons' pictures (graphics/buttons/<key>.svg), and the arrow.
inline constexpr const char* kButtonPictureFolder = "graphics/buttons";

// What the callers of the calculate chain ask it to show at its end, in
// place of the argument list (showAll, showSchematic, showBom,
// showInductor). Accepted and changing nothing.
struct ChainViews {
  bool all = true;
  bool schematic = true;
  bool bom = true;
  bool inductor = true;
};

class SimpleScreen : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMainButtons = 5;
  // The main buttons 0..3 open the item browser on their item kind
  // (KindTarget ... KindConfiguration); the last one designs the ballast.
  static constexpr int kDesignBallastButton = 4;
  enum FileItem : int {
    SelectIC = 0, SelectInput, SelectLamp, SelectConfiguration, DesignBallast = 5,
    LoadProject = 7, SaveProject = 8, ConfigureItem = 10, QuitItem = 11
  };
  // One step of the calculate chain, for reporting where it stopped.
  enum class Step { Settings, OperatingPoints, Inductor, Transformer, CalculatorReset, Components, Done };

  SimpleScreen(FormContext* context, WindowServices* toolbarServices, Messenger* messenger,
               QObject* parent = nullptr);
  ~SimpleScreen() override;

  FormModel& form() { return *form_; }
  ControlBarModel& controlBar() { return *controlBar_; }
  SimpleHooks& hooks() { return hooks_; }
  WindowOps& windowOps() { return windowOps_; }
  // The subsystems the chain runs after the operating points; not owned.
  // Null puts the "not available" stand-in back.
  void setPorts(DesignerPort* designers, CalculatorPort* calculator) {
    designers_ = designers ? designers : &noDesigners_;
    calculator_ = calculator ? calculator : &noCalculator_;
  }
  void setAdvancedForm(FormModel* f) { advancedForm_ = f; }
  // The chain does not start while another long operation runs.
  void setBusyState(BusyState* b) { busy_ = b; }

  // Form_Load: empties the bill of materials, builds the toolbar (type 1)
  // and mirrors it into the menus. Runs once.
  void load();
  bool isLoaded() const { return loaded_; }

  MenuArray& fileMenu() { return menus_.at(0); }
  MenuArray& viewMenu() { return menus_.at(1); }
  MenuArray& windowMenu() { return menus_.at(2); }
  MenuArray& webLinksMenu() { return menus_.at(3); }
  MenuArray& helpMenu() { return menus_.at(4); }
  std::vector<MenuArray*> menuBar() const { return menus_.menus(); }

  Control* mainButton(int index) const;
  void setMainButtonEnabled(int index, bool enabled);
  void mainButtonClick(int index);
  void fileMenuClicked(int index);
  void showAdvancedScreen();

  // The calculate chain; true only when the last step succeeds.
  bool calculateSimple(ChainViews views = {});
  // Where the last chain stopped (Done when it ran to its end).
  Step lastStop() const { return lastStop_; }

  // TestAllCalculations: every design the availability rules offer (each
  // IC with each line input, catalogue lamp and configuration), selected
  // in turn and calculated with the views off. The first design that fails
  // or says anything stops the run: "Failed calculation!" names it and its
  // first message; otherwise "Finished test OK". The options, the history
  // and the user's design are as before afterwards.
  void setSelfTestParts(SelfTestParts parts) { selfTest_ = std::move(parts); }
  SelfTestParts& selfTestParts() { return selfTest_; }
  SelfTestResult testAllCalculations();
  // The options the self-test switches off: every view a finished
  // calculation would open, and the completion box.
  static const QStringList& selfTestViewOptions();

  // Form_QueryUnload / Form_Unload: closing the main window ends the program.
  void unload();

 private:
  void onAction(const QString& command, const QVariant& parameter, int modifiers);
  bool stopHere(Step step, const QString& missingPart);
  // The chain's steps, for a caller that holds the program busy itself.
  bool runChain();

  std::unique_ptr<FormModel> form_;
  std::unique_ptr<ControlBarModel> controlBar_;
  MenuBarModel menus_;
  Messenger* messenger_;
  UnavailableWindowServices unavailable_;  // says "not available" through messenger_
  WindowServices* services_;
  SimpleHooks hooks_;
  WindowOps windowOps_;
  UnavailableDesigners noDesigners_;
  UnavailableCalculator noCalculator_;
  DesignerPort* designers_ = &noDesigners_;
  CalculatorPort* calculator_ = &noCalculator_;
  FormModel* advancedForm_ = nullptr;
  BusyState* busy_ = nullptr;
  bool loaded_ = false;
  Step lastStop_ = Step::Done;
  SelfTestParts selfTest_;
};

}  // namespace orv
