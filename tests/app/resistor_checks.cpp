#include "resistor_checks.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

#include "bench_checks.h"
#include "bom_checks.h"
#include "design_checks.h"

namespace orv::test {

using components::ComponentVariable;

namespace {

// A resistor is kept at this share of its power rating.
constexpr double kDerating = 0.5;
// The current-limit comparators of the PFC controllers and of the push-pull
// controller: 0.5 V, +/-10 % over temperature and parts (what transition-mode
// PFC controllers' data sheets give), with a 1 % sense resistor.
constexpr double kLimitThresholdV = 0.5, kThresholdTolerance = 0.10, kSenseTolerance = 0.01;
// The half-bridge's CS pin at ignition: the controller's threshold, within
// the widest step of the E12 series a matched resistor may take (1.0 -> 1.2).
constexpr double kCsStep = 0.1;
constexpr double kPi = 3.14159265;

// A resistor's value in ohms; nullopt for a text ("Do Not Place", "N/C").
std::optional<double> ohms(const ComponentVariable& v) {
  if (!v.value.isNumber() || v.valueunit != QLatin1String("Ohm")) return std::nullopt;
  const double r = v.value.toDouble();
  if (!(r > 0) || !std::isfinite(r)) return std::nullopt;
  return r;
}

// The tanks the half-bridge drives: two resonant chokes in the parallel
// configurations with a tank per lamp, else one.
int tanks(const DesignFacts& d) { return billPart(d, "LRES1") && billPart(d, "LRES2") ? 2 : 1; }

// One tank's running current (rms): what flows in its resonant choke at
// the operating point (the lamp's and the resonant capacitor's currents in
// quadrature), or what the choke is wound for, whichever is higher.
double tankCurrentA(const DesignFacts& d) {
  double i = 0;
  for (const ChokeFacts& k : d.chokes)
    if (k.tab == 0) i = std::max(k.runningCurrentA, k.flowingCurrentA);
  return i;
}

// --------------------------------------------------------------- dissipation

struct Dissipated {
  double watts = 0;
  QString what;
};

// The low-side switch's source carries the summed tank current for half of
// each period: I rms = n I / sqrt(2).
std::optional<Dissipated> halfBridgeSense(const DesignFacts& d, double r) {
  if (!d.tank) {
    // The halogen transformer's primary current, 2 P / V rms at the lowest
    // line, for half of each period.
    if (!(d.minLineV > 0)) return std::nullopt;
    const double i = std::sqrt(2.0) * d.lampPowerW / d.minLineV;
    return Dissipated{i * i * r, QString("%1 A rms of the transformer's primary at the lowest line").arg(num(i))};
  }
  const int n = tanks(d);
  const double i = n * tankCurrentA(d) / std::sqrt(2.0);
  return Dissipated{i * i * r, QString("%1 A rms, %2 tank%3 for half the period")
                                   .arg(num(i), QString::number(n), n > 1 ? QStringLiteral("s") : QString())};
}

// A transition-mode boost switch at the lowest line (rms, in A): Ipk times
// sqrt(1/6 - 4 sqrt(2) Vin / (9 pi Vbus)).
double pfcSwitchRms(const DesignFacts& d) {
  const double share = 1.0 / 6 - 4 * std::sqrt(2.0) * d.minLineV / (9 * kPi * d.busV);
  return d.pfcPeakA * std::sqrt(std::max(share, 0.0));
}

std::optional<Dissipated> currentSense(const DesignFacts& d, double r) {
  if (dcInput(d)) {
    if (!d.transformer) return std::nullopt;
    const double i = d.transformer->primaryCurrentA;
    return Dissipated{i * i * r, QString("%1 A of the converter's primary").arg(num(i))};
  }
  if (!(d.pfcPeakA > 0)) return std::nullopt;
  const double i = pfcSwitchRms(d);
  return Dissipated{i * i * r, QString("%1 A rms of the PFC switch at the lowest line").arg(num(i))};
}

// RSUPPLY, or RAR below it in the start-up chain: its share of what the
// chain holds.
std::optional<Dissipated> startUp(const DesignFacts& d, const char* ref, double r) {
  const double share = startUpShare(d, ref);
  const auto dissipated = [&](double chain, const QString& what) {
    const double v = chain * share;
    const QString held = share < 1 ? QString("%1 V, its share of %2 V, ").arg(num(v), num(chain))
                                   : QString("%1 V, ").arg(num(v));
    return Dissipated{v * v / r, held + what};
  };
  if (dcInput(d)) return dissipated(d.maxLineV - kControllerSupplyV, QStringLiteral("the highest input less the supply"));
  if (!d.tank) {
    // From the rectified line without a capacitor: its rms at most.
    const double v = d.maxLineV * share;
    return Dissipated{v * v / r, QString("%1 V rms, the highest line").arg(num(v))};
  }
  const Stress bus = highestBus(d);
  return dissipated(bus.volts - kControllerSupplyV, bus.what + QStringLiteral(" less the supply"));
}

void dividers(const DesignFacts& d, std::vector<std::pair<const ComponentVariable*, Dissipated>>& out) {
  for (const BusDivider& divider : busDividers(d)) {
    const Stress bus = highestBus(d);
    const double i = bus.volts / divider.totalOhms;
    for (const auto& [v, r] : divider.parts)
      out.push_back({v, {i * i * r, QString("%1 mA of the bus divider at %2 V, %3").arg(num(i * 1000), num(bus.volts), bus.what)}});
  }
}

// RZCD from the PFC choke's auxiliary winding: over a switching period the
// transition mode balances the choke's volt-seconds, so the winding gives
// Vin n for Vbus - Vin of the period and (Vbus - Vin) n for Vin of it (n the
// turns ratio), a mean square of n^2 Vin (Vbus - Vin), highest at the line's
// crest or at half the bus, whichever the line reaches first.
std::optional<Dissipated> zeroCurrentDetector(const DesignFacts& d, double r) {
  const std::optional<ZcdWinding> w = zcdWinding(d);
  if (!w) return std::nullopt;
  const double bus = highestBus(d).volts, crest = d.maxLineV * std::sqrt(2.0);
  const double vin = std::min(crest, bus / 2);
  const double n = w->auxTurns / w->mainTurns;
  return Dissipated{n * n * vin * (bus - vin) / r,
                    QString("%1 V of the line into %2 V, %3").arg(num(vin), num(bus), w->what)};
}

std::vector<std::pair<const ComponentVariable*, Dissipated>> dissipations(const DesignFacts& d) {
  std::vector<std::pair<const ComponentVariable*, Dissipated>> out;
  for (const ComponentVariable& v : d.parts) {
    const auto r = ohms(v);
    if (!r) continue;
    std::optional<Dissipated> p;
    if (v.reference == QLatin1String("RCS")) p = halfBridgeSense(d, *r);
    else if (v.reference == QLatin1String("RS")) p = currentSense(d, *r);
    else if (v.reference == QLatin1String("RSUPPLY")) p = startUp(d, "RSUPPLY", *r);
    else if (v.reference == QLatin1String("RAR")) p = startUp(d, "RAR", *r);
    else if (v.reference == QLatin1String("RDC")) {
      const Stress bus = highestBus(d);
      p = Dissipated{bus.volts * bus.volts / 4 / *r, QString("%1 V, half %2").arg(num(bus.volts / 2), bus.what)};
    }
    else if (v.reference == QLatin1String("RZCD")) p = zeroCurrentDetector(d, *r);
    if (p) out.push_back({&v, *p});
  }
  dividers(d, out);
  return out;
}

// The threshold of the half-bridge controller's CS pin: what its current
// sense member sizes RCS for (RCS = V / Iign), the QL4020's and QL4040's
// set by ROC, whose pin sources 50 uA.
std::optional<double> csThreshold(const DesignFacts& d) {
  struct Ic { const char* name; double volts; };
  static constexpr Ic kIcs[] = {{"QL4010", 1.3}, {"QL4030", 1.3}, {"QL4050", 1.6}, {"QL4060", 1.3},
                                {"QL4080", 1.3}, {"QL4090", 1.2}, {"QL4100", 1.2}};
  for (const Ic& ic : kIcs)
    if (d.ic == QLatin1String(ic.name)) return ic.volts;
  if (d.ic == QLatin1String("QL4020") || d.ic == QLatin1String("QL4040")) {
    if (const std::optional<double> r = ohmsOf(d, "ROC")) return *r * 50e-6;
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> ohmsOf(const DesignFacts& d, const char* ref) {
  const ComponentVariable* v = billPart(d, ref);
  if (!v) return std::nullopt;
  return ohms(*v);
}

std::vector<BusDivider> busDividers(const DesignFacts& d) {
  static const std::vector<std::vector<const char*>> kChains = {
      {"RFB1", "RFB2", "RBUS"}, {"RFB1", "RFB2", "RFB3"}, {"RBUS", "RVDC"}, {"R3", "R4", "RBUS"}};
  std::vector<BusDivider> out;
  for (const auto& chain : kChains) {
    BusDivider divider;
    for (const char* ref : chain)
      if (const std::optional<double> r = ohmsOf(d, ref)) {
        divider.parts.push_back({billPart(d, ref), *r});
        divider.totalOhms += *r;
      }
    if (divider.parts.size() == chain.size()) out.push_back(std::move(divider));
  }
  return out;
}

double startUpShare(const DesignFacts& d, const char* ref) {
  const std::optional<double> supply = ohmsOf(d, "RSUPPLY"), sense = ohmsOf(d, "RAR");
  if (!supply || !sense) return 1;
  const double r = QLatin1String(ref) == QLatin1String("RAR") ? *sense : *supply;
  return r / (*supply + *sense);
}

std::optional<double> wattsIn(const QString& text) {
  static const QRegularExpression re(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*(m?)W(?![A-Za-z])"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toDouble() * (m.captured(2).isEmpty() ? 1 : 1e-3);
}

void resistorsWithinTheirDissipation(const DesignFacts& d, QStringList& out) {
  for (const auto& [v, p] : dissipations(d)) {
    std::optional<double> rated = wattsIn(v->rating);
    if (!rated) rated = wattsIn(v->description);
    if (!rated) {
      out << QString("%1 (%2 Ohm, rating \"%3\") tells no power; it dissipates %4 W at %5")
                 .arg(v->reference, num(v->value.toDouble()), v->rating, num(p.watts), p.what);
      continue;
    }
    if (p.watts > kDerating * *rated * (1 + 1e-6))
      out << QString("%1 (%2 Ohm) rated %3 W dissipates %4 W at %5, above %6 % of its rating")
                 .arg(v->reference, num(v->value.toDouble()), num(*rated), num(p.watts), p.what,
                      QString::number(kDerating * 100));
  }
}

void currentSenseAtIgnition(const DesignFacts& d, QStringList& out) {
  if (!d.tank) return;
  const std::optional<double> r = ohmsOf(d, "RCS");
  const auto threshold = csThreshold(d);
  if (!r || !threshold) return;
  const int n = tanks(d);
  const double current = n * d.ignitionCurrentA;
  const double cs = *r * current;
  if (std::abs(cs / *threshold - 1) > kCsStep + 1e-6)
    out << QString("RCS %1 Ohm puts %2 V on the CS pin at %3 A of ignition (%4 tank%5), the controller's threshold %6 V")
               .arg(num(*r), num(cs), num(current), QString::number(n), n > 1 ? QStringLiteral("s") : QString(),
                    num(*threshold));
}

void currentLimitsAboveTheirPeak(const DesignFacts& d, QStringList& out) {
  const std::optional<double> r = ohmsOf(d, "RS");
  if (!r) return;
  double peak = 0;
  QString what;
  if (dcInput(d)) {
    if (!d.transformer) return;
    peak = d.transformer->primaryCurrentA;
    what = QStringLiteral("the converter's primary current");
  } else {
    peak = d.pfcPeakA;
    what = QStringLiteral("the PFC choke's peak at the lowest line");
  }
  if (!(peak > 0)) return;
  // The lowest trip: the threshold at its lowest over the resistor at its highest.
  const double lowest = kLimitThresholdV * (1 - kThresholdTolerance) / (*r * (1 + kSenseTolerance));
  if (lowest < peak * (1 - 1e-6))
    out << QString("RS %1 Ohm limits at %2 A (%3 A at the tolerances' low corner) below %4 A, %5")
               .arg(num(*r), num(kLimitThresholdV / *r), num(lowest), num(peak), what);
}

}  // namespace orv::test
