/*
 * Holds the built-in functions in one table, from a lower-case name to the allowed argument counts
 * and a callable. callBuiltin() looks the name up, checks the count and only then runs the
 * callable, so a callable may read its required arguments without testing the size. isBuiltin()
 * asks the same table, so a name the tokenizer marks as built-in is one that can be called.
 * Failures leave as VbError. The text functions answer Null for a Null text, but a Null count or
 * start position is an error.
 */
#include "components/script/script_builtins.h"

#include <QHash>
#include <cmath>
#include <cstdint>
#include <functional>

#include "components/script/script_values.h"
#include "core/si.h"
#include "core/text_key.h"
#include "core/vbnum.h"

namespace orv::script {
namespace {

using Kind = Value::Kind;
using Args = std::vector<Value>;

// Both limits are inclusive. A callable with optional arguments has to test the size itself before
// it reads beyond minArgs.
struct Builtin {
  int minArgs;
  int maxArgs;
  std::function<Value(const Args&)> call;
};

// Counts, positions and modes are converted the way the clng entry converts its argument, so
// number-like text goes through the same rules.
int32_t longArg(const Value& v) { return vb::clng(v.toDouble()); }

// A count or start position that must not be negative (or below `least`).
int32_t positionArg(const Value& v, int32_t least) {
  // The conversion comes before the comparison, so the limit applies to the whole number. Callers
  // pass 1 for start positions and 0 for lengths.
  const int32_t n = longArg(v);
  if (n < least) throw VbError(VbError::InvalidCall);
  return n;
}

// Functions that keep the kind of a whole number (Abs, Int, Fix, Round):
// Empty and Boolean become Integer, text becomes Double.
Value sameKind(const Value& original, double r) {
  // The result widens when it no longer fits. Abs of the Integer -32768 is 32768, above INT16_MAX,
  // so it falls through to the Long case and comes back as a Long; Abs of the Long -2147483648
  // comes back as a Double.
  switch (original.kind()) {
    case Kind::Empty:
    case Kind::Boolean:
    case Kind::Integer:
      if (r >= INT16_MIN && r <= INT16_MAX) return Value(static_cast<int16_t>(r));
      [[fallthrough]];
    case Kind::Long:
      if (r >= INT32_MIN && r <= INT32_MAX) return Value(static_cast<int32_t>(r));
      return Value(r);
    case Kind::Single: return Value(static_cast<float>(r));
    default: return Value(r);
  }
}

// A function of one number answering a Double; Null is an error.
Builtin math(double (*f)(double)) {
  return {1, 1, [f](const Args& a) { return Value(vb::checked(f(a[0].toDouble()))); }};
}

// The sine of an infinity is NaN, so the argument passes vb::checked before the library call;
// math() then checks the result as well.
double plainSin(double x) { return std::sin(vb::checked(x)); }
double plainCos(double x) { return std::cos(vb::checked(x)); }
double plainTan(double x) { return std::tan(vb::checked(x)); }

// Takes off the blank character alone, so tabs and line ends stay, unlike QString::trimmed(). The
// second loop stops at `from`, which makes a text of blanks come out empty instead of with a
// negative length.
QString trimSpaces(const QString& s, bool left, bool right) {
  int from = 0, to = static_cast<int>(s.size());
  if (left)
    while (from < to && s.at(from) == QLatin1Char(' ')) ++from;
  if (right)
    while (to > from && s.at(to - 1) == QLatin1Char(' ')) --to;
  return s.mid(from, to - from);
}

// The argument count decides the layout: two are text and sought text, three put the start
// position in front, and four add the comparison mode at the end.
Value inStr(const Args& a) {
  int32_t start = 1;
  size_t first = 0;
  if (a.size() >= 3) {
    // A Null start is an error, while a Null text answers Null further down, after start and mode
    // have been validated.
    if (a[0].isNull()) throw VbError(VbError::InvalidNull);
    start = positionArg(a[0], 1);
    first = 1;
  }
  const Value& hay = a[first];
  const Value& needle = a[first + 1];
  Qt::CaseSensitivity cs = Qt::CaseSensitive;
  if (a.size() == 4) {
    const int32_t mode = longArg(a[3]);
    if (mode != 0 && mode != 1) throw VbError(VbError::InvalidCall);
    cs = mode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
  }
  if (hay.isNull() || needle.isNull()) return Value::null();
  const QString h = hay.toText(), n = needle.toText();
  // Tested before the empty sought text, so a start beyond the end answers 0 even when nothing is
  // sought.
  if (start > h.size()) return Value(static_cast<int32_t>(0));
  if (n.isEmpty()) return Value(start);
  // Positions count from 1 in the language and from 0 in QString. Seeking "R1" in "R1R1" from 3
  // searches from index 2, finds 2 and answers 3; a miss gives -1, which becomes 0.
  return Value(static_cast<int32_t>(h.indexOf(n, start - 1, cs) + 1));
}

// Built at the first call and shared from then on. Keys must be lower case, since both lookups
// lower the name first.
const TextHash<Builtin>& table() {
  static const TextHash<Builtin> t = {
      {QStringLiteral("abs"), {1, 1, [](const Args& a) {
         if (a[0].isNull()) return Value::null();
         return sameKind(a[0], std::fabs(a[0].toDouble()));
       }}},
      {QStringLiteral("atn"), math(&vb::atan)},
      {QStringLiteral("cbool"), {1, 1, [](const Args& a) { return Value(toBoolean(a[0])); }}},
      {QStringLiteral("cdbl"), {1, 1, [](const Args& a) { return Value(vb::checked(a[0].toDouble())); }}},
      {QStringLiteral("cint"), {1, 1, [](const Args& a) { return Value(vb::cint(a[0].toDouble())); }}},
      {QStringLiteral("clng"), {1, 1, [](const Args& a) { return Value(vb::clng(a[0].toDouble())); }}},
      {QStringLiteral("csng"), {1, 1, [](const Args& a) { return Value(vb::csng(a[0].toDouble())); }}},
      {QStringLiteral("cstr"), {1, 1, [](const Args& a) { return Value(a[0].toText()); }}},
      {QStringLiteral("cos"), math(&plainCos)},
      {QStringLiteral("exp"), math(&vb::exp)},
      {QStringLiteral("fix"), {1, 1, [](const Args& a) {
         if (a[0].isNull()) return Value::null();
         return sameKind(a[0], vb::fixPart(a[0].toDouble()));
       }}},
      {QStringLiteral("int"), {1, 1, [](const Args& a) {
         if (a[0].isNull()) return Value::null();
         return sameKind(a[0], vb::intPart(a[0].toDouble()));
       }}},
      {QStringLiteral("isempty"), {1, 1, [](const Args& a) { return Value(a[0].isEmpty()); }}},
      {QStringLiteral("isnull"), {1, 1, [](const Args& a) { return Value(a[0].isNull()); }}},
      {QStringLiteral("isnumeric"), {1, 1, [](const Args& a) {
         if (a[0].isNull()) return Value(false);
         if (a[0].isString()) return Value(vb::isNumeric(a[0].toText()));
         // Empty and Boolean count as numeric too; only text is examined.
         return Value(true);
       }}},
      {QStringLiteral("lcase"), {1, 1, [](const Args& a) {
         return a[0].isNull() ? Value::null() : Value(a[0].toText().toLower());
       }}},
      {QStringLiteral("left"), {2, 2, [](const Args& a) {
         // Tested before the text, so a Null count fails even when the text is Null as well.
         if (a[1].isNull()) throw VbError(VbError::InvalidNull);
         const int32_t n = positionArg(a[1], 0);
         return a[0].isNull() ? Value::null() : Value(a[0].toText().left(n));
       }}},
      {QStringLiteral("len"), {1, 1, [](const Args& a) {
         // Counts UTF-16 units; a number is measured by its text form.
         return a[0].isNull() ? Value::null() : Value(static_cast<int32_t>(a[0].toText().size()));
       }}},
      {QStringLiteral("log"), math(&vb::log)},
      {QStringLiteral("mid"), {2, 3, [](const Args& a) {
         if (a[1].isNull() || (a.size() == 3 && a[2].isNull())) throw VbError(VbError::InvalidNull);
         const int32_t start = positionArg(a[1], 1);
         // A length of -1 makes QString::mid() take the rest: start 2 in "ABC" gives mid(1, -1),
         // which is "BC".
         const int32_t length = a.size() == 3 ? positionArg(a[2], 0) : -1;
         return a[0].isNull() ? Value::null() : Value(a[0].toText().mid(start - 1, length));
       }}},
      {QStringLiteral("right"), {2, 2, [](const Args& a) {
         if (a[1].isNull()) throw VbError(VbError::InvalidNull);
         const int32_t n = positionArg(a[1], 0);
         return a[0].isNull() ? Value::null() : Value(a[0].toText().right(n));
       }}},
      {QStringLiteral("round"), {1, 2, [](const Args& a) {
         if (a.size() == 2 && a[1].isNull()) throw VbError(VbError::InvalidNull);
         const int32_t digits = a.size() == 2 ? positionArg(a[1], 0) : 0;
         if (a[0].isNull()) return Value::null();
         const double x = vb::checked(a[0].toDouble());
         // Rounding works on a Double, and sameKind() then brings the result back to the
         // argument's kind, so a rounded Integer stays an Integer.
         return sameKind(a[0], si::roundToDigits(Value(x), digits).toDouble());
       }}},
      {QStringLiteral("sgn"), {1, 1, [](const Args& a) {
         const double x = a[0].toDouble();
         return Value(static_cast<int16_t>(x > 0 ? 1 : x < 0 ? -1 : 0));
       }}},
      {QStringLiteral("sin"), math(&plainSin)},
      {QStringLiteral("sqr"), math(&vb::sqrt)},
      {QStringLiteral("tan"), math(&plainTan)},
      {QStringLiteral("trim"), {1, 1, [](const Args& a) {
         return a[0].isNull() ? Value::null() : Value(trimSpaces(a[0].toText(), true, true));
       }}},
      {QStringLiteral("ucase"), {1, 1, [](const Args& a) {
         return a[0].isNull() ? Value::null() : Value(a[0].toText().toUpper());
       }}},
      {QStringLiteral("instr"), {2, 4, &inStr}},
  };
  return t;
}

}  // namespace

bool isBuiltin(const QString& name) { return table().contains(name.toLower()); }

Value callBuiltin(const QString& name, const std::vector<Value>& args) {
  const auto it = table().constFind(name.toLower());
  const int n = static_cast<int>(args.size());
  // An unknown name gives the same error as a wrong count. The end test must come first, because
  // the iterator is dereferenced after it.
  if (it == table().constEnd() || n < it->minArgs || n > it->maxArgs)
    throw VbError(err::WrongArguments,
                  QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(name));
  return it->call(args);
}

}  // namespace orv::script
