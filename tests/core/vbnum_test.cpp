#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/value.h"
#include "core/vbfmt.h"
#include "core/vbnum.h"

using namespace orv;

namespace {
int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const VbError& e) {
    return e.number();
  }
  return 0;
}
}  // namespace

TEST(VbNum, RoundsHalfToEven) {
  struct Case { double in; int32_t out; } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-3.5, -4}};
  for (auto c : cases) EXPECT_EQ(vb::clng(c.in), c.out) << c.in;
  EXPECT_EQ(vb::cint(32767.4), 32767);
}

TEST(VbNum, FailuresRaiseInsteadOfInfOrNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case { const char* what; std::function<void()> f; int code; } cases[] = {
      {"1/0", [] { vb::div(1, 0); }, VbError::DivisionByZero},
      {"0/0", [] { vb::div(0, 0); }, VbError::Overflow},
      {"sqrt(-1)", [] { vb::sqrt(-1); }, VbError::InvalidCall},
      {"csng(1e39)", [] { vb::csng(1e39); }, VbError::Overflow},
      {"cint(32768)", [] { vb::cint(32767.5); }, VbError::Overflow},
      {"clng(3e9)", [] { vb::clng(3e9); }, VbError::Overflow},
      {"5 \\ 0.4", [] { vb::idiv(5, 0.4); }, VbError::DivisionByZero},
      {"inf*1", [inf] { vb::mul(inf, 1); }, VbError::Overflow},
      {"1e308*10", [] { vb::mul(1e308, 10); }, VbError::Overflow},
      {"log(0)", [] { vb::log(0); }, VbError::InvalidCall},
      {"text", [] { Value("abc").toDouble(); }, VbError::TypeMismatch},
      {"null", [] { Value::null().toDouble(); }, VbError::InvalidNull},
  };
  for (auto& c : cases) EXPECT_EQ(errorOf(c.f), c.code) << c.what;
}

TEST(VbNum, IntegerDivisionRoundsOperandsFirst) {
  EXPECT_EQ(vb::idiv(450, 50), 9);
  EXPECT_EQ(vb::idiv(2.5, 1), 2);   // 2.5 rounds to 2
  EXPECT_EQ(vb::idiv(7.5, 2), 4);   // 7.5 rounds to 8, 8 \ 2
  EXPECT_EQ(vb::idiv(-7, 2), -3);   // truncation
}

TEST(VbNum, ParsesTypedNumbersWithPointOnly) {
  double d = 0;
  EXPECT_TRUE(vb::parseNumber(" 1.5 ", &d));
  EXPECT_DOUBLE_EQ(d, 1.5);
  EXPECT_TRUE(vb::parseNumber("-2e-3", &d));
  EXPECT_DOUBLE_EQ(d, -0.002);
  EXPECT_TRUE(vb::parseNumber(".5", &d));
  for (const char* bad : {"1,5", "1.000.0", "", "abc", "1e", "--1", "1 2"})
    EXPECT_FALSE(vb::parseNumber(QString::fromLatin1(bad), &d)) << bad;
  EXPECT_DOUBLE_EQ(vb::val(" 12.5 kHz"), 12.5);
  EXPECT_DOUBLE_EQ(vb::val("x"), 0.0);
}

TEST(Value, KindsAndText) {
  EXPECT_EQ(Value().typeName(), "Empty");
  EXPECT_EQ(Value::null().typeName(), "Null");
  EXPECT_EQ(Value(static_cast<int16_t>(3)).typeName(), "Integer");
  EXPECT_EQ(Value::fromInt(3).typeName(), "Long");
  EXPECT_EQ(Value(1.5f).typeName(), "Single");
  EXPECT_EQ(Value(1.5).typeName(), "Double");
  EXPECT_EQ(Value("x").typeName(), "String");
  EXPECT_DOUBLE_EQ(Value().toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(Value(true).toDouble(), -1.0);
  EXPECT_EQ(Value(true).toText(), "True");
  EXPECT_EQ(Value(0.1f).toText(), "0.1");  // 7 significant digits for Single
  EXPECT_EQ(Value(1.0 / 3).toText(), "0.333333333333333");
  EXPECT_EQ(Value::null().toTextOrEmpty(), "");
}

TEST(VbFmt, GeneralNumberFormat) {
  struct Case { double v; int sig; const char* out; } cases[] = {
      {0, 15, "0"}, {45000, 15, "45000"}, {0.0001, 15, "0.0001"}, {0.00001, 15, "1E-05"},
      {1e15, 15, "1E+15"}, {999999999999999, 15, "999999999999999"}, {-2.5, 15, "-2.5"},
      {12345678, 7, "1.234568E+07"}, {3.3e-9, 15, "3.3E-09"}};
  for (auto c : cases) EXPECT_EQ(vbfmt::generalNumber(c.v, c.sig), QString::fromLatin1(c.out)) << c.v;
}
