#include "ordering_checks.h"

#include <QRegularExpression>
#include <cmath>

#include "bom_checks.h"
#include "catalogue/ic/target_traits.h"
#include "design_checks.h"

namespace orv::test {

using components::ComponentVariable;

namespace {

constexpr double kPi = 3.14159265;
// Figures on a bill line are compared with this much slack for the
// single-precision values behind them.
constexpr double kSlack = 1e-6;

// The first number a pattern captures in a text; nothing when it is not there.
std::optional<double> captured(const QString& text, const QString& pattern) {
  const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toDouble();
}

const QString kNumber = QStringLiteral("(\\d+(?:\\.\\d+)?)");

}  // namespace

double boostDiodeRms(double peakA, double lineV, double busV) {
  return peakA * std::sqrt(4 * std::sqrt(2.0) * lineV / (9 * kPi * busV));
}

void pfcDiodeRatedForItsCurrent(const DesignFacts& d, QStringList& out) {
  const ComponentVariable* diode = billPart(d, "DPFC");
  if (!d.pfc || !diode) return;
  const double rms = boostDiodeRms(d.pfcPeakA, d.minLineV, d.busV);
  const QString carries = QString("%1 A rms at the lowest line (the choke's %2 A peak at %3 V into %4 V)")
                              .arg(num(rms), num(d.pfcPeakA), num(d.minLineV), num(d.busV));
  if (!diode->value.isNumber() || diode->valueunit != QLatin1String("A")) {
    out << QString("DPFC is \"%1\" %2, no current rating; it carries %3")
               .arg(diode->value.toTextOrEmpty(), diode->valueunit, carries);
    return;
  }
  const double rated = diode->value.toDouble();
  if (!(rms <= kCurrentDerating * rated * (1 + kSlack)))
    out << QString("DPFC rated %1 A carries %2: %3 %, above %4 %")
               .arg(num(rated), carries, QString::number(100 * rms / rated, 'f', 1),
                    QString::number(100 * kCurrentDerating, 'f', 0));
}

std::optional<double> varistorClassFor(double highestLineV) {
  for (double c : kVaristorClasses)
    if (c >= highestLineV * (1 - kSlack)) return c;
  return std::nullopt;
}

void varistorSuitsTheLine(const DesignFacts& d, QStringList& out) {
  const ComponentVariable* rv = billPart(d, "RV1");
  if (!rv) return;
  const std::optional<Volts> rated = ratingOf(*rv);
  const std::optional<double> suits = varistorClassFor(d.maxLineV);
  if (!rated || !rated->ac) {
    out << QString("RV1 reads \"%1\", no class in VAC").arg(rv->value.toTextOrEmpty());
    return;
  }
  if (!suits) {
    out << QString("RV1: no varistor class holds the highest line, %1 V").arg(num(d.maxLineV));
    return;
  }
  if (rated->volts < *suits)
    out << QString("RV1 of %1 VAC conducts at the highest line, %2 V; the %3 VAC class holds it")
               .arg(num(rated->volts), num(d.maxLineV), num(*suits));
  else if (rated->volts > *suits)
    out << QString("RV1 of %1 VAC for a highest line of %2 V clamps a surge higher than the %3 VAC class would")
               .arg(num(rated->volts), num(d.maxLineV), num(*suits));
}

std::optional<double> readValue(const QString& text, const QString& unit) {
  // The unit in the pattern, so that a unit with a prefix of its own
  // ("KOhm") is not read as "K" and "Ohm".
  const QRegularExpression re(QStringLiteral("^(-?\\d+(?:\\.\\d+)?(?:[Ee][-+]?\\d+)?) (p|n|u|m|K|M )?") +
                              QRegularExpression::escape(unit) + QLatin1Char('$'));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  static const std::pair<const char*, double> kPrefixes[] = {{"p", 1e-12}, {"n", 1e-9}, {"u", 1e-6}, {"m", 1e-3},
                                                             {"K", 1e3},   {"M ", 1e6}};
  double factor = 1;
  for (const auto& [p, f] : kPrefixes)
    if (m.captured(2) == QLatin1String(p)) factor = f;
  return m.captured(1).toDouble() * factor;
}

void valuesReadToThreeFigures(const DesignFacts& d, QStringList& out) {
  for (const ComponentVariable& v : d.parts) {
    if (!v.value.isNumber()) continue;
    const double x = v.value.toDouble();
    if (!(x > 0) || !std::isfinite(x)) continue;  // the walk reports these itself
    const components::BOMLine* line = nullptr;
    for (const components::BOMLine& l : d.bill)
      if (l.reference.split(QLatin1Char(',')).contains(v.reference)) line = &l;
    if (!line) continue;
    const std::optional<double> read = readValue(line->value, v.valueunit);
    // Half a unit of the third significant figure.
    const double step = 0.5 * std::pow(10.0, std::floor(std::log10(x)) - 2);
    if (!read)
      out << QString("%1 reads \"%2\", no number in %3").arg(v.reference, line->value, v.valueunit);
    else if (std::abs(*read - x) > step * (1 + 1e-4))
      out << QString("%1 reads \"%2\" for %3 %4 (%5 %)")
                 .arg(v.reference, line->value, QString::number(x, 'g', 6), v.valueunit,
                      QString::number(100 * (*read / x - 1), 'f', 2));
  }
}

namespace {

// What a line's rating names, or a fault that it names none.
struct Named {
  const QString& text;
  const QString& reference;
  QStringList& out;
  std::optional<double> operator()(const QString& pattern, const char* what) const {
    const std::optional<double> x = captured(text, pattern);
    if (!x) out << QString("%1 \"%2\" names no %3").arg(reference, text, QLatin1String(what));
    return x;
  }
};

void atLeast(QStringList& out, const QString& ref, const char* what, std::optional<double> named, double wanted,
             const char* unit) {
  if (named && *named < wanted * (1 - kSlack))
    out << QString("%1 names %2 %3 %4, below the %5 %4 it carries")
               .arg(ref, QLatin1String(what), num(*named), QLatin1String(unit), num(wanted));
}

void near(QStringList& out, const QString& ref, const char* what, std::optional<double> named, double wanted,
          const char* unit) {
  if (named && std::abs(*named / wanted - 1) > 0.01)
    out << QString("%1 names %2 %3 %4, the design's is %5 %4")
               .arg(ref, QLatin1String(what), num(*named), QLatin1String(unit), num(wanted));
}

void halogenTransformer(const DesignFacts& d, const ComponentVariable& t, QStringList& out) {
  const QString value = t.value.toTextOrEmpty();
  const double nominal = (d.minLineV + d.maxLineV) / 2;
  const double lampRms = d.lampVoltageV / std::sqrt(2.0);
  const double ratio = nominal / 2 / lampRms;
  // "9.6:1, 35W": the turns ratio and the power.
  const std::optional<double> built = captured(value, QStringLiteral("^") + kNumber + QStringLiteral(":1\\b"));
  if (!built) {
    out << QString("T1 reads \"%1\", no turns ratio; %2 V of the half-bridge's primary over the lamp's %3 V needs "
                   "%4:1")
               .arg(value, num(nominal / 2), num(lampRms), num(ratio));
    return;
  }
  if (std::abs(*built / ratio - 1) > 0.01)
    out << QString("T1 is wound %1:1, the lamp's voltage needs %2:1").arg(num(*built), num(ratio));
  const Named inValue{value, t.reference, out};
  atLeast(out, "T1", "a power of", inValue(QStringLiteral(", ") + kNumber + QStringLiteral("W$"), "power"), d.lampPowerW,
          "W");
  // "40kHz, 179Vpk, 0.34A:3.21A rms": the frequency, the primary's peak and
  // the primary's and the secondary's currents.
  const Named named{t.rating, t.reference, out};
  near(out, "T1", "a frequency of", named(kNumber + QStringLiteral("kHz"), "frequency"), d.frequencies.ballastHz / 1000,
       "kHz");
  const double secondary = d.lampPowerW / lampRms * d.maxLineV / nominal;
  atLeast(out, "T1", "a primary peak of", named(kNumber + QStringLiteral("Vpk"), "primary voltage"),
          d.maxLineV * std::sqrt(2.0) / 2, "V");
  atLeast(out, "T1", "a primary current of", named(kNumber + QStringLiteral("A:"), "primary current"),
          secondary / *built, "A");
  atLeast(out, "T1", "a secondary current of", named(QStringLiteral("A:") + kNumber + QStringLiteral("A"), "secondary current"),
          secondary, "A");
}

void balanceTransformer(const DesignFacts& d, const ComponentVariable& t, QStringList& out) {
  const QString value = t.value.toTextOrEmpty();
  if (!value.startsWith(QLatin1String("1:1, ")))
    out << QString("T2 reads \"%1\", no 1:1 ratio").arg(value);
  // Each winding carries one lamp's running current (the configuration's
  // power is both lamps'), at the run frequency (a dimming IC's at full
  // light, the lowest it runs at).
  const double winding = d.lampPowerW / 2 / (d.lampVoltageV / std::sqrt(2.0));
  const double hz = ic::isDimmingTarget(d.target) ? d.frequencies.maxHz : d.frequencies.runHz;
  // One lamp struck: its resistive current through its winding induces the
  // same voltage, a quarter period ahead, in the other; the lamp that has
  // not struck sits at the struck one's voltage plus twice that, in
  // quadrature, until it strikes at its ignition voltage.
  const double between = std::sqrt(std::max(d.ignitionV * d.ignitionV - d.lampVoltageV * d.lampVoltageV, 0.0));
  const Named named{t.rating, t.reference, out};
  near(out, "T2", "a frequency of", named(kNumber + QStringLiteral("kHz"), "frequency"), hz / 1000, "kHz");
  atLeast(out, "T2", "a winding current of", named(QStringLiteral("2x") + kNumber + QStringLiteral("A"), "winding current"),
          winding, "A");
  atLeast(out, "T2", "between its windings",
          named(kNumber + QStringLiteral("Vpk between windings"), "voltage between its windings"), between, "V");
}

}  // namespace

void transformersSpecified(const DesignFacts& d, QStringList& out) {
  if (const ComponentVariable* t1 = billPart(d, "T1"); t1 && !d.tank) halogenTransformer(d, *t1, out);
  if (const ComponentVariable* t2 = billPart(d, "T2")) balanceTransformer(d, *t2, out);
}

}  // namespace orv::test
