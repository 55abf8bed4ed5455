/*
 * Carries out the script's operators as free functions that take values and answer a new one or
 * throw. The binary operators settle Null first, then pick the kind of the result from the kinds
 * of the operands, compute in a wider type, and widen the answer when it does not fit. The helpers
 * in the unnamed namespace expect their callers to have dealt with Null. Nothing is kept between
 * calls, so the order of calls does not matter.
 */
#include "components/script/script_values.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "components/script/script_host.h"
#include "core/vbnum.h"

namespace orv::script {
namespace {

using Kind = Value::Kind;

// The numeric width an operand takes part in arithmetic with.
enum class Width { Integer = 0, Long = 1, Single = 2, Double = 3 };

// Null would land in the default branch too, so callers must filter it out first. Text counts as
// Double whatever it holds: "5" + 2 gives the Double 7.
Width widthOf(const Value& v) {
  switch (v.kind()) {
    case Kind::Empty:
    case Kind::Boolean:
    case Kind::Integer: return Width::Integer;
    case Kind::Long: return Width::Long;
    case Kind::Single: return Width::Single;
    default: return Width::Double;  // Double, and text read as a number
  }
}

// Text operands must be numbers; toDouble raises Type mismatch otherwise.
double number(const Value& v) { return v.toDouble(); }

// Single with Long goes up to Double because a Single has only 24 significant bits and would round
// a Long such as 16777217.
Width resultWidth(Width a, Width b) {
  if ((a == Width::Single && b == Width::Long) || (a == Width::Long && b == Width::Single))
    return Width::Double;
  return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

// Narrows to the smallest kind that holds the result, so it suits only operands that are
// Integer-like. For example, 200 * 200 = 40000 passes 32767 and comes back as Long.
Value wholeNumber(int64_t r) {
  if (r >= INT16_MIN && r <= INT16_MAX) return Value(static_cast<int16_t>(r));
  if (r >= INT32_MIN && r <= INT32_MAX) return Value(static_cast<int32_t>(r));
  return Value(static_cast<double>(r));
}

// Never narrows to Integer: the Long 70000 minus the Long 69999 stays the Long 1. One past
// 2147483647 becomes a Double.
Value longOrWider(int64_t r) {
  if (r >= INT32_MIN && r <= INT32_MAX) return Value(static_cast<int32_t>(r));
  return Value(static_cast<double>(r));
}

enum class Arith { Add, Subtract, Multiply };

Value arithmetic(Arith op, const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return Value::null();
  const Width w = resultWidth(widthOf(a), widthOf(b));
  const double x = number(a), y = number(b);
  // Both operands fit in 32 bits here, so a double carries them exactly and even their product, at
  // most 2^62, cannot overflow int64_t.
  if (w == Width::Integer || w == Width::Long) {
    const auto i = static_cast<int64_t>(x), j = static_cast<int64_t>(y);
    const int64_t r = op == Arith::Add ? i + j : op == Arith::Subtract ? i - j : i * j;
    return w == Width::Integer ? wholeNumber(r) : longOrWider(r);
  }
  const double r = op == Arith::Add ? vb::add(x, y) : op == Arith::Subtract ? vb::sub(x, y) : vb::mul(x, y);
  // A Single result too large for a float skips this line and is answered as Double instead of
  // turning into infinity.
  if (w == Width::Single && std::fabs(r) <= FLT_MAX) return Value(static_cast<float>(r));
  return Value(r);
}

// Operands of "\", Mod and the bitwise operators: both Integer-like give an
// Integer, anything wider a Long.
bool integerLike(const Value& v) {
  return v.kind() == Kind::Empty || v.kind() == Kind::Boolean || v.kind() == Kind::Integer;
}

int32_t toLong(const Value& v) {
  if (v.kind() == Kind::Integer || v.kind() == Kind::Long || v.kind() == Kind::Boolean ||
      v.kind() == Kind::Empty)
    return static_cast<int32_t>(v.toDouble());
  return vb::clng(v.toDouble());
}

Value integerResult(const Value& a, const Value& b, int64_t r) {
  if (integerLike(a) && integerLike(b)) return wholeNumber(r);
  return longOrWider(r);
}

QString textOf(const Value& v) { return v.isNull() ? QString() : v.toText(); }

enum class Bitwise { And, Or, Xor };

Value bitwise(Bitwise op, const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) {
    const Value& other = a.isNull() ? b : a;
    // Xor depends on every bit of both sides, so one Null operand always leaves its result
    // unknown.
    if (other.isNull() || op == Bitwise::Xor) return Value::null();
    const int32_t o = toLong(other);
    // Null And 0 is 0 and Null Or -1 is -1 whatever Null stands for.
    if ((op == Bitwise::And && o == 0) || (op == Bitwise::Or && o == -1)) {
      // The deciding operand keeps its kind: False And Null answers the Boolean False, while Empty
      // And Null answers the Integer 0.
      if (other.kind() == Kind::Boolean) return other;
      return integerLike(other) ? Value(static_cast<int16_t>(o)) : Value(o);
    }
    return Value::null();
  }
  if (a.kind() == Kind::Boolean && b.kind() == Kind::Boolean) {
    const bool x = a.toDouble() != 0, y = b.toDouble() != 0;
    return Value(op == Bitwise::And ? (x && y) : op == Bitwise::Or ? (x || y) : (x != y));
  }
  const int32_t x = toLong(a), y = toLong(b);
  const int32_t r = op == Bitwise::And ? (x & y) : op == Bitwise::Or ? (x | y) : (x ^ y);
  // Operands that came from 16 bits are sign-extended, so the upper half of r only repeats its
  // sign and the cast loses nothing. True And 6 is -1 & 6 = 6.
  if (integerLike(a) && integerLike(b)) return Value(static_cast<int16_t>(r));
  return Value(r);
}

}  // namespace

// Hands back the reference it was given, so a temporary may be wrapped in place, but the result
// must not be kept beyond that expression.
const QString& checkedText(const QString& s) {
  if (s.size() > kMaxStringLength)
    throw VbError(err::OutOfStringSpace,
                  QStringLiteral("Out of string space: text longer than %1 characters").arg(kMaxStringLength));
  return s;
}

// The order of the tests sets the meaning. Two texts join, so "12" + "3" is "123", while "12" + 3
// falls through to arithmetic and gives 15. Both-Empty must come before the single-Empty tests, or
// the sum would be Empty instead of 0.
Value add(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return Value::null();
  if (a.isString() && b.isString()) return Value(checkedText(a.toText() + b.toText()));
  if (a.isEmpty() && b.isEmpty()) return Value(static_cast<int16_t>(0));
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return arithmetic(Arith::Add, a, b);
}

Value subtract(const Value& a, const Value& b) { return arithmetic(Arith::Subtract, a, b); }
Value multiply(const Value& a, const Value& b) { return arithmetic(Arith::Multiply, a, b); }

Value divide(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return Value::null();
  return Value(vb::div(number(a), number(b)));
}

Value intDivide(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return Value::null();
  const int32_t x = toLong(a), y = toLong(b);
  if (y == 0) throw VbError(VbError::DivisionByZero);
  return integerResult(a, b, static_cast<int64_t>(x) / y);
}

Value modulo(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return Value::null();
  const int32_t x = toLong(a), y = toLong(b);
  if (y == 0) throw VbError(VbError::DivisionByZero);
  // The remainder takes the sign of the left operand: -7 Mod 2 is -1.
  return integerResult(a, b, static_cast<int64_t>(x) % y);
}

Value power(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return Value::null();
  return Value(vb::pow(number(a), number(b)));
}

Value negate(const Value& a) {
  switch (a.kind()) {
    case Kind::Null: return Value::null();
    case Kind::Empty: return Value(static_cast<int16_t>(0));
    case Kind::Boolean:
    // Negates in 64 bits so that -32768 turns into the Long 32768 instead of overflowing.
    case Kind::Integer: return wholeNumber(-static_cast<int64_t>(a.toDouble()));
    case Kind::Long: return longOrWider(-static_cast<int64_t>(a.toDouble()));
    case Kind::Single: return Value(-static_cast<float>(a.toDouble()));
    default: return Value(-number(a));
  }
}

Value concat(const Value& a, const Value& b) {
  if (a.isNull() && b.isNull()) return Value::null();
  return Value(checkedText(textOf(a) + textOf(b)));
}

// Reduces both operands to a three-way result c, from which all six comparisons are read. Empty
// takes the side of its partner, and two Empty values compare as 0 with 0.
Value compare(Comparison op, const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return Value::null();
  int c = 0;
  const bool textA = a.isString() || (a.isEmpty() && b.isString());
  const bool textB = b.isString() || (b.isEmpty() && a.isString());
  if (textA && textB) {
    // Compares by code unit, so "B" comes before "a".
    c = QString::compare(textOf(a), textOf(b), Qt::CaseSensitive);
  } else if (textA != textB) {
    c = textA ? 1 : -1;  // a number is less than a text
  } else {
    const double x = number(a), y = number(b);
    c = x < y ? -1 : x > y ? 1 : 0;
  }
  switch (op) {
    case Comparison::Equal: return Value(c == 0);
    case Comparison::NotEqual: return Value(c != 0);
    case Comparison::Less: return Value(c < 0);
    case Comparison::Greater: return Value(c > 0);
    case Comparison::LessEqual: return Value(c <= 0);
    case Comparison::GreaterEqual: return Value(c >= 0);
  }
  return Value(false);
}

// Flips all bits of a whole number, so Not 5 is -6 and Not Empty is -1. Only a Boolean is negated
// logically.
Value logicalNot(const Value& a) {
  switch (a.kind()) {
    case Kind::Null: return Value::null();
    case Kind::Boolean: return Value(a.toDouble() == 0);
    case Kind::Empty:
    case Kind::Integer: return Value(static_cast<int16_t>(~static_cast<int16_t>(a.toDouble())));
    default: return Value(static_cast<int32_t>(~toLong(a)));
  }
}

Value logicalAnd(const Value& a, const Value& b) { return bitwise(Bitwise::And, a, b); }
Value logicalOr(const Value& a, const Value& b) { return bitwise(Bitwise::Or, a, b); }
Value logicalXor(const Value& a, const Value& b) { return bitwise(Bitwise::Xor, a, b); }

bool toBoolean(const Value& v) {
  if (v.isNull()) throw VbError(VbError::InvalidNull);
  if (v.isString()) {
    const QString t = v.toText().trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
  }
  return v.toDouble() != 0.0;
}

// The Null test must stay first, since toBoolean throws on Null.
bool isTrue(const Value& v) { return !v.isNull() && toBoolean(v); }

}  // namespace orv::script
