// The variable store: positions, keys, field kinds, the messages of every
// failure and the current-sense resistor scaling.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/variable_store.h"
#include "scripted_messenger.h"

using namespace orv;
using namespace orv::components;

namespace {
struct StoreTest : ::testing::Test {
  test::ScriptedMessenger messenger;
  VariableStore store{&messenger};
  void fill(std::initializer_list<const char*> names) {
    for (const char* n : names) store.createVariableEntry(QString::fromLatin1(n));
  }
  QStringList names() const {
    QStringList out;
    for (const auto& v : store.variables()) out << v.variablename;
    return out;
  }
};
}  // namespace

TEST_F(StoreTest, NamesAreTrimmedUniqueAndCaseSensitive) {
  EXPECT_EQ(store.variableCount(), 0);
  EXPECT_EQ(store.getVariableEntryNumber("R1"), -1);
  EXPECT_EQ(store.createVariableEntry(" R1 "), 0);
  EXPECT_EQ(store.at(0).variablename, "R1");
  EXPECT_EQ(store.getVariableEntryNumber("R1 "), 0);
  EXPECT_EQ(store.createVariableEntry("R1"), -1);
  EXPECT_TRUE(messenger.saw("Cannot create variable 'R1' as it already exists"));
  EXPECT_EQ(store.createVariableEntry("r1"), 1);
  EXPECT_EQ(store.variableCount(), 2);
}

TEST_F(StoreTest, DeletingKeepsPositionsDense) {
  fill({"A", "B", "C", "D", "E"});
  EXPECT_TRUE(store.deleteVariableEntry("", 2));
  EXPECT_EQ(names(), (QStringList{"A", "B", "D", "E"}));
  EXPECT_EQ(store.createVariableEntry("F"), 4);
  EXPECT_TRUE(store.deleteVariableEntry("A", -1));
  EXPECT_EQ(names(), (QStringList{"B", "D", "E", "F"}));

  struct Case { const char* name; int index; const char* message; } cases[] = {
      {"", 7, "Cannot delete variable - no valid index found"},
      {"", -1, "Cannot delete variable - no variable name or index specified"},
      {"Z", 0, "Cannot delete variable - no valid index found"},
  };
  for (const auto& c : cases) {
    messenger.clear();
    EXPECT_FALSE(store.deleteVariableEntry(c.name, c.index));
    EXPECT_TRUE(messenger.saw(c.message)) << c.message;
    EXPECT_EQ(store.variableCount(), 4);
  }
}

// Every name is found at its position after whatever moved the variables:
// a delete, a sort either way, a variable created after them.
TEST_F(StoreTest, NamesAreFoundWhereDeletesAndSortsMovedThem) {
  const auto everyNameAtItsPosition = [&](const char* after) {
    const QStringList now = names();
    for (int i = 0; i < now.size(); ++i) EXPECT_EQ(store.getVariableEntryNumber(now[i]), i) << after << " " << i;
  };
  fill({"C2", "a1", "R1", "C10", "D1"});
  everyNameAtItsPosition("created");
  store.deleteVariableEntry("", 1);
  EXPECT_EQ(store.getVariableEntryNumber("a1"), -1);
  everyNameAtItsPosition("deleted");
  store.sortVariablesAlphabetically(false);
  EXPECT_EQ(store.createVariableEntry("B7"), 4);
  everyNameAtItsPosition("sorted down, then created");
  store.sortVariablesAlphabetically(true);
  everyNameAtItsPosition("sorted up");
  EXPECT_EQ(store.createVariableEntry("R1"), -1);  // still known after the moves
  everyNameAtItsPosition("refused again");
  store.initialise();
  EXPECT_EQ(store.getVariableEntryNumber("R1"), -1);
  EXPECT_EQ(store.createVariableEntry("R1"), 0);
}

TEST_F(StoreTest, SortsByCharacterCodeBothWays) {
  fill({"C2", "a1", "R1", "C10"});
  store.at(0).rating = "first";
  store.sortVariablesAlphabetically(true);
  EXPECT_EQ(names(), (QStringList{"C10", "C2", "R1", "a1"}));
  EXPECT_EQ(store.at(1).rating, "first");  // records move whole
  store.sortVariablesAlphabetically(false);
  EXPECT_EQ(names(), (QStringList{"a1", "R1", "C2", "C10"}));
}

// Run after run, as a calculation sorts its variables: the same names
// again, the same names in another order, names of the same count that
// differ in one, and one more name, each sorted as it stands.
TEST_F(StoreTest, EachRunIsSortedByItsOwnNames) {
  struct Case {
    std::initializer_list<const char*> made;
    QStringList up;
  } cases[] = {
      {{"C2", "a1", "R1", "C10"}, {"C10", "C2", "R1", "a1"}},
      {{"C2", "a1", "R1", "C10"}, {"C10", "C2", "R1", "a1"}},
      {{"R1", "C10", "C2", "a1"}, {"C10", "C2", "R1", "a1"}},
      {{"C2", "a1", "R2", "C10"}, {"C10", "C2", "R2", "a1"}},
      {{"C2", "a1", "R1", "C10", "B1"}, {"B1", "C10", "C2", "R1", "a1"}},
      {{"C2", "a1", "R1", "C10"}, {"C10", "C2", "R1", "a1"}},
  };
  for (const Case& c : cases) {
    store.initialise();
    fill(c.made);
    store.at(0).rating = "made first";
    store.sortVariablesAlphabetically(true);
    ASSERT_EQ(names(), c.up);
    for (int i = 0; i < c.up.size(); ++i) EXPECT_EQ(store.getVariableEntryNumber(c.up[i]), i);
    EXPECT_EQ(store.at(store.getVariableEntryNumber(*c.made.begin())).rating, "made first");
    store.sortVariablesAlphabetically(false);
    QStringList down = c.up;
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(names(), down);
  }
  // Runs of more kinds than the orders kept, in turns: each still sorted as
  // it stands, whichever orders were given up for others.
  for (int turn = 0; turn < 3; ++turn)
    for (int kind = 0; kind < 24; ++kind) {
      store.initialise();
      const QString own = QStringLiteral("X%1").arg(kind);
      for (const QString& n : {QStringLiteral("C2"), own, QStringLiteral("A1"), QStringLiteral("R%1").arg(23 - kind)})
        store.createVariableEntry(n);
      store.sortVariablesAlphabetically(true);
      QStringList want{QStringLiteral("A1"), QStringLiteral("C2"), QStringLiteral("R%1").arg(23 - kind), own};
      std::sort(want.begin(), want.end());
      ASSERT_EQ(names(), want) << turn << " " << kind;
    }
}

TEST_F(StoreTest, FieldsConvertAndReportTheirKinds) {
  fill({"R1"});
  EXPECT_EQ(store.vType(0, "value"), "Empty");
  EXPECT_TRUE(store.vSet(0, "VALUE", 4.7));
  EXPECT_EQ(store.vGet("R1", "value"), Value(4.7));
  EXPECT_EQ(store.vType("R1", "Value"), "Double");
  EXPECT_TRUE(store.vSet(Value::fromInt(0), "value", Value(2.2f)));
  EXPECT_EQ(store.vType(0, "value"), "Single");
  EXPECT_TRUE(store.vSet(0, "value", "QF101"));
  EXPECT_EQ(store.vType(0, "value"), "String");

  EXPECT_TRUE(store.vSet(0, "fixed", "True"));
  EXPECT_TRUE(store.at(0).fixed);
  EXPECT_TRUE(store.vSet(0, "ccoutput", Value(-1.0)));
  EXPECT_EQ(store.vGet(0, "ccoutput"), Value(true));
  EXPECT_TRUE(store.vSet(0, "flags", 3.0));
  EXPECT_EQ(store.vGet(0, "flags"), Value(int32_t{3}));
  EXPECT_TRUE(store.vSet(0, "rating", 630.0));
  EXPECT_EQ(store.vGet(0, "rating"), Value("630"));

  struct Kind { const char* field; const char* type; } kinds[] = {
      {"variablename", "String"}, {"reference", "String"},      {"valueunit", "String"}, {"rating", "String"},
      {"description", "String"},  {"tolerance", "String"},     {"ccoutput", "Boolean"}, {"removeifnomatch", "Boolean"},
      {"flags", "Long"},
  };
  for (const auto& k : kinds) EXPECT_EQ(store.vType(0, k.field), k.type) << k.field;
}

TEST_F(StoreTest, HasValueFollowsTheValue) {
  fill({"R1"});
  EXPECT_FALSE(store.hasValue(0));
  store.vSet(0, "value", 0.0);
  EXPECT_TRUE(store.hasValue(0));
  EXPECT_TRUE(store.vEmpty("R1"));
  EXPECT_FALSE(store.hasValue(0));
}

TEST_F(StoreTest, FailuresAreToldAndChangeNothing) {
  fill({"R1"});
  struct Case { std::function<void()> op; const char* message; } cases[] = {
      {[&] { EXPECT_FALSE(store.vSet(0, "variablename", "X")); }, "VSET (0) - unknown field : variablename"},
      {[&] { EXPECT_FALSE(store.vSet(0, "colour", "X")); }, "VSET (0) - unknown field : colour"},
      {[&] { EXPECT_FALSE(store.vSet("R9", "value", 1.0)); }, "VSET (R9) - Cannot find this variable to set field : value"},
      {[&] { EXPECT_FALSE(store.vSet(0, "flags", "many")); }, "VSET (0) - error : "},
      {[&] { EXPECT_TRUE(store.vGet(3, "value").isEmpty()); }, "VGET (3) - Cannot find this variable to get field : value"},
      {[&] { EXPECT_TRUE(store.vGet(0, "colour").isEmpty()); }, "VGET (0) - unknown field : colour"},
      {[&] { EXPECT_EQ(store.vType("X", "value"), ""); }, "VTYPE (X) - Cannot find this variable to get fieldtype : value"},
      {[&] { EXPECT_EQ(store.vType(0, "colour"), ""); }, "VTYPE (0) - unknown field : colour"},
      {[&] { EXPECT_FALSE(store.vEmpty(-1)); }, "VEmpty (-1) - Cannot find this variable to empty"},
      {[&] { EXPECT_FALSE(store.hasValue("R2")); }, "HasValue (R2) - Cannot find this variable"},
  };
  for (const auto& c : cases) {
    messenger.clear();
    c.op();
    EXPECT_TRUE(messenger.saw(c.message)) << c.message;
  }
  EXPECT_EQ(store.at(0).variablename, "R1");
  EXPECT_EQ(store.at(0).flags, 0);
}

// The sense resistor is scaled once per calculation, only on a 24 V
// nominal input and only where the line input's stage declared it (in a DC
// converter's primary); the factor is not consumed, so the next run scales
// again. One the controller's stage declares keeps its value.
TEST_F(StoreTest, CurrentSenseResistorScalesOncePerRun) {
  struct Case { float nominal; float factor; bool inputStage; double set; double first; double second; } cases[] = {
      {24.0f, 2.5f, true, 0.4, 1.0, 0.4},
      {230.0f, 2.5f, true, 0.4, 0.4, 0.4},
      {24.0f, 1.0f, true, 0.4, 0.4, 0.4},
      {24.0f, 2.5f, false, 0.4, 0.4, 0.4},
  };
  for (const auto& c : cases) {
    for (int run = 0; run < 2; ++run) {
      store.initialise();
      store.beginRun(c.nominal, c.factor);
      if (!c.inputStage) store.declaredByInputStage();  // an input stage without it
      store.createVariableEntry("RCS");
      if (c.inputStage) store.declaredByInputStage();
      store.createVariableEntry("R1");
      store.vSet(0, "reference", "RCS");
      store.vSet(1, "reference", "R1");
      store.vSet(1, "value", c.set);
      EXPECT_DOUBLE_EQ(store.at(1).value.toDouble(), c.set);
      store.vSet(0, "value", c.set);
      EXPECT_DOUBLE_EQ(store.at(0).value.toDouble(), c.first) << c.nominal << " run " << run;
      store.vSet(0, "value", c.set);
      EXPECT_DOUBLE_EQ(store.at(0).value.toDouble(), c.second);
    }
  }
}
