#pragma once
// The script host of the component calculator: a small interpreter for the
// statements that bill-of-materials rows carry as generator code. It runs one
// statement at a time, on orv::Value with the coercion rules of the scripting
// language the data is written in, and reaches the program through exactly one
// host object, "Calculator", with two methods. It has no loops, no object
// creation and no file or system access, so every statement terminates and
// data can neither re-enter the calculation nor touch anything outside it.
//
// Grammar (keywords and names without regard to case; one statement per run):
//
//   statement  := empty | comment | "Dim" name {"," name}
//               | "If" expr "Then" statement ["Else" statement]
//               | "Call" target ["(" [args] ")"]
//               | name "=" expr
//               | target [args]          call without parentheses
//               | target "(" [expr] ")"   one argument or none
//   target     := name | name "." name   (the only object is "Calculator")
//   args       := expr {"," expr}
//   comment    := "'" ... | "Rem" ...    (to the end of the statement)
//   expr       := by binding, loosest first:
//                 Xor < Or < And < Not < comparisons (= <> < > <= >=)
//                 < & < (+ -) < Mod < \ < (* /) < unary - < ^
//                 binary operators group left to right; "2 ^ -1" is allowed
//   primary    := number | string | "True" | "False" | "Empty" | "Null"
//               | name | name "(" [args] ")" | name "." name ["(" [args] ")"]
//               | "(" expr ")"
//   number     := digits ["." digits] [("e"|"E") ["+"|"-"] digits]
//               | "." digits [...] | "&H" hexdigits
//   string     := '"' { any character | '""' } '"'
//
// Values and coercion:
//   - literals: whole numbers up to 32767 are Integer, up to 2147483647 Long,
//     others Double; "&H" literals of up to four digits are Integer, up to
//     eight Long (both as two's complement);
//   - + - *: Integer, Long, Single, Double by the wider operand (Boolean and
//     Empty count as Integer; Single with Long gives Double; numeric text
//     gives Double); on overflow Integer widens to Long, Long and Single to
//     Double; a Double overflow is an error. "+" of two texts concatenates,
//     "+" with exactly one Empty operand answers the other operand unchanged;
//   - "/" and "^" give Double; "\" and Mod round both operands half to even to
//     Long and give Integer when both are Integer-like, else Long;
//   - "&" always concatenates; Null and Empty count as "" (Null & Null is Null);
//   - Null in arithmetic or comparison gives Null; True is -1; Not, And, Or,
//     Xor are logical on two Booleans and bitwise on whole numbers;
//   - comparisons: numbers numerically, texts by character code, a number is
//     less than a text, Empty is 0 against a number and "" against a text;
//   - an unassigned name is Empty; "If" takes Null as False.
//
// Built-in functions: Abs Atn CBool CDbl CInt CLng CSng CStr Cos Exp Fix Int
// IsEmpty IsNull IsNumeric LCase Left Len Log Mid Right Round Sgn Sin Sqr Tan
// Trim UCase InStr.
//
// Limits: a statement of at most kMaxStatementLength characters, expressions
// and nested statements at most kMaxNesting deep, text values of at most
// kMaxStringLength characters. A statement that breaks a limit fails.
//
// Generator code: statements are separated by ";" and the sigils "#" (read a
// field) and "$" (set a field of the variable being assembled) are short
// forms of the host calls; both are recognised only outside string literals,
// so a text may hold any of the three characters.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/text_key.h"
#include "core/value.h"

namespace orv::script {

inline constexpr int kMaxStatementLength = 4096;
inline constexpr int kMaxNesting = 100;
inline constexpr int kMaxStringLength = 65536;

// The host object "Calculator" as the statements see it. The component
// calculator implements it; it reports its own failures (message boxes) and
// may throw VbError to fail the running statement.
class CalculatorHost {
 public:
  virtual ~CalculatorHost() = default;
  // Calculator.ScriptGetORVValue(form, control): the value field's value, or
  // Empty when it cannot be read.
  virtual Value scriptGetORVValue(const QString& form, const QString& control) = 0;
  // Calculator.ScriptSetComponent(position, field, value): stores one field
  // of a component variable. The call answers Empty.
  virtual void scriptSetComponent(int position, const QString& field, const Value& value) = 0;
};

// How one statement ended. `number` and `description` follow the scripting
// language's run-time and syntax errors ("Type mismatch", "Division by zero",
// "Syntax error", ...); both are empty on success.
struct ScriptOutcome {
  bool ok = true;
  int number = 0;
  QString description;
};

struct TokenCache;

class ScriptHost {
 public:
  // The host does not own the calculator; nullptr leaves "Calculator" unknown.
  explicit ScriptHost(CalculatorHost* calculator = nullptr);
  ~ScriptHost();
  void setCalculator(CalculatorHost* calculator) { calculator_ = calculator; }

  // Runs one statement. Assignments and Dim keep their names until
  // resetGlobals(). A failing statement stops where it fails: a host call it
  // made before that stays made.
  ScriptOutcome executeStatement(const QString& statement);

  // Checks one statement's grammar and limits without running it.
  static ScriptOutcome checkSyntax(const QString& statement);

  // Forgets every script variable: the calculator calls it at the start of
  // each calculation so that no value of an earlier design leaks into the next.
  void resetGlobals() { globals_.clear(); }
  // A script variable's value (Empty when it was never assigned).
  Value global(const QString& name) const;

  // Generator code split at ";" outside string literals, each statement
  // trimmed, empty ones kept (they run and do nothing).
  static QStringList splitStatements(const QString& generatorCode);
  // One statement with "#" replaced by "Calculator.ScriptGetORVValue" and "$"
  // by "Calculator.ScriptSetComponent <position>," outside string literals.
  static QString substituteSigils(const QString& statement, int position);
  // Both steps: the statements to run, in order, for the variable at
  // `position`.
  static QStringList generatorStatements(const QString& generatorCode, int position);

 private:
  CalculatorHost* calculator_;
  TextHash<Value> globals_;  // keyed by lower-case name
  std::unique_ptr<TokenCache> tokens_;
};

}  // namespace orv::script
