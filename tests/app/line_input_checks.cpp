#include "line_input_checks.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "design_checks.h"

namespace orv::test {

using components::ComponentVariable;

namespace {

// The fuse ratings of IEC 60127, the R10 preferred numbers.
constexpr std::array<double, 17> kFuseRatings = {0.5, 0.63, 0.8, 1,    1.25, 1.6, 2,    2.5, 3.15,
                                                 4,   5,    6.3, 8,    10,   12.5, 16,  20};

double powerFactor(const DesignFacts& d) {
  if (dcInput(d)) return 1;
  if (d.pfc) return kPfcPowerFactor;
  if (d.inputKey.startsWith(QLatin1String("ET"))) return kUnsmoothedPowerFactor;
  return kRectifierPowerFactor;
}

// The current a rating text names: "2.1A", "0.4 A".
std::optional<double> ampsIn(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*A\\b"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toDouble();
}

}  // namespace

double inputCurrentAtLowestLine(const DesignFacts& d) {
  return d.lampsPowerW / (kBallastEfficiency * powerFactor(d) * d.minLineV);
}

void fuseHoldsTheInputCurrent(const DesignFacts& d, QStringList& out) {
  const double current = inputCurrentAtLowestLine(d);
  for (const ComponentVariable& v : d.parts) {
    if (v.reference != QLatin1String("F1")) continue;
    if (!v.value.isNumber() || v.valueunit != QLatin1String("A")) {
      out << QString("F1 is \"%1\" %2, no current rating").arg(v.value.toTextOrEmpty(), v.valueunit);
      continue;
    }
    const double rating = v.value.toDouble();
    if (std::none_of(kFuseRatings.begin(), kFuseRatings.end(), [&](double r) { return std::abs(rating / r - 1) < 1e-6; }))
      out << QString("F1 is %1 A, no IEC 60127 rating").arg(num(rating));
    if (!(current <= kFuseShare * rating * (1 + 1e-6)))
      out << QString("F1 rated %1 A carries %2 A at the lowest line (%3 W at %4 V): %5 %, above %6 %")
                 .arg(num(rating), num(current), num(d.lampsPowerW), num(d.minLineV),
                      QString::number(100 * current / rating, 'f', 1), QString::number(100 * kFuseShare, 'f', 0));
  }
}

void lineChokesCarryTheInputCurrent(const DesignFacts& d, QStringList& out) {
  const double current = inputCurrentAtLowestLine(d);
  for (const ComponentVariable& v : d.parts) {
    if (v.reference != QLatin1String("L1") && v.reference != QLatin1String("L2")) continue;
    const auto rated = ampsIn(v.rating);
    if (!rated)
      out << QString("%1 (rating \"%2\") tells no current; it carries %3 A").arg(v.reference, v.rating, num(current));
    else if (!(current <= *rated * (1 + 1e-6)))
      out << QString("%1 rated %2 A carries %3 A at the lowest line (%4 W at %5 V)")
                 .arg(v.reference, num(*rated), num(current), num(d.lampsPowerW), num(d.minLineV));
  }
}

}  // namespace orv::test
