#include "components/calculator/component_calculator.h"

#include <cmath>

#include "components/calculator/run_data.h"
#include "components/series_match.h"
#include "core/eseries.h"
#include "core/si.h"

namespace orv::components {

// ---------------------------------------------------------------- post-processing

int ComponentCalculator::postProcess(int position, bool setValueDirectly) {
  ComponentVariable& v = store_.at(position);
  const Description* d = description(v.reference);
  if (!d) {
    stop_ = true;
    shown(QStringLiteral("Could not find component description for RefDes '%1'").arg(v.reference));
    return 1;
  }
  if (v.description.isEmpty()) v.description = d->description;
  if (setValueDirectly) return 0;

  if (d->decPlaces && v.value.kind() == Value::Kind::Single) {
    const float f = si::scaleFactor(v.value);
    const Value rounded = si::roundToDigits(Value(vb::csng(vb::mul(v.value.toDouble(), f))), *d->decPlaces);
    // A rounding that fails keeps the value rather than turning it into 0.
    if (!rounded.isEmpty()) store_.setValue(position, Value(vb::div(rounded.toDouble(), f)));
    trace_.lineChained(QStringLiteral("Component '%1' has been rounded to %2 decimal places"), v.reference,
                       *d->decPlaces);
  }

  int32_t resistorBits = (v.flags & MatchResistor) ? v.flags : 0;
  if (d->mnr) resistorBits = returnForceTypeBits(d->overrideSeries) | MatchResistor;
  int32_t capacitorBits = (v.flags & MatchCapacitor) ? v.flags : 0;
  if (d->mnc) capacitorBits = returnForceTypeBits(d->overrideSeries) | MatchCapacitor;
  const bool matchR = resistorBits & MatchResistor;
  const bool matchC = capacitorBits & MatchCapacitor;
  if (!matchR && !matchC) return 0;

  // Only a positive finite number has a nearest preferred value; snapping
  // anything else to the smallest one would pass a wrong part as resolved.
  bool matchable = v.value.isNumber();
  double x = 0;
  if (matchable) {
    x = v.value.toDouble();
    matchable = std::isfinite(x) && x > 0;
  }
  if (!matchable) {
    stop_ = true;
    shown(QStringLiteral("Component '%1' has the value '%2', which cannot be matched to a preferred value")
              .arg(v.reference, v.value.toTextOrEmpty()));
    return 1;
  }

  // The series the row's OverrideSeries forces stands. Otherwise the user's
  // series, or the coarser one the BOM line's tolerance implies, which its
  // own search matches: a 20 % electrolytic comes in E6 steps, not as the
  // E24 value 20 uF. Where the user asks for E24, a resistor of 1 % comes
  // in E96 steps (2 %: E48): an oscillator's timing resistor in E24 steps
  // missed its frequency by up to 5 %.
  // The line reads "<matches> name = value unit Matched To :  matched unit",
  // the capacitor's match before the resistor's; a part matched in another
  // series than the one chosen says which and why, so that the trace never
  // names a series the bill does not follow.
  const TraceArg before = TraceArg::textOrEmpty(v.value);
  auto toleranceSeries = [&](int series, bool resistor) {
    const std::pair<int, QString> key{series, v.tolerance};
    auto known = run_->toleranceCaps.constFind(key);
    if (known == run_->toleranceCaps.cend())
      known = run_->toleranceCaps.insert(key, {eseries::toleranceCap(key.first, key.second),
                                               eseries::finerForTolerance(key.first, key.second)});
    const auto [cap, finer] = known.value();
    return cap || !resistor ? cap : finer;
  };
  const int chosen = selectedSeries_ == 0 ? 12 : 24;
  // The first match made in another series than the chosen one: its series
  // and whether its row forced it (else its tolerance decided).
  int other = 0;
  bool forcedOther = false;
  auto match = [&](int32_t bits, bool resistor) {
    int series = overrideSeriesBasedOnBitSettings(selectedSeries_, bits);
    const bool forced = bits & (ForceE12 | ForceE24);
    const int cap = forced ? 0 : toleranceSeries(series, resistor);
    if (cap) {
      if (resistor) eseries::nearestResistorInCap(x, cap, &x);
      else eseries::nearestCapacitorInCap(x, cap, &x);
    } else {
      x = resistor ? find_nearest_resistor(x, series) : find_nearest_capacitor(x, series);
    }
    const int used = cap ? cap : series == 0 ? 12 : series == 1 ? 24 : series;
    if (used != chosen && other == 0) other = used, forcedOther = forced;
  };
  if (matchR) match(resistorBits, true);
  if (matchC) match(capacitorBits, false);
  store_.setValue(position, Value(x));
  const ComponentVariable& matched = store_.at(position);
  // By the matches made, then by what the line adds: nothing, the row's
  // series or the tolerance's.
  static const QString formats[3][3] = {
      {QStringLiteral("Match Capacitor : Match Resistor  : %1 = %2 %3 Matched To :  %4 %5"),
       QStringLiteral("Match Capacitor : Match Resistor  : %1 = %2 %3 Matched To :  %4 %5 (in E%6, as its row asks; "
                      "E%7 chosen)"),
       QStringLiteral("Match Capacitor : Match Resistor  : %1 = %2 %3 Matched To :  %4 %5 (in E%6, the series a %8 "
                      "part is sold in; E%7 chosen)")},
      {QStringLiteral("Match Resistor  : %1 = %2 %3 Matched To :  %4 %5"),
       QStringLiteral("Match Resistor  : %1 = %2 %3 Matched To :  %4 %5 (in E%6, as its row asks; E%7 chosen)"),
       QStringLiteral("Match Resistor  : %1 = %2 %3 Matched To :  %4 %5 (in E%6, the series a %8 part is sold in; "
                      "E%7 chosen)")},
      {QStringLiteral("Match Capacitor : %1 = %2 %3 Matched To :  %4 %5"),
       QStringLiteral("Match Capacitor : %1 = %2 %3 Matched To :  %4 %5 (in E%6, as its row asks; E%7 chosen)"),
       QStringLiteral("Match Capacitor : %1 = %2 %3 Matched To :  %4 %5 (in E%6, the series a %8 part is sold in; "
                      "E%7 chosen)")},
  };
  const QString* format = formats[matchR && matchC ? 0 : matchR ? 1 : 2];
  const TraceArg after = TraceArg::text(Value(x));
  if (other == 0)
    trace_.line(format[0], matched.variablename, before, matched.valueunit, after, matched.valueunit);
  else if (forcedOther)
    trace_.line(format[1], matched.variablename, before, matched.valueunit, after, matched.valueunit, other, chosen);
  else
    trace_.line(format[2], matched.variablename, before, matched.valueunit, after, matched.valueunit, other, chosen,
                v.tolerance.trimmed());
  return 0;
}

double ComponentCalculator::find_nearest_resistor(double value, int& series) {
  return findNearestResistor(value, series, s_.messenger);
}

double ComponentCalculator::find_nearest_capacitor(double value, int& series) {
  return findNearestCapacitor(value, series, s_.messenger);
}

}  // namespace orv::components
