/*
 * Turns the converter's figures into a wound choke and its bill text, and reads such a text back.
 * The inductance comes first, because the sense resistor, and through it the current limit, as
 * well as the peak and rms currents, depend on it. A VbError raised on the way becomes the
 * result's message.
 */
#include "magnetics/output_choke_design.h"

#include <QRegularExpression>

#include "catalogue/ic/model_support.h"
#include "catalogue/ic/push_pull.h"
#include "core/checked_num.h"

namespace orv::magnetics {

namespace pp = ic::push_pull;

namespace {

QString general(double x) { return Value(x).toText(); }

}  // namespace

OutputChokeResult designOutputChoke(const OutputChokeInputs& in, const std::vector<CoreRow>& cores) {
  OutputChokeResult r;
  try {
    const Num ip = in.primaryCurrent, vmin = in.inputVoltage, vbus = in.busVoltage, f = in.frequencyHz;
    // A highest input left at 0 falls back to the lowest: 21 V and 0 V give 21 V.
    const Num vmax = in.maxInputVoltage > in.inputVoltage ? in.maxInputVoltage : in.inputVoltage;
    if (!(ip > 0) || !(vmin > 0) || !(vbus > 0) || !(f > 0))
      throw VbError(VbError::InvalidCall, QStringLiteral("The converter's current, voltages or frequency are not above 0"));
    const Num l = pp::outputInductance(ip, vmin, vmax, vbus, f);
    // The RS the component calculation picks for this choke, so that the
    // core holds the field at the limit that RS sets.
    const Num rs = ic::detail::nearestE24Resistor(pp::senseResistor(ip, l, vmin, vbus, f));
    const Num limit = pp::outputChokeLimit(rs, vmin, vbus);
    const Num peak = pp::outputChokePeak(ip, vmin, vmax, vbus, f, l);
    const Num rms = pp::outputChokeRms(ip, vmin, vmax, vbus, f, l);
    r.inductanceH = l.v();
    r.senseOhms = rs.v();
    r.limitA = limit.v();
    r.peakA = peak.v();
    r.rmsA = rms.v();
    InductorInputs c;
    c.inductanceMh = Value((l * 1000).v());
    c.peakCurrent = Value(peak.v());
    c.runningCurrent = Value(rms.v());
    c.limitCurrent = Value(limit.v());
    r.winding = designInductor(c, cores);
    // Taken before the ok test, so a failed winding that has a core row still names its core.
    if (r.winding.coreRow >= 0) r.core = cores[static_cast<size_t>(r.winding.coreRow)].name;
    if (!r.winding.ok) {
      r.message = QString::fromLatin1(output_choke_msg::kCalculationError) + QStringLiteral("¬") + r.winding.message;
      return r;
    }
    // The spacing and units must match the pattern in readOutputChokeWinding, or the text no
    // longer reads back.
    r.bomValue = QStringLiteral("%1 %2T %3mm gap %4mm")
                     .arg(r.core, general(r.winding.turns), general(r.winding.wireMm), general(r.winding.gapMm));
    r.ok = true;
    return r;
  } catch (const VbError& e) {
    // Figures stored before the throw stay in the result, so callers go by ok.
    r.ok = false;
    r.message = QString::fromLatin1(output_choke_msg::kCalculationError) + QStringLiteral("¬Error : ") + e.description();
    return r;
  }
}

std::optional<OutputChokeWinding> readOutputChokeWinding(const QString& text) {
  // The core name may hold spaces: "E 25/13/7 356T 0.2mm gap 0.4mm" splits into "E 25/13/7", 356,
  // 0.2 and 0.4.
  static const QRegularExpression re(
      QStringLiteral("^(\\S(?:.*\\S)?) (\\d+)T (\\d+(?:\\.\\d+)?)mm gap (\\d+(?:\\.\\d+)?)mm$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  return OutputChokeWinding{m.captured(1), m.captured(2).toInt(), m.captured(3).toDouble(), m.captured(4).toDouble()};
}

}  // namespace orv::magnetics
