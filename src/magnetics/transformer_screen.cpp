#include "magnetics/transformer_screen.h"

#include "core/forms/missing_fields.h"
#include "core/forms/quantity_check.h"
#include "core/vbnum.h"
#include "frame/form_definition.h"
#include "frame/load_inputs.h"
#include "magnetics/output_choke_design.h"

namespace orv::magnetics {

namespace {

using T = Control::Type;

constexpr const char* kLoadSet = load_set::kTransformer;
constexpr const char* kInputs = "frame_inputs";
constexpr const char* kValues = "frame_values";
// The output choke's tab: the currents it is wound for, and its winding.
constexpr const char* kChokeCurrents = "frame_lout_currents";
constexpr const char* kChokeValues = "frame_lout_values";

using namespace designer_layout;

constexpr int kValueRows = 10;  // the core, eight values and Edit User Data

constexpr int IN = ValueField::Input;
constexpr int CALC = ValueField::Calculated;
constexpr int NUM = ValueField::Numeric;
constexpr int TEXT = ValueField::Text;

constexpr ControlDef fieldDef(const char* frame, int r, const char* name, const char* label, const char* units,
                              int style, int kind = NUM, const char* places = "2") {
  return {.type = T::ValueField, .name = name, .container = frame, .caption = label, .units = units,
          .style = style, .valueType = kind, .places = places, .geometry = row(r)};
}

const ControlDef kDefinition[] = {
    {.type = T::TabStrip, .name = "output_tabstrip", .geometry = strip(kValueRows),
     .tabs = "Transformer|Output Choke"},
    {.type = T::Frame, .name = kInputs, .container = "output_tabstrip", .tab = 0, .caption = "Inputs", .tag = "P",
     .geometry = inputsFrame(kValueRows)},
    frameCaptionDef(0, kInputs, "Inputs"),
    fieldDef(kInputs, 0, "tfr_inputvoltage", "Input Voltage (Min)", "V", IN),
    fieldDef(kInputs, 1, "tfr_totalballastpower", "Total Ballast Power", "W", IN),
    fieldDef(kInputs, 2, "tfr_outputvoltage", "Output Voltage", "V", IN),
    fieldDef(kInputs, 3, "tfr_runfrequency", "Run Frequency", "KHz", IN),
    fieldDef(kInputs, 4, "tfr_peakfluxdensity", "Peak Flux Density", "mT", IN),
    fieldDef(kInputs, 5, "tfr_imag", "Magnetizing Current", "A", IN),
    {.type = T::Frame, .name = kValues, .container = "output_tabstrip", .tab = 0, .caption = "Transformer Values",
     .tag = "P", .geometry = valuesFrame(kValueRows)},
    frameCaptionDef(1, kValues, "Transformer Values"),
    {.type = T::Label, .name = "CoreSizeLabel", .container = kValues, .caption = "Core Size", .geometry = kCoreLabel},
    {.type = T::ComboBox, .name = "tfr_ComboCore", .container = kValues, .geometry = kCoreBox},
    {.type = T::CheckBox, .name = "tfr_fixcoresize", .container = kValues, .caption = "Fix",
     .toolTip = "Tick this box to fix the core size, otherwise it will be calculated based on the input values",
     .geometry = kFixCoreBox},
    fieldDef(kValues, 1, "tfr_al", "AL Value", "nH", CALC),
    fieldDef(kValues, 2, "tfr_primarycurrent", "Primary Current", "A", CALC),
    fieldDef(kValues, 3, "tfr_primaryturns", "No. of Turns(Primary)", "", CALC, TEXT),
    fieldDef(kValues, 4, "tfr_primarydiameter", "Wire diameter(Primary)", "mm", CALC),
    fieldDef(kValues, 5, "tfr_secondaryturns", "No. of Turns(Secondary)", "", CALC, NUM, "0"),
    fieldDef(kValues, 6, "tfr_secondarydiameter", "Wire diameter(Secondary)", "mm", CALC),
    fieldDef(kValues, 7, "tfr_primaryinductance", "Primary Inductance", "mH", CALC),
    fieldDef(kValues, 8, "tfr_BOMValue", "BOM Output Value", "", CALC, TEXT),
    {.type = T::Button, .name = "CommandEditUserData", .container = kValues, .caption = "Edit User Data",
     .toolTip = "Edit user core sizes", .geometry = editUserData(kValueRows)},
    {.type = T::Frame, .name = kChokeCurrents, .container = "output_tabstrip", .tab = 1,
     .caption = "Output Choke Currents", .tag = "P", .geometry = inputsFrame(kValueRows)},
    frameCaptionDef(2, kChokeCurrents, "Output Choke Currents"),
    fieldDef(kChokeCurrents, 0, "tfr_loutinductance", "Inductance", "mH", CALC, NUM, "3"),
    fieldDef(kChokeCurrents, 1, "tfr_loutpeakcurrent", "Peak Current (Full Load)", "A", CALC, NUM, "3"),
    fieldDef(kChokeCurrents, 2, "tfr_loutlimitcurrent", "Peak at Current Limit", "A", CALC, NUM, "3"),
    fieldDef(kChokeCurrents, 3, "tfr_loutrmscurrent", "Running Current (rms)", "A", CALC, NUM, "3"),
    {.type = T::Frame, .name = kChokeValues, .container = "output_tabstrip", .tab = 1,
     .caption = "Output Choke Values", .tag = "P", .geometry = valuesFrame(kValueRows)},
    frameCaptionDef(3, kChokeValues, "Output Choke Values"),
    fieldDef(kChokeValues, 0, "tfr_loutcore", "Core Size", "", CALC, TEXT),
    fieldDef(kChokeValues, 1, "tfr_loutal", "AL Value", "nH", CALC),
    fieldDef(kChokeValues, 2, "tfr_loutgap", "Air Gap", "mm", CALC, NUM, "1"),
    fieldDef(kChokeValues, 3, "tfr_loutturns", "No. of Turns", "", CALC, NUM, "0"),
    fieldDef(kChokeValues, 4, "tfr_loutdiameter", "Wire diameter", "mm", CALC),
    fieldDef(kChokeValues, 5, "tfr_loutflux", "Flux at Current Limit", "mT", CALC, NUM, "0"),
    fieldDef(kChokeValues, 6, "tfr_loutBOMValue", "BOM Output Value", "", CALC, TEXT),
    buttonDef("CalculateTransformer", 0, "Calculate", "Calculate Transformer Values"),
    buttonDef("CommandLoadInputs", 1, "Load Inputs", "Fetch Inputs from Main Screen"),
    buttonDef("ShowDatasheet", 2, "Datasheet", "Show datasheet for transformer"),
};

}  // namespace

TransformerScreen::TransformerScreen(FormContext* context, WindowServices* toolbarServices, QObject* parent)
    : DesignerScreen(QString::fromLatin1(kWindowName), QString::fromLatin1(kCaption), context, toolbarServices,
                     parent) {
  buildForm(*form_, kDefinition);
  const auto field = [this](const char* name) { return form_->field(QString::fromLatin1(name)); };
  c_ = {
      .inputVoltage = field("tfr_inputvoltage"),
      .power = field("tfr_totalballastpower"),
      .outputVoltage = field("tfr_outputvoltage"),
      .frequency = field("tfr_runfrequency"),
      .flux = field("tfr_peakfluxdensity"),
      .imag = field("tfr_imag"),
      .al = field("tfr_al"),
      .primaryCurrent = field("tfr_primarycurrent"),
      .primaryTurns = field("tfr_primaryturns"),
      .primaryWire = field("tfr_primarydiameter"),
      .secondaryTurns = field("tfr_secondaryturns"),
      .secondaryWire = field("tfr_secondarydiameter"),
      .primaryInductance = field("tfr_primaryinductance"),
      .bomValue = field("tfr_BOMValue"),
      .loutInductance = field("tfr_loutinductance"),
      .loutPeak = field("tfr_loutpeakcurrent"),
      .loutLimit = field("tfr_loutlimitcurrent"),
      .loutRms = field("tfr_loutrmscurrent"),
      .loutCore = field("tfr_loutcore"),
      .loutAl = field("tfr_loutal"),
      .loutGap = field("tfr_loutgap"),
      .loutTurns = field("tfr_loutturns"),
      .loutWire = field("tfr_loutdiameter"),
      .loutFlux = field("tfr_loutflux"),
      .loutBomValue = field("tfr_loutBOMValue"),
      .core = form_->combo(QStringLiteral("tfr_ComboCore")),
      .fix = form_->check(QStringLiteral("tfr_fixcoresize")),
  };
  for (ValueField* f : {c_.power, c_.inputVoltage})
    connect(f, &ValueField::valueChanged, this, [this] { followDerivedInputs(); });
}

TransformerScreen::~TransformerScreen() = default;

void TransformerScreen::load() {
  if (loaded_) return;
  loaded_ = true;
  initialise();
  setUpToolbar();
}

void TransformerScreen::showFixCoreState() { setCoreBoxColour(0, fixCore().isChecked()); }

void TransformerScreen::clearValues(bool reload) {
  if (reload && services_.loadInputs) services_.loadInputs(QString::fromLatin1(kLoadSet), true);
  for (ValueField* f : {c_.al, c_.primaryCurrent, c_.primaryInductance, c_.primaryTurns, c_.primaryWire,
                        c_.secondaryTurns, c_.secondaryWire})
    f->clear();
  // The bill-of-materials texts go too: a design that then fails leaves no
  // earlier transformer or output choke for the component calculation to
  // read.
  c_.bomValue->clear();
  for (ValueField* f : outputChokeFields()) f->clear();
  if (!fixCore().isChecked()) showCoreName(coreBox(), QString());
  showFixCoreState();
}

void TransformerScreen::initialise() {
  clearValues(true);
  fillCoreList();
}

void TransformerScreen::reloadCores() {
  clearValues(false);
  fillCoreList();
}

void TransformerScreen::fillCoreList() {
  const auto cores = readCores();
  if (!cores) return;
  QStringList names;
  for (const CoreRow& c : *cores) names << c.name;
  fillCoreBox(coreBox(), fixCore(), names, 0);
  showFixCoreState();
}

void TransformerScreen::reInitialise() { services_.windowOps.show(*form_, false); }

bool TransformerScreen::calculate(bool fix) {
  if (!advancedSwitch("allow_transformer")) return true;
  if (fix) fixCore().setValue(0);
  clearValues(true);
  if (!loadTheInputs() || !designTransformer()) return false;
  form_->markCurrentDesign();
  return true;
}

bool TransformerScreen::loadTheInputs() {
  if (!services_.loadInputs) {
    showNotAvailable(QStringLiteral("Loading the designer's inputs"));
    return false;
  }
  services_.loadInputs(QString::fromLatin1(kLoadSet), false);
  MissingFields* missing = services_.missing;
  if (missing && !missing->isEmpty(false)) return false;
  if (missing) missing->reset();
  const Value p = c_.power->getValue(true);
  const Value vin = c_.inputVoltage->getValue(true);
  if (missing && !missing->isEmpty(true)) return false;
  try {
    // A zero input voltage raises here instead of giving an infinite current.
    storeDerivedImag(magnetisingCurrent(vb::csng(p.toDouble()), vb::csng(vin.toDouble())));
  } catch (const VbError& e) {
    say(QString::fromLatin1(transformer_msg::kCalculationError) +
        QStringLiteral("¬The magnetising current could not be found from the power and the input voltage : ") +
        e.description());
    return false;
  }
  return true;
}

void TransformerScreen::storeDerivedImag(float imag) {
  c_.imag->setValue(Value(imag));
  derivedImag_ = c_.imag->rawValue();
}

// The magnetising current sets the primary turns: left at the value of an
// earlier power, it designs another transformer than the inputs above it
// ask for (28+28 turns on the largest core for 100 W where 8+8 do). So the
// current this window worked out follows the power and the input voltage;
// one the user typed over it stays theirs.
void TransformerScreen::followDerivedInputs() {
  if (!derivedImag_ || !(c_.imag->rawValue() == *derivedImag_)) {
    derivedImag_.reset();
    return;
  }
  try {
    if (c_.power->isItEmpty() || c_.inputVoltage->isItEmpty()) throw VbError(VbError::InvalidCall);
    storeDerivedImag(magnetisingCurrent(vb::csng(c_.power->getValue(false).toDouble()),
                                        vb::csng(c_.inputVoltage->getValue(false).toDouble())));
  } catch (const VbError&) {
    // Nothing to work it out from: no current rather than the old one, so
    // that the design names the field instead of running on it.
    c_.imag->clear();
    derivedImag_ = c_.imag->rawValue();
  }
}

void TransformerScreen::loadInputsClicked() {
  // New inputs make the results on the window those of another design;
  // left standing, they would read as the design of the inputs above them.
  clearValues(false);
  loadTheInputs();
}

bool TransformerScreen::designTransformer() {
  if (!advancedSwitch("allow_transformer")) return false;
  clearValues(false);
  // Inputs stored without their change events (a restored design) are
  // followed here.
  followDerivedInputs();
  MissingFields* missing = services_.missing;
  if (missing) missing->reset();
  // Voltages, power, frequency, current and flux: each must be a positive
  // number, refused by name before any core is tried.
  QuantityCheck check;
  for (ValueField* f : {c_.inputVoltage, c_.power, c_.outputVoltage, c_.frequency, c_.imag, c_.flux})
    check.positive(*f);
  const Value vin = c_.inputVoltage->getValue(false);
  const Value p = c_.power->getValue(false);
  const Value vout = c_.outputVoltage->getValue(false);
  const Value b = c_.flux->getValue(false);
  const Value f = c_.frequency->getValue(false);
  if (missing && !missing->isEmpty(true)) return false;
  if (!check.ok()) {
    say(check.message(QString::fromLatin1(transformer_msg::kCalculationError)));
    return false;
  }
  showFixCoreState();

  const auto cores = readCores();
  if (!cores) return false;
  TransformerInputs in;
  TransformerResult r;
  try {
    in.inputVoltage = vb::csng(vin.toDouble());
    in.power = vb::csng(p.toDouble());
    in.outputVoltage = vb::csng(vout.toDouble());
    in.maxInputVoltage = highestInputVoltage();
    in.magnetisingCurrent = vb::csng(c_.imag->getValue(false).toDouble());
    in.frequencyKHz = vb::csng(f.toDouble());
    in.peakFluxMt = b;
    in.coreFixed = fixCore().isChecked();
    in.coreName = coreBox().text();
    r = magnetics::designTransformer(in, *cores);
  } catch (const VbError& e) {
    r.message = QString::fromLatin1(transformer_msg::kCalculationError) + QStringLiteral("¬Error : ") + e.description();
  }
  if (r.coreRow >= 0) showCoreName(coreBox(), (*cores)[static_cast<size_t>(r.coreRow)].name);
  if (!r.ok) {
    say(r.message);
    return false;
  }
  c_.al->setValue(Value(r.alNh));
  c_.primaryCurrent->setValue(Value(r.primaryCurrent));
  c_.primaryInductance->setValue(Value(r.primaryInductanceMh));
  c_.primaryTurns->setValue(Value(r.primaryTurnsText));
  c_.secondaryTurns->setValue(Value(r.secondaryTurns));
  c_.primaryWire->setValue(Value(r.primaryWireMm));
  c_.secondaryWire->setValue(Value(r.secondaryWireMm));
  if (services_.designValues) services_.designValues->transformerRatioFactor = r.ratioFactor;
  c_.bomValue->setValue(Value(r.bomValue));
  return designOutputChoke();
}

std::vector<ValueField*> TransformerScreen::outputChokeFields() const {
  return {c_.loutInductance, c_.loutPeak, c_.loutLimit, c_.loutRms,  c_.loutCore,     c_.loutAl,
          c_.loutGap,        c_.loutTurns, c_.loutWire, c_.loutFlux, c_.loutBomValue};
}

bool TransformerScreen::windOutputChokeForTheBill() {
  if (!advancedSwitch("allow_transformer") || c_.bomValue->isItEmpty()) return true;
  return designOutputChoke();
}

bool TransformerScreen::designOutputChoke() {
  // The choke between the rectifier and the bus, from the converter this
  // transformer makes: the same currents, voltages and frequency the
  // component calculation sizes RS and LOUT's inductance from. A choke that
  // cannot be wound leaves none behind.
  for (ValueField* f : outputChokeFields()) f->clear();
  const auto cores = readCores();
  if (!cores) return false;
  OutputChokeResult r;
  try {
    OutputChokeInputs in;
    // The primary current as its field holds it (to its places), which is
    // what the component calculation reads: from the designer's unrounded
    // figure the choke came out for another inductance and another RS
    // than the bill's (94.5 mH and 0.13 A where the bill had 94.4 mH and
    // RS 0.16 Ohm's 0.14 A).
    in.primaryCurrent = c_.primaryCurrent->getValue(false).toDouble();
    in.inputVoltage = vb::csng(c_.inputVoltage->getValue(false).toDouble());
    in.maxInputVoltage = highestInputVoltage();
    in.busVoltage = vb::csng(c_.outputVoltage->getValue(false).toDouble());
    in.frequencyHz = vb::csng(c_.frequency->getValue(false).toDouble()) * 1000.0;
    r = magnetics::designOutputChoke(in, *cores);
  } catch (const VbError& e) {
    r.message = QString::fromLatin1(output_choke_msg::kCalculationError) + QStringLiteral("¬Error : ") + e.description();
  }
  if (!r.ok) {
    say(r.message);
    return false;
  }
  c_.loutInductance->setValue(Value(r.inductanceH * 1000));
  c_.loutPeak->setValue(Value(r.peakA));
  c_.loutLimit->setValue(Value(r.limitA));
  c_.loutRms->setValue(Value(r.rmsA));
  c_.loutCore->setValue(Value(r.core));
  c_.loutAl->setValue(Value(r.winding.alNh));
  c_.loutGap->setValue(Value(r.winding.gapMm));
  c_.loutTurns->setValue(Value(r.winding.turns));
  c_.loutWire->setValue(Value(r.winding.wireMm));
  c_.loutFlux->setValue(Value(r.winding.fluxMt));
  c_.loutBomValue->setValue(Value(r.bomValue));
  return true;
}

float TransformerScreen::highestInputVoltage() const {
  // The designer's own input is the lowest supply; the flux is highest at
  // the design's highest, which the advanced screen holds (when it is
  // below the lowest or missing, the design takes the lowest).
  ValueField* v = services_.advanced ? services_.advanced->field(QStringLiteral("max_input_voltage")) : nullptr;
  if (!v || v->isItEmpty()) return 0;
  return vb::csng(v->getValue(false).toDouble());
}

void TransformerScreen::showDatasheetClicked() {
  if (hooks_.showDatasheet)
    hooks_.showDatasheet(2);
  else
    showNotAvailable(QStringLiteral("The transformer drawing"));
}

void TransformerScreen::printScreen(PrintService& printer) {
  printer.yield();
  printer.setGraphicsModes();
  printer.printFormCaption(*form_, true);
  printer.printFrame(*form_, QStringLiteral("output_tabstrip"), 500, 2500);
  printer.endDoc();
}

}  // namespace orv::magnetics
