// Which model answers each member for each IC, and what the IC's own
// formulas give: one table over every (member, IC) cell.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "ic_test_support.h"

using namespace orv;
using namespace orv::ic;
using namespace orv::ic::test;

namespace {

// Columns in target order: 4020 4010 4050 4030 4040 4060 4070 4080 4090 4100.
// "G": the generic member answers; "-": no model has it; anything else
// names the IC's own formula (the expectations below). The ql4090 carries
// its own copy of the generic supply formula ("M3").
struct Row {
  const char* member;
  std::array<const char*, kTargetCount> cells;
};
const Row kTable[] = {
    {"component_CPH", {"A1", "A2", "A4", "A3", "A1", "A2", "-", "A5", "A5", "A6"}},
    {"component_RCS", {"B1", "B2", "B3", "B2", "B1", "B2", "B4", "B2", "B5", "B5"}},
    {"component_RT", {"G", "C", "G", "C", "G", "G", "G", "C", "C", "G"}},
    {"component_RPH", {"G", "D1", "G", "D1", "G", "G", "G", "D1", "D2", "G"}},
    {"component_RVDC", {"G", "G", "G", "E", "G", "G", "G", "E", "G", "G"}},
    {"component_RMIN", {"G", "G", "F", "G", "G", "G", "G", "G", "G", "G"}},
    {"component_RMAX", {"G", "G", "F", "G", "G", "G", "G", "G", "G", "G"}},
    {"component_CVCO", {"-", "-", "-", "-", "-", "H1", "-", "H2", "H2", "-"}},
    {"component_MLS", {"G", "G", "G", "G", "G", "J", "G", "G", "G", "J"}},
    {"component_MHSorMLS", {"G", "G", "G", "G", "G", "J", "G", "G", "G", "J"}},
    {"component_LRESs", {"G", "G", "G", "G", "G", "K", "G", "G", "G", "K"}},
    {"component_CRESs", {"G", "G", "G", "G", "G", "L", "G", "G", "G", "L"}},
    {"component_RSUPPLY", {"G", "G", "G", "G", "G", "M1", "G", "M2", "M3", "M1"}},
    {"component_RBUS", {"-", "-", "-", "-", "-", "N", "-", "-", "-", "N"}},
    {"component_D1234", {"-", "-", "-", "-", "-", "-", "P", "-", "-", "-"}},
    {"component_Q", {"-", "-", "-", "-", "-", "-", "P", "-", "-", "-"}},
    {"component_ROC", {"G", "G", "G", "G", "G", "G", "G", "Q1", "Q2", "Q2"}},
    {"component_RARx", {"-", "-", "-", "-", "-", "-", "-", "R", "-", "-"}},
    {"component_RARxRated", {"-", "-", "-", "-", "-", "-", "-", "R2", "-", "-"}},
    {"component_CSNUB", {"-", "-", "-", "-", "-", "-", "-", "S", "S", "-"}},
    {"component_CT", {"-", "-", "-", "-", "-", "-", "-", "-", "T", "-"}},
    {"component_RLS", {"-", "-", "-", "-", "-", "-", "-", "-", "U1", "U2"}},
    {"component_ROCxDCInput", {"-", "-", "-", "-", "-", "-", "-", "-", "V", "V"}},
    {"component_RFMIN", {"G", "G", "G", "G", "G", "G", "G", "G", "W", "G"}},
    {"calculate_min_run_frequency", {"-", "-", "OP", "-", "-", "-", "-", "-", "OP", "OP"}},
};

// The IC's own formula: arguments and the expected result (a plain number
// when `pairs` is empty).
struct Own {
  std::vector<Value> args;
  Pairs pairs;
  double scalar = 0;
};
const std::map<std::pair<std::string, std::string>, Own>& ownFormulas() {
  static const std::map<std::pair<std::string, std::string>, Own> m = {
      {{"component_CPH", "A1"}, {values({1}), {{0, 1.941747572815534e-07}}}},  // 1 s: about 194 nF
      {{"component_CPH", "A2"}, {values({2}), {{0, 7.7e-07}}}},
      {{"component_CPH", "A3"}, {values({2}), {{0, 4e-07}}}},
      {{"component_CPH", "A4"}, {values({2}), {{0, 5.2e-07}}}},
      {{"component_CPH", "A5"}, {values({1, 4e6}), {{0, 2.5e-07}}}},
      {{"component_CPH", "A6"}, {values({4}), {{0, 1e-06}}}},
      {{"component_RCS", "B1"}, {values({10000, 2}), {{0, 0.25}}}},
      {{"component_RCS", "B2"}, {values({2}), {{0, 0.65}}}},
      {{"component_RCS", "B3"}, {values({2}), {{0, 0.8}}}},
      {{"component_RCS", "B4"}, {values({12, 50}), {{0, 0.036}}}},
      {{"component_RCS", "B5"}, {values({2}), {{0, 0.6}}}},
      {{"component_RT", "C"}, {values({1e-9, 60000, 45000, 1000}), {{0, 18894.49237472767}}}},
      {{"component_RPH", "D1"}, {values({30000, 1e-9, 70000, 0}), {{0, 17653.342700744874}}}},
      {{"component_RPH", "D2"}, {values({1e-9, 10000, 1e5}), {{0, 11063.975942777672}}}},  // its line matches it
      {{"component_RVDC", "E"}, {values({1e6, 404}), {{0, 10000.0}}}},
      {{"component_RMIN", "F"}, {values({40000, -45}), {{0, 20000.0}}}},
      {{"component_RMAX", "F"}, {values({40000, -45, -30}), {{0, 51600.0}}}},
      {{"component_CVCO", "H1"}, {values({2}), {{0, 6.6e-07}}}},
      {{"component_CVCO", "H2"}, {values({1e-3, 1e4}), {{0, 1e-07}}}},
      {{"component_MLS", "J"}, {values({350, 30}), {{0, "QF101"}}}},
      {{"component_MHSorMLS", "J"}, {values({31, 351}), {{0, "QF202"}}}},
      // No 1.15 margin on the ignition current here.
      {{"component_LRESs", "K"}, {values({1e-3, 1.5}), {{0, 1e-3}, {1, "1.5 Apk"}}}},
      {{"component_CRESs", "L"}, {values({4.7e-9, 1100}), {{0, 4.7e-9}, {1, "1200V"}}}},
      {{"component_RSUPPLY", "M1"}, {values({90}), {{0, 1.5e6}}}},
      {{"component_RSUPPLY", "M2"}, {values({90, 265, 400}), {{0, 220000.0}, {1, "400V"}}}},
      {{"component_RSUPPLY", "M3"}, {values({90}), {{0, 343149.99999999994}}}},
      {{"component_RBUS", "N"}, {values({402.5, 100000, 60000}), {{0, 1000.0}}}},
      {{"component_D1234", "P"}, {values({12, 50}), {{1, "5A"}}}},
      {{"component_Q", "P"}, {values({12, 36}), {{1, "67A"}}}},
      {{"component_ROC", "Q1"}, {values({2}), {{0, 0.6}}}},
      {{"component_ROC", "Q2"}, {values({2}), {{0, 0.25}}}},
      {{"component_RARx", "R"}, {values({90, 265, 500}), {{0, 56000.0}, {1, "200V"}}}},
      {{"component_RARxRated", "R2"}, {values({185, 265, 400}), {{0, 100000.0}, {1, "200V"}}}},
      {{"component_CSNUB", "S"}, {values({300}), {{0, 1.2e-9}, {1, "630V"}}}},
      {{"component_CT", "T"}, {values({3e-6}), {{0, 2e-9}}}},
      {{"component_RLS", "U1"}, {values({32, 100}), {{0, 8.0}, {1, "1W"}}}},  // 5 / 0.64 = 7.8125
      {{"component_RLS", "U2"}, {values({2, 130}), {{0, 5.0}, {1, "1W"}}}},  // its line matches it
      {{"component_ROCxDCInput", "V"}, {values({24}), {}, 1800.0}},
      {{"component_RFMIN", "W"}, {values({40000, 1e-9}), {{0, 16879.845703125}}}},  // its line matches it
      {{"calculate_min_run_frequency", "OP"},
       {values({1.5e-3, 6.8e-9, 0, 200, 30, 1, 200, 400}), {}, 0.0}},
  };
  return m;
}

// Arguments for the generic member of each name that an IC may leave to it.
const std::map<std::string, std::vector<Value>>& genericArgs() {
  static const std::map<std::string, std::vector<Value>> m = {
      {"component_RT", values({1e-9, 60000, 45000, 1000})}, {"component_RPH", values({20000, 1e-9, 70000, 1000})},
      {"component_RVDC", values({140})},                   {"component_RMIN", values({40000, -45})},
      {"component_RMAX", values({40000, 20000, -30})},     {"component_MLS", values({400, 70})},
      {"component_MHSorMLS", values({70, 400})},           {"component_LRESs", values({1.5e-3, 1.5})},
      {"component_CRESs", values({4.7e-9})},               {"component_RSUPPLY", values({90})},
      {"component_ROC", values({2, 0.5})},                 {"component_RFMIN", values({40000, 45000})},
  };
  return m;
}

}  // namespace

TEST(IcMembers, EveryCellOfTheDispatchTable) {
  std::array<size_t, kTargetCount> ownCount{};
  for (const Row& row : kTable) {
    for (int target = 0; target < kTargetCount; ++target) {
      const std::string cell = row.cells[static_cast<size_t>(target)];
      SCOPED_TRACE(testing::Message() << row.member << " on " << targetModel(target)->className() << ": " << cell);
      if (cell == "-") {
        for (size_t arity = 0; arity <= 9; ++arity)
          EXPECT_EQ(call(target, row.member, std::vector<Value>(arity, Value(1.0))).status, Dispatch::Status::Missing);
      } else if (cell == "G") {
        const auto& args = genericArgs().at(row.member);
        const Dispatch d = call(target, row.member, args);
        EXPECT_EQ(d.answeredBy, &genericModel());
        EXPECT_EQ(d.status, Dispatch::Status::Result);
        EXPECT_EQ(d.result.pairs, call(kGenericOnly, row.member, args).result.pairs);
      } else {
        ++ownCount[static_cast<size_t>(target)];
        const Own& own = ownFormulas().at({row.member, cell});
        const Dispatch d = call(target, row.member, own.args);
        EXPECT_EQ(d.answeredBy, targetModel(target));
        if (!own.pairs.empty()) {
          expectPairs(d, own.pairs);
        } else {
          ASSERT_EQ(d.result.kind, ModelResult::Kind::Scalar);
          if (own.scalar != 0) {
            EXPECT_DOUBLE_EQ(d.result.scalar.toDouble(), own.scalar);
          }
        }
      }
    }
  }
  // No model holds a member the table does not show (one with another
  // number of arguments would otherwise hide behind a "G" or "-").
  for (int target = 0; target < kTargetCount; ++target)
    EXPECT_EQ(targetModel(target)->members().size(), ownCount[static_cast<size_t>(target)])
        << targetModel(target)->className();
}

TEST(IcMembers, ACallWithTheGenericArgumentCountReachesTheGenericMember) {
  // ql4080's ROC takes the peak current alone, ql4090's RPH three arguments:
  // a rule row passing the generic arguments is answered by the generic model.
  constexpr int kQl4080 = 7, kQl4090 = 8;
  EXPECT_EQ(call(kQl4080, "component_ROC", {2, 0.5}).answeredBy, &genericModel());
  EXPECT_EQ(call(kQl4090, "component_RPH", {20000, 1e-9, 70000, 1000}).answeredBy, &genericModel());
  // ql4010's RCS takes one argument and the generic model has none.
  EXPECT_EQ(call(1, "component_RCS", {10000, 2}).status, Dispatch::Status::Missing);
}

TEST(IcMembers, OscillatorResistorsOfThe102Family) {
  constexpr int kQl4010 = 1;
  // RT depends on CT and the run frequency only.
  const double rt = numberOf(call(kQl4010, "component_RT", {1e-9, 60000, 45000, 1000}));
  EXPECT_DOUBLE_EQ(rt, 1 / (1.02e-9 * 45000) - 2892);
  EXPECT_EQ(numberOf(call(kQl4010, "component_RT", {1e-9, 10, 45000, 0})), rt);
  // The preheat resistor in parallel with Rt gives the preheat timing
  // resistor; equal resistors leave no parallel one.
  const double rx = 1 / (1.02e-9 * 70000) - 2892;
  const double rph = numberOf(call(kQl4010, "component_RPH", {30000, 1e-9, 70000, 0}));
  EXPECT_NEAR(30000 * rph / (30000 + rph), rx, 1e-3);
  EXPECT_EQ(call(kQl4010, "component_RPH", {rx, 1e-9, 70000, 0}).status, Dispatch::Status::Failed);
}

TEST(IcMembers, TablesAndLadders) {
  constexpr int kQl4060 = 5, kQl4080 = 7;
  struct Rating { double vign; const char* rating; } ladder[] = {
      {900, "1000V"}, {1000, "1000V"}, {1100, "1200V"}, {1500, "1500V"}, {1600, "2000V"}};
  for (const Rating& r : ladder)
    EXPECT_EQ(textOf(call(kQl4060, "component_CRESs", {4.7e-9, r.vign}), 1).toStdString(), r.rating) << r.vign;
  EXPECT_EQ(numberOf(call(kQl4060, "component_RSUPPLY", {265})), 1.5e6);

  // The ql4080's supply and AR resistors exist for five exact inputs only.
  // RAR rated for its share of the start-up chain, the bus less the 15 V
  // supply by the two values, at 80 %: 98.4 V on the 500 V bus, 78.1, 77
  // and 83.7 V on the 400 V ones (the board's 100 V held 84 %), 57 V on
  // 300 V.
  struct Input {
    double minLine, maxLine, bus, rsupply;
    const char* rsRating;
    double rarx;
    const char* rarRated;
  } inputs[] = {{90, 265, 500, 220000, "500V", 56000, "200V"},  {90, 265, 400, 220000, "400V", 56000, "100V"},
                {80, 140, 400, 200000, "400V", 50000, "100V"},  {185, 265, 400, 360000, "400V", 100000, "200V"},
                {80, 140, 300, 200000, "300V", 50000, "100V"}};
  for (const Input& in : inputs) {
    expectPairs(call(kQl4080, "component_RSUPPLY", {in.minLine, in.maxLine, in.bus}),
                {{0, in.rsupply}, {1, in.rsRating}});
    EXPECT_EQ(numberOf(call(kQl4080, "component_RARx", {in.minLine, in.maxLine, in.bus})), in.rarx);
    expectPairs(call(kQl4080, "component_RARxRated", {in.minLine, in.maxLine, in.bus}),
                {{0, in.rarx}, {1, in.rarRated}});
  }
  for (auto member : {"component_RSUPPLY", "component_RARx", "component_RARxRated"}) {
    const Dispatch d = call(kQl4080, member, {90, 265, 450});
    EXPECT_EQ(d.status, Dispatch::Status::Failed) << member;
    EXPECT_EQ(d.answeredBy, targetModel(kQl4080));
  }
  expectPairs(call(kQl4080, "component_CSNUB", {301}), {{0, 1e-9}, {1, "630V"}});
}

TEST(IcMembers, DimmingResistorsOfTheQl4050) {
  constexpr int kQl4050 = 2;
  // RMAX = 0.86·Rmin·45 / (φmax − φmin): positive when the dimmed point is
  // the more inductive one.
  for (auto [phimin, phimax] : {std::pair{-60.0, -40.0}, {-45.0, -30.0}, {-80.0, -10.0}}) {
    const double rmin = numberOf(call(kQl4050, "component_RMIN", {40000, phimin}));
    const double rmax = numberOf(call(kQl4050, "component_RMAX", {40000, phimin, phimax}));
    EXPECT_NEAR(rmax, 0.86 * rmin * 45 / (phimax - phimin), 1e-9 * rmax);
    EXPECT_GT(rmax, 0);
  }
  EXPECT_EQ(call(kQl4050, "component_RMAX", {40000, -45, -45}).status, Dispatch::Status::Failed);
}

// The members whose resistor their BOM line matches fail on a resistor at
// or below zero, instead of handing on what no series value can stand for.
TEST(IcMembers, ResistorsAtOrBelowZeroFail) {
  constexpr int kQl4090 = 8, kQl4100 = 9;
  struct Fail { int target; const char* member; std::vector<Value> args; } cases[] = {
      // 1/(2.15·Frun·CT) below 1500: a negative resistor.
      {kQl4090, "component_RFMIN", values({400000, 1e-9})},
      {kQl4090, "component_RFMIN", values({0, 1e-9})},
      {kQl4090, "component_RFMIN", values({40000, 0})},
      // N / D negative, and D = 0.
      {kQl4090, "component_RPH", values({1e-9, 10000, 4e5})},
      {kQl4090, "component_RPH", values({1e-9, 0, 5 / 16121e-9})},
      {kQl4100, "component_RLS", values({0, 130})},
      {kQl4100, "component_RLS", values({2, 0})},
      {kQl4100, "component_RLS", values({-2, 130})},
  };
  for (const Fail& c : cases) {
    const Dispatch d = call(c.target, c.member, c.args);
    EXPECT_EQ(d.status, Dispatch::Status::Failed) << c.member << " " << c.args[0].toDouble() << " "
                                                  << c.args[1].toDouble();
    EXPECT_EQ(d.answeredBy, targetModel(c.target));
  }
}

TEST(IcMembers, Ql4090SenseResistorRoundsHalvesToEven) {
  constexpr int kQl4090 = 8;
  // R = 5 / (2·P/V): 2.5 goes to 2 (not 3), 3.5 to 4, 7.8125 to 8.
  struct Case { double power, volts, ohms; } cases[] = {{100, 100, 2}, {100, 140, 4}, {32, 100, 8}};
  for (const Case& c : cases) expectPairs(call(kQl4090, "component_RLS", {c.power, c.volts}), {{0, c.ohms}, {1, "1W"}});
}

// Rating pairs alone: the current as a whole number of amperes.
TEST(IcMembers, RatingsOfTheQl4070) {
  constexpr int kQl4070 = 6;
  struct Case { double volts, power; const char* d1234; const char* q; } cases[] = {
      {12, 36, "4A", "67A"}, {12, 50, "5A", "92A"}, {24, 20, "1A", "19A"}};
  for (const Case& c : cases) {
    expectPairs(call(kQl4070, "component_D1234", {c.volts, c.power}), {{1, c.d1234}});
    expectPairs(call(kQl4070, "component_Q", {c.volts, c.power}), {{1, c.q}});
  }
  EXPECT_EQ(call(kQl4070, "component_Q", {0, 36}).status, Dispatch::Status::Failed);
}

// The compact ballasts' switches: 30 W splits the size, the bus the voltage
// class, and above 450 V the class of the generic table's highest buses (a
// 500 V bus on a part made for 450 V buses was the fault). Both ICs, both
// positions; the part number alone (its voltage is the BOM rows').
TEST(IcMembers, CompactBallastSwitchesFollowTheBusClass) {
  struct Case { double volts, power; const char* part; } cases[] = {
      {350, 30, "QF101"}, {350, 31, "QF102"}, {351, 30, "QF201"}, {450, 31, "QF202"},
      {451, 30, "QF301"}, {500, 30, "QF301"}, {500, 31, "QF302"}, {500, 70, "QF302"},
  };
  for (int target : {5, 9}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "target " << target << ", " << c.volts << " V, " << c.power << " W");
      expectPairs(call(target, "component_MLS", {c.volts, c.power}), {{0, c.part}});
      expectPairs(call(target, "component_MHSorMLS", {c.power, c.volts}), {{0, c.part}});
    }
  }
}
