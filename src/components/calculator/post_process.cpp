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

  // The user's series, or the coarser one the BOM line's tolerance implies:
  // a 20 % electrolytic comes in E6 steps, not as the E24 value 20 uF.
  // The line reads "<matches> name = value unit Matched To :  matched unit",
  // the capacitor's match before the resistor's.
  const TraceArg before = TraceArg::textOrEmpty(v.value);
  auto seriesFor = [&](int32_t bits) {
    const std::pair<int, QString> key{overrideSeriesBasedOnBitSettings(selectedSeries_, bits), v.tolerance};
    auto known = run_->seriesWithin.constFind(key);
    if (known == run_->seriesWithin.cend())
      known = run_->seriesWithin.insert(key, eseries::seriesWithinTolerance(key.first, key.second));
    return known.value();
  };
  if (matchR) {
    int series = seriesFor(resistorBits);
    x = find_nearest_resistor(x, series);
  }
  if (matchC) {
    int series = seriesFor(capacitorBits);
    x = find_nearest_capacitor(x, series);
  }
  store_.setValue(position, Value(x));
  const ComponentVariable& matched = store_.at(position);
  trace_.line(matchR && matchC ? QStringLiteral("Match Capacitor : Match Resistor  : %1 = %2 %3 Matched To :  %4 %5")
              : matchR         ? QStringLiteral("Match Resistor  : %1 = %2 %3 Matched To :  %4 %5")
                               : QStringLiteral("Match Capacitor : %1 = %2 %3 Matched To :  %4 %5"),
              matched.variablename, before, matched.valueunit, TraceArg::text(Value(x)), matched.valueunit);
  return 0;
}

double ComponentCalculator::find_nearest_resistor(double value, int& series) {
  return findNearestResistor(value, series, s_.messenger);
}

double ComponentCalculator::find_nearest_capacitor(double value, int& series) {
  return findNearestCapacitor(value, series, s_.messenger);
}

}  // namespace orv::components
