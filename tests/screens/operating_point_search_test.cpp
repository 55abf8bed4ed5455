#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "core/vbnum.h"
#include "operating_point_fixture.h"

using namespace orv;
using test::num;
using test::SearchFixture;

namespace {

const std::vector<double> kCList = {3.3, 3.9, 4.7, 5.6, 6.8, 7.5, 8.2, 10.0};

// Inductance of a call argument in tenths of a millihenry (10 = 1.0 mH).
int tenthsOfMh(double l) { return static_cast<int>(std::lround(l * 1e4)); }

// Runs a fresh, fully fixed evaluation of (l, c) with the fixture's inputs.
OperatingPointWork freshEvaluation(SearchFixture& fx, float l, float c, bool currentMode = true) {
  OperatingPointSearch& s = *fx.search;
  const OperatingPointWork saved = s.work();
  const int savedFree = s.freeCount();
  s.setFreeCount(0);
  s.work().l = l;
  s.work().c = c;
  EXPECT_EQ(s.calculateOperatingPoints(currentMode), 1);
  OperatingPointWork out = s.work();
  s.work() = saved;
  s.setFreeCount(savedFree);
  return out;
}

// What storing a single-precision value may move it by: its text keeps seven
// significant digits, then the field rounds to its decimals.
double storeTolerance(const ValueField& f, double v) {
  const double text = v == 0 ? 0 : 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 6);
  return 0.5 * std::pow(10.0, -f.roundDigits()) + text + 1e-9;
}

}  // namespace

// ---------------------------------------------------------------------------
// The search on the real generic formulas.

TEST(OperatingPointSearch, WorkedExampleMeetsTheSearchInvariants) {
  SearchFixture fx(1, 0);  // QL4010, single lamp, current-mode preheat
  fx.options.insert("display_graph_op_after_calculate");
  ASSERT_TRUE(fx.search->calculate(false));
  EXPECT_TRUE(fx.messenger.shown().empty()) << fx.messenger.texts().join("\n").toStdString();
  EXPECT_EQ(fx.records, 1);
  EXPECT_EQ(fx.graphDraws, 1);

  const auto& cands = fx.search->possibleResults();
  ASSERT_EQ(cands.size(), 33u);
  // Every stored candidate meets the limits and carries its own evaluation.
  size_t best = 0;
  for (size_t i = 0; i < cands.size(); ++i) {
    const PossibleResult& r = cands[i];
    EXPECT_LT(r.vph, 327.0f);
    EXPECT_GE(r.frun, 40000.0f);
    const OperatingPointWork fresh = freshEvaluation(fx, r.l, r.c);
    EXPECT_EQ(r.fph, fresh.preheatFrequency) << i;
    EXPECT_EQ(r.frun, fresh.runFrequency) << i;
    if (vb::csng(double(r.fign) - r.frun) > vb::csng(double(cands[best].fign) - cands[best].frun)) best = i;
  }
  // The largest margin wins; the values written belong to that pair.
  const PossibleResult& chosen = cands[best];
  EXPECT_NEAR(fx.num("LValue"), chosen.l * 1000.0, 1e-6);
  EXPECT_NEAR(fx.num("CValue"), chosen.c * 1e9, 1e-6);
  EXPECT_DOUBLE_EQ(fx.num("LValue"), 3.4);
  EXPECT_DOUBLE_EQ(fx.num("CValue"), 3.3);

  const OperatingPointWork fresh = freshEvaluation(fx, chosen.l, chosen.c);
  const struct { const char* field; double value; } written[] = {
      {"preheat_frequency", fresh.preheatFrequency}, {"ignition_frequency", fresh.ignitionFrequency},
      {"resonance_frequency", fresh.resonanceFrequency}, {"preheat_voltage", fresh.preheatVoltage},
      {"ignition_current", fresh.ignitionCurrent},   {"run_frequency", fresh.runFrequency},
      {"lamp_resistance", fresh.lampResistance},      {"start_frequency", fresh.preheatFrequency + 25000.0},
  };
  for (const auto& w : written) EXPECT_NEAR(fx.num(w.field), w.value, storeTolerance(fx.f(w.field), w.value)) << w.field;
  EXPECT_NEAR(fx.num("run_frequency"), 50660, 1);
  EXPECT_NEAR(fx.num("ignition_frequency"), 54555, 1);
  EXPECT_FLOAT_EQ(fx.search->vinNom(), 177.5f);
  EXPECT_FLOAT_EQ(fx.search->nominalInputVoltage(), 177.5f);
  // Dimming outputs are not touched by a fixed-power IC.
  EXPECT_TRUE(fx.f("max_frequency").isItEmpty());
}

TEST(OperatingPointSearch, SweepsNinetyOneInductancesOverTheCapacitorList) {
  struct Case { int target; bool lFixed; size_t evaluations; size_t inductances; std::set<double> capacitors; };
  const Case cases[] = {
      {0, false, 91 * 8, 91, {3.3, 3.9, 4.7, 5.6, 6.8, 7.5, 8.2, 10.0}},
      {5, false, 91, 91, {6.8}},  // start capacitance only
      {0, true, 8, 1, {3.3, 3.9, 4.7, 5.6, 6.8, 7.5, 8.2, 10.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    SearchFixture fx(c.target, 0);
    fx.set("line_input_pfc", Value("yes"));  // no bus raising: one sweep only
    if (c.lFixed) fx.fix("LValue", 2.5);
    fx.members["calculate_preheat_voltage"] = [](auto&) { return num(300); };
    fx.members["calculate_run_frequency"] = [](auto&) { return num(1000); };  // always below 40 kHz
    fx.recordCalls = true;
    EXPECT_FALSE(fx.search->calculate(true));
    EXPECT_EQ(fx.messenger.count("No solution found"), 1);
    const auto calls = fx.callsOf("calculate_preheat_voltage");
    EXPECT_EQ(calls.size(), c.evaluations);
    std::set<float> ls;
    std::set<double> cs;
    for (const auto& call : calls) {
      ls.insert(float(call.args[1]));
      cs.insert(std::round(call.args[2] * 1e10) / 10);
    }
    EXPECT_EQ(ls.size(), c.inductances);
    EXPECT_EQ(cs, c.capacitors);
    if (!c.lFixed) {
      EXPECT_EQ(*ls.begin(), 0.001f);
      EXPECT_NEAR(*ls.rbegin(), 0.01, 1e-7);
      EXPECT_LE(*ls.rbegin(), 0.01f);
    }
    EXPECT_TRUE(fx.f("run_frequency").isItEmpty());
    EXPECT_TRUE(fx.f("LValue").isItEmpty() || c.lFixed);
  }
}

// Candidates at 1.0, 1.1 and 1.2 mH only; 1.1 and 1.2 share the largest margin.
TEST(OperatingPointSearch, ChoiceRuleByIc) {
  const struct { int target; double expectedL; } cases[] = {
      {0, 1.2}, {1, 1.1}, {2, 1.2}, {3, 1.1}, {4, 1.2}, {5, 1.1}, {7, 1.1}, {8, 1.1}, {9, 1.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    SearchFixture fx(c.target, 0);
    fx.members["calculate_preheat_voltage"] = [](auto&) { return num(300); };
    fx.members["calculate_run_frequency"] = [](const std::vector<double>& a) {
      const int l = tenthsOfMh(a[0]);
      return num(l >= 10 && l <= 12 ? 45000 : 1000);
    };
    fx.members["calculate_ignition_frequency"] = [](const std::vector<double>& a) {
      const int l = tenthsOfMh(a[2]);
      return num(l == 10 ? 50000 : 53000);
    };
    ASSERT_TRUE(fx.search->calculate(false));
    EXPECT_EQ(fx.search->possibleResults().size(), 3u);
    EXPECT_DOUBLE_EQ(fx.num("LValue"), c.expectedL);
  }
}

// The start-capacitor ICs warn when the design ends with the run frequency
// above the ignition frequency; the QL4060's own advice for a large gap
// stands alone.
TEST(OperatingPointSearch, StartCapacitorIcsWarnWhenRunEndsAboveIgnition) {
  const QString above = QStringLiteral("higher than the ignition frequency (50.00 kHz), so the lamp will not ignite");
  const struct { int target; double run; const char* own; bool warned; } cases[] = {
      {5, 55000, "The running frequency is significantly higher than the ignition frequency.", false},
      {5, 50900, nullptr, true},
      {5, 49000, nullptr, false},
      {9, 55000, nullptr, true},
      {9, 50900, nullptr, true},
      {9, 49000, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << " at " << c.run);
    SearchFixture fx(c.target, 0);
    fx.messenger.answer(msg::No);
    fx.members["calculate_preheat_voltage"] = [](auto&) { return num(300); };
    const double run = c.run;
    fx.members["calculate_run_frequency"] = [run](auto&) { return num(run); };
    fx.members["calculate_ignition_frequency"] = [](auto&) { return num(50000); };
    ASSERT_TRUE(fx.search->calculate(false));
    EXPECT_EQ(fx.messenger.count(above), c.warned ? 1 : 0) << fx.messenger.texts().join("\n").toStdString();
    if (c.warned) {
      EXPECT_TRUE(fx.messenger.saw(QString("The run frequency (%1 kHz) is ").arg(c.run / 1000.0, 0, 'f', 2)));
    }
    if (c.own) {
      EXPECT_EQ(fx.messenger.count(c.own), 1);
    }
  }
}

TEST(OperatingPointSearch, FixedLAndC) {
  {  // Both fixed: one evaluation, stored and written although it breaks the limits.
    SearchFixture fx(1, 0);
    fx.fix("LValue", 10.0);
    fx.fix("CValue", 10.0);
    ASSERT_TRUE(fx.search->calculate(true));
    EXPECT_EQ(fx.search->evaluationCount(), 1);
    EXPECT_EQ(fx.search->possibleResults().size(), 1u);
    EXPECT_TRUE(fx.f("LValue").isFixed());
    EXPECT_DOUBLE_EQ(fx.num("LValue"), 10.0);
    EXPECT_DOUBLE_EQ(fx.num("CValue"), 10.0);
    EXPECT_TRUE(fx.messenger.saw("The run frequency is significantly lower than the Ballast run frequency"));
  }
  {  // Both fixed and a member fails: never stored.
    SearchFixture fx(1, 0);
    fx.set("line_input_pfc", Value("YES"));
    fx.fix("LValue", 3.4);
    fx.fix("CValue", 3.3);
    fx.members["calculate_resonance"] = [](auto&) { return ic::ModelResult::empty(); };
    EXPECT_FALSE(fx.search->calculate(true));
    EXPECT_TRUE(fx.messenger.saw("No solution found"));
    EXPECT_TRUE(fx.f("run_frequency").isItEmpty());
  }
  {  // L fixed, C free: the smallest list capacitor that gives a valid evaluation.
    SearchFixture fx(1, 0);
    fx.fix("LValue", 3.4);
    ASSERT_TRUE(fx.search->calculate(true));
    double expected = 0;
    for (double c : kCList) {
      OperatingPointSearch& s = *fx.search;
      s.setFreeCount(1);
      s.work().l = 0.0034f;
      s.work().c = vb::csng(c / 1e9);
      if (s.calculateOperatingPoints(true) == 1) {
        expected = c;
        break;
      }
    }
    ASSERT_GT(expected, 0);
    EXPECT_DOUBLE_EQ(fx.num("CValue"), expected);
  }
  {  // QL4060 with L fixed and C free uses the start capacitance.
    SearchFixture fx(5, 1);
    fx.fix("LValue", 2.0);
    ASSERT_TRUE(fx.search->calculate(true));
    EXPECT_EQ(fx.search->evaluationCount(), 1);
    EXPECT_DOUBLE_EQ(fx.num("CValue"), 6.8);
  }
  {  // QL4060 with C fixed keeps the user's capacitor.
    SearchFixture fx(5, 1);
    fx.fix("CValue", 4.7);
    fx.recordCalls = true;
    fx.search->calculate(true);
    for (const auto& call : fx.callsOf("calculate_preheat_voltage")) ASSERT_FLOAT_EQ(float(call.args[2]), 4.7e-9f);
    EXPECT_DOUBLE_EQ(fx.num("CValue"), 4.7);
  }
  {  // A fixed value of 0 is refused before anything is evaluated.
    const struct { const char* field; const char* text; } refused[] = {
        {"CValue", "A value must be entered for C. Uncheck 'Set C' to have it calculated"},
        {"LValue", "A value must be entered for L. Uncheck 'Set L' to have it calculated"},
    };
    for (const auto& r : refused) {
      SearchFixture fx(1, 0);
      fx.fix(r.field, 0);
      fx.recordCalls = true;
      EXPECT_FALSE(fx.search->calculate(true));
      EXPECT_TRUE(fx.messenger.saw(r.text));
      EXPECT_TRUE(fx.calls.empty());
    }
  }
}

// ---------------------------------------------------------------------------
// The sweep computes the common members over plain steps and watches the
// processor's flags; where a step was refused it sweeps again checked. Both
// ways give the same bits, also where steps are refused: the checked way is
// taken through the model calls by name (the fixture's call hook).

namespace {

struct SweepOutcome {
  bool ok = false;
  OperatingPointWork work;
  std::vector<PossibleResult> candidates;
  int evaluations = 0;
  QStringList texts;
  int takenSoFar = 0;  // sweeps taken from those kept
};

template <typename T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct RefusalCase {
  const char* what;
  int target;
  std::vector<std::pair<const char*, double>> inputs;
  std::vector<std::pair<const char*, double>> fixed;
  bool solved;
};

// One calculation of the fixture's search and what it left.
SweepOutcome calculated(SearchFixture& fx, bool advancedCalculation) {
  SweepOutcome o;
  o.ok = fx.search->calculate(advancedCalculation);
  o.work = fx.search->work();
  o.candidates = fx.search->possibleResults();
  o.evaluations = fx.search->evaluationCount();
  o.texts = fx.messenger.texts();
  o.takenSoFar = fx.search->sweepsTakenFromKept();
  return o;
}

SweepOutcome sweepOutcome(const RefusalCase& k, bool checked) {
  SearchFixture fx(k.target, 0);
  for (const auto& [name, v] : k.inputs) fx.set(name, Value(v));
  for (const auto& [name, v] : k.fixed) fx.fix(name, v);
  if (!checked) fx.search->hooks().callModel = nullptr;
  return calculated(fx, true);
}

}  // namespace

TEST(OperatingPointSearch, TheSweepOverPlainStepsGivesTheCheckedBitsAlsoWhereAStepIsRefused) {
  const RefusalCase cases[] = {
      {"nothing refused", 1, {}, {}, true},
      {"nothing refused, dimming", 2, {}, {}, true},
      {"nothing refused, start capacitor", 5, {}, {}, true},
      // A preheat voltage out of single precision for the larger L/C ratios
      // only: the other candidates are evaluated as usual.
      {"some preheat voltages refused", 1, {{"preheat_current", 1.3e16}, {"max_preheat_voltage", 1e30}}, {}, true},
      // The ratio k of the run-point equation overflows single precision for
      // every candidate that passes its preheat test.
      {"every run point refused", 1, {{"running_dc_bus_voltage", 1e38}, {"running_lamp_voltage", 0.1}}, {}, false},
      // Fixed L and C: an evaluation whose preheat voltage is refused fails
      // and is not stored (the plain steps alone would carry inf into a
      // "solution").
      {"the one evaluation refused", 1, {{"preheat_current", 1e25}}, {{"LValue", 3.0}, {"CValue", 4.7}}, false},
  };
  for (const RefusalCase& k : cases) {
    SCOPED_TRACE(k.what);
    const SweepOutcome checked = sweepOutcome(k, true), flagged = sweepOutcome(k, false);
    EXPECT_EQ(checked.ok, k.solved) << checked.texts.join("\n").toStdString();
    EXPECT_EQ(flagged.ok, checked.ok);
    EXPECT_EQ(flagged.evaluations, checked.evaluations);
    EXPECT_TRUE(sameBits(flagged.work, checked.work));
    ASSERT_EQ(flagged.candidates.size(), checked.candidates.size());
    for (size_t i = 0; i < checked.candidates.size(); ++i)
      EXPECT_TRUE(sameBits(flagged.candidates[i], checked.candidates[i])) << "candidate " << i;
    EXPECT_EQ(flagged.texts, checked.texts);
  }
}

// Over the whole catalogue the sweeps are kept by their inputs: a sweep
// that finds its inputs kept takes the candidates, the evaluations and the
// figures its evaluations wrote. A figure no evaluation of it writes keeps
// what the calculation before it left, kept or not; a sweep whose steps
// were refused is not kept.
namespace {

struct KeptStep {
  const char* what;
  int target;
  std::vector<std::pair<const char*, double>> inputs;
  std::vector<std::pair<const char*, double>> fixed;
};

std::vector<SweepOutcome> runSteps(SearchFixture& fx, const std::vector<KeptStep>& steps) {
  std::vector<SweepOutcome> out;
  for (const KeptStep& k : steps) {
    fx.setInputs();
    for (const char* name : {"LValue", "CValue"}) fx.f(name).setFixValue(false);
    fx.selection.setCurrentTarget(k.target);
    for (const auto& [name, v] : k.inputs) fx.set(name, Value(v));
    for (const auto& [name, v] : k.fixed) fx.fix(name, v);
    fx.messenger.clear();
    out.push_back(calculated(fx, false));
  }
  return out;
}

void expectSame(const std::vector<SweepOutcome>& got, const std::vector<SweepOutcome>& want,
                const std::vector<KeptStep>& steps) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(steps[i].what);
    EXPECT_EQ(got[i].ok, want[i].ok);
    EXPECT_EQ(got[i].evaluations, want[i].evaluations);
    EXPECT_TRUE(sameBits(got[i].work, want[i].work));
    ASSERT_EQ(got[i].candidates.size(), want[i].candidates.size());
    for (size_t c = 0; c < got[i].candidates.size(); ++c)
      EXPECT_TRUE(sameBits(got[i].candidates[c], want[i].candidates[c])) << "candidate " << c;
    EXPECT_EQ(got[i].texts, want[i].texts);
  }
}

}  // namespace

TEST(OperatingPointSearch, AKeptSweepGivesTheBitsOfTheSweepItKept) {
  // Every candidate stops at its preheat voltage: the sweeps write only
  // that figure, and the bus is raised sweep after sweep until the search
  // gives up.
  const std::pair<const char*, double> preheatStops{"max_preheat_voltage", 1.0};
  const std::vector<KeptStep> steps = {
      {"a T5 28 W lamp", 1, {}, {}},
      {"stops at the preheat voltage after it", 1, {preheatStops}, {}},
      {"the lamp at 35 W", 1, {{"running_lamp_power", 35.0}, {"pfc_input_power_copy", 35.0}}, {}},
      {"stops at the preheat voltage after the 35 W lamp", 1, {preheatStops}, {}},
      {"dimming", 2, {}, {}},
      {"start capacitor", 5, {}, {}},
      {"fixed L and C", 1, {}, {{"LValue", 3.0}, {"CValue", 4.7}}},
      {"fixed C", 1, {}, {{"CValue", 5.6}}},
      {"some preheat voltages refused", 1, {{"preheat_current", 1.3e16}, {"max_preheat_voltage", 1e30}}, {}},
      // The plain steps alone would carry inf into a solution.
      {"the one evaluation refused", 1, {{"preheat_current", 1e25}}, {{"LValue", 3.0}, {"CValue", 4.7}}},
      {"the T5 28 W lamp again", 1, {}, {}},
  };
  // The same steps four times over on both: what a step leaves of the
  // step before it is part of what it gives (and of the sweeps' inputs).
  SearchFixture computed;
  computed.search->hooks().callModel = nullptr;
  std::vector<SweepOutcome> want[4];
  for (auto& w : want) w = runSteps(computed, steps);
  ASSERT_TRUE(want[0][0].ok);
  ASSERT_FALSE(want[0][1].ok);

  SearchFixture kept;
  kept.search->hooks().callModel = nullptr;
  kept.search->keepSweeps(true);
  {
    SCOPED_TRACE("keeping");
    const std::vector<SweepOutcome> got = runSteps(kept, steps);
    expectSame(got, want[0], steps);
    // The second stop at the preheat voltage takes the first's sweep, with
    // the figures of the 35 W lamp before it; the last step takes the first's.
    EXPECT_EQ(got[2].takenSoFar, 0);
    EXPECT_EQ(got[3].takenSoFar, 1);
    EXPECT_EQ(got[10].takenSoFar - got[9].takenSoFar, 1);
  }
  {
    SCOPED_TRACE("taking what was kept");
    expectSame(runSteps(kept, steps), want[1], steps);
  }
  const std::size_t keptCount = kept.search->keptSweepCount();
  {
    SCOPED_TRACE("taking all of it");
    expectSame(runSteps(kept, steps), want[2], steps);
  }
  // Only the refused sweep was computed again: it is not kept.
  EXPECT_EQ(kept.search->keptSweepCount(), keptCount);

  kept.search->keepSweeps(false);
  EXPECT_EQ(kept.search->keptSweepCount(), 0u);
  EXPECT_EQ(kept.search->sweepsTakenFromKept(), 0);
  {
    SCOPED_TRACE("after keeping ended");
    expectSame(runSteps(kept, steps), want[3], steps);
  }
  EXPECT_EQ(kept.search->keptSweepCount(), 0u);
}
