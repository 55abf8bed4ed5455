#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "core/checked_num.h"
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
      // An operand that is no number fails the step even where the plain
      // result would be a number or be hidden by another operand.
      {"inf*0", [inf] { vb::mul(inf, 0); }, VbError::Overflow},
      {"inf-inf", [inf] { vb::sub(inf, inf); }, VbError::Overflow},
      {"nan+1", [] { vb::add(std::nan(""), 1); }, VbError::Overflow},
      {"1/inf", [inf] { vb::div(1, inf); }, VbError::Overflow},
      {"inf/0", [inf] { vb::div(inf, 0); }, VbError::Overflow},
      {"nan/0", [] { vb::div(std::nan(""), 0); }, VbError::Overflow},
      {"inf/2", [inf] { vb::div(inf, 2); }, VbError::Overflow},
      {"sqrt(nan)", [] { vb::sqrt(std::nan("")); }, VbError::Overflow},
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

// A number read from text is the double Qt's reader gives for it, to the
// last bit: near-halfway decimals, the smallest and largest doubles, long
// digit strings, and texts of every double printed with 17 digits.
TEST(VbNum, ParsedNumbersAreCorrectlyRounded) {
  QStringList texts = {"0.1", "+5", "5.", "-.5", "2.2250738585072011e-308", "4.9e-324", "1.7976931348623157e308",
                       "9007199254740993", "0.30000000000000004", "1e-400", "00001.50000",
                       "1." + QString(70, '3'), QString(80, '9'), "123456789012345678901234567890e-20"};
  std::mt19937_64 random(31);
  for (int i = 0; i < 2000; ++i) {
    const double d = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 150);
    texts << QString::number(d, 'g', 17) << QString::number(d, 'e', 16) << QString::number(d, 'f', 9);
  }
  for (const QString& t : texts) {
    bool ok = false;
    const double expected = t.toDouble(&ok);
    double d = -1;
    ASSERT_EQ(vb::parseNumber(t, &d), ok) << t.toStdString();
    if (ok) {
      EXPECT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(expected)) << t.toStdString();
    }
  }
}

// Val reads the longest leading number, blanks anywhere skipped, and an
// out-of-range number is an Overflow rather than a shorter prefix that fits.
TEST(VbNum, ValReadsTheWholeLeadingNumberOrOverflows) {
  const QString ones(100000, QLatin1Char('1'));
  const QString thirds = QStringLiteral("0.") + QString(100000, QLatin1Char('3'));
  const QString longTen = QStringLiteral("1") + QString(100000, QLatin1Char('0')) + QStringLiteral("e-99990");
  struct Case { QString text; double value; int error; } cases[] = {
      {QStringLiteral(" 12.5 kHz"), 12.5, 0},
      {QStringLiteral("x"), 0.0, 0},
      {QStringLiteral(""), 0.0, 0},
      {QStringLiteral(" 1 2 . 5 e 3 V"), 12500.0, 0},
      {QStringLiteral("- 5"), -5.0, 0},
      {QStringLiteral("+5"), 5.0, 0},
      {QStringLiteral("1.2.3"), 1.2, 0},
      {QStringLiteral("1e"), 1.0, 0},
      {QStringLiteral("1e+"), 1.0, 0},
      {QStringLiteral("2E-3x"), 0.002, 0},
      {QStringLiteral("1e40"), 1e40, 0},
      {QStringLiteral("1e308"), 1e308, 0},
      {QStringLiteral("1e400"), 0.0, VbError::Overflow},
      {QStringLiteral("-1e400"), 0.0, VbError::Overflow},
      {QStringLiteral("0.001e312"), 0.0, VbError::Overflow},
      {QStringLiteral("1e99999999999999999999"), 0.0, VbError::Overflow},
      {ones, 0.0, VbError::Overflow},
      {QStringLiteral("1e-400"), 0.0, 0},
      {QStringLiteral("1000e-99999999999999999999"), 0.0, 0},
      {thirds, 1.0 / 3.0, 0},
      {longTen, 1e10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.left(40).toStdString());
    double v = -1.0;
    EXPECT_EQ(errorOf([&] { v = vb::val(c.text); }), c.error);
    if (c.error == 0) {
      EXPECT_DOUBLE_EQ(v, c.value);
    }
  }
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

// The general format is printf's %g with "E": numbers written from their
// shortest digits and those rounded to fewer, at the edges of the fixed
// form (1e-4, 10^digits), with three-digit exponents, of single precision,
// at double's normal and subnormal ends, and a spread of others, doubles
// and single-precision numbers.
TEST(VbFmt, GeneralNumberIsPrintfsGeneralFormat) {
  const auto reference = [](double v, int sig) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, sig);
    std::replace(buf, res.ptr, 'e', 'E');
    return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
  };
  std::vector<double> values = {0.1,    0.3,     1.0 / 3.0, 1e-4,    9.9999e-5, 0.00012345, 1e14,    1e15,
                                123456789012345.0,  1234567890123456.0, 999999999999999.9, 1e6, 1e7, 9999999.0,
                                1e100,  1.5e-300, -2.5e-7, 1e23,      std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),   std::numeric_limits<double>::denorm_min(),
                                double(0.1f), double(3.14159274f), double(std::numeric_limits<float>::max()), 42.0,
                                -0.5,   12345.678901234567,
                                // Single-precision numbers just below a power of ten, whose
                                // shortest form is that power.
                                double(1e-6f), double(1e11f), double(std::nextafter(1e-6f, 0.0f)),
                                double(std::nextafter(1000.0f, 0.0f))};
  std::mt19937_64 random(2026);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(std::bit_cast<double>(random()));
    values.push_back(double(random() % 100000) * std::pow(10.0, int(random() % 40) - 20));
    // Single-precision numbers, as a Single value holds them.
    values.push_back(double(std::bit_cast<float>(static_cast<std::uint32_t>(random()))));
    values.push_back(double(static_cast<float>(double(random() % 10000000) * std::pow(10.0, int(random() % 30) - 15))));
  }
  // Forward, then back: backward the numbers come again while the texts
  // made for them are still kept, among others that took their places.
  const auto check = [&](double v) {
    if (!std::isfinite(v) || v == 0) return;
    for (const int sig : {1, 2, 6, 7, 9, 15})
      ASSERT_EQ(vbfmt::generalNumber(v, sig), reference(v, sig)) << v << " at " << sig << " digits";
  };
  for (const double v : values) check(v);
  for (auto v = values.rbegin(); v != values.rend(); ++v) check(*v);
}

TEST(VbNum, PowersLogsAndRemainders) {
  struct Case { const char* what; std::function<double()> f; double out; int code; } cases[] = {
      {"2^10", [] { return vb::pow(2, 10); }, 1024, 0},
      {"(-8)^3", [] { return vb::pow(-8, 3); }, -512, 0},
      {"(-8)^0.5", [] { return vb::pow(-8, 0.5); }, 0, VbError::InvalidCall},
      {"0^-1", [] { return vb::pow(0, -1); }, 0, VbError::DivisionByZero},
      {"10^400", [] { return vb::pow(10, 400); }, 0, VbError::Overflow},
      {"exp(1000)", [] { return vb::exp(1000); }, 0, VbError::Overflow},
      {"log(-1)", [] { return vb::log(-1); }, 0, VbError::InvalidCall},
      {"sqrt(0)", [] { return vb::sqrt(0); }, 0, 0},
      {"7 mod 3", [] { return vb::mod(7, 3); }, 1, 0},
      {"-7 mod 3", [] { return vb::mod(-7, 3); }, -1, 0},
      {"7.5 mod 2", [] { return vb::mod(7.5, 2); }, 0, 0},  // 7.5 rounds to 8
      {"5 mod 0.4", [] { return vb::mod(5, 0.4); }, 0, VbError::DivisionByZero},
      {"int(-2.5)", [] { return vb::intPart(-2.5); }, -3, 0},
      {"fix(-2.5)", [] { return vb::fixPart(-2.5); }, -2, 0},
      {"cint(-32768.5)", [] { return vb::cint(-32768.5); }, -32768, 0},  // half to even stays in range
      {"cint(-32769)", [] { return vb::cint(-32769); }, 0, VbError::Overflow},
      {"clng(2147483647.4)", [] { return vb::clng(2147483647.4); }, 2147483647, 0},
      {"csng(3.4e38)", [] { return vb::csng(3.4e38); }, 3.4e38f, 0},
  };
  for (auto& c : cases) {
    double got = 0;
    const int code = errorOf([&] { got = c.f(); });
    EXPECT_EQ(code, c.code) << c.what;
    if (c.code == 0) {
      EXPECT_DOUBLE_EQ(got, c.out) << c.what;
    }
  }
}

TEST(Value, DatabaseCellsKeepTheirKind) {
  struct Case { QVariant in; Value::Kind kind; } cases[] = {
      {QVariant(), Value::Kind::Null},
      {QVariant(QMetaType(QMetaType::Int)), Value::Kind::Null},
      {QVariant(true), Value::Kind::Boolean},
      {QVariant::fromValue<short>(3), Value::Kind::Integer},
      {QVariant(7), Value::Kind::Long},
      {QVariant(static_cast<qlonglong>(5)), Value::Kind::Long},
      {QVariant(static_cast<qlonglong>(5000000000LL)), Value::Kind::Double},
      {QVariant(1.5f), Value::Kind::Single},
      {QVariant(1.5), Value::Kind::Double},
      {QVariant(QStringLiteral("T5")), Value::Kind::String}};
  for (const auto& c : cases) EXPECT_EQ(Value::fromVariant(c.in).kind(), c.kind) << c.in.typeName();
  EXPECT_DOUBLE_EQ(Value::fromVariant(QVariant(static_cast<qlonglong>(5000000000LL))).toDouble(), 5e9);
  // Numeric text reads as a number; the round trip through QVariant keeps kinds.
  EXPECT_DOUBLE_EQ(Value(" 2.5 ").toDouble(), 2.5);
  for (const Value& v : {Value(static_cast<int16_t>(2)), Value::fromInt(3), Value(1.5f), Value(2.5), Value("x"), Value(true)})
    EXPECT_EQ(Value::fromVariant(v.toVariant()), v) << v.typeName().toStdString();
  EXPECT_THROW(Value::null().toText(), VbError);
  EXPECT_EQ(Value(static_cast<int16_t>(-4)).toText(), "-4");
}

// A formula over Num fails at the step that has no number, whichever
// operator or function it is, and a good formula gives the double result.
TEST(CheckedNum, AFailingStepRaisesInsideAFormula) {
  struct Case {
    const char* formula;
    std::function<Num()> f;
    int error;  // 0: no raise
  };
  const Num zero = 0, two = 2;
  const std::vector<Case> cases = {
      {"1 / (2 - 2)", [&] { return 1 / (two - 2); }, VbError::DivisionByZero},
      {"0 / 0", [&] { return zero / zero; }, VbError::Overflow},
      {"sqrt(0 - 2)", [&] { return sqrt(zero - two); }, VbError::InvalidCall},
      {"1e308 * 10", [&] { return Num(1e308) * 10; }, VbError::Overflow},
      {"f32(1e39)", [&] { return f32(1e39); }, VbError::Overflow},
      {"sq(2) + cube(2) / 4", [&] { return sq(two) + cube(two) / 4; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(errorOf([&] { c.f(); }), c.error);
  }
  EXPECT_EQ((sq(two) + cube(two) / 4).v(), 6.0);
  // The single-precision step keeps float's value, not the double's.
  EXPECT_EQ(f32(0.1).v(), static_cast<double>(0.1f));
  EXPECT_EQ(wholePart(-2.5).v(), -3.0);
  EXPECT_EQ(lesser(3, two).v(), 2.0);
}
