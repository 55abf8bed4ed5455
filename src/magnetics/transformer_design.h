#pragma once
// Sizing of the push-pull transformer of a low-voltage DC ballast: primary
// and secondary currents and wires from the power, the first core (ascending
// winding area) whose coil former takes both windings, or the fixed core.
//
// The primary turns are the larger of two counts: the magnetising-current
// rule N = B Ae / (Imag AL), and Faraday's law for a square-wave push-pull,
// where each primary half carries the input for half a period and so swings
// its flux up to B = V / (4 f Nhalf Ae): at the highest input voltage and the
// switching frequency each half gets at least the turns that keep the peak
// under the flux field. The primary is centre-tapped, so its count is even
// before the secondary turns and the winding fit are computed from it. The
// secondary makes the output from the lowest input at the duty the
// regulated converter is designed for there (catalogue/ic/push_pull.h), and
// the fit uses the copper of the wire actually wound: the ratio, the fit and
// the flux hold for the winding that is specified. The fit leaves room for
// the wire's enamel and the insulation between layers and windings: the
// bare copper takes at most 0.35 of the coil former. A wire thicker than
// twice the skin depth at the switching frequency is wound as parallel
// strands, which the bill-of-materials text names ("8T+8T 5x0.6mm, 160T").
//
// Pure: inputs in, result out, on checked numbers; a zero voltage or
// frequency, a zero or missing core figure or a turn count beyond 16 bits is
// the calculation-error message.
#include <QString>
#include <vector>

#include "core/value.h"
#include "magnetics/core_table.h"
#include "magnetics/design_constants.h"

namespace orv::magnetics {

namespace transformer_msg {
inline constexpr const char* kCalculationError = "Transformer Calculation error";
inline constexpr const char* kDoesNotFit =
    "Windings cannot fit this core size, larger core size required";
}  // namespace transformer_msg

struct TransformerInputs {
  float inputVoltage = 0;     // V, the lowest supply: currents and turns ratio
  float maxInputVoltage = 0;  // V, the highest supply: the flux (below the lowest, the lowest counts)
  float power = 0;            // W, whole ballast
  float outputVoltage = 0;    // V
  float magnetisingCurrent = 0;  // A
  float frequencyKHz = 0;     // the switching frequency, kHz
  Value peakFluxMt;           // the flux field, mT
  bool coreFixed = false;
  QString coreName;
};

struct TransformerResult {
  bool ok = false;
  QString message;
  int coreRow = -1;  // the last row taken
  // Written when ok:
  double alNh = 0;             // whole part, nH
  float primaryCurrent = 0;    // A
  int primaryTurns = 0;        // both halves, even
  float secondaryTurns = 0;    // not rounded
  float primaryWireMm = 0;      // of one strand
  float secondaryWireMm = 0;
  int primaryStrands = 1;       // parallel strands of a winding
  int secondaryStrands = 1;
  double copperFill = 0;        // bare copper of both windings / former area
  double primaryInductanceMh = 0;
  float ratioFactor = 1;       // Np / Ns x 0.68, of the final turns
  QString primaryTurnsText;    // "30+30"
  QString bomValue;            // "30T+30T, 12T"; a stranded winding "8T+8T 5x0.6mm, 160T"
  float windingNeed = 0;       // mm^2
  double peakFluxT = 0;        // at the highest input, by Faraday's law
};

// 0.1 x P / (0.9 Vin), the quotient in single precision; raises VbError for
// a zero input voltage.
float magnetisingCurrent(float power, float inputVoltage);

// The wire for a current at 5 A/mm^2, rounded up to 0.1 mm, at least 0.2 mm.
float transformerWireMm(float current);

// A winding's wire: a single wire, or where that would be thicker than twice
// copper's skin depth at the switching frequency (the current then leaves
// its middle unused), the fewest parallel strands, each at 5 A/mm^2 of its
// share, that are no thicker.
// The rule both designers wind by (design::strandedWire).
using TransformerWinding = design::StrandedWire;
TransformerWinding transformerWinding(float current, double frequencyHz);

// The wire of each winding as the bill of materials asks for it: "5x0.6"
// for five parallel strands of 0.6 mm (the strands of the designer's text
// "9T+9T 5x0.6mm, 225T"), else the one wire's diameter as given. A text
// that is no such winding leaves both as given.
struct WoundWires {
  QString primary, secondary;
};
WoundWires woundWires(const QString& bomValue, const QString& primaryMm, const QString& secondaryMm);

TransformerResult designTransformer(const TransformerInputs& in, const std::vector<CoreRow>& cores);

}  // namespace orv::magnetics
