#include "catalogue_walk_checks.h"

#include <QDir>
#include <QFile>
#include <QLineF>
#include <QPointF>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catalogue/ic/ic_model.h"
#include "catalogue/ic/pfc_current_limit.h"
#include "catalogue/offered_designs.h"
#include "components/bom_list.h"
#include "components/calculator/component_calculator.h"
#include "core/design_switch.h"
#include "core/forms/form_model.h"
#include "core/forms/value_field.h"
#include "core/vbnum.h"
#include "design_checks.h"
#include "display/validate_schematic.h"
#include "magnetics/inductor_design.h"
#include "magnetics/transformer_design.h"
#include "running_app.h"

namespace orv::test {

using catalogue::OfferedDesign;
using components::ComponentVariable;

// What one search leaves behind.
struct SearchOutcome {
  bool ok = false;
  OperatingPointWork work;
  std::vector<PossibleResult> candidates;
  int evaluations = 0;
};

namespace {

const QString kFragments = QStringLiteral(ORV_SOURCE_DIR "/tools/schematics/fragments");

SearchOutcome outcomeOf(const OperatingPointSearch& search, bool ok) {
  return {ok, search.work(), search.possibleResults(), search.evaluationCount()};
}

template <typename T>
bool sameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool sameBits(const SearchOutcome& a, const SearchOutcome& b) {
  if (a.ok != b.ok || a.evaluations != b.evaluations || !sameBits(a.work, b.work) ||
      a.candidates.size() != b.candidates.size())
    return false;
  for (size_t i = 0; i < a.candidates.size(); ++i)
    if (!sameBits(a.candidates[i], b.candidates[i])) return false;
  return true;
}

QStringList listTexts(const display::ValidateSchematic& w, int index) {
  QStringList out;
  for (const auto& i : w.list(index)) out << i.text;
  return out;
}

}  // namespace

WalkChecks::WalkChecks(RunningApp& app, const std::vector<magnetics::CoreRow>& cores)
    : a(app), cores_(cores), digesting_(std::getenv("ORV_WALK_DIGEST") != nullptr) {}
WalkChecks::~WalkChecks() = default;

void WalkChecks::addToDigest(const QString& design) {
  digest << design;
  components::ComponentCalculator& calc = a.screens().componentCalculator();
  for (const ComponentVariable& v : calc.store().variables())
    digest << QString("  %1 %2 = %3 %4 | %5 | %6 | %7")
                  .arg(v.variablename, v.reference, v.value.toTextOrEmpty(), v.valueunit, v.rating, v.tolerance,
                       v.description);
  for (FormModel* form : {a.app->forms().find(window::Advanced), &a.screens().inductor().form(),
                          &a.screens().transformer().form()})
    for (const ValueField* f : form->fields())
      digest << QString("  %1.%2(%3) = %4")
                    .arg(form->name(), f->name(), QString::number(f->index()), f->rawValue().toTextOrEmpty());
  // The cores the designers took.
  for (FormModel* form : {&a.screens().inductor().form(), &a.screens().transformer().form()})
    for (const ComboModel* c : form->combos())
      digest << QString("  %1.%2(%3) = %4").arg(form->name(), c->name(), QString::number(c->index()), c->text());
  for (const components::BOMLine& l : calc.bomList().lines())
    digest << QString("  bom %1 %2 %3 %4 %5 %6")
                  .arg(QString::number(l.qty), l.type, l.value, l.rating, l.tolerance, l.reference);
}

void WalkChecks::operator()(const OfferedDesign& d) {
  ++designs;
  const QString design = d.name();
  if (digesting_) addToDigest(design);
  checkSizing(d, design);
  checkWindings(design);
  const SearchOutcome chain = outcomeOf(a.screens().search(), true);
  schematics::DiagramSpec spec = schematics::selectedDiagram(*a.app);
  checkSchematic(spec.name, design);
  // The calculator's variables are cleared from here on.
  spec.references = schematics::selectedDesignators(*a.app);
  checkDrawing(spec, design);
  diagrams.add(std::move(spec), d);
  checkSearchByName(chain, design);
}

void WalkChecks::checkSizing(const OfferedDesign& d, const QString& design) {
  const bool transformer = a.field("allow_transformer")->rawValue().toTextOrEmpty() == "yes";
  if (transformer) ++transformerDesigns;
  QStringList faults;
  const QString wound = a.screens().transformer().form().field("tfr_BOMValue")->getValue().toTextOrEmpty();
  const bool tank = d.ic.name != "QL4070";
  if (transformer && wound.isEmpty()) faults << "no transformer wound";
  // Each choke the design has is wound below the 0.3 T flux limit.
  magnetics::InductorScreen& chokes = a.screens().inductor();
  const bool pfc = a.field("line_input_pfc")->rawValue().toTextOrEmpty() == "yes";
  for (int tab = 0; tab < (tank ? (pfc ? 2 : 1) : 0); ++tab) {
    const auto out = [&](const char* f) { return chokes.form().field(f, tab)->getValue().toDouble(); };
    if (out("ind_numberofturns") <= 0 || out("ind_peakfluxdensity") <= 0 || out("ind_peakfluxdensity") >= 300)
      faults << QString("choke %1 wound %2 turns at %3 mT")
                    .arg(tab)
                    .arg(out("ind_numberofturns"))
                    .arg(out("ind_peakfluxdensity"));
  }
  for (const ComponentVariable& v : a.screens().componentCalculator().store().variables()) {
    const QString name = v.variablename;
    // One unvalued variable says enough; returning here instead would drop
    // the design's other faults.
    if (v.value.isEmpty()) {
      faults << name + " has no value";
      break;
    }
    if (!v.reference.isEmpty() && !v.value.isString() && v.value.toDouble() <= 0) faults << name + " <= 0";
    if (transformer && name == "T1" && v.value.toTextOrEmpty() != wound)
      faults << QString("T1 is %1, the designer wound %2").arg(v.value.toTextOrEmpty(), wound);
  }
  QSet<QString> failedChecks;
  for (const CheckFailure& f : checkDesign(readDesignFacts(a, design, d.ic.name, cores_, &startupPeaks))) {
    faults << f.check + ": " + f.text;
    failedChecks.insert(f.check);
  }
  for (const QString& c : failedChecks) ++designsFailing[c];
  if (!faults.isEmpty()) sizing << design + ": " + faults.join("; ");
}

// With the core and gap free, the chokes (the PFC choke where the line
// input has a PFC stage) find a core with the peak flux below 0.3 T (the
// PFC choke's at the highest trip of its current limit), and
// a DC input's push-pull transformer fits its former.
void WalkChecks::checkWindings(const QString& design) {
  using namespace magnetics;
  const auto value = [&](const char* name) { return a.field(name)->getValue(); };
  const auto on = [&](const char* name) { return isSwitchOn(value(name)); };
  const auto check = [&](const char* what, const QString& message, bool ok) {
    if (!ok || !message.isEmpty()) windings << design + ": " + what + ": " + message;
  };
  const bool dimming = design.startsWith("QL4050") || design.startsWith("QL4090") || design.startsWith("QL4100");
  if (on("allow_inductor")) {
    const QString icName = design.section(QStringLiteral(" / "), 0, 0);
    InductorInputs lres;
    lres.inductanceMh = value("LValue");
    lres.peakCurrent = value("ignition_current");
    // Wound for the current that flows, as the check works it out.
    lres.runningCurrent = Value(flowingChokeCurrent(a, icName, 0));
    const InductorResult r = designInductor(lres, cores_);
    check("resonant choke", r.message, r.ok);
    ++chokesWound;
    if (on("line_input_pfc")) {
      InductorInputs lpfc;
      lpfc.inductanceMh = value("pfc_inductor");
      lpfc.peakCurrent = value("max_pfc_current");
      lpfc.runningCurrent = Value(flowingChokeCurrent(a, icName, 1));
      // Held below the limit up to the highest trip of the switch's limit.
      lpfc.limitCurrent = Value(ic::pfcLimitCurrent(value("max_pfc_current").toDouble()).v());
      // In strands at the stage's switching frequency, with the auxiliary
      // winding for its bus and highest line.
      lpfc.frequencyHz = Value(value("pfc_frequency").toDouble() * 1000);
      lpfc.busV = value(dimming ? "max_dc_bus_voltage" : "running_dc_bus_voltage");
      lpfc.maxLineV = value("max_input_voltage");
      lpfc.clearOfGapLimit = true;
      const InductorResult p = designInductor(lpfc, cores_);
      check("PFC choke", p.message, p.ok);
      ++chokesWound;
    }
  }
  if (on("allow_transformer")) {
    TransformerInputs t;
    t.inputVoltage = vb::csng(value("min_input_voltage").toDouble());
    t.maxInputVoltage = vb::csng(value("max_input_voltage").toDouble());
    t.power = vb::csng(value("pfc_input_power").toDouble());
    t.outputVoltage = vb::csng(value("running_dc_bus_voltage").toDouble());
    t.magnetisingCurrent = magnetisingCurrent(t.power, t.inputVoltage);
    t.peakFluxMt = Value(200.0);  // the load set's default
    // The load set's frequency: the run point's, the dimming ICs' MAX % point's (kHz).
    t.frequencyKHz = vb::csng(value(dimming ? "max_frequency" : "run_frequency").toDouble() / 1000);
    const TransformerResult r = designTransformer(t, cores_);
    check("transformer", r.message, r.ok);
    ++transformersWound;
  }
}

// The bill against the circuit diagram the viewer opens, what they do not
// share listed.
void WalkChecks::checkSchematic(const QString& drawing, const QString& design) {
  const QStringList bill = a.screens().componentCalculator().bomList().references();
  const QString key = drawing + QLatin1Char('|') + bill.join(QLatin1Char(','));
  auto known = schematicOutcomes.find(key);
  if (known == schematicOutcomes.end()) {
    display::ValidateSchematic& result = a.screens().validateSchematic();
    a.screens().viewer(AppScreens::SchematicViewer).setSchematicFilename({});
    a.messenger.clear();
    a.screens().displayPort().showSchematic();
    QString outcome;
    if (!a.messenger.shown().empty()) {
      outcome = a.messenger.texts().join(" | ");
    } else {
      result.check();
      if (!a.messenger.shown().empty())
        outcome = a.messenger.texts().join(" | ");
      else if (!result.list(0).empty() || !result.list(1).empty())
        outcome = "not in the drawing [" + listTexts(result, 0).join(", ") + "], not in the bill [" +
                  listTexts(result, 1).join(", ") + "]";
    }
    known = schematicOutcomes.emplace(key, outcome).first;
  }
  if (!known->second.isEmpty()) schematic << design + ": " + known->second;
}

// The committed drawing carries exactly the designators the calculator
// assembles for the design.
void WalkChecks::checkDrawing(const schematics::DiagramSpec& spec, const QString& design) {
  const QString rel = spec.ic + QLatin1Char('/') + spec.name + QStringLiteral(".svg");
  auto [it, added] = committed_.try_emplace(rel);
  if (added) {
    QFile f(QDir(QString::fromUtf8(kCommittedDrawings)).filePath(rel));
    if (f.open(QIODevice::ReadOnly)) it->second = schematics::designatorTexts(f.readAll());
    else drawings << rel + ": not committed";
  }
  if (it->second)
    for (const QString& e : schematics::compareDesignators(*it->second, spec.references))
      drawings << rel + " (" + design + "): " + e;
}

// The same search through the calls by name: the same bits as the chain's.
void WalkChecks::checkSearchByName(const SearchOutcome& chain, const QString& design) {
  OperatingPointSearch& search = a.screens().search();
  search.hooks().callModel = [](int target, std::string_view name, std::span<const Value> args,
                                const ic::ModelEnv& env) { return ic::callWithFallback(target, name, args, env); };
  a.messenger.clear();
  const bool ok = search.calculate(false);
  search.hooks().callModel = nullptr;
  if (!sameBits(chain, outcomeOf(search, ok)) || !a.messenger.shown().empty())
    searchByName << design + (a.messenger.shown().empty() ? QString() : ": " + a.messenger.texts().join(" | "));
}

namespace {

// Terminals of the reference circuits and the controller pins they serve:
// where the drawing has the part `when` (the terminal's own part unless
// named), the terminal is joined to one of the pins.
struct Reaches {
  const char* terminal;
  std::vector<const char*> pins;
  const char* when = nullptr;
};
const Reaches kReaches[] = {
    {"RCS.1", {"U1.CS"}},  // the half-bridge current sense
    {"MLS.S", {"U1.CS"}},
    {"RDC.2", {"U1.EOL"}},  // the end-of-life sense from the lamps' return
    {"RDC.1", {"CDC.1", "CDC1.1"}},
    // The PFC choke's auxiliary winding through its resistor into the
    // controller's zero-current detector.
    {"LPFC.Z", {"RZCD.1"}},
    {"RZCD.2", {"U2.ZCD", "U1.ZCD"}},
    {"LPFC.2", {"MPFC.D"}},
    {"LRES.1", {"U1.VS"}},
    {"LRES1.1", {"U1.VS"}},
    {"U2.FB", {"RBUS.1"}, "U2.GD"},  // the PFC controller's bus feedback
    {"U1.FB", {"RBUS.1"}},
    // The QL4080's line-sense resistor is the foot of the start-up chain,
    // from RSUPPLY to LSN; drawn from the bus it burns.
    {"RAR.1", {"RSUPPLY.2"}},
    {"RAR.2", {"U1.LSN"}},
    // The push-pull converter: its feedback from the bus divider, its
    // oscillator, soft start and compensation, a suppressor at each drain
    // and the choke into the bus capacitor.
    {"U2.FB", {"RFB3.1"}, "U2.G1"},
    {"U2.COMP", {"RCOMP.1"}, "U2.G1"},
    {"U2.RT", {"RT2.1"}},
    {"U2.CT", {"CT2.1"}},
    {"U2.SS", {"CSS.1"}},
    // Its supply capacitor at its VCC pin, the battery line's pulses kept off it.
    {"U2.VCC", {"CVCC2.1"}, "U2.G1"},
    // The sense resistor into CS through its filter, and the slope
    // compensation from U2's oscillator ramp into CS.
    {"RS.1", {"RCSF.1"}, "U2.G1"},
    {"U2.CS", {"RCSF.2"}, "U2.G1"},
    {"U2.CS", {"CCSF.1"}, "U2.G1"},
    {"U2.RAMP", {"RSLOPE.1"}, "U2.G1"},
    {"U2.CS", {"RSLOPE.2"}, "U2.G1"},
    {"TVS1.2", {"Q1.D"}},
    {"TVS2.2", {"Q2.D"}},
    {"LOUT.2", {"CBUS.1"}},
    // The secondary's damper across it, and the clamp from the rectifier's
    // output into CCL, returning into the bus.
    {"T1.S1", {"RSN.1"}, "U2.G1"},
    {"T1.S2", {"CSN.2"}, "U2.G1"},
    {"RSN.2", {"CSN.1"}},
    {"LOUT.1", {"DCL.1"}, "U2.G1"},
    {"DCL.2", {"CCL.1"}},
    {"DCL.2", {"RCL1.1"}},
    {"RCL2.2", {"CBUS.1"}},
};

// The PFC choke's windings dotted as the zero-current detector needs them:
// while the switch is off its end of the boost winding (2) stands at the bus
// above the line's end (1), and the auxiliary winding's end Z, which goes to
// the detector, must then rise. A dotted end of one winding moves with the
// dotted end of the other, so Z is dotted exactly where 2 is. Each dot (a
// filled circle of the choke's symbol) belongs to the winding it is nearer.
QStringList checkChokeDots(const QString& rel, const QByteArray& svg) {
  static const QRegularExpression choke(
      R"re(<g data-pins="1:(\d+),(\d+) 2:(\d+),(\d+) Z:(\d+),(\d+) G:(\d+),(\d+)">((?:(?!</g>).)*)</g>)re",
      QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression dot(R"re(<circle cx="(\d+)" cy="(\d+)" r="28")re");
  const QRegularExpressionMatch m = choke.match(QString::fromUtf8(svg));
  if (!m.hasMatch()) return {};
  auto at = [&](int i) { return QPointF(m.captured(i).toDouble(), m.captured(i + 1).toDouble()); };
  const QPointF p1 = at(1), p2 = at(3), z = at(5), g = at(7);
  auto nearer = [](const QPointF& d, const QPointF& a, const QPointF& b) {
    return QLineF(d, a).length() < QLineF(d, b).length();
  };
  std::optional<bool> mainAt2, auxAtZ;
  for (const QRegularExpressionMatch& c : dot.globalMatch(m.captured(9))) {
    const QPointF d(c.captured(1).toDouble(), c.captured(2).toDouble());
    const double toMain = std::abs(d.y() - p1.y()), toAux = std::abs(d.y() - z.y());
    if (toMain < toAux) mainAt2 = nearer(d, p2, p1);
    else auxAtZ = nearer(d, z, g);
  }
  if (!mainAt2 || !auxAtZ) return {rel + ": LPFC's windings are not both dotted"};
  if (*mainAt2 != *auxAtZ)
    return {rel + ": LPFC's auxiliary winding is dotted " + (*auxAtZ ? "at Z" : "at G") + " with the boost winding's " +
            (*mainAt2 ? "switch" : "line") + " end: Z falls while the switch is off and the detector never arms"};
  return {};
}

// What a drawing's nets lack: a terminal that touches none, a controller
// pin that a part of the reference circuit does not reach.
QStringList checkNets(const QString& rel, const QByteArray& svg) {
  QStringList failures;
  const schematics::Netlist nets = schematics::readNetlist(svg);
  for (const QString& e : nets.problems) failures << rel + ": " + e;
  for (const Reaches& r : kReaches) {
    if (!nets.net.contains(QString::fromLatin1(r.when ? r.when : r.terminal))) continue;
    bool reached = false;
    for (const char* pin : r.pins) reached = reached || nets.joined(r.terminal, pin);
    if (!reached)
      failures << rel + ": " + r.terminal + " reaches no " + QStringList(r.pins.begin(), r.pins.end()).join(" or ");
  }
  return failures;
}

}  // namespace

// The diagrams of one IC's designs are those the fragments compose, their
// parts joined at every terminal, and every committed drawing of the IC is
// shown by one of its designs.
QStringList checkComposedDrawings(const QString& ic, const std::vector<schematics::DiagramSpec>& specs) {
  QStringList failures;
  QSet<QString> expected;
  for (const schematics::DiagramSpec& spec : specs) {
    const QString rel = spec.ic + QLatin1Char('/') + spec.name + QStringLiteral(".svg");
    expected.insert(rel);
    QFile f(QDir(QString::fromUtf8(kCommittedDrawings)).filePath(rel));
    if (!f.open(QIODevice::ReadOnly)) continue;  // the walk reported it
    const QByteArray committed = f.readAll();
    const schematics::Composed again = schematics::compose(kFragments, spec);
    failures << again.errors;
    if (again.svg != committed) failures << rel + ": differs from what the fragments compose";
    failures << checkNets(rel, committed) << checkChokeDots(rel, committed);
  }
  for (const QString& file : QDir(QDir(QString::fromUtf8(kCommittedDrawings)).filePath(ic)).entryList({"*.svg"}, QDir::Files))
    if (!expected.contains(ic + QLatin1Char('/') + file)) failures << ic + "/" + file + ": no design shows it";
  return failures;
}

}  // namespace orv::test
