#include "screens/advanced_screen.h"

#include <QSignalBlocker>

#include "catalogue/ic/ic_model.h"
#include "catalogue/selection_state.h"
#include "core/forms/form_registry.h"
#include "core/forms/window_names.h"
#include "core/literal_text.h"
#include "core/services/messenger.h"
#include "frame/command_keys.h"
#include "frame/feature_switch.h"
#include "screens/advanced_form.h"

namespace orv {

namespace {

bool in(int v, std::initializer_list<int> set) {
  for (int x : set)
    if (x == v) return true;
  return false;
}

const char* const kFileMenu[] = {
    "Select &IC", "Select Line &Input", "Select &Lamp", "Select Con&figuration", "-",
    "Load Project", "Save Project", "-", "Calculate Operating Points", "Design Calculator",
    "-", "Print", "-", "Configure", "Quit"};

}  // namespace

AdvancedScreen::AdvancedScreen(FormContext* context, WindowServices* toolbarServices, Messenger* messenger,
                               QObject* parent)
    : QObject(parent),
      form_(createAdvancedForm(context)),
      messenger_(messenger),
      unavailable_(messenger),
      services_(toolbarServices ? toolbarServices : &unavailable_) {
  controlBar_ = std::make_unique<ControlBarModel>(form_.get(), toolbarServices);
  QStringList fileItems;
  for (const char* item : kFileMenu) fileItems << QString::fromUtf8(item);
  MenuArray* file = menus_.addMenu(QStringLiteral("&File"), QStringLiteral("submenu_file"), fileItems);
  menus_.addToolbarMenus(*controlBar_, true);

  connect(controlBar_.get(), &ControlBarModel::action, this, &AdvancedScreen::onAction);
  // Unloading (the program's end) saves the window's position.
  connect(form_.get(), &FormModel::unloadRequested, this, &AdvancedScreen::unload);
  connect(file, &MenuArray::triggered, this, &AdvancedScreen::fileMenuClicked);
  for (const char* name : {"max", "min"})
    if (ValueField* f = form_->field(QString::fromLatin1(name)))
      connect(f, &ValueField::valueChanged, this,
              [this, which = QString::fromLatin1(name)](const Value& v) { relabel(which, v); });
  if (TabStripModel* t = form_->tabStrip(QStringLiteral("input_tabstrip")))
    connect(t, &TabStripModel::selectedChanged, this, &AdvancedScreen::inputTabClicked);
}

AdvancedScreen::~AdvancedScreen() = default;

void AdvancedScreen::load() {
  if (loaded_) return;
  loaded_ = true;
  controlBar_->initialiseToolbar(0, 0);
  controlBar_->setStatus(false, true, {QLatin1String(cmd::Advanced)});
  controlBar_->setWebLinks(QStringLiteral("wwwlinks_bm"));
  controlBar_->setMenu({&viewMenu(), &windowMenu(), &webLinksMenu(), &helpMenu(), &historyMenu()});
  if (hooks_.setupCalculationPulldown) hooks_.setupCalculationPulldown(false);
}

ValueField* AdvancedScreen::field(const QString& name) const { return form_->field(name); }

bool AdvancedScreen::switchOn(const QString& name) const { return featureSwitchOn(form_.get(), name); }

void AdvancedScreen::show(const QString& name, bool visible) {
  if (Control* c = form_->control(name)) c->setVisible(visible);
}

void AdvancedScreen::notAvailable(const QString& what) {
  if (messenger_) messenger_->msg(form_->name(), what + QStringLiteral(" is not yet available"), msg::Ok, 0);
}

bool AdvancedScreen::tabVisible(const QString& tabStrip, int tab) const {
  if (tabStrip == QLatin1String("output_tabstrip") && tab == 1) return debugTabVisible_;
  return true;
}

void AdvancedScreen::setLayout() {
  // 1. The "Debug" tab is never offered.
  debugTabVisible_ = false;
  if (!form_->isEnabled()) {
    emit layoutChanged();
    return;
  }
  if (hooks_.setCaption) hooks_.setCaption();

  if (Control* b = form_->control(QStringLiteral("Command_Button"), 3)) b->setEnabled(switchOn("allow_transformer"));

  // The line input's limits show their supply's units: a 24 V DC input's
  // 20 to 28 V are not AC volts. Only the units shown change: the designers
  // and the component rules fetch these values by their "VAC".
  const QString supply = selection_ ? selection_->lineInputVoltageUnits() : QStringLiteral("VAC");
  for (const char* name : {"max_input_voltage", "min_input_voltage"})
    if (ValueField* f = field(literalText(name))) f->setUnitsShown(supply);

  const bool pfc = switchOn(QStringLiteral("line_input_pfc"));
  for (const char* name : {"frame_pfc_components", "frame_pfc_input_power", "frame_frequency", "pfc_frequency"})
    show(literalText(name), pfc);

  const int target = selection_ ? selection_->currentTarget() : -1;
  const bool pfcOnTimeIC = ic::isBoundaryPfcTarget(target);
  show(QStringLiteral("frame_pfc_ontime"), pfc && pfcOnTimeIC);

  const bool dimming = ic::isDimmingTarget(target);
  if (dimming || in(target, {0, 1, 3, 4, 5, 7})) {
    show(QStringLiteral("frame_run"), !dimming);
    show(QStringLiteral("frame_dimming"), dimming);
    show(QStringLiteral("frame_phase_angle"), dimming);
    for (const char* name : {"run_frequency", "running_dc_bus_voltage", "lamp_resistance"})
      show(literalText(name), !dimming);
    for (const char* name : {"max_frequency", "min_frequency", "max_dc_bus_voltage", "min_dc_bus_voltage",
                             "lamp_resistance_max", "lamp_resistance_min"})
      show(literalText(name), dimming);
    if (Control* bus = form_->control(QStringLiteral("frame_bus_voltage"))) {
      TwipsRect g = bus->geometry();
      g.height = dimming ? 1875 : 1515;
      bus->setGeometry(g);
    }
  }

  if (ValueField* f = field(QStringLiteral("pfc_frequency"))) {
    if (pfcOnTimeIC) {
      f->setToolTip(QStringLiteral("The minimum PFC switching frequency at the minimum line input voltage"));
      f->setLabel(QStringLiteral("Minimum PFC Frequency"));
    } else {
      f->setToolTip(QStringLiteral("The PFC switching frequency at peak line input voltage"));
      f->setLabel(QStringLiteral("PFC Frequency"));
      show(QStringLiteral("frame_pfc_ontime"), false);
    }
  }

  show(QStringLiteral("start_frequency"), true);
  const bool noPreheatPoint = ic::isStartCapTarget(target);
  show(QStringLiteral("preheat_frequency"), !noPreheatPoint);
  show(QStringLiteral("preheat_voltage"), !noPreheatPoint);

  const QString heating = selection_ ? selection_->configurationInfo(catalogue::InfoHeating) : QString();
  if (heating == QLatin1String("Voltage Mode")) {
    for (const char* name : {"preheat_current", "preheat_dc_bus_voltage", "ignition_dc_bus_voltage",
                             "max_dc_bus_voltage", "min_dc_bus_voltage", "running_dc_bus_voltage"})
      show(literalText(name), false);
    show(QStringLiteral("running_dc_bus_voltage_mode"), true);
    show(QStringLiteral("preheat_frequency_vm"), true);
  } else if (heating == QLatin1String("Current Mode")) {
    for (const char* name : {"preheat_current", "preheat_dc_bus_voltage", "ignition_dc_bus_voltage"})
      show(literalText(name), true);
    show(QStringLiteral("running_dc_bus_voltage_mode"), false);
    show(QStringLiteral("preheat_frequency_vm"), false);
  }

  setFramesFromTabstrips();
  emit layoutChanged();
}

void AdvancedScreen::setFramesFromTabstrips() {
  const QString input = controlBar_->getInfo(KindInput);
  const QString lamp = controlBar_->getInfo(KindLamp);
  if (Control* c = form_->control(QStringLiteral("InputInfo"), 0))
    c->setCaption(input.isEmpty() ? QStringLiteral("No Line Input Selected") : QStringLiteral("Line Input : ") + input);
  if (Control* c = form_->control(QStringLiteral("InputInfo"), 1))
    c->setCaption(lamp.isEmpty() ? QStringLiteral("No Lamp Selected") : QStringLiteral("Lamp : ") + lamp);
}

void AdvancedScreen::showTabstripForSelection(int kind) {
  if (!form_->isEnabled()) return;
  if (TabStripModel* t = form_->tabStrip(QStringLiteral("input_tabstrip"))) {
    if (kind == 1) t->setSelected(0);
    if (kind == 2) t->setSelected(1);
  }
  setFramesFromTabstrips();
}

void AdvancedScreen::reset() {
  QStringList frames = {QStringLiteral("frame_operating_points"), QStringLiteral("frame_pfc_components"),
                        QStringLiteral("frame_pfc_ontime"), QStringLiteral("frame_phase_angle")};
  ValueField* power = field(QStringLiteral("pfc_input_power"));
  if (power && !power->isFixed()) frames << QStringLiteral("frame_pfc_input_power");
  clearValuesInFrames(*form_, frames);
  for (const char* name : {"LValue", "CValue"})
    if (ValueField* f = field(literalText(name)); f && !f->isFixed()) f->clear();
}

void AdvancedScreen::relabel(const QString& which, const Value& v) {
  // The level as its box shows it, with the user's decimal separator.
  const QString t = ValueField::generalText(v, form_->userLocale());
  const bool isMax = which == QLatin1String("max");
  const QString upper = isMax ? QStringLiteral("max") : QStringLiteral("min");
  const QString frequency = t + QStringLiteral("% Frequency");
  if (ValueField* f = field(upper + QStringLiteral("_frequency"))) f->setLabel(frequency);
  if (registry_)
    if (ValueField* f = registry_->field(QLatin1String(window::Calculator), QStringLiteral("cc_") + upper +
                                                                        QStringLiteral("_frequency")))
      f->setLabel(frequency);
  if (ValueField* f = field(QStringLiteral("lamp_resistance_") + upper))
    f->setLabel(QStringLiteral("Lamp Resistance ") + t + QLatin1Char('%'));
  if (ValueField* f = field(QLatin1Char('p') + upper)) f->setLabel(QStringLiteral("Lamp Power ") + t + QLatin1Char('%'));
  if (ValueField* f = field(QLatin1Char('v') + upper))
    f->setLabel(QStringLiteral("Lamp Voltage ") + t + QLatin1Char('%'));
}

void AdvancedScreen::commandButtonClick(int index) {
  if (form_->isVisible()) emit focusInputTabsRequested();
  switch (index) {
    case CalculateButton:
      if (hooks_.calculate)
        hooks_.calculate(true);
      else
        notAvailable(QStringLiteral("The operating-point calculation"));
      break;
    case GraphButton:
      if (graphs_->operatingPointGraphAvailable())
        graphs_->drawOperatingPointGraph();
      else
        notAvailable(QStringLiteral("The operating-point graph"));
      break;
    case InductorButton:
      if (designers_->inductorAvailable())
        designers_->reInitialiseInductor();
      else
        notAvailable(QStringLiteral("The inductor designer"));
      break;
    case TransformerButton:
      if (designers_->transformerAvailable())
        designers_->reInitialiseTransformer();
      else
        notAvailable(QStringLiteral("The transformer designer"));
      break;
    case CalculatorButton:
      if (FormModel* calc = registry_ ? registry_->find(QLatin1String(window::Calculator)) : nullptr)
        windowOps_.show(*calc, false);
      else
        notAvailable(QStringLiteral("The component calculator"));
      break;
    default:
      break;
  }
}

void AdvancedScreen::showSimpleScreen() {
  if (simpleForm_) windowOps_.show(*simpleForm_, false);
  windowOps_.saveAndHide(*form_);
}

bool AdvancedScreen::queryUnload(bool byUser) {
  if (!byUser) return false;
  showSimpleScreen();
  return true;
}

void AdvancedScreen::unload() { windowOps_.saveAndHide(*form_); }

void AdvancedScreen::inputTabClicked(int) { setFramesFromTabstrips(); }

void AdvancedScreen::showCalculationPulldownClicked() {
  ComboModel* list = form_->combo(QStringLiteral("CalculationPulldown"));
  if (hooks_.setupCalculationPulldown && list) hooks_.setupCalculationPulldown(!list->isVisible());
}

void AdvancedScreen::onAction(const QString& command, const QVariant& parameter, int) {
  if (command == QLatin1String(cmd::Simple)) {
    showSimpleScreen();
    return;
  }
  const bool history = command == QLatin1String(cmd::BrowseCalculation) || command == QLatin1String(cmd::Previous) ||
                       command == QLatin1String(cmd::Next);
  if (!history) return;
  if (!hooks_.showCalculationRecord) {
    notAvailable(QStringLiteral("The calculation history"));
    return;
  }
  if (command == QLatin1String(cmd::BrowseCalculation)) {
    bool ok = false;
    const int n = parameter.toString().trimmed().toInt(&ok);
    if (ok) hooks_.showCalculationRecord(true, n - 1);
  } else {
    hooks_.showCalculationRecord(false, command == QLatin1String(cmd::Previous) ? -1 : 1);
  }
}

void AdvancedScreen::fileMenuClicked(int index) {
  auto run = [this](const std::function<void()>& f, const QString& what) {
    if (f)
      f();
    else
      notAvailable(what);
  };
  switch (index) {
    case SelectIC:
    case SelectInput:
    case SelectLamp:
    case SelectConfiguration:
      run(hooks_.mainButton ? std::function<void()>([this, index] { hooks_.mainButton(index); })
                            : std::function<void()>(),
          QStringLiteral("The item browser"));
      break;
    case LoadProject: services_->loadProject(); break;
    case SaveProject: services_->saveProject(); break;
    case CalculateItem: commandButtonClick(0); break;
    case DesignCalculator: commandButtonClick(4); break;
    case PrintItem: services_->printForm(*form_); break;
    case ConfigureItem: services_->configure(); break;
    case QuitItem: services_->quit(); break;
    default: break;
  }
}

void AdvancedScreen::printScreen(PrintService& printer) {
  printer.yield();
  printer.setGraphicsModes();
  printer.printFormCaption(*form_, true);
  TabStripModel* inputs = form_->tabStrip(QStringLiteral("input_tabstrip"));
  const int remembered = inputs ? inputs->selected() : 0;
  const QSignalBlocker block(inputs);
  if (inputs) inputs->setSelected(0);
  printer.printFrame(*form_, QStringLiteral("input_tabstrip"), 500, 1500);
  if (inputs) inputs->setSelected(1);
  printer.printFrame(*form_, QStringLiteral("input_tabstrip"), 6000, 1500);
  if (inputs) inputs->setSelected(remembered);
  printer.printFrame(*form_, QStringLiteral("output_tabstrip"), 500, 8500);
  printer.endDoc();
}

}  // namespace orv
