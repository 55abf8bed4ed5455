#include "core/vbfmt.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/number_memo.h"

namespace orv::vbfmt {

namespace {

// The digits and the power of ten of the first of them of a number's
// shortest form (the library's shortest text that reads back as it).
bool shortestForm(const char* begin, const char* end, RoundedDigits* out) {
  const char* c = begin;
  out->negative = *c == '-';
  if (out->negative) ++c;
  out->count = 0;
  for (; c != end && *c != 'e'; ++c)
    if (*c != '.') {
      if (out->count == int(sizeof out->digits)) return false;
      out->digits[out->count++] = *c;
    }
  if (c == end) return false;
  return std::from_chars(c + (c[1] == '+' ? 2 : 1), end, out->exponent).ec == std::errc();
}

// 10^k for k in -64 .. 64, each within a unit in the last place (exact
// from 10^0 to 10^22).
double powerOfTen(int k) {
  static const std::array<double, 129> table = [] {
    std::array<double, 129> t{};
    for (int i = 0; i < 129; ++i) t[std::size_t(i)] = std::pow(10.0, i - 64);
    return t;
  }();
  return k >= -64 && k <= 64 ? table[std::size_t(k + 64)] : std::pow(10.0, k);
}

}  // namespace

bool roundedDigits(double value, int significant, RoundedDigits* out) {
  if (significant < 1 || significant > 15 || !(std::fabs(value) >= std::numeric_limits<double>::min())) return false;
  char buf[40];
  const auto single = static_cast<float>(value);
  if (significant <= 9 && static_cast<double>(single) == value) {
    // A double that holds a single-precision number (as every Single value
    // does): the float's shortest form, where it has no more digits than
    // asked for and the number lies nearer to it than half the distance
    // between decimals of that many digits, measured here in units of the
    // last digit (the scaled number is a few units in 1e16 from its true
    // value, far inside the margin left). A number below a form that is a
    // power of ten (9.99999997e-07 of "1e-06") lies among the decimals of
    // the decade below, ten times closer together: it is left to the
    // rounding. (The double's own shortest form of such a number is long.)
    const auto res = std::to_chars(buf, buf + sizeof buf, single, std::chars_format::scientific);
    if (res.ec != std::errc() || !shortestForm(buf, res.ptr, out) || out->count > significant) return false;
    double units = 0;  // the digits, as many as asked for, as a whole number
    for (int i = 0; i < significant; ++i) units = units * 10 + (i < out->count ? out->digits[i] - '0' : 0);
    constexpr double kMargin = 1e-6;
    const double scaled = std::fabs(value) * powerOfTen(significant - 1 - out->exponent);
    if (!(scaled >= powerOfTen(significant - 1)) || !(std::fabs(scaled - units) < 0.5 - kMargin)) return false;
    out->readsBackAsItself = false;
    return true;
  }
  // The double's own shortest form, where it has no more digits than asked
  // for: rounded to them the double is that form. The form lies within
  // half a unit in the last place of the double, 1.12e-16 of it at most,
  // and the decimals of 15 digits about it lie at least 1e-15 of it apart,
  // so no other is as near.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  if (res.ec != std::errc() || !shortestForm(buf, res.ptr, out) || out->count > significant) return false;
  out->readsBackAsItself = true;
  return true;
}

std::size_t writeScientific(const RoundedDigits& d, char* out) {
  char* o = out;
  if (d.negative) *o++ = '-';
  *o++ = d.digits[0];
  if (d.count > 1) {
    *o++ = '.';
    for (int i = 1; i < d.count; ++i) *o++ = d.digits[i];
  }
  *o++ = 'e';
  *o++ = d.exponent < 0 ? '-' : '+';
  const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
  if (magnitude >= 100) *o++ = char('0' + magnitude / 100);
  *o++ = char('0' + magnitude / 10 % 10);
  *o++ = char('0' + magnitude % 10);
  return static_cast<std::size_t>(o - out);
}

namespace {

// The general format (%g) of the digits: fixed from 1e-4 to below
// 10^significant, scientific outside; no trailing zeros (the shortest form
// has none, as %g drops them).
std::size_t writeGeneral(const RoundedDigits& d, int significant, char* out) {
  if (d.exponent < -4 || d.exponent >= significant) return writeScientific(d, out);
  char* o = out;
  if (d.negative) *o++ = '-';
  if (d.exponent >= 0) {
    for (int i = 0; i <= d.exponent; ++i) *o++ = i < d.count ? d.digits[i] : '0';
    if (d.count > d.exponent + 1) {
      *o++ = '.';
      for (int i = d.exponent + 1; i < d.count; ++i) *o++ = d.digits[i];
    }
  } else {
    *o++ = '0';
    *o++ = '.';
    for (int i = -1; i > d.exponent; --i) *o++ = '0';
    for (int i = 0; i < d.count; ++i) *o++ = d.digits[i];
  }
  return static_cast<std::size_t>(o - out);
}

// generalNumber's text of a finite value other than 0.
QString generalDigits(double value, int significant) {
  char buf[64];
  if (RoundedDigits d; roundedDigits(value, significant, &d)) {
    const std::size_t n = writeGeneral(d, significant, buf);
    std::replace(buf, buf + n, 'e', 'E');
    return QString::fromLatin1(buf, static_cast<qsizetype>(n));
  }
  // to_chars is locale-independent and matches printf's %g in the C locale.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significant);
  std::replace(buf, res.ptr, 'e', 'E');
  return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

}  // namespace

QString generalNumber(double value, int significant) {
  if (value == 0.0) return QStringLiteral("0");
  if (!std::isfinite(value)) return value > 0 ? QStringLiteral("inf") : (value < 0 ? QStringLiteral("-inf") : QStringLiteral("nan"));
  // The texts are shared: a kept one is handed out as a copy of the same text.
  thread_local NumberMemo<QString, 12> texts;
  const auto tag = static_cast<std::uint32_t>(significant);
  if (const QString* kept = texts.find(value, tag)) return *kept;
  return texts.keep(value, tag, generalDigits(value, significant));
}

namespace {

// |value| as decimal digits and the power of ten of the first digit.
struct Decimal {
  std::string digits;  // no leading zeros unless the number is 0
  int exponent = 0;    // value = 0.d1d2d3... * 10^(exponent + 1)
};

Decimal decimalOf(double magnitude, int significant) {
  Decimal d;
  if (magnitude == 0.0) {
    d.digits = "0";
    return d;
  }
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, significant - 1);
  const std::string s(buf, res.ptr);
  const auto e = s.find('e');
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits += s[i];
  d.exponent = std::stoi(s.substr(e + 1));
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Integer and fraction digit strings of the number rounded to `decimals`
// places, halves to even.
void fixedDigits(const Decimal& d, int decimals, std::string* intPart, std::string* fracPart) {
  // Place the digits on a fixed grid: position 0 is the units digit.
  const int intDigits = d.exponent + 1;  // may be <= 0
  const int lead = intDigits > 0 ? 0 : 1 - intDigits;  // zeros after "0." ... before digits
  std::string grid;                                     // digits with the point after intLen
  int intLen;
  if (intDigits > 0) {
    grid = d.digits;
    if (static_cast<int>(grid.size()) < intDigits) grid.append(static_cast<size_t>(intDigits) - grid.size(), '0');
    intLen = intDigits;
  } else {
    grid = std::string(static_cast<size_t>(lead), '0') + d.digits;
    intLen = 1;  // the leading "0"
  }
  // grid now reads intLen integer digits, then fraction digits.
  const size_t keep = static_cast<size_t>(intLen + decimals);
  std::string kept = grid.substr(0, std::min(keep, grid.size()));
  if (kept.size() < keep) kept.append(keep - kept.size(), '0');
  if (grid.size() > keep) {
    const std::string rest = grid.substr(keep);
    bool up = false;
    if (rest[0] > '5') {
      up = true;
    } else if (rest[0] == '5') {
      const bool exactHalf = rest.find_first_not_of('0', 1) == std::string::npos;
      const int lastKept = kept.empty() ? 0 : kept.back() - '0';
      up = !exactHalf || (lastKept % 2 == 1);
    }
    if (up) {
      int i = static_cast<int>(kept.size()) - 1;
      while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
      if (i >= 0)
        ++kept[static_cast<size_t>(i)];
      else {
        kept.insert(kept.begin(), '1');
        ++intLen;
      }
    }
  }
  *intPart = kept.substr(0, static_cast<size_t>(intLen));
  *fracPart = kept.substr(static_cast<size_t>(intLen));
  const auto nz = intPart->find_first_not_of('0');
  *intPart = nz == std::string::npos ? std::string() : intPart->substr(nz);
}

}  // namespace

QString format(double value, const QString& pattern, const QLocale& locale, int significant) {
  const QString point = locale.decimalPoint();
  if (pattern.isEmpty()) {
    QString g = generalNumber(value, significant);
    return g.replace(QLatin1Char('.'), point);
  }
  if (!std::isfinite(value)) return generalNumber(value, significant);
  const int dot = pattern.indexOf(QLatin1Char('.'));
  const QString intPat = dot < 0 ? pattern : pattern.left(dot);
  const QString fracPat = dot < 0 ? QString() : pattern.mid(dot + 1);
  const int minInt = static_cast<int>(intPat.count(QLatin1Char('0')));
  const int minFrac = static_cast<int>(fracPat.count(QLatin1Char('0')));
  const int maxFrac = minFrac + static_cast<int>(fracPat.count(QLatin1Char('#')));

  std::string ip, fp;
  fixedDigits(decimalOf(std::fabs(value), significant), maxFrac, &ip, &fp);
  while (static_cast<int>(fp.size()) > minFrac && fp.back() == '0') fp.pop_back();
  if (static_cast<int>(ip.size()) < minInt) ip.insert(0, static_cast<size_t>(minInt) - ip.size(), '0');
  const bool zero = ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;

  QString out;
  if (value < 0 && !zero) out += QLatin1Char('-');
  out += QString::fromStdString(ip);
  if (!fp.empty()) out += point + QString::fromStdString(fp);
  if (out.isEmpty() || out == QLatin1String("-")) out += QLatin1Char('0');
  return out;
}

QString format(float value, const QString& pattern, const QLocale& locale) {
  return format(static_cast<double>(value), pattern, locale, 7);
}

}  // namespace orv::vbfmt
