#pragma once
// The advanced design screen's behaviour on top of its window model: the
// layout rules by IC, line input and configuration, the selection summary
// lines, clearing results, the dimming relabels, the five step buttons, the
// menus, the toolbar's commands, printing, and hiding instead of closing.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "frame/control_bar.h"
#include "graphs/graph_port.h"
#include "frame/menu_model.h"
#include "frame/print_service.h"
#include "frame/window_ops.h"
#include "magnetics/designer_port.h"

namespace orv {

class FormRegistry;
class Messenger;
class ValueField;
namespace catalogue {
class SelectionState;
}

// What the screen calls beyond its own window. Empty hooks are parts of the
// program that are not available yet: the screen says so and does nothing.
struct AdvancedHooks {
  std::function<bool(bool advancedCalculation)> calculate;  // the operating-point search
  // Calculation history.
  std::function<void()> setCaption;
  std::function<void(bool absolute, int number)> showCalculationRecord;
  std::function<void(bool pullState)> setupCalculationPulldown;
  // File menu.
  std::function<void(int index)> mainButton;  // the simple screen's buttons 0..3
};

class AdvancedScreen : public QObject, public Printable {
  Q_OBJECT
 public:
  enum FileItem : int {
    SelectIC = 0, SelectInput, SelectLamp, SelectConfiguration,
    LoadProject = 5, SaveProject = 6, CalculateItem = 8, DesignCalculator = 9,
    PrintItem = 11, ConfigureItem = 13, QuitItem = 14
  };
  // The command buttons, by index.
  enum CommandButton : int {
    CalculateButton = 0, GraphButton, InductorButton, TransformerButton, CalculatorButton
  };

  AdvancedScreen(FormContext* context, WindowServices* toolbarServices, Messenger* messenger,
                 QObject* parent = nullptr);
  ~AdvancedScreen() override;

  FormModel& form() { return *form_; }
  ControlBarModel& controlBar() { return *controlBar_; }
  AdvancedHooks& hooks() { return hooks_; }
  WindowOps& windowOps() { return windowOps_; }
  void setSelection(catalogue::SelectionState* s) { selection_ = s; }
  void setRegistry(FormRegistry* r) { registry_ = r; }
  // The graph and the designers behind buttons 1 to 3; not owned. Null puts
  // the "not available" stand-in back.
  void setPorts(DesignerPort* designers, GraphPort* graphs) {
    designers_ = designers ? designers : &noDesigners_;
    graphs_ = graphs ? graphs : &noGraphs_;
  }
  // The simple screen's window, shown when this screen closes.
  void setSimpleForm(FormModel* f) { simpleForm_ = f; }

  // Form_Load: toolbar, menus, history list. Runs once; later calls do nothing.
  void load();
  bool isLoaded() const { return loaded_; }

  // Menus, in menu-bar order.
  MenuArray& fileMenu() { return menus_.at(0); }
  MenuArray& viewMenu() { return menus_.at(1); }
  MenuArray& windowMenu() { return menus_.at(2); }
  MenuArray& historyMenu() { return menus_.at(3); }
  MenuArray& webLinksMenu() { return menus_.at(4); }
  MenuArray& helpMenu() { return menus_.at(5); }
  std::vector<MenuArray*> menuBar() const { return menus_.menus(); }

  // Public members.
  void reset();
  void setLayout();
  void setFramesFromTabstrips();
  void showTabstripForSelection(int kind);
  void commandButtonClick(int index);
  void showSimpleScreen();
  void printScreen(PrintService& printer) override;

  // Events.
  // Form_QueryUnload: true when the unload is cancelled (the user closed the
  // window: it hides and the simple screen shows instead).
  bool queryUnload(bool byUser);
  void unload();  // saves the position
  void inputTabClicked(int tab);
  void showCalculationPulldownClicked();
  void fileMenuClicked(int index);

  // Whether a tab of one of the two tab strips is offered at all (the
  // output strip's "Debug" tab never is).
  bool tabVisible(const QString& tabStrip, int tab) const;

 signals:
  void focusInputTabsRequested();
  void layoutChanged();

 private:
  void onAction(const QString& command, const QVariant& parameter, int modifiers);
  void relabel(const QString& which, const Value& v);
  bool switchOn(const QString& field) const;
  void show(const QString& name, bool visible);
  void notAvailable(const QString& what);
  ValueField* field(const QString& name) const;

  std::unique_ptr<FormModel> form_;
  std::unique_ptr<ControlBarModel> controlBar_;
  MenuBarModel menus_;
  Messenger* messenger_;
  UnavailableWindowServices unavailable_;  // says "not available" through messenger_
  WindowServices* services_;
  AdvancedHooks hooks_;
  WindowOps windowOps_;
  catalogue::SelectionState* selection_ = nullptr;
  FormRegistry* registry_ = nullptr;
  UnavailableDesigners noDesigners_;
  UnavailableGraphs noGraphs_;
  DesignerPort* designers_ = &noDesigners_;
  GraphPort* graphs_ = &noGraphs_;
  FormModel* simpleForm_ = nullptr;
  bool loaded_ = false;
  bool debugTabVisible_ = true;
};

}  // namespace orv
