#include "catalogue/ic/model_support.h"

#include <QLocale>
#include <cmath>

#include "core/eseries.h"
#include "core/si.h"
#include "core/vbfmt.h"

namespace orv::ic::detail {

ModelResult valueOf(const Value& v) { return ModelResult::list({{0, v}}); }

ModelResult valueAndRating(const Value& v, const QString& rating) {
  return ModelResult::list({{0, v}, {1, Value(rating)}});
}

ModelResult ratingOnly(const QString& rating) { return ModelResult::list({{1, Value(rating)}}); }

ModelResult notConnected() {
  const Value nc(QStringLiteral("N/C"));
  return ModelResult::list({{0, nc}, {1, nc}, {2, nc}});
}

namespace {
QString localised(const QString& text) { return si::localiseDecimalPoint(text, QStringLiteral(".")); }
}  // namespace

QString powerRating(Num watts) {
  for (double r : {0.25, 0.5, 1.0, 2.0, 3.0, 5.0})
    if (watts <= r) return plainNumber(r) + QLatin1Char('W');
  return plainNumber(std::ceil(vb::checked(watts.v()))) + QLatin1Char('W');
}

QString filmResistorRating(Num watts, Num volts) {
  // A resistor carries at most this share of its working voltage, as the
  // semiconductors and capacitors carry at most 80 % of their rating.
  constexpr double kVoltageShare = 0.8;
  struct Size {
    double watts, volts;
  };
  constexpr Size kSizes[] = {{0.25, 200}, {0.5, 350}, {1, 500}, {2, 500}, {3, 750}};
  for (const Size& s : kSizes)
    if (watts <= s.watts && volts <= kVoltageShare * s.volts)
      return plainNumber(s.watts) + QStringLiteral("W, ") + plainNumber(s.volts) + QLatin1Char('V');
  throw VbError(VbError::InvalidCall);
}

Num roundToDigits(Num x, int digits) {
  const Value r = si::roundToDigits(Value(x.v()), digits);
  if (r.isEmpty()) throw VbError(VbError::Overflow);
  return r.toDouble();
}

QString oneDecimal(Num x) { return localised(QString::number(vb::checked(x.v()), 'f', 1)); }

QString plainNumber(Num x) { return localised(vbfmt::generalNumber(vb::checked(x.v()), 15)); }

QString volts(Num v) { return plainNumber(v) + QLatin1Char('V'); }

Num upTo(Num x, double step) { return std::ceil(vb::checked((x / step).v()) - 1e-9) * step; }

Num positiveResistor(Num x) {
  if (!(x.v() > 0.0) || !std::isfinite(x.v())) throw VbError(VbError::InvalidCall);
  return x;
}

Num nearestE24Resistor(Num x) {
  positiveResistor(x);
  int series = 1;
  double out = 0.0;
  if (!eseries::nearestResistor(x.v(), series, &out)) throw VbError(VbError::InvalidCall);
  return out;
}

}  // namespace orv::ic::detail
