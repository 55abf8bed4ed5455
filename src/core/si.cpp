#include "core/si.h"

#include <cmath>
#include <optional>

#include "core/literal_text.h"
#include "core/services/messenger.h"
#include "core/vbfmt.h"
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

void tell(Messenger* m, const QString& text) {
  if (m) m->msg(QString(), text, msg::Ok, 0);
}

// How many base units one prefixed unit holds; nullopt for an unknown prefix.
std::optional<double> unitsPerPrefix(QStringView p) {
  if (p == QLatin1String("p")) return 1e-12;
  if (p == QLatin1String("n")) return 1e-9;
  if (p == QLatin1String("u")) return 1e-6;
  if (p == QLatin1String("m")) return 1e-3;
  if (p == QLatin1String("M") || p == QLatin1String("M ")) return 1e6;
  if (p == QLatin1String("K") || p == QLatin1String("K ") || p == QLatin1String("k") || p == QLatin1String("k "))
    return 1e3;
  if (p.isEmpty()) return 1.0;
  return std::nullopt;
}

// Applies a prefix factor the way it is written: small prefixes divide or
// multiply by their power of ten, so the result is the same whichever way.
double applyPrefix(double x, double unitsPer, bool toBase) {
  if (unitsPer == 1.0) return x;
  const bool multiply = toBase ? unitsPer > 1.0 : unitsPer < 1.0;
  const double f = unitsPer > 1.0 ? unitsPer : 1.0 / unitsPer;
  return multiply ? vb::mul(x, f) : vb::div(x, f);
}

// Where the unit `type` starts in `postfix`, -1 when it is not there. A
// voltage marked AC or DC ("VAC", "VDC") is still in volts: a postfix that
// ends in the bare unit ("V", "mV") takes it; one marked the other way
// ("VDC" into "VAC") does not.
int unitAt(const QString& postfix, const QString& type) {
  if (type.isEmpty()) return -1;
  const auto at = postfix.indexOf(type);
  if (at >= 0) return static_cast<int>(at);
  for (const QLatin1String kind : {QLatin1String("AC"), QLatin1String("DC")}) {
    if (type.size() <= kind.size() || !type.endsWith(kind)) continue;
    const QString bare = type.chopped(kind.size());
    if (postfix.endsWith(bare)) return static_cast<int>(postfix.size() - bare.size());
  }
  return -1;
}

float convert(const Value& v, const QString& postfix, const QString& type, Messenger* m, bool toBase) {
  const QString direction = toBase ? QStringLiteral("si-from") : QStringLiteral("si-to");
  const int at = unitAt(postfix, type);
  if (at < 0) {
    tell(m, QStringLiteral("Could not find type (%1) in postfix %2 for %3 conversion").arg(type, postfix, direction));
    return 0.0f;
  }
  // A view of the prefix: a copy of it was made for each of the hundreds of
  // thousands of values a walk converts.
  const QStringView p = QStringView(postfix).left(at);
  const auto unitsPer = unitsPerPrefix(p);
  if (!unitsPer) {
    tell(m, QStringLiteral("Unknown type (%1) in postfix %2 for %3 conversion").arg(p.toString(), postfix, direction));
    return 0.0f;
  }
  return vb::csng(applyPrefix(v.toDouble(), *unitsPer, toBase));
}

// Comparison as the Variant rules have it: numbers (and Empty) as numbers,
// texts as texts, a number below a text; Null compares with nothing.
std::optional<int> compare(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return std::nullopt;
  const bool as = a.isString(), bs = b.isString();
  if (as && bs) {
    const int c = a.toText().compare(b.toText(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (as && b.isEmpty()) return a.toText().isEmpty() ? 0 : 1;
  if (bs && a.isEmpty()) return b.toText().isEmpty() ? 0 : -1;
  if (as) return 1;
  if (bs) return -1;
  const double x = a.toDouble(), y = b.toDouble();
  return x < y ? -1 : (x > y ? 1 : 0);
}
}  // namespace

float from(const Value& v, const QString& postfix, const QString& type, Messenger* messenger) {
  return convert(v, postfix, type, messenger, true);
}

float to(const Value& v, const QString& type, const QString& postfix, Messenger* messenger) {
  return convert(v, postfix, type, messenger, false);
}

Value scaleValue(const Value& v) {
  if (v.isString()) return v;
  const double x = v.toDouble();
  const Band b = bandFor(x);
  if (b.factor == 1e-6) return Value(x / 1e6);
  if (b.factor == 1e-3) return Value(x / 1000.0);
  if (b.factor == 1.0) return v;
  return Value(x * b.factor);
}

float scaleFactor(const Value& v) { return static_cast<float>(bandFor(v.toDouble()).factor); }

QString prefix(const Value& v) {
  if (v.isString()) return QString();
  const double x = v.toDouble();
  if (x == 0.0) return QString();
  return literalText(bandFor(x).text);
}

Value unscaleValue(const Value& v, const QString& prefixText, Messenger* messenger) {
  if (v.isString()) return v;
  const QString p = prefixText.trimmed();
  const auto unitsPer = unitsPerPrefix(p);
  if (!unitsPer) {
    tell(messenger, QStringLiteral("Unknown si scale to fix to : ") + p);
    return v;
  }
  if (*unitsPer == 1.0) return v;
  return Value(applyPrefix(v.toDouble(), *unitsPer, true));
}

QString formatSI(double value, const QString& unit, const QString& format, const QLocale& locale) {
  const float scaled = vb::csng(scaleValue(Value(value)).toDouble());
  const QString p = prefix(Value(value));
  const QString number = value == 0.0 ? QStringLiteral("0") : vbfmt::format(scaled, format, locale);
  QString u = unit;
  if (p.size() == 2) {
    int i = 0;
    while (i < u.size() && u[i] == QLatin1Char(' ')) ++i;
    u = u.mid(i);
  }
  return number + p + u;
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
  // Beyond 2^53 every double is whole: nothing is left to round.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0) return Value(x);
  return Value(vb::roundHalfEven(scaled) / scale);
}

QString localiseDecimalPoint(const QString& text, const QString& separator, const QLocale& locale) {
  const QString user = locale.decimalPoint();
  if (separator.isEmpty() || separator == user) return text;
  const int at = static_cast<int>(text.lastIndexOf(separator));
  if (at < 0) return text;
  QString out = text;
  out.replace(at, separator.size(), user);
  return out;
}

QString singleToText(float number, const QLocale& locale) {
  QString t = vbfmt::generalNumber(static_cast<double>(number), 7);
  t.replace(QLatin1Char('.'), locale.decimalPoint());
  if (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
  if (t.startsWith(locale.decimalPoint())) t.prepend(QLatin1Char('0'));
  return t;
}

QString trimNull(const Value& v) {
  if (v.isNull()) return QString();
  return v.toText().trimmed();
}

Value maxOf(const Value& a, const Value& b) {
  const auto c = compare(a, b);
  return c && *c > 0 ? a : b;
}

Value minOf(const Value& a, const Value& b) {
  const auto c = compare(b, a);
  return c && *c > 0 ? a : b;
}

void sortPair(Value& a, Value& b, int order) {
  const auto c = compare(a, b);
  if (!c) return;
  if ((order == 0 && *c > 0) || (order == 1 && *c < 0)) std::swap(a, b);
}

}  // namespace orv::si
