#include <gtest/gtest.h>

#include <cmath>

#include "core/si.h"
#include "core/vbfmt.h"
#include "core/vbnum.h"
#include "qstring_print.h"
#include "scripted_messenger.h"

using namespace orv;

TEST(Si, BandsAndTheirBorders) {
  struct Case { double v; double scaled; const char* prefix; float factor; } cases[] = {
      {0, 0, "", 1e12f},          {5e-10, 500, "p", 1e12f},  {1e-9, 1, "n", 1e9f},      {4.7e-7, 470, "n", 1e9f},
      {1e-6, 1, "u", 1e6f},       {2.2e-5, 22, "u", 1e6f},   {1e-3, 1, "m", 1e3f},      {0.099, 99, "m", 1e3f},
      {0.1, 0.1, "", 1},          {0.5, 0.5, "", 1},         {999.9, 999.9, "", 1},     {1000, 1, "K", 1e-3f},
      {45000, 45, "K", 1e-3f},    {999999, 999.999, "K", 1e-3f}, {1e6, 1, "M ", 1e-6f}, {2.5e9, 2500, "M ", 1e-6f},
      {-0.05, -50, "m", 1e3f},    {-1500, -1.5, "K", 1e-3f}};
  for (auto c : cases) {
    const Value v(c.v);
    EXPECT_NEAR(si::scaleValue(v).toDouble(), c.scaled, std::fabs(c.scaled) * 1e-12) << c.v;
    EXPECT_EQ(si::prefix(v), c.prefix) << c.v;
    EXPECT_FLOAT_EQ(si::scaleFactor(v), c.factor) << c.v;
  }
  EXPECT_EQ(si::scaleValue(Value("abc")).toText(), "abc");
  EXPECT_EQ(si::prefix(Value("abc")), "");
  EXPECT_EQ(si::scaleValue(Value(0.5f)).kind(), Value::Kind::Single);  // unchanged, kind kept
  EXPECT_THROW(si::scaleFactor(Value("abc")), VbError);
}

TEST(Si, FromAndToConvertThroughThePrefix) {
  test::ScriptedMessenger m;
  struct Case { double v; const char* postfix; const char* type; double base; } cases[] = {
      {2.2, "uF", "F", 2.2e-6},  {45, "kHz", "Hz", 45000}, {45, "KHz", "Hz", 45000}, {45, "K Hz", "Hz", 45000},
      {1.5, "M Hz", "Hz", 1.5e6}, {1.5, "MHz", "Hz", 1.5e6}, {330, "nH", "H", 3.3e-7}, {10, "pF", "F", 1e-11},
      {4.7, "mH", "H", 4.7e-3},  {12, "V", "V", 12},
      // A voltage marked AC or DC goes into a field in plain volts.
      {20, "V", "VDC", 20},      {90, "V", "VAC", 90},  {400, "kV", "VDC", 400000}};
  for (auto c : cases) {
    EXPECT_FLOAT_EQ(si::from(Value(c.v), c.postfix, c.type, &m), static_cast<float>(c.base)) << c.postfix;
    EXPECT_FLOAT_EQ(si::to(Value(c.base), c.type, c.postfix, &m), static_cast<float>(c.v)) << c.postfix;
  }
  EXPECT_TRUE(m.shown().empty());

  struct Bad { const char* postfix; const char* type; const char* message; } bad[] = {
      {"mH", "Hz", "Could not find type (Hz) in postfix mH for si-from conversion"},
      {"xHz", "Hz", "Unknown type (x) in postfix xHz for si-from conversion"},
      {"u Hz", "Hz", "Unknown type (u ) in postfix u Hz for si-from conversion"},
      {"VAC", "VDC", "Could not find type (VDC) in postfix VAC for si-from conversion"}};
  for (auto b : bad) {
    m.clear();
    EXPECT_EQ(si::from(Value(1.0), b.postfix, b.type, &m), 0.0f);
    ASSERT_EQ(m.texts(), QStringList{b.message});
    EXPECT_EQ(m.shown()[0].owner, "");
    EXPECT_EQ(m.shown()[0].buttons, msg::Ok);
  }
  m.clear();
  EXPECT_EQ(si::to(Value(1.0), "Hz", "mH", &m), 0.0f);
  EXPECT_EQ(m.texts(), QStringList{"Could not find type (Hz) in postfix mH for si-to conversion"});
  m.clear();
  EXPECT_EQ(si::to(Value(1.0), "Hz", "QHz", &m), 0.0f);
  EXPECT_EQ(m.texts(), QStringList{"Unknown type (Q) in postfix QHz for si-to conversion"});
  // Text that is no number goes to the caller; too large for a Single overflows.
  EXPECT_THROW(si::from(Value("abc"), "kHz", "Hz", &m), VbError);
  EXPECT_THROW(si::from(Value(1e35), "MHz", "Hz", &m), VbError);
}

TEST(Si, UnscaleValue) {
  test::ScriptedMessenger m;
  struct Case { double v; const char* prefix; double base; } cases[] = {
      {100, "n", 1e-7}, {22, " u ", 2.2e-5}, {3, "M", 3e6}, {3, "M ", 3e6}, {4, "k", 4000}, {4, "K", 4000},
      {7, "", 7},       {10, "p", 1e-11},    {5, "m", 5e-3}};
  for (auto c : cases) EXPECT_NEAR(si::unscaleValue(Value(c.v), c.prefix, &m).toDouble(), c.base, c.base * 1e-12) << c.prefix;
  EXPECT_TRUE(m.shown().empty());
  EXPECT_DOUBLE_EQ(si::unscaleValue(Value(5.0), "G", &m).toDouble(), 5.0);
  EXPECT_EQ(m.texts(), QStringList{"Unknown si scale to fix to : G"});
  EXPECT_EQ(si::unscaleValue(Value("abc"), "G", &m).toText(), "abc");
  EXPECT_EQ(m.shown().size(), 1u);
}

TEST(Si, RoundToDigits) {
  struct Case { Value v; int digits; Value::Kind kind; double out; } cases[] = {
      {Value(2.5), 0, Value::Kind::Double, 2},         {Value(3.5), 0, Value::Kind::Double, 4},
      {Value(-2.5), 0, Value::Kind::Double, -2},       {Value(1.23456), -1, Value::Kind::Double, 1.23456},
      {Value(1.23456), 2, Value::Kind::Double, 1.23},  {Value(0.125), 2, Value::Kind::Double, 0.12},
      {Value(3e7), 2, Value::Kind::Double, 3e7},       {Value(2147483648.0), 0, Value::Kind::Double, 2147483648.0},
      {Value(1e300), 5, Value::Kind::Double, 1e300},   {Value("2.345"), 2, Value::Kind::Double, 2.35},
      {Value(0.1f), 3, Value::Kind::Double, 0.1},      {Value(), 2, Value::Kind::Double, 0},
      {Value("abc"), 2, Value::Kind::Empty, 0},        {Value::null(), 2, Value::Kind::Empty, 0}};
  for (const auto& c : cases) {
    const Value r = si::roundToDigits(c.v, c.digits);
    EXPECT_EQ(r.kind(), c.kind) << c.v.toTextOrEmpty().toStdString() << " " << c.digits;
    if (r.kind() == Value::Kind::Double) {
      EXPECT_DOUBLE_EQ(r.toDouble(), c.out) << c.v.toTextOrEmpty().toStdString();
    }
  }
}

TEST(Si, DecimalPointAndNumberText) {
  const QLocale comma(QLocale::German, QLocale::Germany);
  EXPECT_EQ(si::localiseDecimalPoint("1.234.5", ".", comma), "1.234,5");
  EXPECT_EQ(si::localiseDecimalPoint("1.234.5", ".", QLocale::c()), "1.234.5");
  EXPECT_EQ(si::localiseDecimalPoint("15", ".", comma), "15");
  EXPECT_EQ(si::singleToText(0.5f, QLocale::c()), "0.5");
  EXPECT_EQ(si::singleToText(0.5f, comma), "0,5");
  EXPECT_EQ(si::singleToText(0.1f, QLocale::c()), "0.1");
  EXPECT_EQ(si::singleToText(-12.25f, QLocale::c()), "-12.25");
  EXPECT_EQ(si::trimNull(Value::null()), "");
  EXPECT_EQ(si::trimNull(Value("  T5 28W ")), "T5 28W");
  EXPECT_EQ(si::trimNull(Value(2.5)), "2.5");
}

TEST(Si, FormatSI) {
  struct Case { double v; const char* unit; const char* fmt; const char* out; } cases[] = {
      {0.0125, " V", "0.0", "12.5m V"},  {2500000, " V", "0.0", "2.5M V"},  {0, " A", "0.00", "0 A"},
      {45000, "Hz", "", "45KHz"},        {3.3e-9, "F", "0.000####", "3.300nF"}, {0.5, "A", "0.00", "0.50A"},
      {1.23456e-6, "s", "", "1.23456us"}};
  for (auto c : cases) EXPECT_EQ(si::formatSI(c.v, c.unit, c.fmt, QLocale::c()), c.out) << c.v;
  EXPECT_EQ(si::formatSI(0.0125, " V", "0.0", QLocale(QLocale::German, QLocale::Germany)), "12,5m V");
}

TEST(Si, MaxMinAndSortPair) {
  struct Case { Value a, b; Value max, min; } cases[] = {
      {Value(1.0), Value(2.0), Value(2.0), Value(1.0)},
      {Value(3.0), Value::fromInt(2), Value(3.0), Value::fromInt(2)},
      {Value("b"), Value("a"), Value("b"), Value("a")},
      {Value("10"), Value("9"), Value("9"), Value("10")},  // texts compare as texts
      {Value(5.0), Value("a"), Value("a"), Value(5.0)},     // a number is below a text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(si::maxOf(c.a, c.b), c.max) << c.a.toText().toStdString();
    EXPECT_EQ(si::minOf(c.a, c.b), c.min) << c.a.toText().toStdString();
  }
  // Equal values: the second argument, for both.
  const Value one(1.0), oneSingle(1.0f);
  EXPECT_EQ(si::maxOf(one, oneSingle).kind(), Value::Kind::Single);
  EXPECT_EQ(si::minOf(one, oneSingle).kind(), Value::Kind::Single);
  EXPECT_TRUE(si::maxOf(Value(1.0), Value::null()).isNull());

  Value a(5.0), b(2.0);
  si::sortPair(a, b, 0);
  EXPECT_EQ(a.toDouble(), 2.0);
  si::sortPair(a, b, 1);
  EXPECT_EQ(a.toDouble(), 5.0);
  si::sortPair(a, b, 2);
  EXPECT_EQ(a.toDouble(), 5.0);
}

TEST(VbFmt, DigitPatterns) {
  struct Case { double v; const char* pattern; const char* out; } cases[] = {
      {1.25, "0.0", "1.2"},          {1.35, "0.0", "1.4"},        {0.15, "0.0", "0.2"},       {2.5, "0", "2"},
      {9.96, "0.0", "10.0"},         {-0.04, "0.0", "0.0"},       {-1.26, "0.0", "-1.3"},     {12, "0.00", "12.00"},
      {0.005, "0.00", "0.00"},       {0.0051, "0.00", "0.01"},    {1.2345, "0.000", "1.234"}, {1.2355, "0.000", "1.236"},
      {0.5, "##.00", ".50"},         {5.5, "##.00", "5.50"},      {123.456, "##.00", "123.46"}, {0, "##.00", ".00"},
      {5, "#########0.0", "5.0"},    {0.25, "#########0.0", "0.2"}, {12345678.9, "#########0.0", "12345678.9"},
      {1.5, "0.000####", "1.500"},   {1.23456789, "0.000####", "1.2345679"}, {2.2e-6, "0.000####", "0.0000022"},
      {1e20, "0.0", "100000000000000000000.0"}, {45000, "", "45000"}, {0.1 + 0.2, "", "0.3"}};
  for (auto c : cases) EXPECT_EQ(vbfmt::format(c.v, c.pattern, QLocale::c()), c.out) << c.v << " " << c.pattern;
  // A Single is taken at its seven digits, not its binary expansion.
  EXPECT_EQ(vbfmt::format(0.1f, "0.000000000", QLocale::c()), "0.100000000");
  EXPECT_EQ(vbfmt::format(1.5, "0.00", QLocale(QLocale::German, QLocale::Germany)), "1,50");
}
