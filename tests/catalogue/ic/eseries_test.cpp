// Nearest E12/E24 values: decades, ties, the single-precision distance of
// the capacitor search, and series codes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/eseries.h"
#include "core/vbnum.h"

using namespace orv;

namespace {
double resistor(double v, int series) {
  double out = -1;
  EXPECT_TRUE(eseries::nearestResistor(v, series, &out)) << v;
  return out;
}
double capacitor(double v, int series) {
  double out = -1;
  EXPECT_TRUE(eseries::nearestCapacitor(v, series, &out)) << v;
  return out;
}
}  // namespace

TEST(ESeries, NearestResistor) {
  struct Case { double value; int series; double expected; } cases[] = {
      {1234, 12, 1200},    {1234, 24, 1200},     {1270, 24, 1300},
      {1250, 24, 1200},    // a tie: the first candidate in ascending order
      {1.1, 12, 1.2},      // 1.2 is nearer by more than single precision resolves
      {5.15, 12, 4.7},     // nearer to 5.6 only by a few ulps: the best distance is held in single
      {4990, 24, 5100},    {4990, 12, 4700},     {2e8, 12, 8.2e7},   {2e8, 24, 9.1e7},
      {7.8125, 24, 7.5},   {11064, 24, 11000},   {16879.8, 24, 16000},
      {0.0004, 12, 0.001}, {0, 24, 0.001},       {-50, 24, 0.001},  // below the smallest decade
      {1e9, 24, 9.1e7},    {1e9, 12, 8.2e7},    // above the largest
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(resistor(c.value, c.series), c.expected) << c.value;
}

TEST(ESeries, NearestCapacitorComparesDistancesInSinglePrecision) {
  struct Case { double value; int series; double expected; } cases[] = {
      {4.5e-9, 12, 4.7e-9}, {100e-12, 24, 100e-12}, {0.33e-6, 24, 0.33e-6}, {22e-6, 12, 22e-6},
      // Nearer to the upper value in double, a tie in single: the lower wins.
      {1.1e-6, 12, 1e-6},   {3e-6, 12, 2.7e-6},
      {1e-12, 12, 1e-10},   {5e7, 24, 9.1e6},     {1e-11, 12, 1e-10},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(capacitor(c.value, c.series), c.expected) << c.value;
}

namespace {
// Every candidate compared, decade by decade, entry by entry, as the
// search's rule states it: a later one replaces the best only when
// strictly nearer than the best distance held in single precision.
template <typename Distance>
double wholeScan(double value, const std::vector<double>& entries, double firstDecade, int decades,
                 Distance distance) {
  double best = entries.front() * firstDecade;
  float bestDistance = vb::csng(distance(value, best));
  double decade = firstDecade;
  for (int k = 0; k < decades; ++k, decade *= 10.0)
    for (double entry : entries) {
      const double candidate = decade * entry;
      const double d = distance(value, candidate);
      if (d < static_cast<double>(bestDistance)) {
        bestDistance = vb::csng(d);
        best = candidate;
      }
    }
  return best;
}

std::vector<double> entriesOf(int series) {
  std::vector<double> e;
  // The series' entries of one decade, each the first at or above the one
  // before it and a little more, to the next decade's first.
  for (double v = 1.0;;) {
    double out = 0;
    EXPECT_TRUE(eseries::capacitorAtOrAbove(v * 1e-9, series, &out));
    const double entry = std::nearbyint(out / 1e-9 * 100) / 100;
    if (entry >= 10) break;
    e.push_back(entry);
    v = entry + 0.005;
  }
  return e;
}
}  // namespace

// The search looks only about the value: it must find what comparing every
// candidate finds, at every candidate, at the middles between neighbours
// (the ties) and an ulp to either side, beyond both ends of the decades,
// and at values spread over all of them.
TEST(ESeries, TheSearchFindsWhatEveryCandidateComparedFinds) {
  const auto resistorDistance = [](double v, double c) { return std::fabs(vb::sub(v, c)); };
  const auto capacitorDistance = [](double v, double c) {
    return static_cast<double>(std::fabs(vb::csng(vb::sub(v, c))));
  };
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> exponent(-13, 11);
  for (int series : {3, 6, 12, 24, 48, 96}) {
    const std::vector<double> entries = entriesOf(series);
    ASSERT_EQ(entries.size(), static_cast<size_t>(series));
    std::vector<double> values{-1, 0, 1e-300, 1e30};
    for (double decade = 1e-12; decade < 1e12; decade *= 10.0)
      for (size_t i = 0; i < entries.size(); ++i) {
        const double c = decade * entries[i];
        const double next = decade * (i + 1 < entries.size() ? entries[i + 1] : 10.0);
        const double middle = (c + next) / 2;
        for (double v : {c, middle})
          values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)});
      }
    for (int i = 0; i < 4000; ++i) values.push_back(std::pow(10.0, exponent(random)));
    for (double v : values) {
      double r = -1, c = -1;
      ASSERT_TRUE(eseries::nearestResistorInCap(v, series, &r));
      ASSERT_TRUE(eseries::nearestCapacitorInCap(v, series, &c));
      ASSERT_EQ(r, wholeScan(v, entries, 0.001, 11, resistorDistance)) << "E" << series << " " << v;
      ASSERT_EQ(c, wholeScan(v, entries, 1e-10, 17, capacitorDistance)) << "E" << series << " " << v;
    }
  }
}

TEST(ESeries, SeriesCodes) {
  double out = 0;
  int series = 0;
  ASSERT_TRUE(eseries::nearestResistor(1.1, series, &out));
  EXPECT_EQ(series, 12);
  series = 1;
  ASSERT_TRUE(eseries::nearestCapacitor(1.1e-9, series, &out));
  EXPECT_EQ(series, 24);
  EXPECT_DOUBLE_EQ(out, 1.1e-9);

  // Every selector but E12 and E24 is unknown to the selector's search,
  // also the tolerance caps' E3 and E6.
  for (int unknown : {48, 3, 6, 2, -1}) {
    series = unknown;
    out = -1;
    EXPECT_FALSE(eseries::nearestResistor(1234, series, &out)) << unknown;
    EXPECT_EQ(out, -1);
    EXPECT_FALSE(eseries::nearestCapacitor(4.5e-9, series, &out)) << unknown;
    EXPECT_EQ(out, 4.5e-9);  // returned unchanged
    EXPECT_EQ(series, unknown);
  }
}

// Sub-ohm values through the selector's search; the tolerances' series
// through their own search, which knows 3, 6, 12, 24, 48 and 96 and no
// other.
TEST(ESeries, CoarseSeriesAndSubOhmValues) {
  struct Case { double value; int series; double expected; } resistors[] = {
      {0.29, 12, 0.27}, {0.29, 24, 0.30}, {0.32, 12, 0.33}, {0.38, 24, 0.39}, {0.48, 24, 0.47}, {1.71, 24, 1.8},
  };
  for (const Case& c : resistors) EXPECT_NEAR(resistor(c.value, c.series), c.expected, c.expected * 1e-12) << c.value;
  Case capped[] = {{0.0155, 6, 0.015}, {3900, 6, 3300}, {3900, 3, 4700}, {1500, 3, 1000}, {1234, 12, 1200},
                   {1270, 24, 1300},  {13995, 96, 14000}, {4595.7, 96, 4640}, {0.29, 96, 0.287},
                   {10853, 96, 11000}, {13995, 48, 14000}, {4595.7, 48, 4640}, {1234, 48, 1210}};
  for (const Case& c : capped) {
    double out = -1;
    ASSERT_TRUE(eseries::nearestResistorInCap(c.value, c.series, &out)) << c.value;
    EXPECT_NEAR(out, c.expected, c.expected * 1e-12) << c.value;
  }
  Case capacitors[] = {{20e-6, 6, 22e-6}, {18e-6, 6, 15e-6}, {39e-6, 6, 33e-6}, {42e-6, 6, 47e-6},
                       {33e-6, 3, 22e-6}, {68e-6, 3, 47e-6}, {150e-9, 3, 100e-9}, {1.6e-9, 12, 1.5e-9}};
  for (const Case& c : capacitors) {
    double out = -1;
    ASSERT_TRUE(eseries::nearestCapacitorInCap(c.value, c.series, &out)) << c.value;
    EXPECT_NEAR(out, c.expected, c.expected * 1e-12) << c.value;
  }
  double out = -1;
  for (int other : {0, 1, 192}) {
    EXPECT_FALSE(eseries::nearestResistorInCap(1234, other, &out)) << other;
    EXPECT_FALSE(eseries::nearestCapacitorInCap(4.5e-9, other, &out)) << other;
  }
  EXPECT_EQ(out, -1);
}

TEST(ESeries, TheToleranceCapsTheSeries) {
  struct Implied { const char* tolerance; int series; } implied[] = {
      {"20%", 6}, {"\u00b120 %", 6}, {"10%", 12}, {"5%", 24}, {"2%", 48}, {"1%", 96}, {"0.5%", 96},
      {"+80/-20%", 3}, {"40%", 3}, {"trr 75ns", 0}, {"", 0}, {"%", 0},
  };
  for (const Implied& c : implied)
    EXPECT_EQ(eseries::seriesForTolerance(QString::fromUtf8(c.tolerance)), c.series) << c.tolerance;
  // The cap: a coarser series than the one asked for, or 0 (none).
  struct Cap { int series; const char* tolerance; int expected; } caps[] = {
      {24, "20%", 6}, {1, "20%", 6}, {0, "20%", 6}, {24, "10%", 12}, {1, "10%", 12}, {12, "10%", 0},
      {12, "5%", 0},  {24, "1%", 0}, {1, "", 0},     {0, "trr 75ns", 0},
      {48, "20%", 0},  // an unknown code stays for the selector's search to tell
  };
  for (const Cap& c : caps)
    EXPECT_EQ(eseries::toleranceCap(c.series, QString::fromUtf8(c.tolerance)), c.expected)
        << c.series << " " << c.tolerance;
  // The finer series of a 2 % or 1 % resistor, where E24 is asked for; the
  // E12 option keeps its coarse values.
  Cap finer[] = {{24, "1%", 96}, {1, "1%", 96}, {1, "0.5%", 96}, {24, "2%", 48}, {24, "5%", 0},
                 {24, "", 0},    {12, "1%", 0}, {0, "1%", 0},    {48, "1%", 0}};
  for (const Cap& c : finer)
    EXPECT_EQ(eseries::finerForTolerance(c.series, QString::fromUtf8(c.tolerance)), c.expected)
        << c.series << " " << c.tolerance;
}

// A capacitance that is the least that will do goes to the series value at
// or above it, in any tolerance cap's series; nothing lies above the last
// decade, and a value that is not positive has no such value.
TEST(ESeries, CapacitorAtOrAbove) {
  struct Case { double value; int series; double expected; } cases[] = {
      {24.47e-6, 6, 33e-6}, {22e-6, 6, 22e-6}, {15.1e-6, 6, 22e-6}, {6.9e-6, 6, 10e-6},
      {24.47e-6, 12, 27e-6}, {24.47e-6, 24, 27e-6}, {24.47e-6, 3, 47e-6}, {1e-11, 6, 1e-10},
  };
  for (const Case& c : cases) {
    double out = -1;
    ASSERT_TRUE(eseries::capacitorAtOrAbove(c.value, c.series, &out)) << c.value << " E" << c.series;
    EXPECT_NEAR(out, c.expected, c.expected * 1e-12) << c.value << " E" << c.series;
  }
  double out = -1;
  for (const auto& [value, series] : {std::pair{1e-6, 192}, {1e-6, 0}, {0.0, 6}, {-1e-6, 6}, {1e8, 6}})
    EXPECT_FALSE(eseries::capacitorAtOrAbove(value, series, &out)) << value << " E" << series;
  EXPECT_EQ(out, -1);
  EXPECT_THROW(eseries::capacitorAtOrAbove(std::numeric_limits<double>::quiet_NaN(), 6, &out), VbError);
}

TEST(ESeries, ResistorAtOrAboveIsTheSmallestThatWillDo) {
  struct Case {
    double value;
    int series;
    double expected;
  } cases[] = {
      {22222.2, 24, 24000},  // the nearest, 22 k, lies below
      {24000, 24, 24000},    // a series value stays itself
      {23999.99, 24, 24000},
      {9.11, 24, 10},        // over a decade's last step
      {0.00105, 24, 0.0011},
      {22222.2, 12, 27000},
  };
  for (const Case& c : cases) {
    double out = -1;
    ASSERT_TRUE(eseries::resistorAtOrAbove(c.value, c.series, &out)) << c.value << " E" << c.series;
    EXPECT_NEAR(out, c.expected, c.expected * 1e-12) << c.value << " E" << c.series;
  }
  double out = -1;
  for (const auto& [value, series] : {std::pair{1e3, 5}, {0.0, 24}, {-1e3, 24}, {1e8, 24}})
    EXPECT_FALSE(eseries::resistorAtOrAbove(value, series, &out)) << value << " E" << series;
  EXPECT_EQ(out, -1);
  EXPECT_THROW(eseries::resistorAtOrAbove(std::numeric_limits<double>::infinity(), 24, &out), VbError);
}

TEST(ESeries, NonFiniteValuesRaise) {
  int series = 24;
  double out = 0;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(eseries::nearestResistor(nan, series, &out), VbError);
  EXPECT_THROW(eseries::nearestCapacitor(std::numeric_limits<double>::infinity(), series, &out), VbError);
  // A distance beyond single precision cannot be compared.
  EXPECT_THROW(eseries::nearestCapacitor(1e39, series, &out), VbError);
}

// The decades are built by repeated multiplication by ten, so these come out
// one rounding step below the decimal value.
TEST(ESeries, DecadeProductsAsBuilt) {
  EXPECT_EQ(capacitor(2e7, 12), 8199999.999999999);
  EXPECT_EQ(capacitor(3.3e-6, 24), 3.2999999999999997e-6);
}

// Inside the range no series member is nearer than the answer, beyond the
// single-precision resolution of the best distance.
TEST(ESeries, NoMemberIsNearer) {
  for (int series : {12, 24}) {
    const double* table = nullptr;
    static const double e12[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
    static const double e24[] = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                                 3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
    table = series == 12 ? e12 : e24;
    const int n = series;
    for (double x = 0.0013; x < 8e7; x *= 1.0371) {
      const double r = resistor(x, series);
      for (double decade = 0.001; decade < 2e7; decade *= 10)
        for (int i = 0; i < n; ++i) {
          const double s = decade * table[i];
          EXPECT_LE(std::fabs(r - x), std::fabs(s - x) * (1 + 1e-7)) << x << " " << s;
        }
    }
  }
}
