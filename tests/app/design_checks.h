#pragma once
// Engineering checks on one calculated design, as a bench engineer would
// make them before ordering parts: the bill of materials' tank equals the
// operating point's L and C; every capacitor, diode and switch carries at
// most 80 % of its voltage rating at its highest stress (bom_checks.h);
// every choke stays under 0.3 T at its peak current as wound and its wire
// under 5 A/mm^2; the push-pull transformer stays under
// its flux field at the highest input (Faraday's law) with a secondary that
// makes the bus; every resistor and capacitor has a value of the series its
// tolerance implies; the resistors whose dissipation the design fixes stay
// within half their rating, the half-bridge's current sense meets the
// controller's threshold at the ignition current and the PFC and push-pull
// current limits trip above their peak (resistor_checks.h); the resistors
// that hold the bus or the line stay within their working voltage, the PFC
// choke is rated for and stays below saturation at the highest trip of its
// current limit, and the values read as makers write them (bench_checks.h).
//
// The checks are a pure function of a design's results (its bill-of-materials
// variables and the designers' outputs), so any walk over the catalogue can
// call them once per design.
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "components/bom_list.h"
#include "components/variable_store.h"
#include "graphs/startup_simulation.h"
#include "magnetics/core_table.h"

namespace orv::test {

struct RunningApp;

// One choke as the inductor designer wound it (one tab).
struct ChokeFacts {
  int tab = 0;             // 0 resonant, 1 PFC
  double peakCurrentA = 0;
  double runningCurrentA = 0;
  double turns = 0;
  double alNh = 0;
  double wireMm = 0;       // of one strand
  int strands = 1;         // parallel strands of wireMm (the PFC choke's)
  double fluxFieldMt = 0;  // the designer's "Peak Flux Density" (whole mT)
  double gapMm = 0;
  QString core;
  // The PFC choke's auxiliary winding into the zero-current detector (0
  // turns where the designer gives none) and its winding as the bill
  // names it.
  double auxTurns = 0, auxWireMm = 0;
  QString winding;
  // The rms current that flows in it, worked out here from the operating
  // point: the lamp's and the resonant capacitor's currents in quadrature
  // (at each dimming point), or the PFC triangle's Ipk / sqrt 6.
  double flowingCurrentA = 0;
};

// The push-pull transformer as designed and as the bill of materials names it.
struct TransformerFacts {
  double minInputV = 0, maxInputV = 0;
  double outputV = 0;
  double frequencyKHz = 0;
  double fluxField = 0;       // the field's number
  QString fluxFieldUnits;     // the unit its label shows
  double primaryCurrentA = 0, secondaryCurrentA = 0;
  double primaryWireMm = 0, secondaryWireMm = 0;
  QString core;
  QString bomText;            // T1's value: "6T+6T, 80T", stranded "6T+6T 3x0.6mm, 80T"
};

// T1's value text read back: turns, and the strands where a winding has more
// than one. Nothing when the text is no push-pull winding.
struct WoundTransformer {
  int halfTurns = 0, secondaryTurns = 0;
  int primaryStrands = 1, secondaryStrands = 1;
  double primaryStrandMm = 0, secondaryStrandMm = 0;  // 0 where the text names none
};
std::optional<WoundTransformer> readWoundTransformer(const QString& bomText);

struct DesignFacts {
  QString name;               // "IC / input / lamp / configuration"
  QString ic;
  QString inputKey;           // line_input_schematic
  int target = -1;            // the IC's target index (its model's members)
  bool tank = true;           // a resonant tank (every IC but the halogen transformer)
  bool pfc = false;           // a boost PFC stage regulates the bus
  double lMh = 0, cNf = 0;    // the operating point's L and C
  double busV = 0;            // the design's DC bus (the higher of its run and MAX% buses)
  double maxLineV = 0;        // highest line (rms, or the battery's DC)
  double lampsPowerW = 0;     // the lamps' power, all lamps together
  // The operating point's frequencies (Hz); max is the dimming ICs' full
  // brightness.
  struct Frequencies {
    double runHz = 0, preheatHz = 0, ignitionHz = 0, maxHz = 0;
    double ballastHz = 0;  // the fixed-frequency ICs' run frequency (the halogen converter's)
  } frequencies;
  double ignitionV = 0;       // highest ignition voltage (peak)
  double powerW = 0;          // the ballast's power as the rules take it (power_total)
  // The start-up simulation's highest voltage across the resonant capacitor
  // (V, the lamp's), as the program's own start-up graph shows it; empty
  // when the design was not simulated, a message when the simulation failed.
  std::optional<double> startupPeakV;
  // The highest current through the resonant choke over the same run (A,
  // |IL|); empty as startupPeakV is.
  std::optional<double> startupPeakA;
  QString startupFailure;
  // The figures the resistors' checks read (resistor_checks.h).
  double ignitionCurrentA = 0;  // one tank's ignition current (peak)
  double minLineV = 0;          // lowest line (rms, or the battery's DC)
  double pfcPeakA = 0;          // the PFC choke's peak at the lowest line; 0 without PFC
  double pfcFrequencyHz = 0;    // the PFC stage's switching frequency; 0 without PFC
  double pfcBusV = 0;           // the bus the PFC stage regulates (a dimming IC's at full brightness)
  double lampPowerW = 0;        // the running lamp power (the halogen transformer's load)
  double lampVoltageV = 0;      // the running lamp voltage (peak, one lamp's)
  std::vector<components::ComponentVariable> parts;  // the bill of materials' variables
  std::vector<components::BOMLine> bill;             // the bill of materials as it reads
  std::vector<ChokeFacts> chokes;
  std::optional<TransformerFacts> transformer;
  const std::vector<magnetics::CoreRow>* cores = nullptr;
};

// A figure as the checks' lines write it, to four significant digits.
inline QString num(double x) { return QString::number(x, 'g', 4); }

// The bill's part of that reference; nothing when the design has none.
const components::ComponentVariable* billPart(const DesignFacts& d, const char* ref);
// The 24 V battery input, whose push-pull converter makes the bus.
bool dcInput(const DesignFacts& d);

// What one check found wrong: the check's name and the part with its figures.
struct CheckFailure {
  QString check;
  QString text;
};

// The start-up simulation's peaks across the resonant capacitor, by the
// simulation's inputs: the designs that share them (one tank on one bus
// behind several line inputs) share one run.
class StartupPeaks {
 public:
  struct Outcome {
    std::optional<double> peakV;
    std::optional<double> peakA;  // the resonant choke's, |IL|
    QString failure;  // why there is no peak
  };
  const Outcome& of(const graphs::StartupInputs& in);
  int runs = 0, shared = 0;
  long long ms = 0;  // spent simulating

 private:
  std::map<std::vector<double>, Outcome> known_;
};

// The checks in table order, by name.
QStringList designCheckNames();

std::vector<CheckFailure> checkDesign(const DesignFacts& design);

// The rms current that flows in a choke of the design the running program
// has just calculated (tab 0 the tank's, 1 the PFC choke), from the
// operating point on the advanced screen.
double flowingChokeCurrent(RunningApp& app, const QString& ic, int tab);

// The facts of the design the running program has just calculated, its
// start-up simulated through `peaks` when given.
DesignFacts readDesignFacts(RunningApp& app, const QString& name, const QString& ic,
                            const std::vector<magnetics::CoreRow>& cores, StartupPeaks* peaks = nullptr);

}  // namespace orv::test
