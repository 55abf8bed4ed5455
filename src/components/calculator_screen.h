#pragma once
// The component calculator's window "Calculator": the inputs tab (IC
// parameters, lamp preheat, operating points and phase angles, filled per
// IC by the "Calculator" load set), the outputs tab (the calculated values
// the current IC shows), the E12/E24 choice and the four buttons Load
// Inputs, Find Components, Design Ballast and the time-domain graph, the
// File menu and the toolbar.
//
// The window is the home of the component calculation: Reset prepares it
// for the current design (output layout, inputs), the buttons run the
// calculation. What lies in sibling subsystems (the magnetics designers,
// the time-domain graph, the options window, printing) is reached through
// CalculatorScreenHooks, filled by the composition root; an empty hook
// says the step is not available.
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/forms/form_model.h"
#include "frame/control_bar.h"
#include "frame/form_definition.h"
#include "frame/menu_model.h"
#include "frame/print_service.h"
#include "frame/window_ops.h"

namespace orv {

class BusyState;
class Database;
class LoadInputs;
namespace catalogue {
class SelectionState;
}
namespace components {
class ComponentCalculator;
}

inline constexpr char kCalculatorCaption[] = "Component Calculator";
// The window's central area (below the menu and the toolbar), in twips.
inline constexpr TwipsRect kCalculatorClientArea{0, 0, 10200, 6720};

// The window's controls in control order (outputs_frame and its fields are
// added by the calculation engine, see components::addOutputFields).
std::span<const ControlDef> calculatorFormDefinition();

struct CalculatorScreenHooks {
  // The inductor and transformer designers (a design switch that turns a
  // designer off makes it succeed without designing).
  std::function<bool()> designInductors;
  std::function<bool()> designTransformer;
  // Winds the chokes the bill rates when the inductor designer holds no
  // winding of this design (the operating points were calculated without
  // it): the resonant choke's rating is the start-up current the designer
  // winds it for. True when they are wound or need no winding.
  std::function<bool()> windChokesForTheBill;
  // The time-domain graph: generate the waveform, draw it, or unload the
  // graph window after a failed generation.
  std::function<bool()> generateTimeDomain;
  std::function<void()> drawTimeDomain;
  std::function<void()> unloadTimeDomain;
};

// What the window works with; not owned, set by the composition root.
struct CalculatorScreenParts {
  components::ComponentCalculator* calculator = nullptr;
  LoadInputs* loadInputs = nullptr;
  catalogue::SelectionState* selection = nullptr;
  Database* db = nullptr;
  FormModel* advanced = nullptr;  // the design switches (allow_cc, allow_inductor, ...)
  BusyState* busy = nullptr;
};

class CalculatorScreen : public QObject, public Printable {
  Q_OBJECT
 public:
  // The File menu by index; 3 and 5 are separators.
  enum FileItem : int {
    LoadOperatingPoints = 0, FindComponents = 1, DesignBallast = 2, PrintItem = 4, ConfigureItem = 6, CloseItem = 7
  };
  // The image buttons of frame_calculate, in order.
  enum Button : int { LoadInputsButton = 0, FindComponentsButton, DesignBallastButton, TimeDomainButton };
  static constexpr int kButtons = 4;
  // The frames every Reset clears, hides and lets the load set fill.
  static const QStringList& inputFrames();

  CalculatorScreen(FormContext* context, WindowServices* toolbarServices, QObject* parent = nullptr);
  ~CalculatorScreen() override;

  FormModel& form() { return *form_; }
  ControlBarModel& controlBar() { return *controlBar_; }
  std::vector<MenuArray*> menuBar() const { return menus_.menus(); }
  MenuArray& fileMenu() { return menus_.at(0); }
  CalculatorScreenHooks& hooks() { return hooks_; }
  WindowOps& windowOps() { return windowOps_; }
  void setParts(const CalculatorScreenParts& parts) { parts_ = parts; }

  // Window load: E24 chosen, toolbar type 1 without the screen buttons,
  // selectors off. Runs once; the first access through setSeries runs it too.
  void load();
  bool isLoaded() const { return loaded_; }

  // The E12/E24 choice as the options apply it (values of the two buttons).
  void setSeries(int e12, int e24);
  int e12() const;
  int e24() const;

  // Reset(FetchValuesFromAdvanced): captions, the output layout and the
  // inputs of the current IC, their values copied from the design only when
  // asked. False when a source field of the design is empty.
  bool reset(bool fetchValuesFromAdvanced);
  // The inputs alone, from the design now selected, as reset(true) loads
  // them: the captions, the outputs and their layout stay as they were and
  // the window is not taken for one that shows the design, so that the
  // reset before its next calculation lays it out. For a walk that reads
  // every design's start-up before it calculates any (the layout was half
  // the cost of a reset).
  bool loadInputs();
  // After a project has written its values into the window: the outputs
  // are laid out anew and, in a window the project reopened, calculated
  // again; inputs that hold no design are taken from the project's design
  // (Load Operating Points). Without a design to show (no operating points
  // were calculated before the project was saved) the window is reset and
  // hidden.
  void restoreProjectDesign();
  // CalculateComponents, with a clear message instead of an empty bill of
  // materials for an IC whose reference circuit is not in the database.
  bool calculateComponents(bool generateFullBom, bool justSetupOutputFrame);
  // Every reset and calculation counts one; loadedSince(mark): the last of
  // them, after the mark, was a reset that loaded the inputs from the
  // design.
  std::uint64_t operations() const { return operations_; }
  bool loadedSince(std::uint64_t mark) const { return loadedAt_ > mark && loadedAt_ == operations_; }
  // Inductor, then transformer, then the full component calculation; stops
  // quietly at a designer that fails (it told why).
  bool designBallast();
  void drawTimeDomain();
  // A designer that is not there: a design whose switch turns it off needs
  // none (true); otherwise said, and false.
  bool designerMissing(const QString& allowSwitch, const QString& designer);

  void buttonClick(int button);
  void fileMenuClicked(int index);
  Control* button(int index) const;

  // Printable: the page header, the inputs tab and the outputs tab.
  void printScreen(PrintService& printer) override;

 private:
  void couplePreheatToIgnition(bool fromPreheat);
  // Every operating point and preheat input the current IC shows holds a
  // number other than 0 (none of them can be 0 in a design).
  bool inputsHoldADesign() const;
  // The load set's inputs into the window, their frames' headings shown
  // with their frames; false when a source field of the design is empty.
  bool applyInputs(bool fetchValuesFromAdvanced);
  QString icName() const;
  bool hasReferenceCircuit();
  void notAvailable(const QString& what);

  std::unique_ptr<FormModel> form_;
  std::unique_ptr<ControlBarModel> controlBar_;
  MenuBarModel menus_;
  UnavailableWindowServices unavailable_;  // says "not available" through the context's messenger
  WindowServices* services_;
  CalculatorScreenHooks hooks_;
  CalculatorScreenParts parts_;
  WindowOps windowOps_;
  bool loaded_ = false;
  std::uint64_t operations_ = 0, loadedAt_ = 0;
  bool coupling_ = false;
};

}  // namespace orv
