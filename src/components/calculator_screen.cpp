#include "components/calculator_screen.h"
#include "core/forms/window_names.h"
#include "frame/command_keys.h"

#include <QSignalBlocker>
#include <array>
#include <optional>

#include "catalogue/ic/ic_model.h"
#include "catalogue/selection_state.h"
#include "components/calculator/component_calculator.h"
#include "core/db/database.h"
#include "core/eseries.h"
#include "core/forms/window_names.h"
#include "core/services/messenger.h"
#include "core/vbnum.h"
#include "core/wait_model.h"
#include "frame/command_keys.h"
#include "frame/feature_switch.h"
#include "frame/load_inputs.h"

namespace orv {

namespace {

using T = Control::Type;

constexpr int kFieldLeft = 120;
constexpr int kFieldTop = 300;
constexpr int kFieldWidth = 4440;
constexpr int kFieldHeight = 315;
constexpr int kRowPitch = 360;
constexpr int kFrameWidth = 4680;
constexpr int kColumn1 = 120;
constexpr int kColumn2 = 4920;
constexpr int kTabTop = 420;  // the tab strip's tabs above its pages
constexpr TwipsRect kPage{120, kTabTop, 9720, 4800};
constexpr int kButtonSize = 660;

constexpr int frameHeight(int rows) { return 435 + rows * kRowPitch; }
constexpr TwipsRect fieldRow(int row) { return {kFieldLeft, kFieldTop + row * kRowPitch, kFieldWidth, kFieldHeight}; }

constexpr ControlDef frame(const char* name, const char* caption, TwipsRect g) {
  return {.type = T::Frame, .name = name, .container = "ComponentCalculatorInputsTab", .caption = caption,
          .tag = "P", .geometry = g};
}
constexpr ControlDef frameCaption(int index, const char* frameName, const char* caption, int frameWidth = kFrameWidth) {
  return {.type = T::Label, .name = "FrameCaption", .index = index, .container = frameName, .caption = caption,
          .geometry = {kFieldLeft, 30, frameWidth - 2 * kFieldLeft, 240}};
}
// Units and decimals until the load set gives the field its unit for the IC.
constexpr ControlDef input(const char* frameName, int row, const char* name, const char* label, const char* units,
                           const char* places, const char* tip) {
  return {.type = T::ValueField, .name = name, .container = frameName, .caption = label, .units = units,
          .style = ValueField::Input, .places = places, .toolTip = tip, .geometry = fieldRow(row)};
}
// An image button; its tag is the key of its pictures.
constexpr ControlDef imageButton(int index, const char* name, const char* picture, const char* tip) {
  return {.type = T::Button, .name = name, .container = "frame_calculate", .toolTip = tip, .tag = picture,
          .geometry = {1500 + index * (kButtonSize + 120), 180, kButtonSize, kButtonSize}};
}

constexpr auto kDefinition = std::to_array<ControlDef>({
    {.type = T::TabStrip, .name = "calculator_tabstrip", .geometry = {120, 120, 9960, kTabTop + kPage.height + 120},
     .tabs = "Inputs|Outputs"},
    {.type = T::Frame, .name = "ComponentCalculatorInputsTab", .container = "calculator_tabstrip", .tab = 0,
     .geometry = kPage},
    {.type = T::Frame, .name = "ComponentCalculatorOutputsTab", .container = "calculator_tabstrip", .tab = 1,
     .geometry = kPage},

    frame("frame_misc", "IC Parameters", {kColumn1, 120, kFrameWidth, frameHeight(6)}),
    frameCaption(0, "frame_misc", "IC Parameters"),
    input("frame_misc", 0, "cc_ct", "Ct", "pF", "0", "Timing capacitor of the IC's oscillator"),
    input("frame_misc", 1, "cc_deadtime", "Deadtime", "uSec", "2", "Time both half-bridge switches are off"),
    input("frame_misc", 2, "cc_ignition_ramp_time", "Ignition Ramp Time", "mSec", "1",
          "Time the frequency takes to sweep from preheat down to ignition"),
    input("frame_misc", 3, "cc_ROC", "ROC", "KOhm", "1", "Over-current threshold resistor"),
    input("frame_misc", 4, "cc_ignition_time", "Ignition Time", "mSec", "2", "Longest time the IC tries to ignite"),
    input("frame_misc", 5, "cc_max_pfc_current", "Max PFC Current", "Apk", "2", "Peak current of the PFC switch"),

    frame("frame_preheat", "Lamp Preheat", {kColumn1, 120 + frameHeight(6) + 120, kFrameWidth, frameHeight(2)}),
    frameCaption(1, "frame_preheat", "Lamp Preheat"),
    input("frame_preheat", 0, "cc_preheat_time", "Preheat Time ", "Sec", "2", "Duration of the filament preheat"),
    input("frame_preheat", 1, "cc_preheat_current", "Preheat Current", "Arms", "2", "RMS filament current during preheat"),

    frame("frame_operating_points", "Operating Points", {kColumn2, 120, kFrameWidth, frameHeight(7)}),
    frameCaption(2, "frame_operating_points", "Operating Points"),
    input("frame_operating_points", 0, "cc_start_frequency", "Start Frequency", "KHz", "3",
          "Half-bridge frequency when the ballast starts"),
    input("frame_operating_points", 1, "cc_ignition_frequency", "Ignition Frequency", "KHz", "3",
          "Frequency at which the unloaded tank reaches the ignition voltage"),
    input("frame_operating_points", 2, "cc_preheat_frequency", "Preheat Frequency", "KHz", "3",
          "Frequency that drives the preheat current through the filaments"),
    input("frame_operating_points", 3, "cc_ignition_current", "Ignition Current", "Apk", "2",
          "Peak tank current at the ignition voltage"),
    input("frame_operating_points", 4, "cc_max_frequency", "Max Frequency", "KHz", "3",
          "Run frequency at the maximum dimming level"),
    input("frame_operating_points", 5, "cc_min_frequency", "Min Frequency", "KHz", "3",
          "Run frequency at the minimum dimming level"),
    input("frame_operating_points", 6, "cc_run_frequency", "Run Frequency", "KHz", "3",
          "Frequency at which the tank delivers the lamp power"),

    frame("frame_phase_angle", "Phase Angle", {kColumn2, 120 + frameHeight(7) + 120, kFrameWidth, frameHeight(2)}),
    frameCaption(3, "frame_phase_angle", "Phase Angle"),
    input("frame_phase_angle", 0, "cc_phimax", "PhiMax", "Deg", "1", "Phase of the tank current at full power"),
    input("frame_phase_angle", 1, "cc_phimin", "PhiMin", "Deg", "1", "Phase of the tank current at the minimum level"),

    {.type = T::Frame, .name = "frame_calculate", .geometry = {120, 120 + kTabTop + kPage.height + 240, 9960, 1020}},
    {.type = T::OptionButton, .name = "component_match_e12", .container = "frame_calculate", .caption = "E12",
     .toolTip = "Match calculated values to the E12 series", .geometry = {240, 180, 1020, 300}},
    {.type = T::OptionButton, .name = "component_match_e24", .container = "frame_calculate", .caption = "E24",
     .toolTip = "Match calculated values to the E24 series (1 % resistors: E96, 2 %: E48)",
     .geometry = {240, 540, 1020, 300}},
    imageButton(0, "load_op_points", "ButtonLoadInputs", "Load the operating points from the design"),
    imageButton(1, "find_components", "ButtonCalculate", "Find the ideal components"),
    imageButton(2, "design_ballast", "ButtonDesignBallast", "Design the ballast: magnetics and the bill of materials"),
    imageButton(3, "draw_timedomain", "ButtonTimeDomain", "Draw the start-up waveform"),
    // What the series choice gives, right of the buttons.
    {.type = T::Label, .name = "series_note", .container = "frame_calculate", .caption = eseries::kSeriesChoiceNote,
     .geometry = {1500 + 4 * (kButtonSize + 120) + 120, 150, 9960 - (1500 + 4 * (kButtonSize + 120) + 120) - 180, 780}},
});

const char* const kButtonNames[CalculatorScreen::kButtons] = {"load_op_points", "find_components", "design_ballast",
                                                              "draw_timedomain"};

const char* const kFileMenu[] = {"&Load Operating Points", "&Find Ideal Components", "&Design Ballast", "-",
                                 "&Print", "-", "Configure", "&Close"};

// The outputs tab holds the engine's output frame.
constexpr TwipsRect kOutputsFrame{120, 120, kPage.width - 240, kPage.height - 240};

constexpr double kIgnitionPerPreheat = 0.4;

}  // namespace

std::span<const ControlDef> calculatorFormDefinition() { return kDefinition; }

const QStringList& CalculatorScreen::inputFrames() {
  static const QStringList frames = {QStringLiteral("frame_misc"), QStringLiteral("frame_operating_points"),
                                     QStringLiteral("frame_preheat"), QStringLiteral("frame_phase_angle")};
  return frames;
}

CalculatorScreen::CalculatorScreen(FormContext* context, WindowServices* toolbarServices, QObject* parent)
    : QObject(parent),
      form_(std::make_unique<FormModel>(QLatin1String(window::Calculator), context)),
      unavailable_(context ? context->messenger : nullptr),
      services_(toolbarServices ? toolbarServices : &unavailable_) {
  form_->setCaption(QString::fromLatin1(kCalculatorCaption));
  buildForm(*form_, kDefinition);
  components::addOutputFields(*form_);
  Control* outputs = form_->control(QString::fromLatin1(components::kOutputsFrame));
  outputs->setContainer(QStringLiteral("ComponentCalculatorOutputsTab"));
  outputs->setGeometry(kOutputsFrame);
  outputs->setTag(QStringLiteral("P"));
  // The output refresh writes values already scaled to their prefix, with
  // the prefix in the units: the fields show them as they are.
  for (int i = 0; i < components::kOutputFieldCount; ++i)
    form_->field(QString::fromLatin1(components::kOutputField), i)->setStyle(ValueField::Calculated);
  Control* heading = form_->addControl(T::Label, QStringLiteral("FrameCaption"), 4);
  heading->setCaption(outputs->caption());
  heading->setContainer(outputs->name());
  heading->setGeometry({kFieldLeft, 30, kOutputsFrame.width - 2 * kFieldLeft, 240});

  CheckModel* e12 = form_->check(QStringLiteral("component_match_e12"));
  CheckModel* e24 = form_->check(QStringLiteral("component_match_e24"));
  e24->setValue(1);
  // Option buttons of one frame exclude each other.
  connect(e12, &CheckModel::valueChanged, this, [e24](int v) {
    if (v == 1) e24->setValue(0);
  });
  connect(e24, &CheckModel::valueChanged, this, [e12](int v) {
    if (v == 1) e12->setValue(0);
  });
  connect(form_->field(QStringLiteral("cc_preheat_time")), &ValueField::valueChanged, this,
          [this] { couplePreheatToIgnition(true); });
  connect(form_->field(QStringLiteral("cc_ignition_time")), &ValueField::valueChanged, this,
          [this] { couplePreheatToIgnition(false); });

  controlBar_ = std::make_unique<ControlBarModel>(form_.get(), toolbarServices);
  QStringList fileItems;
  for (const char* item : kFileMenu) fileItems << QString::fromUtf8(item);
  MenuArray* file = menus_.addMenu(QStringLiteral("&File"), QStringLiteral("submenu_file"), fileItems);
  connect(file, &MenuArray::triggered, this, &CalculatorScreen::fileMenuClicked);
  // No View menu: the screen buttons are hidden here, so it would stay empty.
  menus_.addMirrored(QStringLiteral("&Window"), QStringLiteral("submenu_window"), QStringLiteral("window"), *controlBar_);
  menus_.addMirrored(QStringLiteral("&Web Links"), QStringLiteral("submenu_weblinks"), QStringLiteral("weblinks"),
                     *controlBar_);
  menus_.addMirrored(QStringLiteral("&Help"), QStringLiteral("submenu_help"), QStringLiteral("help"), *controlBar_);
}

CalculatorScreen::~CalculatorScreen() = default;

void CalculatorScreen::load() {
  if (loaded_) return;
  loaded_ = true;
  form_->check(QStringLiteral("component_match_e24"))->setValue(1);
  controlBar_->initialiseToolbar(1, 0);
  controlBar_->setStatus(false, false, {QLatin1String(cmd::Simple), QLatin1String(cmd::Advanced), QStringLiteral("sep1")});
  controlBar_->setWebLinks(QStringLiteral("wwwlinks_bm"));
  controlBar_->setMenu({&menus_.at(3), &menus_.at(1), &menus_.at(2)});
  controlBar_->setEnabledByName(QStringLiteral("details"), false);
  controlBar_->setEnabledByName(QStringLiteral("current"), false);
  controlBar_->setEnabledByTag(QStringLiteral("label_target"), true);
  controlBar_->setEnabledByTag(QStringLiteral("target"), true);
  controlBar_->setEnabledStateOfAllSelectors(false);
}

void CalculatorScreen::setSeries(int e12, int e24) {
  load();
  form_->check(QStringLiteral("component_match_e12"))->setValue(e12);
  form_->check(QStringLiteral("component_match_e24"))->setValue(e24);
}

int CalculatorScreen::e12() const { return form_->check(QStringLiteral("component_match_e12"))->value(); }
int CalculatorScreen::e24() const { return form_->check(QStringLiteral("component_match_e24"))->value(); }

Control* CalculatorScreen::button(int index) const {
  return index >= 0 && index < kButtons ? form_->control(QString::fromLatin1(kButtonNames[index])) : nullptr;
}

QString CalculatorScreen::icName() const {
  return parts_.selection ? parts_.selection->targetInfo(InfoTarget).toTextOrEmpty().trimmed() : QString();
}

bool CalculatorScreen::reset(bool fetchValuesFromAdvanced) {
  load();
  ++operations_;
  const QString ic = icName();
  form_->setCaption(ic + QStringLiteral(" Component Calculator"));
  const QString components = ic + QStringLiteral(" Components");
  form_->control(QString::fromLatin1(components::kOutputsFrame))->setCaption(components);
  form_->control(QStringLiteral("FrameCaption"), 4)->setCaption(components);

  if (parts_.calculator) parts_.calculator->calculateComponents(false, true);
  if (!parts_.loadInputs) return false;
  const bool loaded = applyInputs(fetchValuesFromAdvanced);
  // Its inputs come from the design now selected, its outputs are cleared.
  form_->markCurrentDesign();
  if (!loaded) return false;
  if (!featureSwitchOn(parts_.advanced, QStringLiteral("allow_cc"))) form_->hide();
  if (fetchValuesFromAdvanced) loadedAt_ = operations_;
  return true;
}

bool CalculatorScreen::applyInputs(bool fetchValuesFromAdvanced) {
  LoadInputsDesign design;
  design.icName = icName();
  design.ignitionFollowsPreheat = parts_.selection && ic::tiesIgnitionToPreheat(parts_.selection->currentTarget());
  const bool loaded = parts_.loadInputs->apply(QString::fromLatin1(load_set::kCalculator), design,
                                               !fetchValuesFromAdvanced, form_.get(), inputFrames());
  // Hiding a frame hides its heading with its fields; a field the load set
  // shows brings its frame back, and the heading comes with it.
  for (Control* c : form_->controls())
    if (c->name() == QLatin1String("FrameCaption") && inputFrames().contains(c->container()))
      c->setVisible(form_->control(c->container())->isVisible());
  return loaded;
}

bool CalculatorScreen::loadInputs() {
  load();
  ++operations_;
  // The design's data as the layout run of a reset leaves it for the load.
  if (parts_.calculator) parts_.calculator->prepareCalculationData();
  return parts_.loadInputs && applyInputs(true);
}

bool CalculatorScreen::inputsHoldADesign() const {
  for (ValueField* f : form_->fields()) {
    const QString& frame = f->container();
    if (frame != QLatin1String("frame_operating_points") && frame != QLatin1String("frame_preheat")) continue;
    const Control* box = form_->control(frame);
    if (!f->isVisible() || !box || !box->isVisible()) continue;
    const Value v = f->getValue(false);
    if (!v.isNumber() || v.toDouble() == 0) return false;
  }
  return true;
}

void CalculatorScreen::restoreProjectDesign() {
  load();
  const bool reopened = form_->isVisible();
  // A project keeps the number an output shows without its prefix ("21.5"
  // of "21.5 KOhm"), which would read back as 21.5 Ohm: the outputs are
  // laid out anew, empty, and calculated again below.
  if (parts_.calculator) parts_.calculator->calculateComponents(false, true);
  // A calculator saved before its inputs were ever loaded with the design
  // kept them as 0 (an empty field is stored so), and its Calculate then
  // stopped at the first part sized from one ("Component 'CPH' has the
  // value '0'"): it takes them from the project's design instead.
  if (!inputsHoldADesign() && !(reset(true) && inputsHoldADesign())) {
    reset(false);
    form_->hide();
    return;
  }
  if (reopened && form_->isVisible()) calculateComponents(false, false);
}

bool CalculatorScreen::hasReferenceCircuit() {
  if (!parts_.db) return true;
  auto info = parts_.db->selectQuiet(
      SqlStatement(QStringLiteral("SELECT \"BOMTable\" FROM \"Target:Info\" WHERE \"target\" = ?"), {icName()}));
  if (!info || info->recordCount() == 0) return true;  // the calculation tells about the missing row
  const QString table = info->cell(0, 0).toString().trimmed();
  if (!parts_.db->tableExists(table)) return false;
  auto rows = parts_.db->selectQuiet(SqlStatement(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(sql::ident(table))));
  return rows && rows->recordCount() > 0;
}

bool CalculatorScreen::calculateComponents(bool generateFullBom, bool justSetupOutputFrame) {
  ++operations_;
  if (!parts_.calculator) {
    if (!justSetupOutputFrame) notAvailable(QStringLiteral("The component calculation"));
    return false;
  }
  if (!justSetupOutputFrame && !hasReferenceCircuit()) {
    if (Messenger* m = form_->context() ? form_->context()->messenger : nullptr)
      m->msg(form_->name(),
             QStringLiteral("The reference circuit of the %1 is not in the database yet, so its components cannot "
                            "be calculated.")
                 .arg(icName()),
             msg::Ok, 0);
    return false;
  }
  if (!justSetupOutputFrame && hooks_.windChokesForTheBill && !hooks_.windChokesForTheBill()) return false;
  const bool ok = parts_.calculator->calculateComponents(generateFullBom, justSetupOutputFrame);
  if (ok && !justSetupOutputFrame) form_->markCurrentDesign();
  return ok;
}

void CalculatorScreen::notAvailable(const QString& what) {
  if (Messenger* m = form_->context() ? form_->context()->messenger : nullptr)
    m->msg(form_->name(), what + QStringLiteral(" is not yet available"), msg::Ok, 0);
}

bool CalculatorScreen::designBallast() {
  std::optional<BusyGuard> guard;
  if (parts_.busy) {
    guard.emplace(*parts_.busy);
    if (!guard->acquired()) return false;
  }
  const auto design = [this](const std::function<bool()>& designer, const char* allow, const char* what) {
    return designer ? designer() : designerMissing(QString::fromLatin1(allow), QString::fromLatin1(what));
  };
  if (!design(hooks_.designInductors, "allow_inductor", "The inductor designer")) return false;
  if (!design(hooks_.designTransformer, "allow_transformer", "The transformer designer")) return false;
  return calculateComponents(true, false);
}

bool CalculatorScreen::designerMissing(const QString& allowSwitch, const QString& designer) {
  if (!featureSwitchOn(parts_.advanced, allowSwitch)) return true;
  notAvailable(designer);
  return false;
}

void CalculatorScreen::drawTimeDomain() {
  if (!hooks_.generateTimeDomain) {
    notAvailable(QStringLiteral("The time-domain graph"));
    return;
  }
  if (hooks_.generateTimeDomain()) {
    if (hooks_.drawTimeDomain) hooks_.drawTimeDomain();
  } else if (hooks_.unloadTimeDomain) {
    hooks_.unloadTimeDomain();
  }
}

void CalculatorScreen::buttonClick(int index) {
  switch (index) {
    case LoadInputsButton: reset(true); break;
    case FindComponentsButton: calculateComponents(false, false); break;
    case DesignBallastButton: designBallast(); break;
    case TimeDomainButton: drawTimeDomain(); break;
    default: break;
  }
}

void CalculatorScreen::fileMenuClicked(int index) {
  switch (index) {
    case LoadOperatingPoints: buttonClick(LoadInputsButton); break;
    case FindComponents: buttonClick(FindComponentsButton); break;
    case DesignBallast: buttonClick(DesignBallastButton); break;
    case PrintItem: services_->printForm(*form_); break;
    case ConfigureItem: services_->configure(); break;
    case CloseItem: windowOps_.saveAndHide(*form_); break;
    default: break;
  }
}

void CalculatorScreen::couplePreheatToIgnition(bool fromPreheat) {
  if (coupling_ || !parts_.selection || !ic::tiesIgnitionToPreheat(parts_.selection->currentTarget())) return;
  ValueField* preheat = form_->field(QStringLiteral("cc_preheat_time"));
  ValueField* ignition = form_->field(QStringLiteral("cc_ignition_time"));
  ValueField* from = fromPreheat ? preheat : ignition;
  ValueField* to = fromPreheat ? ignition : preheat;
  if (from->isItEmpty()) return;
  const double v = from->getValue().toDouble();
  coupling_ = true;
  to->setValue(Value(fromPreheat ? vb::mul(kIgnitionPerPreheat, v) : vb::div(v, kIgnitionPerPreheat)), true);
  coupling_ = false;
}

void CalculatorScreen::printScreen(PrintService& printer) {
  printer.yield();
  printer.setGraphicsModes();
  printer.printFormCaption(*form_, true);
  printer.printFrame(*form_, QStringLiteral("ComponentCalculatorInputsTab"), 500, 1500);
  printer.printFrame(*form_, QStringLiteral("ComponentCalculatorOutputsTab"), 500, 7000);
  printer.endDoc();
}

}  // namespace orv
