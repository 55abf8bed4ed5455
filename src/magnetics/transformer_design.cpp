#include "magnetics/transformer_design.h"

#include <QRegularExpression>

#include "catalogue/ic/push_pull.h"
#include "core/checked_num.h"
#include "core/vbnum.h"
#include "magnetics/design_constants.h"

namespace orv::magnetics {

using namespace design;
namespace msg = transformer_msg;

namespace {

constexpr double kEfficiency = 0.9;
constexpr double kMagnetisingShare = 0.1;
constexpr double kRatioScale = 0.68;
// The bare copper of both windings takes at most this share of the coil
// former. Round enamelled wire laid in layers leaves about a third of its
// layer empty, the enamel of the thin secondary wire is a fifth of its
// section, and the secondary's 400..560 V ask for tape between its layers
// and between it and the primary, with margins at the flanges: the
// fractions of copper that a former takes when it is wound this way are
// 0.35..0.40. A fit of (2 Np Ap + Ns As) / 0.8 let the copper fill up to
// 0.57 of the former, which cannot be wound. The insulation this leaves
// room for is the one T1's bill of materials names for the winder
// (ic::push_pull::kTransformerInsulation).
constexpr double kCopperFill = 0.35;
QString general(double x) { return Value(x).toText(); }

// The copper of one turn of a wire, mm^2.
Num copper(Num diameterMm) { return Num(kPi) / 4 * sq(diameterMm); }

// The turns of one primary half that keep a square-wave push-pull's flux
// at or under b (T) at the voltage v across the half and frequency f (Hz):
// B = V / (4 f N Ae), rounded up to a whole turn.
int faradayHalfTurns(Num v, Num f, Num b, Num ae) {
  const Num exact = v / (4 * f * b * ae);
  Num n = wholePart(exact);
  if (n < exact) n = n + 1;
  return vb::cint(n.v());
}

// "5x0.6mm" for a stranded winding, "" for a single wire.
QString strandsText(const TransformerWinding& w) {
  if (w.strands <= 1) return QString();
  return QStringLiteral(" %1x%2mm").arg(general(w.strands), Value(w.diameterMm).toText());
}

}  // namespace

WoundWires woundWires(const QString& bomValue, const QString& primaryMm, const QString& secondaryMm) {
  static const QRegularExpression re(
      QStringLiteral("^\\d+T\\+\\d+T(?: (\\d+)x(\\d+(?:\\.\\d+)?)mm)?, \\d+T(?: (\\d+)x(\\d+(?:\\.\\d+)?)mm)?$"));
  const QRegularExpressionMatch m = re.match(bomValue);
  WoundWires w{primaryMm, secondaryMm};
  if (!m.hasMatch()) return w;
  if (m.hasCaptured(1)) w.primary = m.captured(1) + QLatin1Char('x') + m.captured(2);
  if (m.hasCaptured(3)) w.secondary = m.captured(3) + QLatin1Char('x') + m.captured(4);
  return w;
}

TransformerWinding transformerWinding(float current, double frequencyHz) {
  return strandedWire(Num(current), Num(frequencyHz));
}

float magnetisingCurrent(float power, float inputVoltage) {
  const Num q = f32(Num(power) / (Num(inputVoltage) * kEfficiency));
  return static_cast<float>(f32(kMagnetisingShare * q).v());
}

float transformerWireMm(float current) { return toFloat(wireDiameterMm(current)); }

TransformerResult designTransformer(const TransformerInputs& in, const std::vector<CoreRow>& cores) {
  TransformerResult r;
  try {
    const Num vin = in.inputVoltage, p = in.power, vout = in.outputVoltage;
    const Num vmax = in.maxInputVoltage > in.inputVoltage ? in.maxInputVoltage : in.inputVoltage;
    const Num f = Num(in.frequencyKHz) * 1000;
    const Num ip = f32(p / (kEfficiency * vin));
    const Num is = f32(p / (kEfficiency * vout));
    const Num imag = in.magnetisingCurrent;
    const Num b = Num(in.peakFluxMt.toDouble()) / 1000;
    // No flux or no frequency is no transformer (and would divide by zero).
    if (!(b > 0)) throw VbError(VbError::InvalidCall, QStringLiteral("The peak flux density is not above 0"));
    if (!(f > 0)) throw VbError(VbError::InvalidCall, QStringLiteral("The run frequency is not above 0"));
    // Each winding in strands no thicker than twice the skin depth; the
    // fit counts the copper of every strand.
    const TransformerWinding wp = transformerWinding(static_cast<float>(ip.v()), f.v());
    const TransformerWinding ws = transformerWinding(static_cast<float>(is.v()), f.v());
    const Num ap = f32(wp.strands * copper(wp.diameterMm)), as = f32(ws.strands * copper(ws.diameterMm));

    int row = 0;
    if (in.coreFixed) {
      row = findCore(cores, in.coreName);
      if (row < 0)
        throw VbError(VbError::InvalidCall,
                      QStringLiteral("The fixed core '%1' is not in the core table (or was left out)").arg(in.coreName));
    }
    if (row >= static_cast<int>(cores.size()))
      throw VbError(VbError::InvalidCall, QStringLiteral("The core table holds no core a design can take"));

    Num al, ae, ns, need;
    int np = 0;
    CoreFigures core;
    for (;;) {
      r.coreRow = row;
      core = figuresOf(cores[static_cast<size_t>(row)]);
      al = kMuInitial * kMu0Scaled / Num(core.cf) / 1e9;
      ae = Num(core.ae) / 1e6;
      np = vb::cint((b * ae / (imag * al)).v());
      // No turns (or a negative flux) is no transformer.
      if (np <= 0) throw VbError(VbError::InvalidCall, QStringLiteral("The design gives no primary turns"));
      // A centre-tapped primary: even before anything is computed from it.
      if (np % 2 != 0) np = vb::cint(static_cast<double>(np) + 1);
      // Without enough turns per half the core saturates at the highest
      // input, whatever the magnetising current asks for.
      const int half = faradayHalfTurns(vmax, f, b, ae);
      if (np < 2 * half) np = vb::cint(2.0 * half);
      // The converter regulates its bus (U2 lowers the duty as the battery
      // rises), so the secondary makes the bus at the lowest input at the
      // duty the converter is designed for there; at a full square wave the
      // controller's dead time would leave the bus short at that input.
      ns = f32(Num(np) * vout / (2 * vin * ic::push_pull::kDesignDuty));
      // The copper of both primary halves (np turns in all) and of the
      // secondary.
      need = f32((Num(np) * ap + ns * as) / kCopperFill);
      ++row;
      if (in.coreFixed || row >= static_cast<int>(cores.size()) || need < core.windingArea) break;
    }
    r.windingNeed = static_cast<float>(need.v());
    if (!(need < core.windingArea)) {
      r.message = QString::fromLatin1(msg::kDoesNotFit);
      return r;
    }
    const float ratio = static_cast<float>(f32(Num(np) / ns * kRatioScale).v());
    const int half = np / 2;
    r.alNh = wholePart(al * 1e9).v();
    r.primaryCurrent = static_cast<float>(ip.v());
    r.primaryInductanceMh = (f32(sq(Num(np))) * al * 1000).v();
    r.primaryTurns = np;
    r.primaryTurnsText = general(half) + QLatin1Char('+') + general(half);
    r.secondaryTurns = static_cast<float>(ns.v());
    r.primaryWireMm = wp.diameterMm;
    r.secondaryWireMm = ws.diameterMm;
    r.primaryStrands = wp.strands;
    r.secondaryStrands = ws.strands;
    r.copperFill = (need * kCopperFill / Num(core.windingArea)).v();
    r.ratioFactor = ratio;
    r.bomValue = general(half) + QStringLiteral("T+") + general(half) + QLatin1Char('T') + strandsText(wp) +
                 QStringLiteral(", ") + general(wholePart(ns).v()) + QLatin1Char('T') + strandsText(ws);
    r.peakFluxT = (vmax / (4 * f * Num(half) * ae)).v();
    r.ok = true;
    return r;
  } catch (const VbError& e) {
    r.ok = false;
    r.message = withReason(msg::kCalculationError, cores, r.coreRow, QStringLiteral("Error : ") + e.description());
    return r;
  }
}

}  // namespace orv::magnetics
