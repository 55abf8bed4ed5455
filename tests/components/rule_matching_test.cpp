// One variable at a time: which rule wins, what each kind of row does, how
// each failure is reported, the member call bridge and the post-processing.
#include <gtest/gtest.h>

#include "calculator_fixture.h"
#include "core/vbnum.h"
#include "qstring_print.h"

#include <limits>

using namespace orv;
using namespace orv::components;
using orv::test::CalculatorFixture;

namespace {

// Fresh run data for the design as set, then one variable calculated once.
struct One {
  int answer = -1;
  bool stop = false;
};
One calculateOne(CalculatorFixture& f, const QString& name, const QString& reference = {}) {
  f.calc->calculateComponents(false, true);
  f.messenger.clear();
  const int p = f.calc->store().createVariableEntry(name);
  f.calc->store().at(p).reference = reference;
  One r;
  r.answer = f.calc->calculateVariableUsingCalculation(p);
  r.stop = f.calc->stopProcessing();
  return r;
}

bool traceHas(ComponentCalculator& calc, const QString& needle) {
  for (const QString& l : calc.trace().lines())
    if (l.contains(needle)) return true;
  return false;
}

const char* kScoringRules = R"SQL(
INSERT INTO "CC:Calculations" ("Calculate", "Multiple", "Input", "Target", "Config", "SetValueDirectly", "V0", "V1", "V2") VALUES
  ('R5', 0, NULL, NULL, NULL, 1, '1', 'Ohm', '-'),
  ('R5', 0, NULL, 'QL4010', NULL, 1, '2', 'Ohm', '-'),
  ('R5', 0, NULL, 'QL4010', 'SLCM', 1, '3', 'Ohm', '-'),
  ('R6', 0, NULL, 'QL4010,QL4060', NULL, 1, '1', 'Ohm', '-'),
  ('R6', 0, NULL, 'QL4010, QL4060', NULL, 1, '2', 'Ohm', '-'),
  ('R6', 0, NULL, NULL, NULL, 1, '9', 'Ohm', '-'),
  ('R11', 0, 'AC1', NULL, NULL, 1, '1', 'Ohm', '-'),
  ('R11', 0, NULL, 'QL4010', NULL, 1, '2', 'Ohm', '-'),
  ('R1, R7 ,R8', 1, NULL, NULL, NULL, 1, '7', 'Ohm', '-');
)SQL";

}  // namespace

TEST(RuleMatching, TheMostSpecificRowWins) {
  CalculatorFixture f(kScoringRules);
  f.messenger.rule("Could not match any CC:Calculations entry", msg::Yes);
  struct Case { const char* name; int target; int config; double value; bool tie; } cases[] = {
      {"R5", 1, catalogue::SLCM, 3, false},   // score 2
      {"R5", 1, catalogue::DLSVM, 2, false},  // the SLCM row is rejected
      {"R5", 0, catalogue::SLCM, 1, false},   // only the row without conditions
      {"R6", 1, catalogue::SLCM, 0, true},    // two rows score 1
      {"R6", 2, catalogue::SLCM, 9, false},
      {"R11", 1, catalogue::SLCM, 0, true},   // an input row and a target row both score 1
      {"R11", 0, catalogue::SLCM, 1, false},
      {"R7", 1, catalogue::SLCM, 7, false},   // a list row serves each name in it
      {"R8", 1, catalogue::SLCM, 7, false},
  };
  for (const auto& c : cases) {
    f.selection->setCurrentTarget(c.target);
    f.selection->setCurrentConfiguration(c.config);
    const One r = calculateOne(f, c.name);
    const auto* v = f.var(c.name);
    ASSERT_NE(v, nullptr) << c.name;
    if (c.tie) {
      EXPECT_EQ(r.answer, 1);
      EXPECT_TRUE(r.stop);
      EXPECT_TRUE(f.messenger.saw(QStringLiteral("ERROR: Could not decide between given CC:Calculations entry for "
                                                 "variable '%1' - it cannot be calculated")
                                      .arg(c.name)));
      EXPECT_TRUE(v->value.isEmpty());
    } else {
      EXPECT_EQ(r.answer, 0) << c.name << " " << c.target;
      EXPECT_FALSE(r.stop);
      EXPECT_DOUBLE_EQ(v->value.toDouble(), c.value) << c.name << " " << c.target;
      EXPECT_TRUE(v->fixed);
    }
  }
  // The list is matched with case: r7 has rows (the list row) but no candidate.
  const One r = calculateOne(f, "r7");
  EXPECT_EQ(r.answer, 1);
  EXPECT_FALSE(r.stop);  // answered Yes
  EXPECT_TRUE(f.messenger.saw("ERROR: Could not match any CC:Calculations entry for variable 'r7' - it cannot be "
                              "calculated\r\n\r\nDo you wish to continue ?"));
}

TEST(RuleMatching, NoRowsAtAll) {
  CalculatorFixture f;
  const One r = calculateOne(f, "NOPE");
  EXPECT_EQ(r.answer, 1);
  EXPECT_TRUE(r.stop);
  EXPECT_TRUE(f.messenger.saw("Could not find CC:Calculations entry for variable 'NOPE' - it cannot be calculated"));
}

TEST(RuleMatching, RowKindsAndTheirFailures) {
  CalculatorFixture f(R"SQL(
INSERT INTO "CC:Calculations" ("Calculate", "Target", "Function", "SetValueDirectly", "functionisvar",
                               "V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9") VALUES
  ('R12', 'QL4020', 'component_C1', 0, 0, 'input_running_lamp_power', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('R13', NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('R14', NULL, 'interpolatevalue', 0, 0, 'input_running_lamp_power', 'Ind', 'L', '1', '1', 'x', NULL, NULL, NULL, NULL),
  ('R15', NULL, 'INTERPOLATEVALUE', 0, 0, 'input_running_lamp_power', 'Ind', 'Missing', '1', '1', NULL, NULL, NULL, NULL, NULL),
  ('R16', NULL, 'component_RT', 0, 0, 'input_frun', 'input_frun', 'input_frun', 'input_frun', 'input_frun', 'input_frun', 'input_frun', 'input_frun', 'input_frun', 'input_frun'),
  ('R17', NULL, 'component_ZZ', 0, 0, 'input_running_lamp_power', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('R19', NULL, 'input_bad', 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('R20', NULL, 'HELPER', 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('R21', NULL, 'component_C1', 0, 0, 'input_bad', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('R22', NULL, 'component_C1', 0, 0, 'HELPER2', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('R23', NULL, 'input_running_lamp_power', 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('RZ', NULL, NULL, 1, 0, '1', 'Ohm', '-', NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  ('zero', NULL, NULL, 1, 0, '0', 'Ohm', '-', NULL, NULL, NULL, NULL, NULL, NULL, NULL);
)SQL");
  f.messenger.rule("Could not match any CC:Calculations entry", msg::No);
  struct Case { const char* name; const char* reference; int answer; bool stop; const char* shown; const char* traced; } cases[] = {
      {"R12", "", 1, true, "ERROR: Could not match any CC:Calculations entry for variable 'R12'", nullptr},
      {"R13", "", 0, false, "WARNING: Matched calculation has empty function field (input = '', target = '', "
                            "config = '' - assuming inital values are OK", nullptr},
      {"R14", "", 1, true, "ERROR : Interpolation requires 3 variables", "Matched Interpolation [input = ''"},
      {"R15", "", 1, true, "Could not read interpolation data from table : Lookup:Ind:Missing", nullptr},
      {"R16", "", 1, true, "ERROR : Call to function 'qlGenericTarget.component_RT' FAILED ()",
       "Matched with Function component_RT(input_frun, input_frun, input_frun, input_frun, input_frun, input_frun, input_frun, input_frun, input_frun, input_frun) [input = ''"},
      {"R17", "", 1, true, "ERROR: Could not find the function 'component_ZZ'", "Calling function ql4010.component_ZZ"},
      {"R19", "", 1, true, "ERROR : Could not fetch input variable 'input_bad' ",
       "ERROR: RSSourceVariables record has invalid Source field (input_bad)"},
      {"R20", "", 1, false, nullptr, "Source variable (HELPER) is not currently defined - defining it now as a numeric variable"},
      {"R21", "", 1, true, nullptr, "ERROR : Could not fetch input variable 'input_bad' "},
      {"R22", "", 1, false, nullptr, "Function variable (HELPER2) defined at index"},
      {"R23", "", 0, false, nullptr, "Copied from variable 'input_running_lamp_power'"},
      {"RZ", "RZ", 1, true, "Could not find component description for RefDes 'RZ'", nullptr},
      // A helper set directly is not a bill-of-materials line: no description needed.
      {"zero", "", 0, false, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const One r = calculateOne(f, c.name, c.reference);
    EXPECT_EQ(r.answer, c.answer) << c.name;
    EXPECT_EQ(r.stop, c.stop) << c.name;
    if (c.shown) {
      EXPECT_TRUE(f.messenger.saw(c.shown)) << c.name << ": " << f.messenger.texts().join(" | ").toStdString();
    } else {
      EXPECT_TRUE(f.messenger.shown().empty()) << c.name << ": " << f.messenger.texts().join(" | ").toStdString();
    }
    if (c.traced) {
      EXPECT_TRUE(traceHas(*f.calc, c.traced)) << c.name;
    }
  }
  // The ten-argument call tells the count once for each model.
  calculateOne(f, "R16");
  EXPECT_EQ(f.messenger.count("Cannot process this no. of function parameters (10)"), 2);
  // A copy is not fixed: the passes copy again.
  calculateOne(f, "R23");
  EXPECT_DOUBLE_EQ(f.number("R23"), 28);
  EXPECT_FALSE(f.var("R23")->fixed);
}

// ------------------------------------------------------------ member bridge

namespace {
int genericCalls = 0;
ic::ModelResult nullResult(const ic::Args&, const ic::ModelEnv&) { return ic::ModelResult::null(); }
ic::ModelResult emptyResult(const ic::Args&, const ic::ModelEnv&) { return ic::ModelResult::empty(); }
ic::ModelResult raises(const ic::Args&, const ic::ModelEnv&) { throw VbError(VbError::DivisionByZero); }
ic::ModelResult single22(const ic::Args&, const ic::ModelEnv&) {
  ++genericCalls;
  return ic::ModelResult::of(Value(2.2f));
}
ic::ModelResult double22(const ic::Args&, const ic::ModelEnv&) { return ic::ModelResult::number(2.2000000001); }
ic::ModelResult pairs(const ic::Args&, const ic::ModelEnv&) {
  return ic::ModelResult::list({{0, Value(4.7e-9)}, {1, Value("630V")}});
}
ic::ModelResult badRating(const ic::Args&, const ic::ModelEnv&) {
  return ic::ModelResult::list({{0, Value(1.5)}, {1, Value(630.0)}});
}
ic::ModelResult badTolerance(const ic::Args&, const ic::ModelEnv&) {
  return ic::ModelResult::list({{2, Value(5.0)}});
}
ic::ModelResult unknownCode(const ic::Args&, const ic::ModelEnv&) {
  return ic::ModelResult::list({{1, Value("1W")}, {3, Value("x")}});
}
ic::ModelResult text(const ic::Args&, const ic::ModelEnv&) { return ic::ModelResult::of(Value("QF101")); }

constexpr ic::Member kOwn[] = {
    {"m_null", 1, &nullResult},   {"m_raise", 1, &raises, false}, {"m_empty", 1, &emptyResult},
    {"m_arity", 2, &double22},    {"m_pairs", 1, &pairs},         {"m_badrating", 1, &badRating},
    {"m_badtol", 1, &badTolerance}, {"m_unknown", 1, &unknownCode}, {"m_text", 1, &text},
};
constexpr ic::Member kGeneric[] = {
    {"m_null", 1, &single22}, {"m_raise", 1, &single22}, {"m_empty", 1, &single22},
    {"m_arity", 1, &single22}, {"g_only", 1, &single22}, {"g_double", 1, &double22},
};
constexpr ic::IcModel kOwnModel{"ownModel", kOwn};
constexpr ic::IcModel kGenericModel{"genModel", kGeneric};
}  // namespace

TEST(MemberBridge, AttemptOrderAndTheStoredKinds) {
  CalculatorFixture f;
  f.calc->calculateComponents(false, true);
  struct Case {
    const char* member;
    bool ok;
    int calls;  // lines "Calling function"
    const char* kind;
    bool fixed;
    const char* rating;
    const char* message;
  } cases[] = {
      {"m_null", true, 2, "Single", true, "", nullptr},
      {"m_raise", true, 2, "Single", true, "", nullptr},   // a failing IC member hands on, quietly
      {"m_arity", true, 2, "Single", true, "", nullptr},   // another parameter count: not callable
      {"g_only", true, 2, "Single", true, "", nullptr},
      {"g_double", true, 2, "Double", false, "", nullptr},
      {"m_empty", false, 1, "Empty", false, "", "ERROR: Internal error in function 'm_empty' ()"},
      {"m_pairs", true, 1, "Double", true, "630V", nullptr},
      {"m_badrating", false, 1, "Double", true, "", "ERROR: Call to function returned a Rating value that wasn't a string"},
      {"m_badtol", false, 1, "Empty", false, "", "ERROR: Call to function returned a Tolerance value that wasn't a string"},
      {"m_unknown", false, 1, "Empty", true, "1W", "ERROR: Call to function returned UNKNOWN type in results array"},
      {"m_text", true, 1, "String", true, "", nullptr},
      {"nothing", false, 2, "Empty", false, "", "ERROR: Could not find the function 'nothing'"},
  };
  for (const auto& c : cases) {
    const int p = f.calc->store().createVariableEntry(c.member);
    f.calc->trace().clear();
    f.messenger.clear();
    genericCalls = 0;
    const bool ok = f.calc->attemptCalculation(&kOwnModel, &kGenericModel, p, c.member, {Value(1.0)}, "X");
    EXPECT_EQ(ok, c.ok) << c.member;
    const ComponentVariable& v = f.calc->store().at(p);
    EXPECT_EQ(v.value.typeName(), c.kind) << c.member;
    EXPECT_EQ(v.fixed, c.fixed) << c.member;
    EXPECT_EQ(v.rating, c.rating) << c.member;
    const QStringList calls = f.calc->trace().lines().filter("Calling function ");
    ASSERT_EQ(calls.size(), c.calls) << c.member;
    EXPECT_EQ(calls[0], QStringLiteral("Calling function ownModel.%1 (X)").arg(c.member));
    if (c.calls == 2) {
      EXPECT_EQ(calls[1], QStringLiteral("Calling function genModel.%1 (X)").arg(c.member));
    }
    if (c.message) {
      ASSERT_EQ(f.messenger.shown().size(), 1u) << c.member;
      EXPECT_EQ(f.messenger.shown()[0].text, c.message);
      EXPECT_EQ(f.messenger.shown()[0].owner, "Calculator");
    } else {
      EXPECT_TRUE(f.messenger.shown().empty()) << c.member;
    }
  }
  // An empty answer is final: the generic member of the same name is not asked.
  genericCalls = 0;
  f.calc->attemptCalculation(&kOwnModel, &kGenericModel, 0, "m_empty", {Value(1.0)}, "X");
  EXPECT_EQ(genericCalls, 0);

  const int p = f.calc->store().getVariableEntryNumber("m_pairs");
  f.calc->trace().clear();
  f.calc->attemptCalculation(&kOwnModel, &kGenericModel, p, "m_pairs", {Value(1.0)}, "X");
  EXPECT_TRUE(f.calc->trace().lines().contains("Results are : Value = 4.7E-09 (Double), Rating = 630V (String)"));
}

// ------------------------------------------------------------ post-processing

TEST(PostProcessing, RoundingThenMatching) {
  CalculatorFixture f(R"SQL(
INSERT INTO "ComponentDescriptions" ("RefDes", "description", "DecPlaces", "MNR", "MNC", "OverrideSeries") VALUES
  ('P1', 'p', 1, 0, 0, NULL), ('P0', 'p', 0, 0, 0, NULL), ('PE', 'p', NULL, 1, 0, ' E24 '),
  ('PO', 'p', NULL, 1, 0, ''), ('PC', 'p', 0, 0, 1, 'e12'), ('PB', 'p', NULL, 1, 1, NULL);
)SQL");
  f.calculator->check("component_match_e12")->setValue(1);
  f.calculator->check("component_match_e24")->setValue(0);
  f.calc->calculateComponents(false, true);  // options: E12
  struct Case { const char* ref; Value value; int flags; double expected; const char* kind; } cases[] = {
      {"P1", Value(0.0004712f), 0, 0.0004712, "Double"},  // 471.2 u kept at one place
      {"P0", Value(0.0004712f), 0, 0.000471, "Double"},
      {"P0", Value(0.0004712), 0, 0.0004712, "Double"},   // a Double is not rounded
      {"PE", Value(4990.0), 0, 5100, "Double"},           // forced E24 against the options' E12
      {"PO", Value(4990.0), 0, 4700, "Double"},           // the options decide
      {"R10", Value(4990.0), MatchResistor, 4700, "Double"},  // the table's flag without MNR
      {"PC", Value(3.6e-6f), 0, 3.9e-6, "Double"},        // rounded to 4 u first, then matched (3.6 u alone gives 3.3 u)
      {"PB", Value(1234.0), 0, 1200, "Double"},
  };
  for (const auto& c : cases) {
    const int p = f.calc->store().createVariableEntry(QStringLiteral("V%1").arg(f.calc->store().variableCount()));
    ComponentVariable& v = f.calc->store().at(p);
    v.reference = c.ref;
    v.value = c.value;
    v.flags = c.flags;
    EXPECT_EQ(f.calc->postProcess(p, false), 0) << c.ref;
    EXPECT_NEAR(f.calc->store().at(p).value.toDouble(), c.expected, c.expected * 1e-6) << c.ref;
    EXPECT_EQ(f.calc->store().at(p).value.typeName(), c.kind) << c.ref;
    EXPECT_EQ(f.calc->store().at(p).description, QString(c.ref == QLatin1String("R10") ? "Resistor" : "p"));
  }
  EXPECT_FALSE(f.calc->stopProcessing());

  // Set directly: description only.
  const int d = f.calc->store().createVariableEntry("VD");
  f.calc->store().at(d).reference = "PE";
  f.calc->store().at(d).value = Value(4990.0);
  f.calc->store().at(d).description = "kept";
  EXPECT_EQ(f.calc->postProcess(d, true), 0);
  EXPECT_DOUBLE_EQ(f.calc->store().at(d).value.toDouble(), 4990);
  EXPECT_EQ(f.calc->store().at(d).description, "kept");
}

// A BOM line's tolerance caps the series: a part sold at 20 % comes in E6
// steps whatever the options choose, unless its row forces a series of its
// own; under the E24 option a resistor of 1 % comes in E96 steps (2 %: E48);
// sub-ohm sense resistors take the series' values below 1 Ohm. The trace
// line of a part matched in another series than the one chosen says which
// and why (it read "Matched To :  18200 Ohm" for an E96 value under E24).
TEST(PostProcessing, TheLinesToleranceSetsTheSeries) {
  CalculatorFixture f(R"SQL(
INSERT INTO "ComponentDescriptions" ("RefDes", "description", "DecPlaces", "MNR", "MNC", "OverrideSeries") VALUES
  ('PS', 'sense', NULL, 0, 0, NULL), ('PK', 'bus', NULL, 0, 1, NULL), ('PF', 'bus', NULL, 0, 1, ' E24 '),
  ('PE', 'divider', NULL, 1, 0, 'e12');
)SQL");
  const QString e96 = " (in E96, the series a 1% part is sold in; E24 chosen)";
  const QString e6 = " (in E6, the series a 20% part is sold in; E24 chosen)";
  struct Case {
    const char* ref;
    int flags;
    const char* tolerance;
    bool e12Options;
    double value, expected;
    QString said;  // what the trace line adds to "Matched To :  <value> "
  } cases[] = {
      // Over-current sense resistors through the BOM's ForceMNR, 1 %: E96
      // under E24, the E12 option's own series.
      {"PS", MatchResistor, "1%", false, 0.29, 0.287, e96},
      {"PS", MatchResistor, "1%", true, 0.29, 0.27, ""},
      {"PS", MatchResistor, "1%", false, 0.38, 0.383, e96},
      {"PS", MatchResistor, "1%", true, 0.48, 0.47, ""},
      {"PS", MatchResistor, "1%", false, 1.71, 1.69, e96},
      {"PS", MatchResistor, "1%", false, 13995, 14000, e96},  // a timing resistor: E24 gave 13 kOhm
      {"PS", MatchResistor, "2%", false, 1234, 1210, " (in E48, the series a 2% part is sold in; E24 chosen)"},
      {"PS", MatchResistor, "5%", false, 0.32, 0.33, ""},    // E24
      {"PS", MatchResistor, "5%", false, 1.71, 1.8, ""},
      {"PS", 0, "1%", false, 0.29, 0.29, ""},  // no matching asked: kept
      {"PE", 0, "1%", false, 4990, 4700, " (in E12, as its row asks; E24 chosen)"},  // the row's E12 stands over E96 too
      // Electrolytics at 20 %: E6 under E24 or E12 options.
      {"PK", 0, "20%", false, 20e-6, 22e-6, e6},
      {"PK", 0, "20%", false, 18e-6, 15e-6, e6},
      {"PK", 0, "20%", true, 39e-6, 33e-6, " (in E6, the series a 20% part is sold in; E12 chosen)"},
      // The row's own OverrideSeries stands over the tolerance's cap.
      {"PF", 0, "20%", false, 20e-6, 20e-6, ""},
      {"PF", 0, "20%", true, 20e-6, 20e-6, " (in E24, as its row asks; E12 chosen)"},
      {"PF", 0, "10%", true, 1.6e-9, 1.6e-9, " (in E24, as its row asks; E12 chosen)"},
      {"PE", 0, "20%", false, 3900, 3900, " (in E12, as its row asks; E24 chosen)"},  // E12, not E6's 3300
      {"PK", 0, "10%", false, 1.6e-9, 1.5e-9, " (in E12, the series a 10% part is sold in; E24 chosen)"},
      {"PK", 0, "+80/-20%", false, 33e-6, 22e-6, " (in E3, the series a +80/-20% part is sold in; E24 chosen)"},
      {"PK", 0, "5%", false, 20e-6, 20e-6, ""},      // E24 kept
      {"PK", 0, "1%", false, 4.99e-9, 5.1e-9, ""},   // a capacitor stays E24
      {"PK", 0, "", false, 20e-6, 20e-6, ""},        // no tolerance: the options
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ref << " " << c.value << " at " << c.tolerance);
    f.calculator->check("component_match_e12")->setValue(c.e12Options ? 1 : 0);
    f.calculator->check("component_match_e24")->setValue(c.e12Options ? 0 : 1);
    f.calc->calculateComponents(false, true);
    const int p = f.calc->store().createVariableEntry("X");
    ComponentVariable& v = f.calc->store().at(p);
    v.reference = c.ref;
    v.value = Value(c.value);
    v.flags = c.flags;
    v.tolerance = c.tolerance;
    EXPECT_EQ(f.calc->postProcess(p, false), 0);
    EXPECT_NEAR(f.calc->store().at(p).value.toDouble(), c.expected, c.expected * 1e-9);
    if (c.flags == 0 && QLatin1String(c.ref) == QLatin1String("PS")) continue;  // no line: nothing matched
    const QString line = f.calc->trace().lines().value(f.calc->trace().lines().size() - 1);
    const qsizetype to = line.indexOf(QStringLiteral("Matched To :  "));
    ASSERT_GE(to, 0) << line.toStdString();
    const QString after = line.mid(to + 14);
    EXPECT_EQ(after.mid(after.indexOf(u' ') + 1), c.said) << line.toStdString();
  }
  EXPECT_FALSE(f.calc->stopProcessing());
}

TEST(PostProcessing, ValuesWithoutAPreferredValueStopTheRun) {
  CalculatorFixture f("INSERT INTO \"ComponentDescriptions\" (\"RefDes\", \"MNR\") VALUES ('PR', 1);");
  const Value values[] = {Value(0.0), Value(-5.0), Value("N/C"), Value(std::numeric_limits<double>::infinity())};
  for (const Value& value : values) {
    f.calc->calculateComponents(false, true);
    f.messenger.clear();
    const int p = f.calc->store().createVariableEntry("X");
    f.calc->store().at(p).reference = "PR";
    f.calc->store().at(p).value = value;
    EXPECT_EQ(f.calc->postProcess(p, false), 1) << value.toTextOrEmpty().toStdString();
    EXPECT_TRUE(f.calc->stopProcessing());
    ASSERT_EQ(f.messenger.shown().size(), 1u);
    EXPECT_TRUE(f.messenger.shown()[0].text.startsWith("Component 'PR' has the value '"));
    EXPECT_EQ(f.calc->store().at(p).value, value);  // never snapped to the series minimum
  }
}

// ------------------------------------------------------------ source variables

TEST(SourceVariables, FetchedOnceConvertedAndFixed) {
  CalculatorFixture f("INSERT INTO \"CC:SourceVariables\" VALUES ('input_key', 'Advanced,line_input_schematic', ''),"
                      "('input_none', '', 'A');");
  f.calc->calculateComponents(false, true);
  const int p = f.calc->ensureCCInputVariableHasAValue("input_deadtime");
  ASSERT_GE(p, 0);
  EXPECT_FLOAT_EQ(static_cast<float>(f.calc->store().at(p).value.toDouble()), 1.5e-6f);
  EXPECT_EQ(f.calc->store().at(p).value.typeName(), "Single");
  EXPECT_EQ(f.calc->store().at(p).valueunit, "Sec");
  EXPECT_TRUE(f.calc->store().at(p).fixed);
  // A second request in the same run does not read the field again.
  f.calculator->field("cc_deadtime")->setValue(Value(3.0));
  EXPECT_EQ(f.calc->ensureCCInputVariableHasAValue("input_deadtime"), p);
  EXPECT_FLOAT_EQ(static_cast<float>(f.calc->store().at(p).value.toDouble()), 1.5e-6f);

  const int k = f.calc->ensureCCInputVariableHasAValue("input_key");
  ASSERT_GE(k, 0);
  EXPECT_EQ(f.calc->store().at(k).value, Value("AC1"));
  EXPECT_EQ(f.calc->store().at(k).valueunit, "");

  EXPECT_TRUE(f.calc->isVariableACCInputVariable(" input_c "));
  EXPECT_FALSE(f.calc->isVariableACCInputVariable("CT"));
  struct Bad { const char* name; const char* traced; } bad[] = {
      {"input_bad", "ERROR: RSSourceVariables record has invalid Source field (input_bad)"},
      {"input_none", "ERROR: RSSourceVariables record has invalid Source field (input_none)"},
      {"input_unknown", "ERROR: Could not find input variable definition 'input_unknown' in CC:SourceVariables"},
  };
  for (const auto& b : bad) {
    const int before = f.calc->store().variableCount();
    EXPECT_EQ(f.calc->ensureCCInputVariableHasAValue(b.name), -1);
    EXPECT_TRUE(traceHas(*f.calc, b.traced)) << b.name;
    EXPECT_EQ(f.calc->store().variableCount(), before);
  }

  // An empty field: one entry on the missing-inputs list, the user asked.
  f.advanced.field("CValue")->clear();
  f.messenger.rule("Required fields are missing", msg::No);
  EXPECT_EQ(f.calc->ensureCCInputVariableHasAValue("input_c"), -1);
  EXPECT_EQ(f.advanced.missing.lines(), QStringList{"Advanced screen : CValue"});
  EXPECT_TRUE(traceHas(*f.calc, "ERROR: Field to create variable from is empty : Advanced, CValue"));
}
