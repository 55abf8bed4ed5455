#include "core/si.h"

#include <cmath>

#include "core/vbnum.h"

namespace orv::si {

namespace {
struct Band {
  double factor;  // multiply by this
  const char* text;
};

Band bandFor(double x) {
  const double a = std::fabs(x);
  if (a < 1e-9) return {1e12, "p"};
  if (a < 1e-6) return {1e9, "n"};
  if (a < 1e-3) return {1e6, "u"};
  if (a < 0.1) return {1e3, "m"};
  if (a >= 1e6) return {1e-6, "M "};
  if (a >= 1000) return {1e-3, "K"};
  return {1.0, ""};
}
}  // namespace

Value scaleValue(const Value& v) {
  if (v.isString()) return v;
  const double x = v.toDouble();
  const Band b = bandFor(x);
  if (b.factor == 1e-6) return Value(x / 1e6);
  if (b.factor == 1e-3) return Value(x / 1000.0);
  if (b.factor == 1.0) return Value(x);
  return Value(x * b.factor);
}

float scaleFactor(const Value& v) { return static_cast<float>(bandFor(v.toDouble()).factor); }

QString prefix(const Value& v) {
  if (v.isString()) return QString();
  const double x = v.toDouble();
  if (x == 0.0) return QString();
  return QString::fromLatin1(bandFor(x).text);
}

Value roundToDigits(const Value& v, int digits) {
  double x = 0.0;
  try {
    x = v.toDouble();
  } catch (const VbError&) {
    return Value();
  }
  if (!std::isfinite(x)) return Value();
  if (digits < 0) return Value(x);
  const double scale = std::pow(10.0, digits);
  const double scaled = x * scale;
  if (!std::isfinite(scaled)) return Value(x);
  if (std::fabs(scaled) >= 9.2e18) return Value(x);
  return Value(vb::roundHalfEven(scaled) / scale);
}

QString localiseDecimalPoint(const QString& text, const QString& separator, const QLocale& locale) {
  const QString user = locale.decimalPoint();
  if (separator.isEmpty() || separator == user) return text;
  const int at = text.lastIndexOf(separator);
  if (at < 0) return text;
  QString out = text;
  out.replace(at, separator.size(), user);
  return out;
}

QString trimNull(const Value& v) {
  if (v.isNull()) return QString();
  return v.toText().trimmed();
}

}  // namespace orv::si
