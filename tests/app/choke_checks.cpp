#include "choke_checks.h"

#include <QRegularExpression>

#include "design_checks.h"

namespace orv::test {

using components::ComponentVariable;

namespace {

constexpr double kFluxLimitT = 0.3;

// The core's Ae (m^2) of a choke; nothing (told) for a core the table lacks.
std::optional<double> areaOf(const DesignFacts& d, const ChokeFacts& k, const QString& name, QStringList& out) {
  const int row = d.cores ? magnetics::findCore(*d.cores, k.core) : -1;
  if (row < 0) {
    out << QString("%1 on core \"%2\", which the table lacks").arg(name, k.core);
    return std::nullopt;
  }
  return (*d.cores)[static_cast<size_t>(row)].ae.toDouble() * 1e-6;
}

}  // namespace

std::optional<double> peakAmpsIn(const QString& text) {
  static const QRegularExpression re(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*Apk"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toDouble();
}

void resonantChokeBelowSaturationAtItsStartupPeak(const DesignFacts& d, QStringList& out) {
  if (!d.startupPeakA) return;
  for (const ChokeFacts& k : d.chokes) {
    if (k.tab != 0) continue;
    const std::optional<double> ae = areaOf(d, k, QStringLiteral("resonant choke"), out);
    if (!ae) continue;
    const double flux = k.turns * k.alNh * 1e-9 * *d.startupPeakA / *ae;
    // The field shows the flux cut to a whole mT, from an AL cut to a whole
    // nH; a field below the flux at the start-up peak shows a lower current's.
    if (!(flux < kFluxLimitT) || flux > (k.fluxFieldMt + 1) / 1000)
      out << QString("resonant choke: %1 turns on %2 (AL %3 nH) at %4 A, the start-up peak (%5 A at ignition), reach "
                     "%6 mT (its field %7 mT)")
                 .arg(num(k.turns), k.core, num(k.alNh), num(*d.startupPeakA), num(k.peakCurrentA), num(flux * 1000),
                      num(k.fluxFieldMt));
  }
}

void resonantChokeRatedForItsStartupPeak(const DesignFacts& d, QStringList& out) {
  if (!d.startupPeakA) return;
  for (const ComponentVariable& v : d.parts) {
    if (!v.reference.startsWith(QLatin1String("LRES"))) continue;
    const std::optional<double> rated = peakAmpsIn(v.rating);
    if (!rated || *rated < *d.startupPeakA * (1 - 1e-6))
      out << QString("%1 rated \"%2\" below %3 A, the start-up peak").arg(v.reference, v.rating, num(*d.startupPeakA));
  }
}

}  // namespace orv::test
