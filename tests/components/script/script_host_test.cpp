/*
 * Runs statements of a small Basic-like script language through ScriptHost and checks values,
 * errors and calls. A statement goes in as text and comes back as a ScriptOutcome, while its
 * variables stay in the host until resetGlobals. Calls on the Calculator object land in
 * FakeCalculator, which records them and answers reads from a table. Generator code takes one step
 * more: generatorStatements splits it at semicolons and turns the $ and # sigils into Calculator
 * calls before the host runs or checks them. The last test parses the code held in the shipped
 * database.
 */
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "components/script/script_host.h"
#include "core/db/database.h"
#include "core/vbnum.h"
#include "fixture_db.h"
#include "qstring_print.h"

using namespace orv;
using orv::script::CalculatorHost;
using orv::script::ScriptHost;
using orv::script::ScriptOutcome;

namespace {

// Records the host calls; answers reads from a small table of fields.
class FakeCalculator : public CalculatorHost {
 public:
  // One recorded write, with the value kept as a Value so that tests can check its kind as well as
  // its text.
  struct Set {
    int position;
    QString field;
    Value value;
  };
  // The read is logged before it can fail, so a failing read still shows in reads. A key that is
  // not in the table gives a default Value, which the script sees as Empty.
  Value scriptGetORVValue(const QString& form, const QString& control) override {
    reads << form + QLatin1Char(',') + control;
    if (failRead) throw VbError(VbError::InvalidCall, QStringLiteral("no such control"));
    return fields.value(form + QLatin1Char(',') + control);
  }
  void scriptSetComponent(int position, const QString& field, const Value& value) override {
    sets.push_back({position, field, value});
  }
  // Keyed by form and control joined with a comma, such as "Advanced,CValue". The lookup heeds
  // case, unlike the names in a script.
  QHash<QString, Value> fields;
  QStringList reads;
  std::vector<Set> sets;
  // Makes each read throw, to show that an error from the calculator comes back as a failed
  // outcome and not as an exception.
  bool failRead = false;
};

// What an expression evaluates to, as "<kind> <text>", or "error <number>".
QString evaluate(ScriptHost& host, const QString& expr) {
  // The expression is assigned to a global because the host runs statements and does not return
  // values.
  const ScriptOutcome o = host.executeStatement(QStringLiteral("result = ") + expr);
  // Must come before the global is read: after a failure, result may still hold the value of an
  // earlier row.
  if (!o.ok) return QStringLiteral("error %1").arg(o.number);
  const Value v = host.global(QStringLiteral("result"));
  // Null and Empty have no text, so their expected strings end in the blank after the kind, as in
  // "Null ".
  return v.typeName() + QLatin1Char(' ') + v.toTextOrEmpty();
}

struct Case {
  const char* expr;
  const char* expected;
};

// One host serves all rows of a table. That works because a row assigns nothing but result, which
// the next successful row overwrites.
void runTable(const std::vector<Case>& cases) {
  FakeCalculator calc;
  ScriptHost host(&calc);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(evaluate(host, QString::fromUtf8(c.expr)), QString::fromUtf8(c.expected));
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Operators by operand kind: the kind of the answer matters to the
// calculator (it rounds only Singles and tests for text).

TEST(ScriptOperators, ArithmeticKeepsTheKindsApart) {
  // A result that does not fit widens to the next kind: 32767 + 1 becomes a Long, 2147483647 + 1 a
  // Double, and two Singles of 3E+38 add up to a Double. Past Double there is nothing wider, so
  // 1E+308 * 10 is error 6. A Single stays Single with an Integer but becomes Double with a Long.
  // Two texts under + are joined, while a text and a number are added. True counts as -1, so True
  // + True is -2.
  runTable({
      {"CInt(2) + CInt(3)", "Integer 5"},
      {"CInt(32767) + CInt(1)", "Long 32768"},
      {"CLng(2147483647) + 1", "Double 2147483648"},
      {"CInt(2) + CLng(3)", "Long 5"},
      {"CSng(1.5) + CInt(1)", "Single 2.5"},
      {"CSng(1.5) + CLng(1)", "Double 2.5"},
      {"CSng(1.5) + 1.5", "Double 3"},
      {"CSng(3E+38) + CSng(3E+38)", "Double 6.00000001099551E+38"},
      {"\"2\" + \"3\"", "String 23"},
      {"\"2\" + 3", "Double 5"},
      {"\"x\" + 3", "error 13"},
      {"Empty + \"a\"", "String a"},
      {"Empty + Empty", "Integer 0"},
      {"Empty + CSng(2)", "Single 2"},
      {"True + True", "Integer -2"},
      {"Null + 1", "Null "},
      {"CInt(200) * CInt(200)", "Long 40000"},
      {"CLng(100000) * CLng(100000)", "Double 10000000000"},
      {"\"4\" * \"2\"", "Double 8"},
      {"Empty - 1", "Integer -1"},
      {"1E+308 * 10", "error 6"},
      {"CSng(2) * 0.5", "Double 1"},
      {"CInt(7) / CInt(2)", "Double 3.5"},
      {"1 / 0", "error 11"},
      {"0 / 0", "error 6"},
      {"Null / 2", "Null "},
      {"\"a\" / 2", "error 13"},
  });
}

TEST(ScriptOperators, IntegerDivisionModPowerAndSign) {
  runTable({
      {"7 \\ 2", "Integer 3"},
      {"2.5 \\ 1", "Long 2"},  // operands round half to even
      {"3.5 \\ 1", "Long 4"},
      {"CLng(7) \\ 2", "Long 3"},
      {"5 \\ 0.4", "error 11"},
      {"CInt(-32768) \\ -1", "Long 32768"},
      {"7 Mod 3", "Integer 1"},
      {"-7 Mod 3", "Integer -1"},
      {"7.5 Mod 2", "Long 0"},
      {"7 Mod 0", "error 11"},
      {"2 ^ 3", "Double 8"},
      {"2 ^ -1", "Double 0.5"},
      {"(-8) ^ 0.5", "error 5"},
      {"-CInt(-32768)", "Long 32768"},
      {"-CSng(1.5)", "Single -1.5"},
      {"-\"2\"", "Double -2"},
      {"-Empty", "Integer 0"},
      {"-True", "Integer 1"},
      {"-Null", "Null "},
  });
}

TEST(ScriptOperators, ConcatenationAndComparison) {
  // A Single is compared at its exact value, about 0.10000000149, so it differs from the Double
  // 0.1 although both print as 0.1. "10" > 9 is True because a text ranks above a number, not
  // because 10 is more than 9. Empty acts as 0 beside a number and as "" beside a text. & treats
  // one Null as an empty text, but two give Null, and so does a comparison.
  runTable({
      {"1 & 2", "String 12"},
      {"CSng(0.1) & \"\"", "String 0.1"},
      {"0.1 + 0.2 & \"\"", "String 0.3"},
      {"Null & \"a\"", "String a"},
      {"Null & Null", "Null "},
      {"Empty & True", "String True"},
      {"1 = 1", "Boolean True"},
      {"CSng(0.1) = 0.1", "Boolean False"},
      {"CInt(2) = 2.0", "Boolean True"},
      {"\"a\" < \"b\"", "Boolean True"},
      {"\"B\" < \"a\"", "Boolean True"},  // by character code
      {"\"a\" = \"A\"", "Boolean False"},
      {"1 < \"0\"", "Boolean True"},      // a number is less than a text
      {"\"10\" > 9", "Boolean True"},
      {"Empty = 0", "Boolean True"},
      {"Empty = \"\"", "Boolean True"},
      {"Empty < -1", "Boolean False"},
      {"Null = Null", "Null "},
      {"1 <> 2", "Boolean True"},
      {"2 <= 2", "Boolean True"},
      {"3 >= 4", "Boolean False"},
  });
}

TEST(ScriptOperators, LogicalOperatorsAreBitwiseOnWholeNumbers) {
  // 12 And 10 is 1100 and 1010 in binary, leaving 1000, which is 8. True has all bits set, so True
  // And 5 is 5. Not 1.5 rounds to 2 first and gives -3. Null gives way where the other side
  // settles the answer alone, as in Null And False or Null Or True; Xor always needs both sides.
  runTable({
      {"True And False", "Boolean False"},
      {"12 And 10", "Integer 8"},
      {"12 Or 3", "Integer 15"},
      {"CLng(12) Xor 10", "Long 6"},
      {"True And 5", "Integer 5"},
      {"Not 0", "Integer -1"},
      {"Not True", "Boolean False"},
      {"Not CLng(5)", "Long -6"},
      {"Not 1.5", "Long -3"},
      {"True Xor True", "Boolean False"},
      {"Null And False", "Boolean False"},
      {"Null And True", "Null "},
      {"Null Or True", "Boolean True"},
      {"Null Or False", "Null "},
      {"Null Xor True", "Null "},
      {"Not Null", "Null "},
      {"\"x\" And 1", "error 13"},
  });
}

TEST(ScriptOperators, PrecedenceFollowsTheLanguage) {
  runTable({
      {"1 + 2 * 3", "Integer 7"},
      {"(1 + 2) * 3", "Integer 9"},
      {"2 * 3 ^ 2", "Double 18"},
      {"-2 ^ 2", "Double -4"},
      {"2 ^ 3 ^ 2", "Double 64"},
      {"10 - 2 - 3", "Integer 5"},
      {"12 / 2 / 3", "Double 2"},
      {"7 \\ 2 * 2", "Integer 1"},      // * before \ .
      {"7 Mod 4 \\ 2", "Integer 1"},    // \ before Mod
      {"1 + 7 Mod 4", "Integer 4"},     // Mod before +
      {"\"a\" & 1 + 2", "String a3"},   // + before &
      {"1 & 2 = \"12\"", "Boolean True"},  // & before =
      {"1 < 2 = True", "Boolean True"},
      {"Not 1 = 2", "Boolean True"},    // = before Not
      {"Not 0 And 0", "Integer 0"},     // Not before And
      {"True Or True And False", "Boolean True"},
      {"True Xor True Or True", "Boolean False"},  // Xor loosest
  });
}

TEST(ScriptOperators, LiteralsTakeTheNarrowestKind) {
  // A decimal point or exponent makes a Double even for a whole value such as 1e3. Hexadecimal
  // literals are read as bit patterns: four digits fill an Integer, so &HFFFF is -1, eight fill a
  // Long, and a ninth is an overflow. A name that was never assigned reads as Empty and is no
  // error.
  runTable({
      {"32767", "Integer 32767"},
      {"32768", "Long 32768"},
      {"2147483648", "Double 2147483648"},
      {"1.5", "Double 1.5"},
      {".5", "Double 0.5"},
      {"1e3", "Double 1000"},
      {"&HFF", "Integer 255"},
      {"&HFFFF", "Integer -1"},
      {"&H10000", "Long 65536"},
      {"&hFFFFFFFF", "Long -1"},
      {"&H100000000", "error 6"},
      {"\"say \"\"hi\"\"\"", "String say \"hi\""},
      {"True", "Boolean True"},
      {"Empty", "Empty "},
      {"Null", "Null "},
      {"neverAssigned", "Empty "},
  });
}

TEST(ScriptBuiltins, AnswerByTheLanguagesRules) {
  // Int rounds down and Fix cuts toward zero, so -2.5 gives -3 and -2. Round and CInt take halves
  // to the even neighbour: 2.5 gives 2. Abs, Len and UCase pass Null on, while Sin, CStr and CBool
  // refuse it with error 94. Len of a number counts the characters of its text, 4 for 12.5. InStr
  // with a start of 4 still counts from the beginning of the text, hence 6, and a fourth argument
  // of 1 ignores case.
  runTable({
      {"Abs(CInt(-3))", "Integer 3"},
      {"Abs(-2.5)", "Double 2.5"},
      {"Abs(Null)", "Null "},
      {"Int(-2.5)", "Double -3"},
      {"Fix(-2.5)", "Double -2"},
      {"Int(CSng(2.7))", "Single 2"},
      {"Round(2.5)", "Double 2"},
      {"Round(3.5)", "Double 4"},
      {"Round(1.2345, 2)", "Double 1.23"},
      {"Round(CSng(2.5))", "Single 2"},
      {"Round(1, -1)", "error 5"},
      {"Sgn(-0.1)", "Integer -1"},
      {"Sqr(4)", "Double 2"},
      {"Sqr(-1)", "error 5"},
      {"Log(0)", "error 5"},
      {"Exp(1000)", "error 6"},
      {"Cos(0)", "Double 1"},
      {"Atn(1) * 4", "Double 3.14159265358979"},
      {"Sin(Null)", "error 94"},
      {"CInt(2.5)", "Integer 2"},
      {"CInt(40000)", "error 6"},
      {"CLng(\"12\")", "Long 12"},
      {"CSng(1E+39)", "error 6"},
      {"CDbl(\"1.5e3\")", "Double 1500"},
      {"CBool(\"true\")", "Boolean True"},
      {"CBool(2)", "Boolean True"},
      {"CBool(\"x\")", "error 13"},
      {"CBool(Null)", "error 94"},
      {"CStr(1.5)", "String 1.5"},
      {"CStr(Null)", "error 94"},
      {"IsEmpty(Empty)", "Boolean True"},
      {"IsEmpty(\"\")", "Boolean False"},
      {"IsNull(Null)", "Boolean True"},
      {"IsNumeric(\"1.5\")", "Boolean True"},
      {"IsNumeric(\"abc\")", "Boolean False"},
      {"IsNumeric(Empty)", "Boolean True"},
      {"LCase(\"AbC\")", "String abc"},
      {"UCase(Null)", "Null "},
      {"Left(\"abcdef\", 2)", "String ab"},
      {"Right(\"abcdef\", 2)", "String ef"},
      {"Left(\"ab\", -1)", "error 5"},
      {"Mid(\"abcdef\", 2, 3)", "String bcd"},
      {"Mid(\"abcdef\", 3)", "String cdef"},
      {"Mid(\"abc\", 0)", "error 5"},
      {"Len(\"abc\")", "Long 3"},
      {"Len(12.5)", "Long 4"},
      {"Len(Null)", "Null "},
      {"Trim(\"  a b  \")", "String a b"},
      {"InStr(\"abcabc\", \"c\")", "Long 3"},
      {"InStr(4, \"abcabc\", \"c\")", "Long 6"},
      {"InStr(1, \"ABC\", \"b\", 1)", "Long 2"},
      {"InStr(\"abc\", \"z\")", "Long 0"},
      {"InStr(0, \"abc\", \"a\")", "error 5"},
      {"left(\"abc\", 1)", "String a"},  // names without regard to case
      {"Left(\"a\")", "error 450"},
      {"Len", "error 450"},
  });
}

// ---------------------------------------------------------------------------
// Statements and their failures

TEST(ScriptStatements, FailuresComeBackWithTheLanguagesDescriptions) {
  // The description is compared in full, including the quoted name that some errors append.
  struct Bad {
    const char* statement;
    int number;
    const char* description;
  };
  // An unknown name gives error 13 when it is called but 424 when a member is asked of it.
  // Calculator cannot be used as a value, and a member other than its two methods gives 438.
  // Parentheses around a full argument list are refused in a plain statement; the Call form is
  // tested further down.
  const std::vector<Bad> cases = {
      {"x = ", 1002, "Syntax error"},
      {"x = (1", 1006, "Expected ')'"},
      {"x = \"abc", 1033, "Unterminated string constant"},
      {"x = 1 @ 2", 1032, "Invalid character"},
      {"x = 1 2", 1025, "Expected end of statement"},
      {"If x = 1 x = 2", 1017, "Expected 'Then'"},
      {"If 1 Then", 1002, "Syntax error"},
      {"If 1 Then x = 1 Else", 1002, "Syntax error"},
      {"x = 1 / 0", 11, "Division by zero"},
      {"x = \"a\" * 2", 13, "Type mismatch"},
      {"x = CInt(99999)", 6, "Overflow"},
      {"x = Sqr(-4)", 5, "Invalid procedure call or argument"},
      {"Len = 3", 501, "Illegal assignment: 'Len'"},
      {"Calculator = 3", 501, "Illegal assignment: 'Calculator'"},
      {"Dim Len", 1041, "Name redefined: 'Len'"},
      {"foo 1", 13, "Type mismatch: 'foo'"},
      {"y = foo(1)", 13, "Type mismatch: 'foo'"},
      {"y = foo.bar", 424, "Object required: 'foo'"},
      {"x = Calculator", 438, "Object doesn't support this property or method: 'Calculator'"},
      {"Calculator.Reset False", 438, "Object doesn't support this property or method: 'Calculator.Reset'"},
      {"Calculator.CalculateComponents True, False", 438,
       "Object doesn't support this property or method: 'Calculator.CalculateComponents'"},
      {"Calculator.ScriptGetORVValue = 1", 438,
       "Object doesn't support this property or method: 'Calculator.ScriptGetORVValue'"},
      {"Calculator.ScriptSetComponent(1, \"value\", 2)", 1044, "Cannot use parentheses when calling a Sub"},
      {"Calculator.ScriptSetComponent 1, \"value\"", 450,
       "Wrong number of arguments or invalid property assignment: 'ScriptSetComponent'"},
      {"x = Calculator.ScriptGetORVValue(\"Advanced\")", 450,
       "Wrong number of arguments or invalid property assignment: 'ScriptGetORVValue'"},
  };
  FakeCalculator calc;
  ScriptHost host(&calc);
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.statement);
    const ScriptOutcome o = host.executeStatement(QString::fromUtf8(c.statement));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.number, c.number);
    EXPECT_EQ(o.description, QString::fromUtf8(c.description));
  }
  // Also covers the ScriptSetComponent rows: wrong parentheses or too few arguments must fail
  // before the calculator is called.
  EXPECT_TRUE(calc.sets.empty());
}

TEST(ScriptStatements, NothingOutsideTheTwoHostMethodsIsReachable) {
  // No loops, no object creation, no code from text, no files: each of these
  // fails before doing anything.
  const char* forbidden[] = {
      "For i = 1 To 3",
      "Do While True",
      "While True",
      "Set fso = CreateObject(\"Scripting.FileSystemObject\")",
      "x = CreateObject(\"WScript.Shell\")",
      "x = GetObject(\"winmgmts:\")",
      "Execute \"x = 1\"",
      "ExecuteGlobal \"x = 1\"",
      "x = Eval(\"1 + 1\")",
      "Sub Foo",
      "Function Foo()",
      "ReDim a(3)",
      "x = 1 : y = 2",
      "Dim a(3)",
      "x(1) = 2",
  };
  FakeCalculator calc;
  ScriptHost host(&calc);
  for (const char* s : forbidden) {
    SCOPED_TRACE(s);
    // Only the failure itself counts here, so the error numbers of these rows are free to differ.
    EXPECT_FALSE(host.executeStatement(QString::fromUtf8(s)).ok);
  }
  // Includes the row "x = 1 : y = 2": its first half is valid alone, but x must stay unset because
  // the fault behind it stops the whole statement.
  EXPECT_TRUE(host.global(QStringLiteral("x")).isEmpty());
  EXPECT_TRUE(calc.reads.isEmpty());
}

TEST(ScriptStatements, LimitsOnLengthNestingAndTextSize) {
  FakeCalculator calc;
  ScriptHost host(&calc);

  // The frame takes six characters, five for x = " and one for the closing quote, so the text is
  // exactly as long as the limit allows.
  const QString longest = QStringLiteral("x = \"") + QString(script::kMaxStatementLength - 6, QLatin1Char('a')) +
                          QLatin1Char('"');
  ASSERT_EQ(longest.size(), script::kMaxStatementLength);
  EXPECT_TRUE(host.executeStatement(longest).ok);
  // A single trailing blank is enough, since the length is measured on the statement as given.
  EXPECT_EQ(host.executeStatement(longest + QLatin1Char(' ')).number, 14);

  const auto nested = [](int depth) {
    return QStringLiteral("x = ") + QString(depth, QLatin1Char('(')) + QLatin1Char('1') +
           QString(depth, QLatin1Char(')'));
  };
  // The limit lies somewhere between 90 and 150 levels. The lines below show that repeated Not,
  // minus signs and nested Ifs are held to it as well as parentheses.
  EXPECT_TRUE(host.executeStatement(nested(90)).ok);
  EXPECT_EQ(host.executeStatement(nested(150)).number, 28);
  EXPECT_EQ(host.executeStatement(QStringLiteral("x = ") + QStringLiteral("Not ").repeated(150) + "0").number, 28);
  EXPECT_EQ(host.executeStatement(QStringLiteral("x = ") + QStringLiteral("-").repeated(150) + "1").number, 28);
  QString ifs;
  for (int i = 0; i < 150; ++i) ifs += QStringLiteral("If 1 Then ");
  EXPECT_EQ(host.executeStatement(ifs + "x = 1").number, 28);

  // A text doubled until it would pass the limit: the step that would pass
  // it fails and the variable keeps the last text within the limit.
  ASSERT_TRUE(host.executeStatement(QStringLiteral("s = \"") + QString(4000, QLatin1Char('a')) + "\"").ok);
  ScriptOutcome o;
  // Four doublings succeed: 8000, 16000, 32000 and 64000 characters. The fifth would make 128000
  // and fails. The bound of 10 ends the loop should the limit ever stop working, before the text
  // takes up too much memory.
  int steps = 0;
  while ((o = host.executeStatement(QStringLiteral("s = s & s"))).ok) ASSERT_LT(++steps, 10);
  EXPECT_EQ(o.number, 14);
  EXPECT_EQ(host.global(QStringLiteral("s")).toText().size(), 4000 * 16);
  // The failed step left s at 64000 characters, so + must run into the same limit as &.
  EXPECT_EQ(host.executeStatement(QStringLiteral("s = s + s")).number, 14);
}

TEST(ScriptStatements, GlobalsLiveUntilResetAndNamesIgnoreCase) {
  FakeCalculator calc;
  ScriptHost host(&calc);
  ASSERT_TRUE(host.executeStatement(QStringLiteral("Dim Factor, other")).ok);
  // Declaring a name again fails even when the case differs.
  EXPECT_EQ(host.executeStatement(QStringLiteral("Dim factor")).number, 1041);
  ASSERT_TRUE(host.executeStatement(QStringLiteral("FACTOR = 1e-9")).ok);
  ASSERT_TRUE(host.executeStatement(QStringLiteral("y = factor * 2")).ok);
  // An exact comparison works here, because doubling a Double changes its exponent and loses no
  // digits.
  EXPECT_EQ(host.global(QStringLiteral("Y")), Value(2e-9));

  // Clears the declarations along with the values, which is why Dim factor works again below after
  // failing with 1041 above.
  host.resetGlobals();
  EXPECT_TRUE(host.global(QStringLiteral("y")).isEmpty());
  ASSERT_TRUE(host.executeStatement(QStringLiteral("z = factor")).ok);
  EXPECT_TRUE(host.global(QStringLiteral("z")).isEmpty());
  // Reading factor in the statement before did not declare it, or this would fail.
  EXPECT_TRUE(host.executeStatement(QStringLiteral("Dim factor")).ok);
}

TEST(ScriptStatements, EmptyStatementsAndCommentsDoNothing) {
  FakeCalculator calc;
  ScriptHost host(&calc);
  // These go straight to executeStatement, so the semicolon and sigils in the Rem row are met by
  // the host itself and not by the generator's splitting.
  for (const char* s : {"", "   ", "' a note", "Rem a note; with $ and #", "x = 1 ' sets x"}) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(host.executeStatement(QString::fromUtf8(s)).ok);
  }
  EXPECT_EQ(host.global(QStringLiteral("x")), Value(int16_t{1}));
}

TEST(ScriptStatements, SingleLineIfRunsOnlyTheBranchTaken) {
  // Each statement passes through generatorStatements first, so the sigils in the conditions and
  // branches are replaced as they would be in generator code.
  struct Case {
    const char* statement;
    const char* expected;  // the value stored, or "" for none
  };
  // Null as a condition takes the Else branch, and a number other than 0 counts as true. An Else
  // belongs to the nearest If, so when the outer condition is False nothing runs at all.
  const std::vector<Case> cases = {
      {"If #(\"Advanced\",\"allow_inductor\") = \"yes\" Then $\"value\", 1 Else $\"value\", 2", "1"},
      {"If #(\"Advanced\",\"allow_transformer\") = \"yes\" Then $\"value\", 1 Else $\"value\", 2", "2"},
      {"If Null Then $\"value\", 1 Else $\"value\", 2", "2"},
      {"If 0 Then $\"value\", 1", ""},
      {"If -1 Then $\"value\", 3", "3"},
      {"If False Then If True Then $\"value\", 1 Else $\"value\", 2", ""},  // Else of the inner If
      {"If True Then If False Then $\"value\", 1 Else $\"value\", 2", "2"},
      {"If False Then $\"value\", 1 / 0 Else $\"value\", 4", "4"},  // the branch not taken is not computed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // Fresh for each row, so that sets holds the writes of that row alone.
    FakeCalculator calc;
    calc.fields.insert(QStringLiteral("Advanced,allow_inductor"), Value("yes"));
    calc.fields.insert(QStringLiteral("Advanced,allow_transformer"), Value("no"));
    ScriptHost host(&calc);
    const QStringList statements = ScriptHost::generatorStatements(QString::fromUtf8(c.statement), 7);
    ASSERT_EQ(statements.size(), 1);
    const ScriptOutcome o = host.executeStatement(statements.front());
    ASSERT_TRUE(o.ok) << o.description.toStdString();
    // No write at all is expected here, which is not the same as writing an empty text.
    if (QByteArray(c.expected).isEmpty()) {
      EXPECT_TRUE(calc.sets.empty());
    } else {
      ASSERT_EQ(calc.sets.size(), 1u);
      EXPECT_EQ(calc.sets[0].position, 7);
      EXPECT_EQ(calc.sets[0].value.toText(), QString::fromUtf8(c.expected));
    }
  }
  // A condition that is no truth value fails.
  FakeCalculator calc;
  ScriptHost host(&calc);
  // A text that cannot be read as a truth value is a type mismatch and does not count as false.
  EXPECT_EQ(host.executeStatement(QStringLiteral("If \"maybe\" Then x = 1")).number, 13);
}

// ---------------------------------------------------------------------------
// The host object

TEST(ScriptHostObject, TheGeneratorCodeExampleSetsTheValueOfItsVariable) {
  // $ becomes the call with the position filled in, "Calculator.ScriptSetComponent 5,", and #
  // becomes "Calculator.ScriptGetORVValue". The rest of the text, quotes and blanks included,
  // stays as it was.
  const QStringList statements =
      ScriptHost::generatorStatements(QStringLiteral("$\"value\", #(\"Advanced\",\"CValue\") * 1e-9"), 5);
  ASSERT_EQ(statements.size(), 1);
  EXPECT_EQ(statements[0],
            QStringLiteral("Calculator.ScriptSetComponent 5,\"value\", "
                           "Calculator.ScriptGetORVValue(\"Advanced\",\"CValue\") * 1e-9"));
  FakeCalculator calc;
  calc.fields.insert(QStringLiteral("Advanced,CValue"), Value(4.7f));
  ScriptHost host(&calc);
  const ScriptOutcome o = host.executeStatement(statements[0]);
  ASSERT_TRUE(o.ok) << o.description.toStdString();
  EXPECT_EQ(calc.reads, QStringList{QStringLiteral("Advanced,CValue")});
  ASSERT_EQ(calc.sets.size(), 1u);
  EXPECT_EQ(calc.sets[0].position, 5);
  EXPECT_EQ(calc.sets[0].field, QStringLiteral("value"));
  // The field is a Single, so the product starts from 4.7f widened to a Double, about 4.6999998.
  // Writing 4.7 * 1e-9 here would give another number and fail.
  EXPECT_EQ(calc.sets[0].value, Value(static_cast<double>(4.7f) * 1e-9));
}

TEST(ScriptHostObject, SetComponentStoresTheValueWithItsKind) {
  // The kind must survive the call, since the calculator treats Singles and texts in their own
  // ways. The last row reads a field the fake does not have, and Empty is passed on as a value
  // like the others.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"$\"value\", CSng(4.7)", "Single"},   {"$\"value\", 4.7", "Double"},
      {"$\"value\", 5", "Integer"},          {"$\"value\", 100000", "Long"},
      {"$\"value\", \"N/C\"", "String"},     {"$\"value\", Empty", "Empty"},
      {"$\"value\", Null", "Null"},          {"$\"fixed\", True", "Boolean"},
      {"$\"value\", #(\"Advanced\",\"LValue\")", "Single"},
      {"$\"value\", #(\"Advanced\",\"missing\")", "Empty"},
  };
  for (const auto& [statement, kind] : cases) {
    SCOPED_TRACE(statement);
    FakeCalculator calc;
    calc.fields.insert(QStringLiteral("Advanced,LValue"), Value(1.5f));
    ScriptHost host(&calc);
    // substituteSigils replaces the sigils without splitting at semicolons, which is enough for a
    // single statement.
    const ScriptOutcome o = host.executeStatement(ScriptHost::substituteSigils(QString::fromUtf8(statement), 0));
    ASSERT_TRUE(o.ok) << o.description.toStdString();
    ASSERT_EQ(calc.sets.size(), 1u);
    EXPECT_EQ(calc.sets[0].value.typeName(), QString::fromUtf8(kind));
  }
}

TEST(ScriptHostObject, CallFormsAndCaseOfTheHostNames) {
  // The parentheses around 2 in the fourth form make it an expression and do not enclose the
  // argument list. The last form uses the method as a function, which is allowed to have
  // parentheses around all arguments.
  const char* forms[] = {
      "Calculator.ScriptSetComponent 2, \"rating\", \"50V\"",
      "calculator.scriptsetcomponent 2, \"rating\", \"50V\"",
      "Call Calculator.ScriptSetComponent(2, \"rating\", \"50V\")",
      "Calculator.ScriptSetComponent (2), \"rating\", \"50\" & \"V\"",
      "x = Calculator.ScriptSetComponent(2, \"rating\", \"50V\")",
  };
  for (const char* s : forms) {
    SCOPED_TRACE(s);
    FakeCalculator calc;
    ScriptHost host(&calc);
    const ScriptOutcome o = host.executeStatement(QString::fromUtf8(s));
    ASSERT_TRUE(o.ok) << o.description.toStdString();
    ASSERT_EQ(calc.sets.size(), 1u);
    EXPECT_EQ(calc.sets[0].position, 2);
    EXPECT_EQ(calc.sets[0].field, QStringLiteral("rating"));
    EXPECT_EQ(calc.sets[0].value, Value("50V"));
    // Matters for the last form: the method returns nothing, so x is assigned Empty. The other
    // forms never touch x.
    EXPECT_TRUE(host.global(QStringLiteral("x")).isEmpty());
  }
}

TEST(ScriptHostObject, AFailingHostCallFailsTheStatement) {
  FakeCalculator calc;
  calc.failRead = true;
  ScriptHost host(&calc);
  // The read is an argument of the write, so it is evaluated first, and its error keeps the write
  // from being made.
  const ScriptOutcome o =
      host.executeStatement(ScriptHost::substituteSigils(QStringLiteral("$\"value\", #(\"A\",\"b\")"), 1));
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.description, QStringLiteral("no such control"));
  EXPECT_TRUE(calc.sets.empty());

  ScriptHost without;  // no calculator: the name is unknown
  EXPECT_EQ(without.executeStatement(QStringLiteral("Calculator.ScriptSetComponent 1, \"value\", 2")).number, 424);
}

// ---------------------------------------------------------------------------
// Generator code: separators and sigils count outside string literals only

TEST(GeneratorCode, SplitsAndSubstitutesOutsideStringLiteralsOnly) {
  struct Case {
    const char* code;
    std::vector<const char*> statements;  // as run, for the variable at position 3
  };
  // Statements are trimmed, and a trailing semicolon leaves an empty one behind it: " x = 1 ;"
  // gives "x = 1" and "". Code of blanks alone gives no statements. A doubled quote does not end a
  // literal, so the semicolon and $ in "say ""hi;"" $now" remain text.
  const std::vector<Case> cases = {
      {"$\"description\", \"Cap; 50V\"", {"Calculator.ScriptSetComponent 3,\"description\", \"Cap; 50V\""}},
      {"$\"rating\", \"#1\"", {"Calculator.ScriptSetComponent 3,\"rating\", \"#1\""}},
      {"$\"description\", \"Price in $\"", {"Calculator.ScriptSetComponent 3,\"description\", \"Price in $\""}},
      {"a = \"say \"\"hi;\"\" $now\"; b = 2", {"a = \"say \"\"hi;\"\" $now\"", "b = 2"}},
      {" x = 1 ;", {"x = 1", ""}},
      {";;", {"", "", ""}},
      {"   ", {}},
      {"", {}},
      {"x = #(\"A\",\"b\"); $\"value\", x",
       {"x = Calculator.ScriptGetORVValue(\"A\",\"b\")", "Calculator.ScriptSetComponent 3,\"value\", x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    QStringList expected;
    for (const char* s : c.statements) expected << QString::fromUtf8(s);
    EXPECT_EQ(ScriptHost::generatorStatements(QString::fromUtf8(c.code), 3), expected);
  }
}

TEST(GeneratorCode, SigilCharactersInsideTextsReachTheVariableUnchanged) {
  FakeCalculator calc;
  ScriptHost host(&calc);
  const QString code = QStringLiteral("$\"rating\", \"#1; $2\"; $\"tolerance\", \"5%\";");
  const QStringList statements = ScriptHost::generatorStatements(code, 4);
  // Two writes and the empty statement after the last semicolon, which runs without doing
  // anything.
  ASSERT_EQ(statements.size(), 3);
  for (const QString& s : statements) ASSERT_TRUE(host.executeStatement(s).ok) << s.toStdString();
  ASSERT_EQ(calc.sets.size(), 2u);
  EXPECT_EQ(calc.sets[0].value, Value("#1; $2"));
  EXPECT_EQ(calc.sets[1].field, QStringLiteral("tolerance"));
  // A # inside a literal must not have become a read of the calculator.
  EXPECT_TRUE(calc.reads.isEmpty());
}

// ---------------------------------------------------------------------------
// Checking without running, and the generator code the program ships

TEST(GeneratorCode, CheckingFindsGrammarFaultsWithoutRunningAnything) {
  struct Case {
    const char* statement;
    int number;  // 0: the grammar is sound
  };
  // Names are looked up when a statement runs, so UnknownThing passes the check, as does the
  // division by zero.
  const Case cases[] = {
      {"$\"value\", #(\"Advanced\",\"CValue\") * 1e-9", 0},
      {"If #(\"A\",\"b\") > 1 Then $\"rating\", \"1W\" Else $\"rating\", \"2W\"", 0},
      {"x = 1 / 0", 0},          // a run-time fault, not a grammar fault
      {"y = UnknownThing(1)", 0},
      {"$\"value\", (1", 1006},
      {"$\"value\" 1", 1025},
      {"For i = 1 To 2", 1010},
      {"x = \"open", 1033},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // checkSyntax is static and is given no host, so there are no variables or calculator a
    // statement could act on.
    const ScriptOutcome o = ScriptHost::checkSyntax(ScriptHost::substituteSigils(QString::fromUtf8(c.statement), 1));
    EXPECT_EQ(o.ok, c.number == 0);
    EXPECT_EQ(o.number, c.number);
  }
}

TEST(GeneratorCode, EveryStatementOfTheShippedBillsOfMaterialsParses) {
  Database db;
  ASSERT_TRUE(db.open(test::FixtureDb::shippedDbPath()));
  // DISTINCT because several targets may name the same table, which then needs to be checked once.
  const auto tables = db.selectQuiet(SqlStatement(R"(SELECT DISTINCT "BOMTable" FROM "Target:Info")"));
  // Without at least one table the loop below would pass having checked nothing.
  ASSERT_TRUE(tables && tables->recordCount() > 0);
  int cells = 0;
  for (const auto& t : tables->rows()) {
    const QString table = t[0].toString();
    SCOPED_TRACE(table.toStdString());
    ASSERT_TRUE(db.tableExists(table));
    // A table name cannot be bound as a parameter, so it is quoted as an identifier and put into
    // the SQL text.
    const auto rows = db.selectQuiet(SqlStatement(QStringLiteral("SELECT \"RefDes\", \"GeneratorCode\" FROM %1")
                                                      .arg(sql::ident(table))));
    ASSERT_TRUE(rows);
    for (const auto& r : rows->rows()) {
      // The position is only written into the text of the calls, so 0 serves for a check of the
      // grammar.
      const QStringList statements = ScriptHost::generatorStatements(r[1].toString(), 0);
      cells += statements.isEmpty() ? 0 : 1;
      for (const QString& s : statements) {
        const ScriptOutcome o = ScriptHost::checkSyntax(s);
        // EXPECT lets the loop go on, so one run reports the faulty statements of all tables, each
        // with its RefDes.
        EXPECT_TRUE(o.ok) << r[0].toString().toStdString() << ": " << s.toStdString() << ": "
                          << o.description.toStdString();
      }
    }
  }
  // Goes into the test report as information. The count is not compared with anything, so look
  // there to see how many cells held code.
  RecordProperty("generator_code_cells", cells);
}
