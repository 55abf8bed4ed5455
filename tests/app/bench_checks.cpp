/*
 * Judges the figures of one sized design and appends a sentence to the caller's list for each
 * fault, so several checks can share one list and a sound design adds nothing. Resistor voltages
 * are worked out once, in carriedVoltages, and two checks read them: one for the rating on the
 * bill's line, one for the margin. The choke checks all start from highestTrip, and zcdWinding
 * feeds both the voltage list and the check of the pin's current. The checks share no state and
 * can run in any order.
 */
#include "bench_checks.h"

#include <QRegularExpression>
#include <cmath>
#include <vector>

#include "bom_checks.h"
#include "catalogue/ic/pfc_zero_current.h"
#include "choke_checks.h"
#include "core/si.h"
#include "design_checks.h"
#include "resistor_checks.h"

namespace orv::test {

using components::ComponentVariable;

namespace {

// One resistor, the voltage across it and the words that explain that voltage in a fault. The
// checks dereference part without testing it, so an entry is added only once the resistor is known
// to be in the design.
struct Carried {
  const ComponentVariable* part;
  double volts;
  QString what;
};

// The start-up chain: RSUPPLY, and the QL4080's RAR from its foot to LSN,
// each its share.
void startUp(const DesignFacts& d, std::vector<Carried>& out) {
  // The source of the voltage depends on the design: a 28 V battery leaves 13 V after the 15 V
  // supply, and a 500 V bus leaves 485 V.
  double v = 0;
  QString what;
  if (dcInput(d)) {
    v = d.maxLineV - kControllerSupplyV;
    what = QStringLiteral("the highest battery voltage less the supply");
  } else if (!d.tank) {
    // The line voltage is an RMS figure and the resistor must stand its crest: 265 V gives about
    // 375 V. The supply is not taken off here.
    v = d.maxLineV * std::sqrt(2.0);
    what = QStringLiteral("the highest line's peak");
  } else {
    const Stress bus = highestBus(d);
    v = bus.volts - kControllerSupplyV;
    what = bus.what + QStringLiteral(" less the supply");
  }
  for (const char* ref : {"RSUPPLY", "RAR"}) {
    // A part that is absent, or whose value is text such as "Do Not Place", has no ohms and
    // carries nothing.
    if (!ohmsOf(d, ref)) continue;
    const double share = startUpShare(d, ref);
    out.push_back({billPart(d, ref), v * share,
                   share < 1 ? QString("its share of %1 V, %2").arg(num(v), what) : what});
  }
}

// The parts of a divider pass the same current, so each drops the bus voltage in proportion to its
// resistance: 820 kOhm of 1648.25 kOhm on 500 V holds 248.7 V.
void dividers(const DesignFacts& d, std::vector<Carried>& out) {
  const Stress bus = highestBus(d);
  for (const BusDivider& divider : busDividers(d))
    for (const auto& [v, r] : divider.parts)
      out.push_back({v, bus.volts * r / divider.totalOhms,
                     QString("its share of %1 V, %2").arg(num(bus.volts), bus.what)});
}

void halves(const DesignFacts& d, std::vector<Carried>& out) {
  const Stress bus = highestBus(d);
  for (const char* ref : {"RBAL1", "RBAL2", "RDC"})
    if (ohmsOf(d, ref)) out.push_back({billPart(d, ref), bus.volts / 2, QString("half %1 V, %2").arg(num(bus.volts), bus.what)});
}

}  // namespace

// For 0.51 Ohm this is 0.55 V over 0.5049 Ohm, 1.089 A.
double highestTrip(double rsOhms) { return 0.5 * 1.1 / (0.99 * rsOhms); }

void pfcChokeRatedForItsLimit(const DesignFacts& d, QStringList& out) {
  const ComponentVariable* choke = billPart(d, "LPFC");
  const std::optional<double> rs = ohmsOf(d, "RS");
  // Without a PFC stage RS senses another stage's current, and without either part there is
  // nothing to compare, so the check stays silent.
  if (!d.pfc || !choke || !rs) return;
  const std::optional<double> rated = peakAmpsIn(choke->rating);
  const double trip = highestTrip(*rs);
  // A rating with no readable current is a fault too. The small tolerance keeps rounding from
  // failing a rating equal to the trip.
  if (!rated || *rated < trip * (1 - 1e-6))
    out << QString("LPFC rated \"%1\" below %2 A, the highest trip of RS %3 Ohm's current limit")
               .arg(choke->rating, num(trip), num(*rs));
}

void outputChokeRatedForItsLimit(const DesignFacts& d, QStringList& out) {
  const ComponentVariable* choke = billPart(d, "LOUT");
  const std::optional<double> rs = ohmsOf(d, "RS");
  if (!choke || !rs || !d.transformer) return;
  const std::optional<WoundTransformer> w = readWoundTransformer(d.transformer->bomText);
  if (!w || w->secondaryTurns <= 0) return;  // the transformer's checks name it
  const double trip = highestTrip(*rs);
  // The current falls by the turns ratio from primary to secondary: 8.17 A through 8 turns to 225
  // is 0.29 A. The guard above keeps the divisor from being zero.
  const double bus = trip * w->halfTurns / w->secondaryTurns;
  const std::optional<double> rated = peakAmpsIn(choke->rating);
  if (!rated || *rated < bus * (1 - 1e-6))
    out << QString("LOUT rated \"%1\" below %2 A, RS %3 Ohm's highest trip %4 A through T1 %5")
               .arg(choke->rating, num(bus), num(*rs), num(trip), d.transformer->bomText);
}

void pfcChokeBelowSaturationAtItsLimit(const DesignFacts& d, QStringList& out) {
  constexpr double kFluxLimitT = 0.3;
  const std::optional<double> rs = ohmsOf(d, "RS");
  if (!d.pfc || !rs) return;
  for (const ChokeFacts& k : d.chokes) {
    // Tab 1 holds the PFC choke; the resonant choke on tab 0 is not judged by this limit.
    if (k.tab != 1) continue;
    // With no core table the row is -1, so the design is reported like one with an unknown core
    // and the null pointer is never read.
    const int row = d.cores ? magnetics::findCore(*d.cores, k.core) : -1;
    if (row < 0) {
      out << QString("PFC choke on core \"%1\", which the table lacks").arg(k.core);
      continue;
    }
    const double ae = (*d.cores)[static_cast<size_t>(row)].ae.toDouble() * 1e-6;
    const double trip = highestTrip(*rs);
    // Flux is turns times AL times current over the core's area, in SI units: 95 x 77 nH x 1.089 A
    // over 32 mm2 is 0.249 T. The limit is tested as "not below", so a result that is not a number
    // fails as well.
    const double flux = k.turns * k.alNh * 1e-9 * trip / ae;
    // The field shows the flux cut to a whole mT, from an AL the field cuts
    // to a whole nH as well.
    if (!(flux < kFluxLimitT) || flux > (k.fluxFieldMt + 1) / 1000)
      out << QString("PFC choke: %1 turns on %2 (AL %3 nH) at %4 A, the highest trip of RS %5 Ohm, reach %6 mT "
                     "(its field %7 mT)")
                 .arg(num(k.turns), k.core, num(k.alNh), num(trip), num(*rs), num(flux * 1000), num(k.fluxFieldMt));
  }
}

// A voltage named in either text wins over any power, so "500V" beside "Start-up Resistor, 3W"
// gives 500 V. Only then is the power looked up.
std::optional<double> workingVoltage(const ComponentVariable& v) {
  for (const QString& text : {v.rating, v.description})
    if (const std::optional<Volts> named = voltsIn(text)) return named->volts;
  std::optional<double> watts = wattsIn(v.rating);
  if (!watts) watts = wattsIn(v.description);
  if (!watts) return std::nullopt;
  // Takes the first class that covers the power, so the table must stay in ascending order: 2 W
  // falls in the 3 W class. Anything larger gets the last class's voltage.
  for (const PowerClass& c : kWorkingVoltages)
    if (*watts <= c.watts * (1 + 1e-9)) return c.volts;
  return kWorkingVoltages[std::size(kWorkingVoltages) - 1].volts;
}

namespace {

std::vector<Carried> carriedVoltages(const DesignFacts& d) {
  std::vector<Carried> carried;
  startUp(d, carried);
  dividers(d, carried);
  halves(d, carried);
  // RZCD is charged with the winding's whole swing; nothing is taken off for the voltage at the
  // pin.
  if (const std::optional<ZcdWinding> w = zcdWinding(d); w && ohmsOf(d, "RZCD"))
    carried.push_back({billPart(d, "RZCD"), w->swingV, w->what});
  return carried;
}

}  // namespace

void resistorsRatedInTheBill(const DesignFacts& d, QStringList& out) {
  for (const Carried& c : carriedVoltages(d)) {
    const ComponentVariable& v = *c.part;
    // Only a description that is exactly "Resistor", whatever its case, is at fault; "High-Voltage
    // Resistor" passes. Exactly 50 V still passes.
    if (c.volts <= kSmallestWorkingVoltage || v.description.trimmed().compare(QLatin1String("resistor"), Qt::CaseInsensitive) != 0)
      continue;
    out << QString("%1 (%2 Ohm, \"%3\") carries %4 V, %5, on a plain \"Resistor\" line that shows no rating")
               .arg(v.reference, num(v.value.toDouble()), v.rating, num(c.volts), c.what);
  }
}

// Gives at most one fault for each voltage carried, in this order: no working voltage can be told,
// the line does not name it, the margin is too small.
void resistorsWithinTheirWorkingVoltage(const DesignFacts& d, QStringList& out) {
  const std::vector<Carried> carried = carriedVoltages(d);
  for (const Carried& c : carried) {
    const ComponentVariable& v = *c.part;
    const std::optional<double> working = workingVoltage(v);
    // workingVoltage may have fallen back on the power class without saying so, so whether the
    // line itself names a voltage is asked again here.
    const bool named = voltsIn(v.rating) || voltsIn(v.description);
    if (!working)
      out << QString("%1 (%2 Ohm, rating \"%3\") tells no working voltage; it carries %4 V, %5")
                 .arg(v.reference, num(v.value.toDouble()), v.rating, num(c.volts), c.what);
    else if (!named && c.volts > kSmallestWorkingVoltage)
      out << QString("%1 (%2 Ohm, \"%3\") names no working voltage on its line; it carries %4 V, %5")
                 .arg(v.reference, num(v.value.toDouble()), v.rating, num(c.volts), c.what);
    else if (c.volts > kVoltageDerating * *working * (1 + 1e-6))
      out << QString("%1 (%2 Ohm, \"%3\") works to %4 V and carries %5 V, %6: %7 %, above %8 %")
                 .arg(v.reference, num(v.value.toDouble()), v.rating, num(*working), num(c.volts), c.what,
                      QString::number(100 * c.volts / *working, 'f', 1),
                      QString::number(100 * kVoltageDerating, 'f', 0));
  }
}

void valuesAsMakersWriteThem(const DesignFacts& d, QStringList& out) {
  // The bill writes a value as its number to two places in the prefix its
  // magnitude takes. A makers' catalogue writes no number of 1000 or more
  // in a prefix with a larger one above it (1 uF, not 1000 nF; 1 MOhm, not
  // 1000 KOhm), pF and uF aside (1000 pF, 2200 uF), and no millifarad.
  for (const ComponentVariable& v : d.parts) {
    const bool capacitor = v.valueunit == QLatin1String("F");
    if ((!capacitor && v.valueunit != QLatin1String("Ohm")) || !v.value.isNumber()) continue;
    // The number is rounded as the bill shows it before it is compared, while the prefix comes
    // from the unrounded value: 999999 Ohm is 999.999 K, which reads 1000 K and is caught.
    const double shown = si::roundToDigits(si::scaleValue(v.value), 2).toDouble();
    const QString prefix = si::prefix(v.value).trimmed();
    const bool larger = prefix == QLatin1String("n") || prefix == QLatin1String("K") ||
                        (!capacitor && prefix.isEmpty());
    if ((larger && std::abs(shown) >= 1000) || (capacitor && prefix == QLatin1String("m")))
      out << QString("%1 reads \"%2 %3%4\"").arg(v.reference, QString::number(shown), prefix, v.valueunit);
  }
}

std::optional<ZcdWinding> zcdWinding(const DesignFacts& d) {
  if (!d.pfc) return std::nullopt;
  for (const ChokeFacts& k : d.chokes) {
    if (k.tab != 1 || !(k.turns > 0)) continue;
    ZcdWinding w;
    w.mainTurns = k.turns;
    try {
      // The rule throws when no boost stage can make this bus from this line, and the design then
      // counts as having no winding.
      w.billTurns = ic::zcd::auxTurns(k.turns, d.busV, d.maxLineV).v();
    } catch (const VbError&) {
      return std::nullopt;  // no boost stage makes that bus: the bus's checks name it
    }
    // Zero auxiliary turns means the designer gave none, so the rule's count stands in.
    w.auxTurns = k.auxTurns > 0 ? k.auxTurns : w.billTurns;
    const Stress bus = highestBus(d);
    // The higher of the bus and the line's crest sets the swing; behind 265 V a 400 V bus decides,
    // being above the crest of 375 V.
    w.swingV = std::max(bus.volts, d.maxLineV * std::sqrt(2.0)) * w.auxTurns / w.mainTurns;
    w.what = QString("the auxiliary winding's highest swing, %1 V over %2:%3 turns")
                 .arg(num(bus.volts), num(w.mainTurns), num(w.auxTurns));
    return w;
  }
  return std::nullopt;
}

void zcdResistorHoldsThePin(const DesignFacts& d, QStringList& out) {
  if (!d.pfc) return;
  const std::optional<double> r = ohmsOf(d, "RZCD");
  // Unlike the choke checks, this one reports a missing part, because the winding would then meet
  // the pin directly.
  if (!r) {
    out << QStringLiteral("no RZCD between LPFC's auxiliary winding and the controller's ZCD pin");
    return;
  }
  const std::optional<ZcdWinding> w = zcdWinding(d);
  if (!w) {
    out << QStringLiteral("RZCD with no PFC choke wound to size it from");
    return;
  }
  // A mismatch in turns does not end the check: the current below is worked out from the turns
  // really wound, so both faults can appear.
  if (w->auxTurns != w->billTurns)
    out << QString("RZCD is sized for %1 auxiliary turns on LPFC's %2, where the inductor designer winds %3")
               .arg(num(w->billTurns), num(w->mainTurns), num(w->auxTurns));
  const double pin = w->swingV / (0.95 * *r);
  if (pin > kZcdClampCurrentA * (1 + 1e-6))
    out << QString("RZCD %1 Ohm lets %2 mA into the ZCD pin (the part 5 % low) at %3 V, %4; its clamps take %5 mA")
               .arg(num(*r), num(pin * 1000), num(w->swingV), w->what, num(kZcdClampCurrentA * 1000));
}

}  // namespace orv::test
