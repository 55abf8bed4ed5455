/*
 * Reads a calculated design out of the running application into one DesignFacts and runs a fixed
 * table of engineering checks over it. readDesignFacts copies figures from the advanced screen,
 * the parts list and the two magnetics designers, so the design must already be calculated when it
 * is called. checkDesign then hands the same read-only facts to each table entry, and each line an
 * entry writes becomes one failure. The checks defined here recompute flux, current density and
 * copper fill from turns, wire and the core table instead of accepting the designers' verdict.
 * StartupPeaks outlives single designs, so equal simulation inputs are simulated once.
 */
#include "design_checks.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "bench_checks.h"
#include "bom_checks.h"
#include "choke_checks.h"
#include "catalogue/ic/target_traits.h"
#include "catalogue/selection_state.h"
#include "components/calculator/component_calculator.h"
#include "push_pull_checks.h"
#include "resistor_checks.h"
#include "graphs/startup_inputs.h"
#include "line_input_checks.h"
#include "ordering_checks.h"
#include "running_app.h"
#include "timing_checks.h"

namespace orv::test {

using components::ComponentVariable;

namespace {

// Compared strictly and without slack in chokesAsWound, so a choke at exactly 0.3 T is already
// reported.
constexpr double kChokeFluxLimit = 0.3;   // T
// Shared by the choke and transformer wire checks; with the slack, the density that still passes
// is 5.0005 A/mm^2.
constexpr double kCurrentDensity = 5;     // A/mm^2
// Figures are compared with this much slack for rounding in the chain.
constexpr double kSlack = 1e-4;


// Area of one bare round strand in mm^2. A 0.6 mm strand has 0.2827 mm^2, so at 5 A/mm^2 it may
// carry about 1.41 A.
double copperArea(double diameterMm) { return 3.14159265 * diameterMm * diameterMm / 4; }

// --------------------------------------------------------------- the checks

void tankEqualsOperatingPoint(const DesignFacts& d, QStringList& out) {
  // Without a resonant tank there is no L and C to compare with, so nothing is reported.
  if (!d.tank) return;
  // The operating point holds mH and nF while the parts hold H and F; both sides must be in base
  // units before the ratio is taken.
  const double l = d.lMh / 1000, c = d.cNf * 1e-9;
  // References are matched by prefix, so numbered parts such as LRES1 and LRES2 are each compared.
  // The tolerance is relative: 1.51 mH against 1.5 mH is off by 0.0067, far above 1e-6, while
  // floating-point noise passes.
  for (const ComponentVariable& v : d.parts) {
    if (v.reference.startsWith(QLatin1String("LRES")) && std::abs(v.value.toDouble() / l - 1) > 1e-6)
      out << QString("%1 is %2 H, the operating point's L %3 H").arg(v.reference, num(v.value.toDouble()), num(l));
    if (v.reference.startsWith(QLatin1String("CRES")) && std::abs(v.value.toDouble() / c - 1) > 1e-6)
      out << QString("%1 is %2 F, the operating point's C %3 F").arg(v.reference, num(v.value.toDouble()), num(c));
  }
}

// Judges each choke by the currents its designer used: saturation at the peak current, wire
// heating at the running current. chokesWoundForTheCurrentThatFlows repeats the wire part with an
// independently derived current.
void chokesAsWound(const DesignFacts& d, QStringList& out) {
  for (const ChokeFacts& k : d.chokes) {
    const QString name = k.tab == 0 ? QStringLiteral("resonant choke") : QStringLiteral("PFC choke");
    // A missing core table gives the same -1 as an unknown core, so both end in the report below
    // and the table is not dereferenced after it.
    const int row = d.cores ? magnetics::findCore(*d.cores, k.core) : -1;
    if (row < 0) {
      out << QString("%1 on core \"%2\", which the table lacks").arg(name, k.core);
      continue;
    }
    // The table's area is in mm^2; 1e-6 makes it m^2 so that the flux comes out in tesla.
    const double ae = (*d.cores)[static_cast<size_t>(row)].ae.toDouble() * 1e-6;
    // B = N AL I / Ae, with AL taken from nH to H. For example 100 turns, 100 nH, 2 A and 100 mm^2
    // give 2e-5 / 1e-4 = 0.2 T, which passes.
    const double flux = k.turns * k.alNh * 1e-9 * k.peakCurrentA / ae;
    // Written as a negated "less than" so that a NaN, as from 0 / 0 with an empty field, is
    // reported too; a plain >= would let it through.
    if (!(flux < kChokeFluxLimit))
      out << QString("%1: %2 turns on %3 (AL %4 nH) at %5 A peak reach %6 T")
                 .arg(name, num(k.turns), k.core, num(k.alNh), num(k.peakCurrentA), num(flux));
    // Parallel strands are taken to share the current equally, so their areas add up.
    const double density = k.runningCurrentA / (k.strands * copperArea(k.wireMm));
    if (density > kCurrentDensity * (1 + kSlack))
      out << QString("%1: %2 x %3 mm wire at %4 A carries %5 A/mm^2")
                 .arg(name, num(k.strands), num(k.wireMm), num(k.runningCurrentA), num(density));
  }
}

// Checks T1 in three steps: core flux at the highest input, the secondary turns needed at the
// lowest input, and current density in both windings. Turns and strand counts come from the bill's
// text, the wire diameters from the designer. An unreadable text or unknown core ends the check,
// since the later steps need both.
void transformerByFaraday(const DesignFacts& d, QStringList& out) {
  if (!d.transformer) return;
  const TransformerFacts& t = *d.transformer;
  const std::optional<WoundTransformer> w = readWoundTransformer(t.bomText);
  if (!w) {
    out << QString("T1 reads \"%1\", no push-pull winding").arg(t.bomText);
    return;
  }
  const double half = w->halfTurns, secondary = w->secondaryTurns;
  const int row = d.cores ? magnetics::findCore(*d.cores, t.core) : -1;
  if (row < 0) {
    out << QString("T1 on core \"%1\", which the table lacks").arg(t.core);
    return;
  }
  const double ae = (*d.cores)[static_cast<size_t>(row)].ae.toDouble() * 1e-6;
  // The field's number is only meaningful with its unit: 160 in mT becomes 0.16 T, while any other
  // unit is taken as tesla already.
  const double fieldT = t.fluxFieldUnits == QLatin1String("mT") ? t.fluxField / 1000 : t.fluxField;
  // Each primary half carries the input for half a period: B = V / (4 f N Ae).
  const double flux = t.maxInputV / (4 * t.frequencyKHz * 1000 * half * ae);
  if (!(flux <= fieldT * (1 + kSlack)))
    out << QString("T1 %1 on %2 at %3 V and %4 kHz reaches %5 T, above its field's %6 %7")
               .arg(t.bomText, t.core, num(t.maxInputV), num(t.frequencyKHz), num(flux), num(t.fluxField),
                    t.fluxFieldUnits);
  // The secondary makes the bus from the lowest input at the duty of 0.8 the
  // regulated converter is wound for there (its controller reaches 0.9).
  const double wanted = half * t.outputV / (t.minInputV * 0.8);
  // Turns are whole, so rounding the ideal figure up or down must pass: for 125.4 both 125 and 126
  // do, 124 does not.
  if (std::abs(secondary - wanted) >= 1)
    out << QString("T1 %1: %2 secondary turns, %3 make %4 V from %5 V")
               .arg(t.bomText, num(secondary), num(wanted), num(t.outputV), num(t.minInputV));
  // Both tuples must deduce the same type (const char*, double, double, int) for the braced list
  // to compile, so keep the element types alike when adding a figure.
  for (const auto& [what, current, wire, strands] :
       {std::tuple{"primary", t.primaryCurrentA, t.primaryWireMm, w->primaryStrands},
        std::tuple{"secondary", t.secondaryCurrentA, t.secondaryWireMm, w->secondaryStrands}}) {
    const double density = current / (strands * copperArea(wire));
    if (density > kCurrentDensity * (1 + kSlack))
      out << QString("T1 %1: %2 mm wire at %3 A carries %4 A/mm^2")
                 .arg(QLatin1String(what), num(wire), num(current), num(density));
  }
}

// ------------------------------------ the magnetics in the current that flows

// The tank's choke at one run point: the lamp (taking P at the peak voltage
// Vpk, so sqrt 2 P / Vpk rms) across the resonant capacitor, whose current
// at the same voltage leads by a quarter period: the two in quadrature.
double tankChokeCurrent(double powerW, double lampVpk, double hz, double nF) {
  // The lamp voltage is a peak value of a sine; the power and capacitor formulas need its rms.
  const double vrms = lampVpk / std::sqrt(2.0);
  // hypot adds the two quadrature currents. For example 35 W at 141.4 V peak is 100 V rms and 0.35
  // A; 10 nF at 50 kHz draws 0.314 A; together they make 0.47 A, not 0.664 A.
  return std::hypot(powerW / vrms, vrms * 2 * 3.14159265 * hz * nF * 1e-9);
}

QString chokeName(int tab) { return tab == 0 ? QStringLiteral("resonant choke") : QStringLiteral("PFC choke"); }

// Uses flowingCurrentA, worked out from the operating point, so a choke wound for too small a
// running current is caught even when chokesAsWound accepts it.
void chokesWoundForTheCurrentThatFlows(const DesignFacts& d, QStringList& out) {
  for (const ChokeFacts& k : d.chokes) {
    const double density = k.flowingCurrentA / (k.strands * copperArea(k.wireMm));
    // The negated comparison also reports a NaN or infinite density, which a zero lamp voltage
    // would produce in tankChokeCurrent.
    if (!(density <= kCurrentDensity * (1 + kSlack)))
      out << QString("%1: %2 x %3 mm wire carries %4 A/mm^2 in the %5 A that flows (it was wound for %6 A)")
                 .arg(chokeName(k.tab), num(k.strands), num(k.wireMm), num(density), num(k.flowingCurrentA),
                      num(k.runningCurrentA));
  }
}

// Bare copper in a coil former wound in layers of enamelled wire, with tape
// between the layers and between the 400..560 V secondary and the primary.
constexpr double kMostCopperFill = 0.35;
// Copper's skin depth in mm at f in Hz (at 20 C; deeper when warm).
double skinDepthMm(double hz) { return 66 / std::sqrt(hz); }

// Sums the bare copper of both windings against the core's winding area, and checks each strand
// against the skin depth and against the diameter the bill names.
void transformerWindingsFitWithTheirInsulation(const DesignFacts& d, QStringList& out) {
  if (!d.transformer) return;
  const TransformerFacts& t = *d.transformer;
  const std::optional<WoundTransformer> w = readWoundTransformer(t.bomText);
  const int row = d.cores ? magnetics::findCore(*d.cores, t.core) : -1;
  if (!w || row < 0) return;  // the Faraday check names either
  struct Winding {
    const char* what;
    double turns, wireMm, textMm;
    int strands;
  };
  // Both primary halves occupy the former, so a 6T+6T primary counts as 12 turns here, although
  // the flux check uses 6.
  const Winding windings[] = {
      {"primary", 2.0 * w->halfTurns, t.primaryWireMm, w->primaryStrandMm, w->primaryStrands},
      {"secondary", double(w->secondaryTurns), t.secondaryWireMm, w->secondaryStrandMm, w->secondaryStrands},
  };
  // Twice the skin depth, because current enters a strand from all sides. At 50 kHz the depth is
  // 0.295 mm and the limit 0.59 mm; the 0.2 mm floor takes over above about 436 kHz.
  const double thickest = std::max(2 * skinDepthMm(t.frequencyKHz * 1000), 0.2);
  double copper = 0;
  for (const Winding& k : windings) {
    // Twelve turns of 3 strands of 0.6 mm wire, for example, add 12 x 3 x 0.2827 = 10.2 mm^2.
    copper += k.turns * k.strands * copperArea(k.wireMm);
    // A winding whose text names no strands keeps the defaults of 1 strand and 0 mm, so comparing
    // its diameter would report a false mismatch. The slack is an absolute 0.0001 mm here.
    if (k.strands > 1 && std::abs(k.textMm - k.wireMm) > kSlack)
      out << QString("T1 %1 names %2 mm strands, the designer's %3 wire is %4 mm")
                 .arg(t.bomText, num(k.textMm), QLatin1String(k.what), num(k.wireMm));
    if (k.wireMm > thickest * (1 + kSlack))
      out << QString("T1 %1: %2 mm %3 wire at %4 kHz, thicker than twice the skin depth (%5 mm)")
                 .arg(t.bomText, num(k.wireMm), QLatin1String(k.what), num(t.frequencyKHz), num(thickest));
  }
  const double former = (*d.cores)[static_cast<size_t>(row)].windingArea.toDouble();
  if (!(copper <= kMostCopperFill * former * (1 + kSlack)))
    out << QString("T1 %1 on %2: %3 mm^2 of bare copper fill %4 of its %5 mm^2 former, above %6")
               .arg(t.bomText, t.core, num(copper), num(copper / former), num(former), num(kMostCopperFill));
}

// One table entry: a check appends one line per finding to the list and leaves it untouched when
// the design passes. A plain function pointer means the checks carry no state between designs.
struct NamedCheck {
  const char* name;
  void (*run)(const DesignFacts&, QStringList&);
};
// The order here is the order of designCheckNames and of the failures from checkDesign, and the
// name is what a CheckFailure carries. A new check takes effect once it is listed here.
constexpr NamedCheck kChecks[] = {
    {"tank equals the operating point", &tankEqualsOperatingPoint},
    {"chokes as wound", &chokesAsWound},
    {"transformer by Faraday's law", &transformerByFaraday},
    {"chokes wound for the current that flows", &chokesWoundForTheCurrentThatFlows},
    {"transformer windings fit with their insulation", &transformerWindingsFitWithTheirInsulation},
    {"capacitors rated for their voltage", &capacitorsRatedForTheirVoltage},
    {"resonant capacitors rated for their peak", &resonantCapacitorsRatedForTheirPeak},
    {"diodes rated for their voltage", &diodesRatedForTheirVoltage},
    {"switches rated for their voltage", &switchesRatedForTheirVoltage},
    {"values in their series", &valuesInTheirSeries},
    {"push-pull converter holds its bus", &pushPullHoldsItsBus},
    {"push-pull parts rated for their voltage", &pushPullPartsRatedForTheirVoltage},
    {"push-pull controller decoupled at its pin", &pushPullControllerDecoupledAtItsPin},
    {"push-pull current loop compensated", &pushPullCurrentLoopCompensated},
    {"push-pull switches carry the current limit", &pushPullSwitchesCarryTheCurrentLimit},
    {"push-pull secondary within its rectifier's rating", &pushPullSecondaryWithinItsRectifier},
    {"push-pull input capacitors carry the ripple", &pushPullInputCapacitorsCarryTheRipple},
    {"push-pull transformer's insulation stated", &pushPullTransformerInsulationStated},
    {"push-pull output choke wound", &pushPullOutputChokeWound},
    {"resistors within their dissipation", &resistorsWithinTheirDissipation},
    {"current sense at ignition", &currentSenseAtIgnition},
    {"current limits above their peak", &currentLimitsAboveTheirPeak},
    {"series bus capacitors balanced", &seriesBusCapacitorsBalanced},
    {"bus capacitors at least their rule", &busCapacitorsAtLeastTheirRule},
    {"fuse holds the input current", &fuseHoldsTheInputCurrent},
    {"line chokes carry the input current", &lineChokesCarryTheInputCurrent},
    {"timing gives the designed frequencies", &timingGivesTheDesignedFrequencies},
    {"values as makers write them", &valuesAsMakersWriteThem},
    {"resistors within their working voltage", &resistorsWithinTheirWorkingVoltage},
    {"resistors on the bus rated in the bill", &resistorsRatedInTheBill},
    {"PFC choke rated for its current limit", &pfcChokeRatedForItsLimit},
    {"PFC choke below saturation at its current limit", &pfcChokeBelowSaturationAtItsLimit},
    {"output choke rated for its current limit", &outputChokeRatedForItsLimit},
    {"values read to three figures", &valuesReadToThreeFigures},
    {"varistor suits the line", &varistorSuitsTheLine},
    {"PFC diode rated for its current", &pfcDiodeRatedForItsCurrent},
    {"transformers specified", &transformersSpecified},
    {"resonant choke below saturation at its start-up peak", &resonantChokeBelowSaturationAtItsStartupPeak},
    {"resonant choke rated for its start-up peak", &resonantChokeRatedForItsStartupPeak},
    {"ZCD resistor holds the pin's current", &zcdResistorHoldsThePin},
    {"PFC choke's auxiliary winding arms its detector", &pfcChokeAuxiliaryWindingArmsItsDetector},
    {"PFC choke's strands within twice the skin depth", &pfcChokeStrandsWithinTwiceTheSkinDepth},
    {"PFC choke's gap below its core's limit", &pfcChokeGapBelowItsCoreLimit},
    {"PFC choke's line names its winding", &pfcChokeLineNamesItsWinding},
};

}  // namespace

// Parses T1's text by capture groups: 1 and 2 are the primary halves, 3 and 4 its strands and
// their diameter, 5 the secondary turns, 6 and 7 its strands. "6T+6T 3x0.6mm, 80T" yields 6 turns
// per half, 3 strands of 0.6 mm and 80 turns, with the secondary left at 1 strand and 0 mm. The
// anchors reject any text before or after.
std::optional<WoundTransformer> readWoundTransformer(const QString& bomText) {
  static const QRegularExpression re(
      QStringLiteral("^(\\d+)T\\+(\\d+)T(?: (\\d+)x(\\d+(?:\\.\\d+)?)mm)?, (\\d+)T(?: (\\d+)x(\\d+(?:\\.\\d+)?)mm)?$"));
  const QRegularExpressionMatch m = re.match(bomText);
  // Unequal halves such as 6T+7T are refused, because the result has room for one half-turn count
  // and the checks assume symmetry.
  if (!m.hasMatch() || m.captured(1) != m.captured(2)) return std::nullopt;
  WoundTransformer w;
  w.halfTurns = m.captured(1).toInt();
  w.secondaryTurns = m.captured(5).toInt();
  // The strand groups are optional; when absent, the defaults must stay, as converting an empty
  // capture would set 0 strands and make the density checks divide by zero.
  if (m.hasCaptured(3)) {
    w.primaryStrands = m.captured(3).toInt();
    w.primaryStrandMm = m.captured(4).toDouble();
  }
  if (m.hasCaptured(6)) {
    w.secondaryStrands = m.captured(6).toInt();
    w.secondaryStrandMm = m.captured(7).toDouble();
  }
  return w;
}

// Derives the current from the advanced screen and not from the inductor designer, which keeps it
// an independent figure for the wire check.
double flowingChokeCurrent(RunningApp& a, const QString& ic, int tab) {
  const auto advanced = [&](const char* f) { return a.field(f)->rawValue().toDouble(); };
  // A triangle has an rms of its peak / sqrt 3, and a peak that follows the line's sine brings
  // another 1 / sqrt 2. A 3 A peak thus flows as 1.22 A.
  if (tab != 0) return advanced("max_pfc_current") / std::sqrt(6.0);
  const double c = advanced("CValue");
  // A non-dimming controller has a single run point. For a dimming one "min" is a percentage of
  // pmax: 5 with a pmax of 40 W means 2 W at the minimum.
  if (!ic::isDimmingTarget(ic::targetIndexOf(ic.toStdString())))
    return tankChokeCurrent(advanced("running_lamp_power"), advanced("running_lamp_voltage"),
                            advanced("run_frequency"), c);
  // A dimming tank at its maximum and at its minimum: the larger.
  return std::max(tankChokeCurrent(advanced("pmax"), advanced("vmax"), advanced("max_frequency"), c),
                  tankChokeCurrent(advanced("min") / 100 * advanced("pmax"), advanced("vmin"),
                                   advanced("min_frequency"), c));
}

// Matches the whole reference, unlike the prefix match in tankEqualsOperatingPoint, and returns
// the first hit. The pointer leads into d.parts, so it is valid only while those facts live and
// the vector is unchanged.
const ComponentVariable* billPart(const DesignFacts& d, const char* ref) {
  for (const ComponentVariable& v : d.parts)
    if (v.reference == QLatin1String(ref)) return &v;
  return nullptr;
}

bool dcInput(const DesignFacts& d) { return d.inputKey == QLatin1String("DC24"); }

QStringList designCheckNames() {
  QStringList names;
  for (const NamedCheck& c : kChecks) names << QLatin1String(c.name);
  return names;
}

// Every check runs even after earlier ones failed, and each starts with an empty list, so findings
// are attributed to the right name; one check may contribute several failures.
std::vector<CheckFailure> checkDesign(const DesignFacts& design) {
  std::vector<CheckFailure> failures;
  for (const NamedCheck& c : kChecks) {
    QStringList found;
    c.run(design, found);
    for (const QString& f : found) failures.push_back({QLatin1String(c.name), f});
  }
  return failures;
}

// Looks the inputs up and simulates only on a miss. The returned reference stays valid across
// later calls because std::map does not move its nodes. The size assertion, target plus padding
// and 14 doubles, breaks the build when a field is added, before an incomplete key could merge
// different runs.
const StartupPeaks::Outcome& StartupPeaks::of(const graphs::StartupInputs& in) {
  // Every input of the run is in the key; a field added to the inputs must
  // be added here too.
  static_assert(sizeof(graphs::StartupInputs) == 8 + 14 * sizeof(double));
  // The doubles are compared exactly, so inputs that differ in the last bit get a run of their
  // own.
  std::vector<double> key = {double(in.target), in.tankL,       in.tankC,       in.preheatTime, in.freqStart,
                             in.freqIgnition,   in.deadTime,    in.rampTime,    in.busPreheat,  in.busIgnition,
                             in.busRun,         in.ignitionVoltage, in.freqPreheat, in.freqRun,  in.lampR};
  // A single lookup both finds a known run and reserves an empty Outcome for a new one, which is
  // filled in below.
  auto [it, added] = known_.try_emplace(std::move(key));
  if (!added) {
    ++shared;
    return it->second;
  }
  ++runs;
  QElapsedTimer clock;
  clock.start();
  const graphs::StartupResult r = graphs::simulateStartup(in);
  ms += clock.elapsed();
  Outcome& o = it->second;
  // A failed run leaves both peaks empty and stays in the map with its message, so designs sharing
  // those inputs get the same failure without another attempt.
  if (r.status != graphs::StartupResult::Status::Ok) {
    o.failure = r.message;
    return o;
  }
  const graphs::RunPeaks p = graphs::peaksOf(r);
  o.peakV = p.capacitorV;
  o.peakA = p.chokeA;
  return o;
}

namespace {

// The start-up simulation of the design as the program's start-up graph
// runs it, from the same screens: the highest |VR| over the whole run
// (preheat, sweep and the first of the run), the voltage across the
// resonant capacitor and the lamp.
void simulateStartupPeak(RunningApp& a, DesignFacts& d, StartupPeaks& peaks) {
  const graphs::StartupSources s = a.screens().startupSources();
  graphs::StartupInputs in;
  QString refused;
  // Refused inputs never reach the simulation: the peaks stay empty, and the prefix tells this
  // case from a failure of the simulation itself.
  if (!graphs::readStartupInputs(s, &in, &refused)) {
    d.startupFailure = QStringLiteral("its inputs are refused: ") + refused;
    return;
  }
  const StartupPeaks::Outcome& o = peaks.of(in);
  d.startupPeakV = o.peakV;
  d.startupPeakA = o.peakA;
  d.startupFailure = o.failure;
}

}  // namespace

// Order matters within: the target is read before pfcBusV is chosen by it, and the parts before
// T1's text is looked up in them. The facts keep a pointer to `cores`, so the caller's table must
// outlive them.
DesignFacts readDesignFacts(RunningApp& a, const QString& name, const QString& ic,
                            const std::vector<magnetics::CoreRow>& cores, StartupPeaks* peaks) {
  const auto advanced = [&](const char* f) { return a.field(f)->rawValue().toDouble(); };
  const auto advancedText = [&](const char* f) { return a.field(f)->rawValue().toTextOrEmpty(); };
  DesignFacts d;
  d.name = name;
  d.ic = ic;
  d.inputKey = advancedText("line_input_schematic");
  d.tank = ic != QLatin1String("QL4070");
  d.pfc = advancedText("line_input_pfc") == QLatin1String("yes");
  d.lMh = advanced("LValue");
  d.cNf = advanced("CValue");
  d.busV = std::max(advanced("running_dc_bus_voltage"), advanced("max_dc_bus_voltage"));
  d.maxLineV = advanced("max_input_voltage");
  d.lampsPowerW = advanced("pfc_input_power");
  // Filled by position, so the order must follow the members of Frequencies. The ballast frequency
  // is scaled by 1000 to Hz, the others are taken as they stand.
  d.frequencies = {advanced("run_frequency"), advanced("preheat_frequency"), advanced("ignition_frequency"),
                   advanced("max_frequency"), advanced("ballast_run_frequency") * 1000};
  d.ignitionV = advanced("max_ignition_voltage");
  d.ignitionCurrentA = advanced("ignition_current");
  d.minLineV = advanced("min_input_voltage");
  d.lampPowerW = advanced("running_lamp_power");
  d.lampVoltageV = advanced("running_lamp_voltage");
  d.target = a.app->selection().currentTarget();
  d.cores = &cores;
  // Variables without a reference are not parts and are left out of d.parts; power_total is picked
  // up whether or not it has one.
  for (const ComponentVariable& v : a.screens().componentCalculator().store().variables()) {
    if (!v.reference.isEmpty()) d.parts.push_back(v);
    if (v.variablename == QLatin1String("power_total")) d.powerW = v.value.toDouble();
  }
  d.bill = a.screens().componentCalculator().bomList().lines();

  // Skipped without a tank or without a cache; the peaks and the failure text then all stay empty,
  // which marks the design as not simulated.
  if (d.tank && peaks) simulateStartupPeak(a, d, *peaks);

  FormModel& chokes = a.screens().inductor().form();
  if (d.pfc) {
    d.pfcPeakA = advanced("max_pfc_current");
    d.pfcFrequencyHz = advanced("pfc_frequency") * 1000;
    // A dimming controller is judged at its full-brightness bus, any other at its running bus.
    d.pfcBusV = advanced(ic::isDimmingTarget(d.target) ? "max_dc_bus_voltage" : "running_dc_bus_voltage");
  }
  // The PFC tab's own fields; none (0, "") where the designer has no such field.
  const auto pfcField = [&](const char* f) {
    // These fields may be absent, so a null lookup becomes an empty Value; the readers elsewhere
    // in this function dereference theirs directly and need the field to exist.
    ValueField* field = chokes.field(QLatin1String(f));
    return field ? field->getValue() : Value();
  };
  // No tank means no choke facts at all; otherwise tab 0 is read, and tab 1 as well when there is
  // a PFC stage.
  for (int tab = 0; d.tank && tab < (d.pfc ? 2 : 1); ++tab) {
    const auto out = [&](const char* f) { return chokes.field(QLatin1String(f), tab)->getValue().toDouble(); };
    ChokeFacts k;
    k.tab = tab;
    k.peakCurrentA = out("ind_peakignitioncurrent");
    k.runningCurrentA = out("ind_runningcurrent");
    k.turns = out("ind_numberofturns");
    k.alNh = out("ind_al");
    k.wireMm = out("ind_primarydiameter");
    k.fluxFieldMt = out("ind_peakfluxdensity");
    k.gapMm = out("ind_gapsize");
    k.core = chokes.combo(QStringLiteral("ind_comboCore"), tab)->text();
    if (tab == 1) {
      // At least one strand, since an absent or empty field would otherwise give 0 and the density
      // checks divide by the count.
      k.strands = std::max(1, static_cast<int>(pfcField("ind_pfcstrands").toDouble()));
      k.auxTurns = pfcField("ind_auxturns").toDouble();
      k.auxWireMm = pfcField("ind_auxdiameter").toDouble();
      k.winding = pfcField("ind_pfcwinding").toTextOrEmpty();
    }
    k.flowingCurrentA = flowingChokeCurrent(a, ic, tab);
    d.chokes.push_back(k);
  }

  // d.transformer stays empty unless the design allows a transformer, and the transformer checks
  // here return at once on that.
  if (advancedText("allow_transformer") == QLatin1String("yes")) {
    FormModel& tf = a.screens().transformer().form();
    const auto out = [&](const char* f) { return tf.field(QLatin1String(f))->getValue().toDouble(); };
    TransformerFacts t;
    t.minInputV = out("tfr_inputvoltage");
    // Keeps the highest input from falling below the designer's lowest one, so the flux check sees
    // the larger of the two.
    t.maxInputV = std::max(d.maxLineV, t.minInputV);
    t.outputV = out("tfr_outputvoltage");
    t.frequencyKHz = out("tfr_runfrequency");
    t.fluxField = out("tfr_peakfluxdensity");
    t.fluxFieldUnits = tf.field(QStringLiteral("tfr_peakfluxdensity"))->baseUnits();
    t.primaryCurrentA = out("tfr_primarycurrent");
    // Output power over the bus voltage with a factor of 0.9: 100 W at 400 V gives 100 / 360 =
    // 0.278 A.
    t.secondaryCurrentA = out("tfr_totalballastpower") / (0.9 * t.outputV);
    t.primaryWireMm = out("tfr_primarydiameter");
    t.secondaryWireMm = out("tfr_secondarydiameter");
    t.core = tf.combo(QStringLiteral("tfr_ComboCore"))->text();
    // Without a T1 in the parts the text stays empty, which readWoundTransformer rejects and
    // transformerByFaraday reports.
    for (const ComponentVariable& v : d.parts)
      if (v.reference == QLatin1String("T1")) t.bomText = v.value.toTextOrEmpty();
    d.transformer = t;
  }
  return d;
}

}  // namespace orv::test
