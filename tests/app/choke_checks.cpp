#include "choke_checks.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "design_checks.h"

namespace orv::test {

using components::ComponentVariable;

namespace {

constexpr double kFluxLimitT = 0.3;
// The PFC controllers' zero-current detector: it arms above 2.1 V, and the
// winding's least swing is to be 1.5 times that; its clamps take 3 mA.
constexpr double kArmingV = 2.1, kArmingMargin = 1.5, kClampA = 3e-3;
constexpr double kCurrentDensity = 5;  // A/mm^2
constexpr double kSmallestWireMm = 0.2;
constexpr double kGapStepMm = 0.1;
constexpr double kSlack = 1e-6;

const ChokeFacts* pfcChoke(const DesignFacts& d) {
  if (!d.pfc) return nullptr;
  for (const ChokeFacts& k : d.chokes)
    if (k.tab == 1) return &k;
  return nullptr;
}

QString general(double x) { return QString::number(x, 'g', 15); }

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

void pfcChokeAuxiliaryWindingArmsItsDetector(const DesignFacts& d, QStringList& out) {
  const ChokeFacts* k = pfcChoke(d);
  if (!k) return;
  if (!(k->auxTurns > 0)) {
    out << QString("PFC choke: %1 turns on %2 and no auxiliary winding for the ZCD pin").arg(num(k->turns), k->core);
    return;
  }
  const double headroom = d.pfcBusV - std::sqrt(2.0) * d.maxLineV;
  const double swing = headroom * k->auxTurns / k->turns;
  if (!(swing >= kArmingMargin * kArmingV * (1 - kSlack)))
    out << QString("PFC choke: aux %1 turns of %2 swing %3 V at the %4 V line's crest on %5 V, below %6 V")
               .arg(num(k->auxTurns), num(k->turns), num(swing), num(d.maxLineV), num(d.pfcBusV),
                    num(kArmingMargin * kArmingV));
  const double density = kClampA / (3.14159265 * k->auxWireMm * k->auxWireMm / 4);
  if (!(k->auxWireMm >= kSmallestWireMm * (1 - kSlack)) || density > kCurrentDensity)
    out << QString("PFC choke: aux winding in %1 mm wire").arg(num(k->auxWireMm));
}

void pfcChokeStrandsWithinTwiceTheSkinDepth(const DesignFacts& d, QStringList& out) {
  const ChokeFacts* k = pfcChoke(d);
  if (!k) return;
  if (!(d.pfcFrequencyHz > 0)) {
    out << QString("PFC choke: the stage has no switching frequency");
    return;
  }
  const double thickest = std::max(2 * 66 / std::sqrt(d.pfcFrequencyHz), kSmallestWireMm);
  if (k->wireMm > thickest * (1 + kSlack))
    out << QString("PFC choke: %1 turns of %2 x %3 mm at %4 kHz, thicker than twice the skin depth (%5 mm)")
               .arg(num(k->turns), num(k->strands), num(k->wireMm), num(d.pfcFrequencyHz / 1000), num(thickest));
}

void pfcChokeGapBelowItsCoreLimit(const DesignFacts& d, QStringList& out) {
  const ChokeFacts* k = pfcChoke(d);
  if (!k) return;
  const int row = d.cores ? magnetics::findCore(*d.cores, k->core) : -1;
  if (row < 0) return;  // the flux checks name it
  const double largest = (*d.cores)[static_cast<size_t>(row)].maxGap.toDouble();
  if (!(k->gapMm < largest - kGapStepMm - kSlack))
    out << QString("PFC choke: gap %1 mm on %2, at its %3 mm limit").arg(num(k->gapMm), k->core, num(largest));
}

void pfcChokeLineNamesItsWinding(const DesignFacts& d, QStringList& out) {
  const ChokeFacts* k = pfcChoke(d);
  const ComponentVariable* line = billPart(d, "LPFC");
  if (!k || !line) return;
  // The winding as the designer wound it, each part as the line must name it.
  const QString main = general(k->turns) + QStringLiteral("T ") +
                       (k->strands > 1 ? general(k->strands) + QLatin1Char('x') : QString()) + general(k->wireMm) +
                       QStringLiteral("mm");
  QStringList wanted{main};
  if (k->auxTurns > 0)
    wanted << QStringLiteral("aux ") + general(k->auxTurns) + QStringLiteral("T ") + general(k->auxWireMm) +
                  QStringLiteral("mm");
  else
    wanted << QStringLiteral("aux ");
  wanted << k->core << QStringLiteral("gap ") + general(k->gapMm) + QStringLiteral("mm");
  QStringList missing;
  for (const QString& w : wanted)
    if (!line->rating.contains(w)) missing << w;
  if (!missing.isEmpty())
    out << QString("LPFC \"%1\" | \"%2\" does not name %3")
               .arg(line->value.toTextOrEmpty(), line->rating, missing.join(QStringLiteral(", ")));
}

}  // namespace orv::test
