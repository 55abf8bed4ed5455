#include "magnetics/inductor_screen.h"

#include <QSignalBlocker>
#include <array>

#include "core/checked_num.h"
#include "core/design_stamp.h"
#include "core/forms/form_context.h"
#include "core/forms/missing_fields.h"
#include "core/forms/quantity_check.h"
#include "catalogue/ic/pfc_current_limit.h"
#include "catalogue/ic/target_traits.h"
#include "core/literal_text.h"
#include "core/vbnum.h"
#include "frame/form_definition.h"
#include "frame/load_inputs.h"

namespace orv::magnetics {

namespace {

using T = Control::Type;

constexpr const char* kTabs = "Resonant Inductor|PFC Inductor";
constexpr const char* kLoadSet[2] = {load_set::kInductorLres, load_set::kInductorLpfc};

using namespace designer_layout;

// The core, the values (the PFC tab's ten: its strands, its auxiliary
// winding and the winding as the bill names it after the six both tabs
// share) and Edit User Data; both tabs' frames are as high.
constexpr int kValueRows = 12;

constexpr const char* kInputsFrame[2] = {"frame_inputs_resonant", "frame_inputs_pfc"};
constexpr const char* kValuesFrame[2] = {"frame_values_resonant", "frame_values_pfc"};

constexpr ControlDef frameDef(const char* name, int tab, const char* caption, TwipsRect geometry) {
  return {.type = T::Frame, .name = name, .container = "output_tabstrip", .tab = tab, .caption = caption,
          .tag = "P", .geometry = geometry};
}

constexpr ControlDef fieldDef(const char* frame, int tab, int r, const char* name, const char* label,
                              const char* units, int style, bool fix = false) {
  return {.type = T::ValueField, .name = name, .index = tab, .container = frame, .caption = label,
          .units = units, .style = style, .places = "2", .fixBox = fix, .geometry = row(r)};
}

constexpr int IN = ValueField::Input;
constexpr int CALC = ValueField::Calculated;
constexpr const char* kFixCoreTip =
    "Tick this box to fix the core size, otherwise it will be calculated based on the input values";

// The current each tab's choke is wound for, and the flux it reaches there:
// the resonant choke's highest current in the simulated start-up, the PFC
// choke's at the highest trip of its switch's current limit. Single fields,
// not arrays, so that the bill's rules can name them.
constexpr const char* kFluxCurrentField[2] = {"ind_startuppeakcurrent", "ind_limitcurrent"};
constexpr const char* kFluxCurrentLabel[2] = {"Start-up Peak Current", "Current Limit (Highest Trip)"};
constexpr const char* kFluxLabel[2] = {"Flux at Start-up Peak", "Flux at Current Limit"};

constexpr ControlDef singleFieldDef(const char* frame, int r, const char* name, const char* label,
                                    const char* units, int kind = ValueField::Numeric, const char* places = "2") {
  return {.type = T::ValueField, .name = name, .container = frame, .caption = label, .units = units,
          .style = ValueField::Calculated, .valueType = kind, .places = places, .geometry = row(r)};
}

// What the PFC choke carries beyond the resonant choke: its main winding's
// parallel strands, the auxiliary winding into the controller's
// zero-current detector, and the winding as the bill names it. Single
// fields of the PFC tab, so that the bill's rules can name them.
constexpr const char* kPfcStrandsField = "ind_pfcstrands";
constexpr const char* kAuxTurnsField = "ind_auxturns";
constexpr const char* kAuxWireField = "ind_auxdiameter";
constexpr const char* kPfcWindingField = "ind_pfcwinding";

constexpr std::array<ControlDef, 4> pfcControls() {
  const char* out = kValuesFrame[1];
  return {{
      singleFieldDef(out, 7, kPfcStrandsField, "Strands of the Wire", "", ValueField::Numeric, "0"),
      singleFieldDef(out, 8, kAuxTurnsField, "Aux. Winding Turns", "", ValueField::Numeric, "0"),
      singleFieldDef(out, 9, kAuxWireField, "Aux. Wire Diameter", "mm"),
      singleFieldDef(out, 10, kPfcWindingField, "BOM Output Value", "", ValueField::Text),
  }};
}

constexpr std::array<ControlDef, 17> tabControls(int t) {
  const char* in = kInputsFrame[t];
  const char* out = kValuesFrame[t];
  return {{
      frameDef(in, t, "Inputs", inputsFrame(kValueRows)),
      frameCaptionDef(2 * t, in, "Inputs"),
      fieldDef(in, t, 0, "ind_inductance", "Inductance", "mH", IN),
      fieldDef(in, t, 1, "ind_peakignitioncurrent", t == 0 ? "Peak Ignition Current" : "Max PFC Current",
               t == 0 ? "A" : "Apk", IN),
      fieldDef(in, t, 2, "ind_runningcurrent", "RMS Running Current", t == 0 ? "A" : "Arms", IN),
      frameDef(out, t, "Inductor Values", valuesFrame(kValueRows)),
      frameCaptionDef(2 * t + 1, out, "Inductor Values"),
      {.type = T::Label, .name = "CoreSizeLabel", .index = t, .container = out, .caption = "Core Size",
       .geometry = kCoreLabel},
      {.type = T::ComboBox, .name = "ind_comboCore", .index = t, .container = out, .geometry = kCoreBox},
      {.type = T::CheckBox, .name = "ind_checkFixCore", .index = t, .container = out, .caption = "Fix",
       .toolTip = kFixCoreTip, .geometry = kFixCoreBox},
      fieldDef(out, t, 1, "ind_gapsize", "Gap Size", "mm", CALC, true),
      fieldDef(out, t, 2, "ind_al", "AL Value", "nH", CALC),
      fieldDef(out, t, 3, "ind_numberofturns", "Number of Turns", "", CALC),
      fieldDef(out, t, 4, "ind_primarydiameter", "Wire Diameter", "mm", CALC),
      singleFieldDef(out, 5, kFluxCurrentField[t], kFluxCurrentLabel[t], "Apk"),
      fieldDef(out, t, 6, "ind_peakfluxdensity", kFluxLabel[t], "mT", CALC),
      {.type = T::Button, .name = "CommandEditUserData", .index = t, .container = out, .caption = "Edit User Data",
       .toolTip = "Edit user core sizes", .geometry = editUserData(kValueRows)},
  }};
}

void buildInductorForm(FormModel& form) {
  const ControlDef tabStrip{.type = T::TabStrip, .name = "output_tabstrip", .geometry = strip(kValueRows),
                            .tabs = kTabs};
  buildForm(form, std::span(&tabStrip, 1));
  for (int t = 0; t < 2; ++t) {
    const auto defs = tabControls(t);
    buildForm(form, defs);
  }
  const auto pfc = pfcControls();
  buildForm(form, pfc);
  const ControlDef buttons[] = {
      buttonDef("CalculateInductor", 0, "Calculate", "Calculate Selected Inductor Values"),
      buttonDef("CommandLoadInputs", 1, "Load Inputs", "Fetch Inputs from Main Screen"),
      buttonDef("ShowDatasheet", 2, "Datasheet", "Show datasheet for inductor"),
  };
  buildForm(form, buttons);
}

}  // namespace

InductorScreen::InductorScreen(FormContext* context, WindowServices* toolbarServices, QObject* parent)
    : DesignerScreen(QString::fromLatin1(kWindowName), QString::fromLatin1(kCaption), context, toolbarServices,
                     parent) {
  buildInductorForm(*form_);
  for (int t = 0; t < 2; ++t) {
    tabs_[static_cast<size_t>(t)] = {
        .inductance = &field("ind_inductance", t),
        .peakCurrent = &field("ind_peakignitioncurrent", t),
        .runningCurrent = &field("ind_runningcurrent", t),
        .gap = &field("ind_gapsize", t),
        .al = &field("ind_al", t),
        .turns = &field("ind_numberofturns", t),
        .wire = &field("ind_primarydiameter", t),
        .flux = &field("ind_peakfluxdensity", t),
        .fluxCurrent = form_->field(QString::fromLatin1(kFluxCurrentField[t])),
        .core = form_->combo(QStringLiteral("ind_comboCore"), t),
        .fix = form_->check(QStringLiteral("ind_checkFixCore"), t),
    };
    connect(&fixCore(t), &CheckModel::valueChanged, this, [this, t] { fixCoreClicked(t); });
  }
  pfc_ = {
      .strands = form_->field(QString::fromLatin1(kPfcStrandsField)),
      .auxTurns = form_->field(QString::fromLatin1(kAuxTurnsField)),
      .auxWire = form_->field(QString::fromLatin1(kAuxWireField)),
      .winding = form_->field(QString::fromLatin1(kPfcWindingField)),
  };
  // The currents the chokes were wound for and the PFC choke's winding
  // belong to the design they were found for, and the bill takes them: once
  // the design moves on they go, so that no bill (and no project saved
  // before they were kept) takes an earlier design's. The flux shown is the
  // flux at that current and goes with it, rather than stand under its
  // label at a current the window no longer gives.
  if (context && context->design)
    connect(context->design, &DesignStamp::advanced, this, [this] {
      for (const TabControls& c : tabs_)
        for (ValueField* f : {c.fluxCurrent, c.flux}) f->clear();
      for (ValueField* f : {pfc_.strands, pfc_.auxTurns, pfc_.auxWire, pfc_.winding}) f->clear();
    });
}

InductorScreen::~InductorScreen() = default;

ValueField& InductorScreen::field(const char* name, int tab) const {
  return *form_->field(literalText(name), tab);
}
ComboModel& InductorScreen::coreBox(int tab) const { return *tabs_[static_cast<size_t>(tab)].core; }
CheckModel& InductorScreen::fixCore(int tab) const { return *tabs_[static_cast<size_t>(tab)].fix; }

int InductorScreen::currentTab() const {
  const TabStripModel* strip = form_->tabStrip(QStringLiteral("output_tabstrip"));
  return strip && strip->selected() == Pfc ? Pfc : Resonant;
}

void InductorScreen::load() {
  if (loaded_) return;
  loaded_ = true;
  initialise();
  setUpToolbar();
}

void InductorScreen::clearValues(int tab, bool clearInputs) {
  const TabControls& c = tabs_[static_cast<size_t>(tab)];
  for (ValueField* f : {c.al, c.turns, c.flux, c.wire, c.fluxCurrent}) f->clear();
  if (tab == Pfc)
    for (ValueField* f : {pfc_.strands, pfc_.auxTurns, pfc_.auxWire, pfc_.winding}) f->clear();
  designedOn_[static_cast<size_t>(tab)].clear();
  if (!c.fix->isChecked()) showCoreName(*c.core, QString());
  if (!c.gap->isFixed()) c.gap->clear();
  if (clearInputs)
    for (ValueField* f : {c.inductance, c.peakCurrent, c.runningCurrent}) f->clear();
}

void InductorScreen::initialise() {
  clearValues(Resonant, true);
  clearValues(Pfc, true);
  fillCoreLists();
}

namespace {

const CoreRow* rowNamed(const std::vector<CoreRow>* cores, const QString& name) {
  if (!cores || name.isEmpty()) return nullptr;
  const int row = findCore(*cores, name);
  return row < 0 ? nullptr : &(*cores)[static_cast<size_t>(row)];
}

bool sameFigures(const CoreRow& a, const CoreRow& b) {
  const auto same = [](const Value& x, const Value& y) { return x.toTextOrEmpty() == y.toTextOrEmpty(); };
  return same(a.le, b.le) && same(a.ae, b.ae) && same(a.cf, b.cf) && same(a.windingArea, b.windingArea) &&
         same(a.maxGap, b.maxGap);
}

}  // namespace

void InductorScreen::reloadCores() {
  // A core saved in the user-data editor changes the list, not the designs
  // on the other cores: a tab keeps its design and its core while the
  // core's row is in the table as it was. A tab whose core is gone or was
  // edited loses the figures wound on it, and its core box takes the list's
  // default unless the core is fixed.
  const auto before = listed_;
  const auto cores = readCores();
  QString shown[2];
  for (int t = Resonant; t <= Pfc; ++t) {
    shown[t] = coreBox(t).text();
    const CoreRow* was = rowNamed(before.get(), shown[t]);
    const CoreRow* now = rowNamed(cores.get(), shown[t]);
    if (!now) shown[t].clear();
    const bool designKept = was && now && sameFigures(*was, *now) && designedOn_[t] == shown[t];
    if (!designKept) clearValues(t, false);
  }
  fillCoreLists();
  for (int t = Resonant; t <= Pfc; ++t)
    if (!shown[t].isEmpty() && coreBox(t).text() != shown[t]) {
      showCoreName(coreBox(t), shown[t]);
      refreshCoreBoxColour(t);
    }
}

void InductorScreen::fillCoreLists() {
  const auto cores = readCores();
  if (!cores) return;
  listed_ = cores;
  QStringList names;
  for (const CoreRow& c : *cores) names << c.name;
  // The PFC tab starts on the second core (nothing when there is one).
  for (int t = Resonant; t <= Pfc; ++t) {
    fillCoreBox(coreBox(t), fixCore(t), names, t == Resonant ? 0 : 1);
    refreshCoreBoxColour(t);
  }
}

void InductorScreen::reInitialise() {
  pfcTab_ = advancedSwitch("line_input_pfc");
  TabStripModel* strip = form_->tabStrip(QStringLiteral("output_tabstrip"));
  if (strip && !pfcTab_ && strip->selected() != Resonant) strip->setSelected(Resonant);
  emit layoutChanged();
  if (form_->isMinimized()) form_->setMinimized(false);
  services_.windowOps.show(*form_, false);
}

bool InductorScreen::tabVisible(const QString& strip, int tab) const {
  return strip != QLatin1String("output_tabstrip") || tab != Pfc || pfcTab_;
}

bool InductorScreen::calculate(bool fix) {
  if (!advancedSwitch("allow_inductor")) return true;
  const int last = advancedSwitch("line_input_pfc") ? Pfc : Resonant;
  // The PFC tab follows the line input at every design, not only when the
  // window is brought up: a design without a PFC stage would otherwise
  // leave the last one's PFC choke on show, beside its own resonant choke.
  showPfcTab(last == Pfc);
  if (last == Resonant) clearValues(Pfc, true);
  bool ok = true;
  for (int t = Resonant; t <= last && ok; ++t) {
    if (fix) {
      fixCore(t).setValue(0);
      tabs_[static_cast<size_t>(t)].gap->setFixed(false);
    }
    clearValues(t, true);
    ok = loadInputs(t);
    if (ok) ok = designInductor(t);
  }
  if (ok) form_->markCurrentDesign();
  return ok;
}

void InductorScreen::showPfcTab(bool shown) {
  TabStripModel* strip = form_->tabStrip(QStringLiteral("output_tabstrip"));
  const bool moved = strip && !shown && strip->selected() != Resonant;
  if (moved) strip->setSelected(Resonant);
  if (pfcTab_ == shown && !moved) return;
  pfcTab_ = shown;
  emit layoutChanged();
}

namespace {

// A current stored in a field of `digits` places, rounded up: the design
// is never made for less current than flows. A value within a millionth of
// a step stays on it.
Num roundedUp(Num x, int digits) {
  if (digits < 0) return x;
  Num scale = 1;
  for (int d = 0; d < digits; ++d) scale = scale * 10;
  const Num exact = x * scale;
  Num steps = wholePart(exact);
  if (steps < exact * (1 - 1e-6)) steps = steps + 1;
  return steps / scale;
}

}  // namespace

bool InductorScreen::loadInputs(int tab) {
  if (tab != Resonant && tab != Pfc) return true;
  if (!services_.loadInputs) {
    showNotAvailable(QStringLiteral("Loading the designer's inputs"));
    return false;
  }
  services_.loadInputs(QString::fromLatin1(kLoadSet[tab]), false);
  MissingFields* missing = services_.missing;
  if (missing && !missing->isEmpty(false)) return false;
  try {
    Num current = 0;
    if (tab == Resonant) {
      if (missing) missing->reset();
      const std::vector<RunPoint> points = runPoints();
      if (missing && !missing->isEmpty(true)) return false;
      // A dimming tank runs at both of its points; the wire is for the
      // larger current. A zero lamp voltage raises here instead of giving
      // an infinite current.
      for (const RunPoint& p : points) {
        const Num i = tankChokeCurrent(p);
        if (i > current) current = i;
      }
    } else {
      current = pfcChokeCurrent(tabs_[Pfc].peakCurrent->getValue(false).toDouble());
    }
    ValueField& running = *tabs_[static_cast<size_t>(tab)].runningCurrent;
    running.setValue(Value(static_cast<float>(f32(roundedUp(current, running.roundDigits())).v())));
  } catch (const VbError& e) {
    say(QString::fromLatin1(inductor_msg::kCalculationError) +
        QStringLiteral("¬The running current could not be found from the tank's run point : ") + e.description());
    return false;
  }
  return true;
}

std::optional<Value> InductorScreen::pfcLimitCurrent(const Value& typedPeak) {
  // The PFC switch's current limit lets up to its highest trip through the
  // choke, by the rule the bill sizes RS with. The bill sizes RS from the
  // advanced screen's peak; a peak typed here that is higher raises the
  // limit with it, one that is lower does not lower it below the bill's.
  Num peak = typedPeak.toDouble();
  ValueField* advanced = services_.advanced ? services_.advanced->field(QStringLiteral("max_pfc_current")) : nullptr;
  if (advanced && !advanced->isItEmpty()) {
    const Value v = advanced->getValue(false);
    if (v.isNumber() && Num(v.toDouble()) > peak) peak = v.toDouble();
  }
  try {
    return Value(ic::pfcLimitCurrent(peak).v());
  } catch (const VbError& e) {
    say(QString::fromLatin1(inductor_msg::kCalculationError) +
        QStringLiteral("¬The PFC switch's current limit could not be found from the peak current : ") +
        e.description());
    return std::nullopt;
  }
}

std::optional<Value> InductorScreen::startupPeakCurrent() {
  // The choke carries more in the start-up than at the ignition point: the
  // lamp's voltage keeps rising while its resistance falls after the
  // strike (1.3 to 1.8 times the ignition voltage in the designs without
  // preheat), and the switch-on sets the tank ringing. Wound for the
  // ignition current alone it saturates there.
  if (!services_.startupPeak) {
    showNotAvailable(QStringLiteral("The start-up simulation the resonant choke is wound for"));
    return std::nullopt;
  }
  const DesignerServices::StartupPeak peak = services_.startupPeak();
  if (!peak.chokeA && peak.failure.isEmpty()) return Value();  // no start-up to simulate: wound for the peak
  if (!peak.chokeA) {
    say(QString::fromLatin1(inductor_msg::kCalculationError) +
        QStringLiteral("¬The resonant choke's current in the start-up could not be found : ") + peak.failure);
    return std::nullopt;
  }
  return Value(*peak.chokeA);
}

InductorScreen::PfcStage InductorScreen::pfcStage() const {
  // The stage as the operating-point search sized it: its switching
  // frequency (kHz on the advanced screen), the bus it regulates (a dimming
  // IC's at full brightness) and the highest line. A field that is empty or
  // no number leaves its part out: the design then says what it lacks.
  PfcStage stage;
  FormModel* advanced = services_.advanced;
  const auto read = [advanced](const char* name, double scale) {
    ValueField* f = advanced ? advanced->field(literalText(name)) : nullptr;
    if (!f || f->isItEmpty()) return Value();
    const Value v = f->getValue(false);
    return v.isNumber() ? Value((Num(v.toDouble()) * scale).v()) : Value();
  };
  const bool dimming = services_.currentTarget && ic::isDimmingTarget(services_.currentTarget());
  stage.frequencyHz = read("pfc_frequency", 1000);
  stage.busV = read(dimming ? "max_dc_bus_voltage" : "running_dc_bus_voltage", 1);
  stage.maxLineV = read("max_input_voltage", 1);
  return stage;
}

std::vector<RunPoint> InductorScreen::runPoints() const {
  FormModel* advanced = services_.advanced;
  const auto read = [advanced](const char* name) {
    ValueField* f = advanced ? advanced->field(literalText(name)) : nullptr;
    if (!f) throw VbError(VbError::InvalidCall, QStringLiteral("The advanced screen has no field %1").arg(name));
    return f->getValue(true);
  };
  const bool dimming = services_.currentTarget && ic::isDimmingTarget(services_.currentTarget());
  if (!dimming)
    return {{read("running_lamp_power"), read("running_lamp_voltage"), read("run_frequency"), read("CValue")}};
  // The search's two dimming points: the maximum at Pmax and Vmax, the
  // minimum at the minimum fraction of Pmax and at Vmin.
  const Value pmax = read("pmax"), vmax = read("vmax"), fmax = read("max_frequency");
  const Value fraction = read("min"), vmin = read("vmin"), fmin = read("min_frequency");
  const Value c = read("CValue");
  const Value pmin = Value((Num(fraction.toDouble()) / 100 * Num(pmax.toDouble())).v());
  return {{pmax, vmax, fmax, c}, {pmin, vmin, fmin, c}};
}

bool InductorScreen::designInductor(int tab) {
  clearValues(tab, false);
  MissingFields* missing = services_.missing;
  if (missing) missing->reset();
  InductorInputs in;
  // An inductance or current that is no positive number is refused by name
  // before any core is tried.
  const TabControls& c = tabs_[static_cast<size_t>(tab)];
  QuantityCheck check;
  for (ValueField* f : {c.inductance, c.peakCurrent, c.runningCurrent}) check.positive(*f);
  in.inductanceMh = c.inductance->getValue(false);
  in.peakCurrent = c.peakCurrent->getValue(false);
  in.runningCurrent = c.runningCurrent->getValue(false);
  if (missing && !missing->isEmpty(true)) return false;
  if (!check.ok()) {
    say(check.message(QString::fromLatin1(inductor_msg::kCalculationError)));
    return false;
  }
  const std::optional<Value> limit = tab == Pfc ? pfcLimitCurrent(in.peakCurrent) : startupPeakCurrent();
  if (!limit) return false;
  in.limitCurrent = *limit;
  refreshCoreBoxColour(tab);

  const auto cores = readCores();
  if (!cores) return false;
  in.coreFixed = fixCore(tab).isChecked();
  in.coreName = coreBox(tab).text();
  ValueField& gap = *c.gap;
  in.gapFixed = gap.isFixed();
  in.gapMm = gap.getValue(false);
  if (tab == Pfc) {
    const PfcStage stage = pfcStage();
    in.frequencyHz = stage.frequencyHz;
    in.busV = stage.busV;
    in.maxLineV = stage.maxLineV;
    in.clearOfGapLimit = true;
  }

  const InductorResult r = magnetics::designInductor(in, *cores);
  if (r.coreRow >= 0) showCoreName(coreBox(tab), (*cores)[static_cast<size_t>(r.coreRow)].name);
  if (!r.ok) {
    say(r.message);
    return false;
  }
  gap.setValue(Value(r.gapMm));
  c.al->setValue(Value(r.alNh));
  c.turns->setValue(Value(r.turns));
  c.wire->setValue(Value(r.wireMm));
  c.flux->setValue(Value(r.fluxMt));
  if (tab == Pfc) {
    pfc_.strands->setValue(Value::fromInt(r.strands));
    if (r.auxTurns > 0) {
      pfc_.auxTurns->setValue(Value(r.auxTurns));
      pfc_.auxWire->setValue(Value(r.auxWireMm));
    }
    // What a winder needs, as the bill names it: the windings, the core and
    // its gap.
    pfc_.winding->setValue(Value(windingText(r) + QStringLiteral(", ") + c.core->text() + QStringLiteral(", gap ") +
                                 Value(r.gapMm).toText() + QStringLiteral("mm")));
  }
  designedOn_[static_cast<size_t>(tab)] = c.core->text();
  // Rounded up to its places, as the bill reads it: a rating taken from it
  // never falls below the current the choke was wound for.
  c.fluxCurrent->setValue(
      Value(static_cast<float>(f32(roundedUp(Num(r.fluxCurrentA), c.fluxCurrent->roundDigits())).v())));
  if (!r.message.isEmpty()) say(r.message);  // the flux warning: the design stands
  return true;
}

void InductorScreen::refreshCoreBoxColour(int tab) { setCoreBoxColour(tab, fixCore(tab).isChecked()); }

void InductorScreen::fixCoreClicked(int tab) { refreshCoreBoxColour(tab); }

void InductorScreen::calculateClicked() { designInductor(currentTab()); }

void InductorScreen::loadInputsClicked() { loadInputs(currentTab()); }

void InductorScreen::tabClicked() {
  const int tab = currentTab();
  refreshCoreBoxColour(tab);
  const TabStripModel* strip = form_->tabStrip(QStringLiteral("output_tabstrip"));
  form_->setCaption(QString::fromLatin1(kCaption) + QStringLiteral(" (") + (strip ? strip->selectedCaption() : QString()) +
                    QLatin1Char(')'));
}

void InductorScreen::showDatasheetClicked() {
  if (hooks_.showDatasheet)
    hooks_.showDatasheet(currentTab());
  else
    showNotAvailable(QStringLiteral("The inductor drawing"));
}

void InductorScreen::printScreen(PrintService& printer) {
  printer.yield();
  printer.setGraphicsModes();
  printer.printFormCaption(*form_, true);
  TabStripModel* strip = form_->tabStrip(QStringLiteral("output_tabstrip"));
  const int remembered = strip ? strip->selected() : 0;
  // The tabs are switched for the printer only; the window keeps showing its own.
  const QSignalBlocker block(strip);
  if (strip) strip->setSelected(Resonant);
  printer.printFrame(*form_, QStringLiteral("output_tabstrip"), 500, 2500);
  if (strip) strip->setSelected(Pfc);
  printer.printFrame(*form_, QStringLiteral("output_tabstrip"), 500, 6000);
  if (strip) strip->setSelected(remembered);
  printer.endDoc();
}

}  // namespace orv::magnetics
