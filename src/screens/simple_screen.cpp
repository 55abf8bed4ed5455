#include "screens/simple_screen.h"

#include <optional>

#include "core/forms/window_names.h"
#include "core/services/messenger.h"
#include "core/wait_model.h"
#include "frame/command_keys.h"
#include "frame/feature_switch.h"

namespace orv {

namespace {

const char* const kFileMenu[] = {"Select I&C", "Select Line &Input", "Select &Lamp", "Select &Configuration", "-",
                                 "Design &Ballast", "-", "Load Project", "Save Project", "-", "Confi&gure",
                                 "&Quit"};

struct ButtonRow {
  const char* picture;
  const char* toolTip;
};
const ButtonRow kButtons[SimpleScreen::kMainButtons] = {
    {"ButtonIC", "Select a Target IC"},
    {"ButtonInput", "Select Line Input"},
    {"ButtonLamp", "Select a Lamp"},
    {"ButtonConfig", "Select a Lamp Configuration"},
    {"ButtonDesign", "Design Ballast"},
};

// The window's layout in twips: the five buttons in a row with an arrow
// between each two, under the toolbar and selector bar.
constexpr int kButtonSize = 1560;
constexpr int kArrowWidth = 600;
constexpr int kLeft = 810;
constexpr int kTop = 360;

}  // namespace

const std::array<ToolbarIconFile, 24>& toolbarIconFiles() {
  static const std::array<ToolbarIconFile, 24> files{{
      {"display_standard-on.svg", "display_standard-off.svg"},
      {"display_advanced-on.svg", "display_advanced-off.svg"},
      {"ViewEDT-on.svg", "ViewEDT-off.svg"},
      {"ViewPFT-on.svg", "ViewPFT-off.svg"},
      {"print-on.svg", "print-off.svg"},
      {"help-on.svg", "help-off.svg"},
      {"internet-on.svg", "internet-off.svg"},
      {"ViewBOM-on.svg", "ViewBOM-off.svg"},
      {"ViewPhotoplot-on.svg", "ViewPhotoplot-off.svg"},
      {"ViewSchematic-on.svg", "ViewSchematic-off.svg"},
      {"ViewDatasheet-on.svg", "ViewDatasheet-off.svg"},
      {"Zoom_In.svg", "Zoom_In.svg"},
      {"Zoom_Out.svg", "Zoom_Out.svg"},
      {"Save_BOM.svg", "Save_BOM.svg"},
      {"Save_Image.svg", "Save_Image.svg"},
      {"Save_Photoplot.svg", "Save_Photoplot.svg"},
      {"Save_Schematic.svg", "Save_Schematic.svg"},
      {"Table New.svg", "Table New.svg"},
      {"Table Delete.svg", "Table Delete.svg"},
      {"Table Load.svg", "Table Load.svg"},
      {"Table Save.svg", "Table Save.svg"},
      {"Table Export.svg", "Table Export.svg"},
      {"Move_Prev-On.svg", "Move_Prev-Off.svg"},
      {"Move_Next-On.svg", "Move_Next-Off.svg"},
  }};
  return files;
}

SimpleScreen::SimpleScreen(FormContext* context, WindowServices* toolbarServices, Messenger* messenger,
                           QObject* parent)
    : QObject(parent),
      form_(std::make_unique<FormModel>(QLatin1String(window::Simple), context)),
      messenger_(messenger),
      unavailable_(messenger),
      services_(toolbarServices ? toolbarServices : &unavailable_) {
  form_->setCaption(QStringLiteral("QL Orvane"));
  for (int i = 0; i < kMainButtons; ++i) {
    Control* b = form_->addControl(Control::Type::Button, QStringLiteral("MainButton"), i);
    b->setToolTip(QString::fromUtf8(kButtons[i].toolTip));
    b->setTag(QString::fromUtf8(kButtons[i].picture));
    b->setGeometry({kLeft + i * (kButtonSize + kArrowWidth), kTop, kButtonSize, kButtonSize});
  }
  for (int i = 0; i < kMainButtons - 1; ++i) {
    Control* a = form_->addControl(Control::Type::Label, QStringLiteral("arrow"), i);
    a->setGeometry({kLeft + (i + 1) * kButtonSize + i * kArrowWidth, kTop + kButtonSize / 2 - 240, kArrowWidth, 480});
  }

  controlBar_ = std::make_unique<ControlBarModel>(form_.get(), toolbarServices);
  QStringList fileItems;
  for (const char* item : kFileMenu) fileItems << QString::fromUtf8(item);
  MenuArray* file = menus_.addMenu(QStringLiteral("&File"), QStringLiteral("submenu_file"), fileItems);
  menus_.addToolbarMenus(*controlBar_, false);

  connect(controlBar_.get(), &ControlBarModel::action, this, &SimpleScreen::onAction);
  connect(file, &MenuArray::triggered, this, &SimpleScreen::fileMenuClicked);
}

SimpleScreen::~SimpleScreen() = default;

void SimpleScreen::load() {
  if (loaded_) return;
  loaded_ = true;
  calculator_->resetBomList();
  controlBar_->initialiseToolbar(1, 0);
  controlBar_->setStatus(false, true, {QLatin1String(cmd::Simple), QLatin1String(cmd::Print)});
  controlBar_->setWebLinks(QStringLiteral("wwwlinks_bm"));
  controlBar_->setMenu({&viewMenu(), &windowMenu(), &webLinksMenu(), &helpMenu()});
}

Control* SimpleScreen::mainButton(int index) const { return form_->control(QStringLiteral("MainButton"), index); }

void SimpleScreen::setMainButtonEnabled(int index, bool enabled) {
  if (Control* b = mainButton(index)) b->setEnabled(enabled);
}

void SimpleScreen::mainButtonClick(int index) {
  if (index >= KindTarget && index <= KindConfiguration) {
    // Before the first selection the browser opens without a current item.
    services_->startBrowser(index, ControlBarModel::browserCaption(index), controlBar_->currentId(index));
  } else if (index == kDesignBallastButton) {
    calculateSimple();
  }
}

void SimpleScreen::fileMenuClicked(int index) {
  switch (index) {
    case SelectIC:
    case SelectInput:
    case SelectLamp:
    case SelectConfiguration: mainButtonClick(index); break;
    case DesignBallast: mainButtonClick(kDesignBallastButton); break;
    case LoadProject: services_->loadProject(); break;
    case SaveProject: services_->saveProject(); break;
    case ConfigureItem: services_->configure(); break;
    case QuitItem: unload(); break;
    default: break;
  }
}

void SimpleScreen::showAdvancedScreen() {
  if (advancedForm_) windowOps_.show(*advancedForm_, false);
  windowOps_.saveAndHide(*form_);
}

void SimpleScreen::onAction(const QString& command, const QVariant&, int) {
  if (command == QLatin1String(cmd::Advanced)) showAdvancedScreen();
}

bool SimpleScreen::stopHere(Step step, const QString& missingPart) {
  lastStop_ = step;
  if (!messenger_ || missingPart.isEmpty()) return false;
  // Say only what ran: an IC without an operating-point calculation has
  // nothing on the Advanced screen to show.
  const QString ic = hooks_.icWithoutOperatingPoints ? hooks_.icWithoutOperatingPoints() : QString();
  const QString done =
      ic.isEmpty() ? QStringLiteral("The operating points and the resonant L and C have been calculated; "
                                    "the Advanced screen shows them.")
                   : QStringLiteral("The %1 has no operating-point calculation, so no operating points and no "
                                    "resonant L and C were calculated for it.")
                         .arg(ic);
  messenger_->msg(form_->name(),
                  done + QStringLiteral("¬¬") + missingPart + QStringLiteral(" is not yet available, so the design stops here."),
                  msg::Ok, 1);
  return false;
}

bool SimpleScreen::calculateSimple(ChainViews) {
  std::optional<BusyGuard> guard;
  if (busy_) {
    guard.emplace(*busy_);
    if (!guard->acquired()) return false;
  }
  return runChain();
}

bool SimpleScreen::runChain() {
  lastStop_ = Step::Settings;
  if (hooks_.enforceSettings) hooks_.enforceSettings();

  lastStop_ = Step::OperatingPoints;
  if (!hooks_.calculateOperatingPoints) {
    if (messenger_)
      messenger_->msg(form_->name(), QStringLiteral("The operating-point calculation is not yet available"),
                      msg::Ok, 0);
    return false;
  }
  if (!hooks_.calculateOperatingPoints(false)) return false;
  const std::uint64_t beforeDesigners = calculator_->operations();

  // A designer that the design data switch off succeeds without designing
  // anything, so a missing designer only stops designs that need it.
  if (designers_->inductorAvailable()) {
    if (!designers_->calculateInductors(true)) return stopHere(Step::Inductor, {});
  } else if (featureSwitchOn(advancedForm_, QStringLiteral("allow_inductor"))) {
    return stopHere(Step::Inductor, QStringLiteral("The inductor designer"));
  }
  if (designers_->transformerAvailable()) {
    if (!designers_->calculateTransformer(true)) return stopHere(Step::Transformer, {});
  } else if (featureSwitchOn(advancedForm_, QStringLiteral("allow_transformer"))) {
    return stopHere(Step::Transformer, QStringLiteral("The transformer designer"));
  }

  if (!calculator_->available()) return stopHere(Step::CalculatorReset, QStringLiteral("The component calculator"));
  // The inductor designer's start-up reads the calculator's inputs, and
  // loads them from this design first: loaded again, they would be what
  // they are (the designers change nothing the calculator reads).
  if (!calculator_->loadedSince(beforeDesigners) && !calculator_->reset(true))
    return stopHere(Step::CalculatorReset, {});

  const bool ok = calculator_->calculateComponents({.fullBom = true, .setupOnly = false});
  lastStop_ = ok ? Step::Done : Step::Components;
  return ok;
}

void SimpleScreen::unload() {
  // The main window's Quit is the program's; a screen without the
  // program's services only closes its window.
  if (services_ != &unavailable_) {
    services_->quit();
    return;
  }
  windowOps_.saveAndHide(*form_);
  form_->unload();
}

}  // namespace orv
