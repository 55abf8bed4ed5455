#include "core/eseries.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "core/vbnum.h"

namespace orv::eseries {

namespace {

constexpr std::array<double, 3> kE3 = {1.0, 2.2, 4.7};
constexpr std::array<double, 6> kE6 = {1.0, 1.5, 2.2, 3.3, 4.7, 6.8};
constexpr std::array<double, 12> kE12 = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
constexpr std::array<double, 24> kE24 = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                                         3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
// IEC 60063's E96 (three figures), and E48, every other E96 value.
constexpr std::array<double, 96> kE96 = {
    1.00, 1.02, 1.05, 1.07, 1.10, 1.13, 1.15, 1.18, 1.21, 1.24, 1.27, 1.30, 1.33, 1.37, 1.40, 1.43,
    1.47, 1.50, 1.54, 1.58, 1.62, 1.65, 1.69, 1.74, 1.78, 1.82, 1.87, 1.91, 1.96, 2.00, 2.05, 2.10,
    2.15, 2.21, 2.26, 2.32, 2.37, 2.43, 2.49, 2.55, 2.61, 2.67, 2.74, 2.80, 2.87, 2.94, 3.01, 3.09,
    3.16, 3.24, 3.32, 3.40, 3.48, 3.57, 3.65, 3.74, 3.83, 3.92, 4.02, 4.12, 4.22, 4.32, 4.42, 4.53,
    4.64, 4.75, 4.87, 4.99, 5.11, 5.23, 5.36, 5.49, 5.62, 5.76, 5.90, 6.04, 6.19, 6.34, 6.49, 6.65,
    6.81, 6.98, 7.15, 7.32, 7.50, 7.68, 7.87, 8.06, 8.25, 8.45, 8.66, 8.87, 9.09, 9.31, 9.53, 9.76};
constexpr std::array<double, 48> kE48 = [] {
  std::array<double, 48> e{};
  for (size_t i = 0; i < e.size(); ++i) e[i] = kE96[2 * i];
  return e;
}();
// first, first * 10, (first * 10) * 10, ... in double precision.
template <size_t N>
std::array<double, N> decades(double first) {
  std::array<double, N> d{};
  double m = first;
  for (double& x : d) {
    x = m;
    m *= 10.0;
  }
  return d;
}
const std::array<double, 11> kResistorDecades = decades<11>(0.001);
const std::array<double, 17> kCapacitorDecades = decades<17>(1e-10);

// The table of a tolerance's series (3, 6, 12, 24, 48, 96); an empty span
// for any other code.
std::span<const double> capTable(int series) {
  switch (series) {
    case 3: return kE3;
    case 6: return kE6;
    case 12: return kE12;
    case 24: return kE24;
    case 48: return kE48;
    case 96: return kE96;
    default: return {};
  }
}

// The table of a selector (E12 and E24 only), rewriting 0 and 1 in the
// caller's variable; an empty span for an unknown code.
std::span<const double> table(int& series) {
  if (series == 0) series = 12;
  if (series == 1) series = 24;
  return series == 12 || series == 24 ? capTable(series) : std::span<const double>{};
}

// Decade by decade, entry by entry, ascending; a later candidate replaces
// the best only when strictly nearer than the best distance held in single
// precision, so the first wins a tie and near-ties.
//
// Only the candidates about the value are compared, and they give what the
// whole scan gives:
// - Below the value each candidate is nearer than the one before it by a
//   step of the series (2 % of it at least), far beyond the single-precision
//   rounding of the best distance. So when the whole scan reaches the
//   candidate two below the first at or above the value, that candidate has
//   replaced every earlier best, with its own distance: the search begins
//   there.
// - Above the value the candidates only grow farther: none after the first
//   that is no nearer than the best can replace it.
// - A value above every candidate is scanned whole: there the steps can be
//   within the rounding of distances from far below, and near-ties keep an
//   earlier candidate.
template <typename Distance>
double nearest(double value, std::span<const double> entries, std::span<const double> decadeList,
               Distance distance) {
  vb::checked(value);
  const size_t perDecade = entries.size(), count = perDecade * decadeList.size();
  const auto candidate = [&](size_t i) { return decadeList[i / perDecade] * entries[i % perDecade]; };
  size_t first = 0;
  if (value <= candidate(count - 1)) {
    size_t lo = 0, hi = count;  // the first candidate at or above the value
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (candidate(mid) < value)
        lo = mid + 1;
      else
        hi = mid;
    }
    first = lo >= 2 ? lo - 2 : 0;
  }
  double best = candidate(first);
  float bestDistance = vb::csng(distance(value, best));
  for (size_t i = first; i < count; ++i) {
    const double c = candidate(i);
    const double d = distance(value, c);
    if (d < static_cast<double>(bestDistance)) {
      bestDistance = vb::csng(d);
      best = c;
    } else if (c > value) {
      break;
    }
  }
  return best;
}

double resistorIn(double value, std::span<const double> entries) {
  return nearest(value, entries, kResistorDecades, [](double v, double c) { return std::fabs(vb::sub(v, c)); });
}

double capacitorIn(double value, std::span<const double> entries) {
  return nearest(value, entries, kCapacitorDecades,
                 [](double v, double cand) { return static_cast<double>(std::fabs(vb::csng(vb::sub(v, cand)))); });
}

// The search of `entries`, written to *out; false for an empty table.
bool searchIn(double value, std::span<const double> entries, double (*search)(double, std::span<const double>),
              double* out) {
  if (entries.empty()) return false;
  const double found = search(value, entries);
  if (out) *out = found;
  return true;
}

}  // namespace

bool nearestResistor(double value, int& series, double* out) {
  return searchIn(value, table(series), &resistorIn, out);
}

bool nearestCapacitor(double value, int& series, double* out) {
  if (searchIn(value, table(series), &capacitorIn, out)) return true;
  if (out) *out = value;
  return false;
}

bool nearestResistorInCap(double value, int series, double* out) {
  return searchIn(value, capTable(series), &resistorIn, out);
}

bool nearestCapacitorInCap(double value, int series, double* out) {
  return searchIn(value, capTable(series), &capacitorIn, out);
}

namespace {
// The first candidate of `entries` over `decadeList` at or above `value`
// (within a part in a million), ascending.
bool atOrAbove(double value, std::span<const double> entries, std::span<const double> decadeList, double* out) {
  vb::checked(value);
  if (entries.empty() || !(value > 0)) return false;
  for (double decade : decadeList)
    for (double entry : entries) {
      const double candidate = decade * entry;
      if (candidate >= value * (1 - 1e-6)) {
        if (out) *out = candidate;
        return true;
      }
    }
  return false;
}
}  // namespace

bool capacitorAtOrAbove(double value, int series, double* out) {
  return atOrAbove(value, capTable(series), kCapacitorDecades, out);
}

bool resistorAtOrAbove(double value, int series, double* out) {
  return atOrAbove(value, capTable(series), kResistorDecades, out);
}

int seriesForTolerance(const QString& tolerance) {
  if (!tolerance.contains(QLatin1Char('%'))) return 0;
  static const QRegularExpression number(QStringLiteral("\\d+(?:\\.\\d+)?"));
  double widest = -1;
  for (const QRegularExpressionMatch& m : number.globalMatch(tolerance))
    widest = std::max(widest, m.captured().toDouble());
  if (widest < 0) return 0;
  if (widest > 20) return 3;
  if (widest > 10) return 6;
  if (widest > 5) return 12;
  if (widest > 2) return 24;
  if (widest > 1) return 48;
  return 96;
}

int toleranceCap(int series, const QString& tolerance) {
  if (series == 0) series = 12;
  if (series == 1) series = 24;
  if (series != 12 && series != 24) return 0;
  const int implied = seriesForTolerance(tolerance);
  return implied > 0 && implied < series ? implied : 0;
}

int finerForTolerance(int series, const QString& tolerance) {
  if (series != 1 && series != 24) return 0;
  const int implied = seriesForTolerance(tolerance);
  return implied > 24 ? implied : 0;
}

}  // namespace orv::eseries
