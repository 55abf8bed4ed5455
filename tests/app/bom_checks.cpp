#include "bom_checks.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "catalogue/ic/ic_model.h"
#include "components/part_limits.h"
#include "design_checks.h"
#include "push_pull_checks.h"
#include "resistor_checks.h"

namespace orv::test {

using components::ComponentVariable;

namespace {

// ----------------------------------------------------------- voltage ratings

bool doubler(const DesignFacts& d) { return d.inputKey == QLatin1String("DBL120"); }

Stress linePeak(const DesignFacts& d) {
  if (dcInput(d)) return {d.maxLineV, false, QStringLiteral("the highest input")};
  return {d.maxLineV * std::sqrt(2.0), false, QStringLiteral("the highest line's peak")};
}
Stress halfBus(const DesignFacts& d) {
  // Each doubler capacitor charges to the line's peak from its own diode.
  if (doubler(d)) return linePeak(d);
  const Stress b = highestBus(d);
  return {b.volts / 2, false, QStringLiteral("half ") + b.what};
}

using components::named;

bool resonantCapacitor(const QString& ref) { return named(ref, "CRES") || ref == QLatin1String("CP"); }

// The voltage across a capacitor; nullopt for the parts beside the
// controller and on its heater windings, which see its supply only, and
// for the resonant capacitors, which have a check of their own.
std::optional<Stress> capacitorCarries(const DesignFacts& d, const QString& ref) {
  if (ref == QLatin1String("C1")) {
    if (dcInput(d)) return linePeak(d);
    return Stress{d.maxLineV, true, QStringLiteral("the highest line")};
  }
  if (named(ref, "CIN")) return linePeak(d);
  // The push-pull controller's supply capacitor is on the battery line.
  if (ref == QLatin1String("CVCC2")) return linePeak(d);
  if (ref == QLatin1String("CBUS")) return highestBus(d);
  if (ref == QLatin1String("CBUS1") || ref == QLatin1String("CBUS2")) return halfBus(d);
  if (named(ref, "CSNUB") || named(ref, "CHB")) return highestBus(d);
  if (named(ref, "CDC")) return halfBus(d);
  return std::nullopt;
}

std::optional<Stress> resonantCapacitorCarries(const DesignFacts& d, const QString& ref) {
  if (resonantCapacitor(ref)) return resonantPeak(d);
  return std::nullopt;
}

std::optional<Stress> diodeCarries(const DesignFacts& d, const QString& ref) {
  if (ref == QLatin1String("BR1")) return linePeak(d);
  // A doubler's diodes and the push-pull secondary's rectifier block the
  // whole bus; a plain bridge of four the line's peak.
  if (named(ref, "D")) return dcInput(d) || doubler(d) ? highestBus(d) : linePeak(d);
  if (ref == QLatin1String("DPFC") || ref == QLatin1String("DBOOT")) return highestBus(d);
  return std::nullopt;
}

std::optional<Stress> switchCarries(const DesignFacts& d, const QString& ref) {
  if (ref == QLatin1String("MHS") || ref == QLatin1String("MLS") || ref == QLatin1String("MPFC"))
    return highestBus(d);
  if (named(ref, "Q")) {
    // Each push-pull switch blocks twice the input; the halogen
    // transformer's pair the rectified line.
    if (dcInput(d)) return Stress{2 * d.maxLineV, false, QStringLiteral("twice the highest input")};
    return highestBus(d);
  }
  return std::nullopt;
}

// The share of its rating the part carries (1 = all of it). A part rated in
// VAC on the line is rated for the mains itself and is measured against it
// rms; against a DC or peak voltage an AC rating's peak counts.
double shareOfRating(const Volts& rated, const Stress& c) {
  double r = rated.volts;
  if (rated.ac && !c.ac) r *= std::sqrt(2.0);
  double carried = c.volts;
  if (c.ac && !rated.ac) carried *= std::sqrt(2.0);
  return carried / r;
}

double allowedShare(const Volts& rated, const Stress& c) { return rated.ac && c.ac ? 1.0 : kVoltageDerating; }

using Carries = std::optional<Stress> (*)(const DesignFacts&, const QString&);

void ratedForTheirVoltage(const DesignFacts& d, Carries carries, QStringList& out) {
  for (const ComponentVariable& v : d.parts) {
    // A place the design fits no part in carries nothing.
    if (v.value.isString() && v.value.toTextOrEmpty() == QLatin1String("Do Not Place")) continue;
    const auto c = carries(d, v.reference);
    if (!c) continue;
    const auto rated = ratingOf(v);
    if (!rated) {
      out << QString("%1 (\"%2\", rating \"%3\") tells no voltage; it carries %4 V, %5")
                 .arg(v.reference, v.value.toTextOrEmpty(), v.rating, num(c->volts), c->what);
      continue;
    }
    const double share = shareOfRating(*rated, *c), allowed = allowedShare(*rated, *c);
    if (!(share <= allowed * (1 + 1e-6)))
      out << QString("%1 rated %2 V%3 carries %4 V%5, %6: %7 %, above %8 %")
                 .arg(v.reference, num(rated->volts), rated->ac ? QStringLiteral("AC") : QString(), num(c->volts),
                      c->ac ? QStringLiteral(" rms") : QString(), c->what, QString::number(100 * share, 'f', 1),
                      QString::number(100 * allowed, 'f', 0));
  }
}

// ---------------------------------------------------------- preferred values

constexpr std::array<double, 3> kE3 = {1.0, 2.2, 4.7};
constexpr std::array<double, 6> kE6 = {1.0, 1.5, 2.2, 3.3, 4.7, 6.8};
constexpr std::array<double, 12> kE12 = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
constexpr std::array<double, 24> kE24 = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                                         3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
constexpr std::array<double, 96> kE96 = {
    1.00, 1.02, 1.05, 1.07, 1.10, 1.13, 1.15, 1.18, 1.21, 1.24, 1.27, 1.30, 1.33, 1.37, 1.40, 1.43,
    1.47, 1.50, 1.54, 1.58, 1.62, 1.65, 1.69, 1.74, 1.78, 1.82, 1.87, 1.91, 1.96, 2.00, 2.05, 2.10,
    2.15, 2.21, 2.26, 2.32, 2.37, 2.43, 2.49, 2.55, 2.61, 2.67, 2.74, 2.80, 2.87, 2.94, 3.01, 3.09,
    3.16, 3.24, 3.32, 3.40, 3.48, 3.57, 3.65, 3.74, 3.83, 3.92, 4.02, 4.12, 4.22, 4.32, 4.42, 4.53,
    4.64, 4.75, 4.87, 4.99, 5.11, 5.23, 5.36, 5.49, 5.62, 5.76, 5.90, 6.04, 6.19, 6.34, 6.49, 6.65,
    6.81, 6.98, 7.15, 7.32, 7.50, 7.68, 7.87, 8.06, 8.25, 8.45, 8.66, 8.87, 9.09, 9.31, 9.53, 9.76};

bool inSeries(double value, std::span<const double> series) {
  const double decade = std::pow(10.0, std::floor(std::log10(value)));
  const double mantissa = value / decade;
  // 1e-4 takes a value stored in single precision and a decade one
  // rounding step off.
  if (std::abs(mantissa / 10 - 1) < 1e-4) return true;
  return std::any_of(series.begin(), series.end(), [&](double e) { return std::abs(mantissa / e - 1) < 1e-4; });
}

// The widest percentage a tolerance text gives; nullopt without one.
std::optional<double> percent(const QString& tolerance) {
  if (!tolerance.contains(QLatin1Char('%'))) return std::nullopt;
  static const QRegularExpression number(QStringLiteral("\\d+(?:\\.\\d+)?"));
  std::optional<double> widest;
  for (const QRegularExpressionMatch& m : number.globalMatch(tolerance))
    widest = std::max(widest.value_or(0), m.captured().toDouble());
  return widest;
}

struct Series {
  const char* name;
  std::span<const double> values;
};

// The series a part of this tolerance is sold in, finest last.
std::vector<Series> seriesFor(const QString& tolerance) {
  const auto p = percent(tolerance);
  if (!p) return {{"E24", kE24}};
  if (*p > 20) return {{"E3", kE3}};
  if (*p > 10) return {{"E6", kE6}};
  if (*p > 5) return {{"E12", kE12}};
  if (*p > 2) return {{"E24", kE24}};
  return {{"E24", kE24}, {"E96", kE96}};
}

}  // namespace

std::optional<Volts> voltsIn(const QString& text) {
  static const QRegularExpression re(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*(k?)V(AC|DC)?(?![A-Za-z])"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const double scale = m.captured(2).isEmpty() ? 1 : 1000;
  return Volts{m.captured(1).toDouble() * scale, m.captured(3) == QLatin1String("AC")};
}

std::optional<Volts> ratingOf(const ComponentVariable& v) {
  for (const QString& text : {v.rating, v.description})
    if (const auto r = voltsIn(text)) return r;
  if (v.value.isString()) return voltsIn(v.value.toTextOrEmpty());
  if (v.value.isNumber() && v.valueunit == QLatin1String("V")) return Volts{v.value.toDouble(), false};
  return std::nullopt;
}

Stress dcBusAtHighestBattery(const DesignFacts& d) {
  // What the converter makes there from its bill of materials: T1's ratio,
  // U2's divider and duty limit (push_pull_checks.h); the bus as the design
  // states it where the bill tells no converter.
  if (const auto c = pushPullBus(d))
    return {c->at.back().bus, false, QStringLiteral("the bus at the highest battery voltage")};
  return {d.busV, false, QStringLiteral("the bus")};
}

Stress highestBus(const DesignFacts& d) {
  if (dcInput(d)) return dcBusAtHighestBattery(d);
  const Stress peak = linePeak(d);
  if (doubler(d)) return {2 * peak.volts, false, QStringLiteral("the bus at the highest line (twice its peak)")};
  // A boost stage holds its bus above the line's peak; should a bus be
  // designed below it, the bus follows the peak.
  if (d.pfc && d.busV >= peak.volts) return {d.busV, false, QStringLiteral("the PFC bus")};
  // A rectifier's bus, smoothed or not (the halogen transformer's), is the
  // line's peak.
  return {peak.volts, false, QStringLiteral("the bus at the highest line (its peak)")};
}

Stress resonantPeak(const DesignFacts& d) {
  if (d.startupPeakV && *d.startupPeakV > d.ignitionV)
    return {*d.startupPeakV, false, QStringLiteral("the start-up simulation's peak")};
  return {d.ignitionV, false, QStringLiteral("the ignition peak")};
}

void capacitorsRatedForTheirVoltage(const DesignFacts& d, QStringList& out) {
  ratedForTheirVoltage(d, &capacitorCarries, out);
}
void resonantCapacitorsRatedForTheirPeak(const DesignFacts& d, QStringList& out) {
  if (!d.startupFailure.isEmpty()) out << QStringLiteral("no start-up peak: ") + d.startupFailure;
  ratedForTheirVoltage(d, &resonantCapacitorCarries, out);
}
void diodesRatedForTheirVoltage(const DesignFacts& d, QStringList& out) { ratedForTheirVoltage(d, &diodeCarries, out); }
void switchesRatedForTheirVoltage(const DesignFacts& d, QStringList& out) {
  const qsizetype before = out.size();
  ratedForTheirVoltage(d, &switchCarries, out);
  // A MOSFET given by its part number is rated as its class is made (the
  // first digit: 400, 500 or 650 V parts). The members pick the part and the
  // rows write the rating from the bus by the members' bounds; this holds
  // the two together, for a part whose voltage passed above.
  static const QRegularExpression part(QStringLiteral("^Q[FX]([123])\\d\\d$"));
  for (const ComponentVariable& v : d.parts) {
    const QRegularExpressionMatch m = part.match(v.value.toTextOrEmpty());
    if (!v.value.isString() || !m.hasMatch()) continue;
    const QString said = v.reference + u' ';
    if (std::any_of(out.begin() + before, out.end(), [&](const QString& f) { return f.startsWith(said); })) continue;
    constexpr double kClassVolts[] = {400, 500, 650};
    const double made = kClassVolts[m.captured(1).toInt() - 1];
    const auto rated = ratingOf(v);
    if (rated && rated->volts != made)
      out << QString("%1 is %2, a %3 V part, rated %4 V").arg(v.reference, v.value.toTextOrEmpty(), num(made), num(rated->volts));
  }
}

namespace {

QString microfarads(double f) { return num(f * 1e6) + QStringLiteral(" uF"); }

}  // namespace

void seriesBusCapacitorsBalanced(const DesignFacts& d, QStringList& out) {
  const ComponentVariable* c1 = billPart(d, "CBUS1");
  const ComponentVariable* c2 = billPart(d, "CBUS2");
  if (!c1 || !c2 || doubler(d)) return;
  const Stress bus = highestBus(d);
  const ComponentVariable* r1 = billPart(d, "RBAL1");
  const ComponentVariable* r2 = billPart(d, "RBAL2");
  if (!r1 || !r2) {
    out << QString("CBUS1 and CBUS2 in series on %1 V, %2, without balancing resistors").arg(num(bus.volts), bus.what);
    return;
  }
  const double r = r1->value.toDouble();
  if (!(r > 0) || r2->value.toDouble() != r) {
    out << QString("RBAL1 is %1 Ohm, RBAL2 %2 Ohm").arg(num(r), num(r2->value.toDouble()));
    return;
  }
  const double tolerance = percent(r1->tolerance).value_or(5) / 100;
  for (const ComponentVariable* c : {c1, c2}) {
    const auto rated = ratingOf(*c);
    if (!rated) continue;  // the rating check tells it
    const double leakage = 0.01 * c->value.toDouble() * (1 + percent(c->tolerance).value_or(20) / 100) * rated->volts;
    const double worst = bus.volts / 2 * (1 + tolerance) + r * leakage / 2;
    if (!(worst <= kVoltageDerating * rated->volts * (1 + 1e-6)))
      out << QString("%1 rated %2 V reaches %3 V with RBAL %4 Ohm against %5 A of leakage: %6 %, above %7 %")
                 .arg(c->reference, num(rated->volts), num(worst), num(r), num(leakage),
                      QString::number(100 * worst / rated->volts, 'f', 1), QString::number(100 * kVoltageDerating, 'f', 0));
  }
  for (const ComponentVariable* b : {r1, r2}) {
    const double half = bus.volts / 2 * (1 + tolerance);
    const double watts = half * half / r;
    const auto rated = wattsIn(b->rating);
    if (!rated || watts > *rated)
      out << QString("%1 (rating \"%2\") dissipates %3 W at %4 V").arg(b->reference, b->rating, num(watts), num(half));
  }
}

void busCapacitorsAtLeastTheirRule(const DesignFacts& d, QStringList& out) {
  struct Rule {
    const char* input;
    const char* member;
    std::vector<const char*> parts;
  };
  static const Rule kRules[] = {
      {"FBR230", "component_CBUSxFullBridgeRectifier", {"CBUS"}},
      {"DBL120", "component_CBUS12xVoltageDoubler", {"CBUS1", "CBUS2"}},
  };
  for (const Rule& rule : kRules) {
    if (d.inputKey != QLatin1String(rule.input)) continue;
    const Value args[] = {Value(d.busV), Value(d.powerW)};
    ic::SimpleEnv env;
    const ic::Dispatch answer = ic::callWithFallback(d.target, rule.member, args, env);
    std::optional<double> least;
    for (const auto& [code, v] : answer.result.pairs)
      if (code == 0 && v.isNumber()) least = v.toDouble();
    if (answer.status != ic::Dispatch::Status::Result || !least) {
      out << QString("%1 answers no capacitance for %2 V and %3 W").arg(QLatin1String(rule.member), num(d.busV), num(d.powerW));
      continue;
    }
    for (const char* reference : rule.parts) {
      const ComponentVariable* c = billPart(d, reference);
      if (!c) {
        out << QString("no %1").arg(QLatin1String(reference));
        continue;
      }
      if (!(c->value.toDouble() >= *least * (1 - 1e-6)))
        out << QString("%1 is %2, below the %3 its rule asks").arg(c->reference, microfarads(c->value.toDouble()),
                                                                microfarads(*least));
    }
  }
}

void valuesInTheirSeries(const DesignFacts& d, QStringList& out) {
  for (const ComponentVariable& v : d.parts) {
    const bool resistor = v.reference.startsWith(QLatin1Char('R')) && v.valueunit == QLatin1String("Ohm");
    const bool capacitor = v.reference.startsWith(QLatin1Char('C')) && v.valueunit == QLatin1String("F");
    if ((!resistor && !capacitor) || !v.value.isNumber()) continue;
    const double x = v.value.toDouble();
    if (!(x > 0) || !std::isfinite(x)) continue;  // the walk reports these itself
    const std::vector<Series> sold = seriesFor(v.tolerance);
    if (std::none_of(sold.begin(), sold.end(), [&](const Series& s) { return inSeries(x, s.values); })) {
      QStringList names;
      for (const Series& s : sold) names << QLatin1String(s.name);
      out << QString("%1 is %2 %3 at \"%4\", no %5 value")
                 .arg(v.reference, num(x), v.valueunit, v.tolerance, names.join(QStringLiteral(" or ")));
    }
  }
}

}  // namespace orv::test
