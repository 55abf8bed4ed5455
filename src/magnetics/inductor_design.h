#pragma once
// Sizing of one choke: wire from the running current, then a core and an air
// gap from the core table on which the winding fits the coil former and the
// peak flux stays below the limit (at the most current the choke's
// protection lets through, where it has one above the peak). Four modes, by what the user fixed:
//   A  core and gap free   first core (ascending winding area) whose gap
//                          search fits the winding with B < 0.3 T
//   B  core fixed          gap search on that core
//   C  gap fixed           first core that fits at that gap with B < 0.3 T
//   D  both fixed          fit test only
// The gap search steps 0, 0.1, 0.2 ... mm (accumulated in double) while the
// winding fits and the gap stays within the core's maximum, then steps back
// once when it broke either limit, so the gap found is always one the core
// takes. A winding that does not fit is a failure, never a design.
//
// A gap within one step of the core's maximum is at the core's limit: the
// fringing field round the gap reaches into the winding, and the core holds
// the flux only as far as its gap can be ground. A choke designed clear of
// the limit (the PFC choke) has its free-core search stop two steps below
// the maximum, so that a core whose flux needs the limit is passed over for
// the next; on a fixed core the search runs to the maximum as before and a
// gap at the limit is said as a warning, the design standing.
//
// The PFC choke, given its switching frequency, is wound in parallel
// strands where one wire would be thicker than twice the skin depth there
// (design::strandedWire), and, given its bus and highest line, carries the
// auxiliary winding into the controller's zero-current detector
// (ic::zcd::auxTurns) in the smallest wire: the coil former takes both
// windings.
//
// Pure: inputs in, result out; every formula runs on checked numbers, so a
// zero or missing figure is the calculation-error message, never inf or NaN.
#include <QString>
#include <vector>

#include "core/checked_num.h"
#include "core/value.h"
#include "magnetics/core_table.h"

namespace orv::magnetics {

namespace inductor_msg {
inline constexpr const char* kCalculationError = "Inductor Calculation error";
inline constexpr const char* kNoSolution = "No Solution Found";
inline constexpr const char* kNoGap = "You must specify a valid Gap Size";
inline constexpr const char* kGapTooLarge = "Gap too Large !";
inline constexpr const char* kNoCoreLargeEnough = "No Core Large enough in database !";
inline constexpr const char* kDoesNotFit =
    "Try a Larger Core or Smaller Gap, or reducing the Running Current";
inline constexpr const char* kFluxTooHigh =
    "Warning! Peak Flux Density is too high, try a larger core or gap !";
inline constexpr const char* kGapAtLimit =
    "Warning! The gap is at the largest this core takes, try a larger core !";
}  // namespace inductor_msg

struct InductorInputs {
  Value inductanceMh;    // mH
  Value peakCurrent;     // A peak
  Value runningCurrent;  // A rms
  // The most current the choke carries (A peak), where it is more than the
  // peak: the PFC choke's up to the highest trip of its switch's current
  // limit (ic::pfcLimitCurrent), the resonant choke's in the start-up the
  // program simulates. The flux is held below the limit at it and reported
  // there. Empty: the peak current.
  Value limitCurrent;
  bool coreFixed = false;
  QString coreName;      // the core box text (used when coreFixed)
  bool gapFixed = false;
  Value gapMm;           // the gap field (used when gapFixed); Empty when the field is empty
  // The switching frequency (Hz) the main winding carries its current at:
  // where given, it is wound in strands no thicker than twice the skin
  // depth there. Empty: one wire.
  Value frequencyHz;
  // The PFC choke's bus (V) and highest line (V rms): where both are given
  // the choke carries the auxiliary winding into the zero-current detector.
  // Empty: no auxiliary winding.
  Value busV, maxLineV;
  // The gap stays a step below the core's largest (see above).
  bool clearOfGapLimit = false;
};

struct InductorResult {
  bool ok = false;
  QString message;     // the failure; or, with ok, the flux warning (or "")
  int coreRow = -1;    // the last row taken (the core box shows it), -1 for none
  // Written when ok:
  double gapMm = 0;
  double alNh = 0;     // whole part of AL in nH
  float turns = 0;
  double wireMm = 0;   // after the 0.2 mm minimum; of one strand
  int strands = 1;     // parallel strands of wireMm in the main winding
  // The auxiliary winding; 0 turns where the inputs ask for none.
  float auxTurns = 0;
  double auxWireMm = 0;
  // The gap found is within a step of the core's maximum.
  bool gapAtLimit = false;
  double fluxMt = 0;   // whole part of B in mT, at the limit current where given
  double fluxCurrentA = 0;  // the current B is at: the higher of the peak and the limit current
  // The untruncated figures behind them.
  double al = 0;       // H per turn^2
  double fluxT = 0;
  float windingNeed = 0;  // mm^2
};

// The wire: A = I/5 mm^2, d = sqrt(4A/pi) rounded up to 0.1 mm, at least
// 0.2 mm, so the running current sees at most 5 A/mm^2; w = pi d^2 is the
// area one turn of that wire takes.
struct Wire {
  double diameterMm = 0;  // of one strand
  double turnArea = 0;    // of all strands
  int strands = 1;
};
Wire wireFor(double runningCurrentA);
// The same wire in parallel strands no thicker than twice the skin depth at
// the frequency (Hz) the current flows at.
Wire wireFor(double runningCurrentA, double frequencyHz);

// The winding as a winder reads it: "82T 2x0.6mm, aux 8T 0.2mm", a single
// wire "82T 0.8mm"; no auxiliary part where the result has none.
QString windingText(const InductorResult& r);

// The running currents the chokes are wound for: the rms current that
// flows in them, so that the wire's 5 A/mm^2 holds for it.
//
// One run point of the tank: the lamp (power P at the peak voltage Vpk)
// across the resonant capacitor C, both fed by the series choke at the run
// frequency f.
struct RunPoint {
  Value lampPowerW, lampVoltagePk, frequencyHz, capacitanceNf;
};
// The tank's choke carries the lamp's current (a resistance taking P at
// Vpk: sqrt 2 P / Vpk rms) and the capacitor's across the same voltage
// (Vpk / sqrt 2 x 2 pi f C), at right angles: the rms of the two in
// quadrature. The lamp and the capacitor alone, without the capacitor's
// share, would leave the wire a fifth too thin at a typical run point.
// Raises VbError for a zero lamp voltage.
Num tankChokeCurrent(const RunPoint& run);
// A transition-mode PFC choke runs a triangle from zero to the envelope
// Ipk |sin wt| in every switching period, Ipk |sin wt| / sqrt 3 rms; over
// the line cycle that is Ipk / sqrt 6. (The mean of the triangle, Ipk / 2
// sqrt 2, is a seventh lower.)
Num pfcChokeCurrent(Num peakA);

// The design of one choke.
InductorResult designInductor(const InductorInputs& in, const std::vector<CoreRow>& cores);

}  // namespace orv::magnetics
