#pragma once
// The 24 V input's output choke LOUT, between the push-pull converter's
// rectifier and the bus, designed with the chokes' rules (inductor_design.h,
// core and gap free): its inductance holds the ripple at the highest input
// to its share of the bus current (ic::push_pull::outputInductance), its
// wire carries the bus current with that ripple on it at 5 A/mm^2, and its
// core stays below 0.3 T at the most it carries: RS's highest trip through
// T1 while the bus capacitor charges (ic::push_pull::outputChokeLimit), for
// the RS the component calculation picks, the limit's rule matched to E24
// as its bill row forces. The bill's LOUT line carries what the winder
// needs: the core, the turns, the wire and the gap ("E 25/13/7 356T 0.2mm
// gap 0.4mm"), beside the inductance and the current it is rated at.
//
// Pure: inputs in, result out; a zero voltage or frequency, or a current
// that comes out as none, is the calculation-error message.
#include <QString>
#include <optional>
#include <vector>

#include "magnetics/core_table.h"
#include "magnetics/inductor_design.h"

namespace orv::magnetics {

namespace output_choke_msg {
inline constexpr const char* kCalculationError = "Output Choke Calculation error";
}  // namespace output_choke_msg

struct OutputChokeInputs {
  double primaryCurrent = 0;  // A, the transformer designer's Ip = P / (0.9 Vmin)
  double inputVoltage = 0;    // V, the lowest supply
  double maxInputVoltage = 0; // V, the highest (below the lowest, the lowest)
  double busVoltage = 0;      // V
  double frequencyHz = 0;     // each switch's
};

struct OutputChokeResult {
  bool ok = false;
  QString message;         // the failure
  QString core;            // the core's name in the table
  // Written when ok:
  double inductanceH = 0;  // as the bill's LOUT line has it
  double senseOhms = 0;    // the RS the limit is that of (its E24 value)
  double limitA = 0;       // the most LOUT carries, RS's highest trip through T1
  double peakA = 0;        // its peak at full load
  double rmsA = 0;         // what its wire carries
  InductorResult winding;  // turns, AL, gap, wire, flux at limitA
  QString bomValue;        // "E 25/13/7 356T 0.2mm gap 0.4mm"
};

OutputChokeResult designOutputChoke(const OutputChokeInputs& in, const std::vector<CoreRow>& cores);

// What the bill's LOUT line names of the winding: the core, the turns, the
// wire and the gap; nothing when the text is no such winding.
struct OutputChokeWinding {
  QString core;
  int turns = 0;
  double wireMm = 0;
  double gapMm = 0;
};
std::optional<OutputChokeWinding> readOutputChokeWinding(const QString& text);

}  // namespace orv::magnetics
