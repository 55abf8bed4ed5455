// Item selection, finding, loading of item values and data statements.
#include <gtest/gtest.h>

#include "catalogue/data_statement.h"
#include "catalogue_fixture.h"

using namespace orv;
using namespace orv::catalogue;

namespace {

// In the DATA tables the RecordType 0 row is a map and not an item: each of its tags names the
// field or fields that the same column of a RecordType 2 row loads. A comma lists two fields, a
// trailing * sends the column to the field's units, and # marks a value worked out from other
// fields, so the 999 under #pmin is not what pmin ends up as. An item value that starts with $ is
// a data statement. The last column of groups is a condition: IC#QL4020 lists the group with that
// IC only, !INPUT#24V DC hides it with that input.
const QString kCatalogue = R"(
INSERT INTO "Target:Info" ("TargetNo","target","FullName","GroupName","URL") VALUES
  (0, 'QL4020', 'A', 'A', ''), (1, 'QL4010', 'B', 'B', '');
INSERT INTO "groups" VALUES
  ('IC', 0, 'Controllers', 1, 'pic.svg', NULL),
  ('INPUT', 0, 'Mains', 1, 'pic.svg', NULL),
  ('INPUT', 1, 'Low voltage', 1, 'pic.svg', 'IC#QL4020'),
  ('LAMP', 0, 'T5', 1, 'pic.svg', NULL),
  ('LAMP', 1, 'Compact', 1, 'pic.svg', '!INPUT#24V DC'),
  ('CONFIG', 0, 'Single', 1, 'pic.svg', NULL),
  ('CONFIG', 1, 'Dual', 1, 'pic.svg', NULL);
INSERT INTO "DATA:IC" VALUES
  (0, 100000, 0, 0, 0, NULL, NULL, 'allow_input', 'allow_config', 'allow_advanced', 'allow_cc',
   'allow_inductor', 'ballast_run_frequency', 'pfc_frequency', NULL),
  (2, 0, 0, 1, 0, 'QL4020', NULL, 'yes', 'YES', 'no', 'no', 'no', '$45, 50 if target is "QL4010"', '0', NULL),
  (2, 1, 0, 1, 0, 'QL4010', NULL, 'yes', 'no', 'yes', 'yes', 'yes', '$45, 50 if target is "QL4010"', '100', NULL);
INSERT INTO "DATA:INPUT" VALUES
  (0, 100000, 0, 0, 0, NULL, NULL, 'min_input_voltage', 'max_input_voltage', 'running_dc_bus_voltage',
   'preheat_dc_bus_voltage,ignition_dc_bus_voltage', NULL, NULL, NULL, 'line_input_pfc', 'line_input_schematic',
   'allow_transformer'),
  (2, 0, 0, 1, 0, '90 to 265VAC/500VDC', 'Universal', '90', '265', '500', '480', NULL, NULL, NULL, 'yes', 'UNIV', 'no'),
  (2, 1, 1, 1, 0, '24V DC', NULL, '20', '28', '24.555', '24', NULL, NULL, NULL, 'no', 'DC24', 'yes');
INSERT INTO "DATA:LAMP" VALUES
  (0, 100000, 0, 0, 0, NULL, NULL, 'running_lamp_power,pfc_input_power', 'running_lamp_voltage',
   'max_preheat_voltage', 'max_ignition_voltage', 'preheat_current', 'preheat_time', 'max', 'pmax', NULL,
   'min', '#pmin', NULL, 'preheat_current*', 'lamp_description', 'lamp_hasrdc'),
  (2, 0, 0, 1, 0, 'T5 28W', NULL, '27.8', '237.59', '240', '700', '0.3', '$1.0, 1.5 if config is "dlscm", 2 if config is "DLSCM"',
   '100', '27.8', NULL, '10', '999', NULL, 'Arms', 'Linear', 'No'),
  (2, 1, 1, 1, 0, 'TC-L 36W', 'TC-L 36W', '32', '150', '200', '600', '0.4', '1', '100', '32', NULL, '0', '5', NULL, 'Arms', 'CFL', 'Yes');
INSERT INTO "DATA:CONFIG" ("RecordType","ID","Group","Include","Name") VALUES
  (0, 100000, 0, 0, NULL),
  (2, 0, 0, 1, 'Single lamp/current-mode heating'), (2, 1, 0, 1, 'Single lamp/voltage-mode heating'),
  (2, 2, 1, 1, 'Dual lamp series/current-mode heating');
)";

// Runs the real browser on the small catalogue above with each hook replaced by a recorder, so a
// test can check both the field values a selection loads and the order in which it drives the rest
// of the program.
struct ItemSelectTest : ::testing::Test {
  test::CatalogueFixture f{kCatalogue};
  // One entry per recorded hook call, oldest first, with the arguments in the text. Tests that
  // compare the whole vector therefore also fail on an extra, missing or reordered call.
  std::vector<QString> calls;
  bool startupComplete = false;
  std::vector<int> announced;  // itemSelected signals

  // The hooks go in before any selection is made, so the calls of the default selections are
  // recorded too; tests interested in a later step clear the list first.
  void SetUp() override {
    CatalogueHooks h;
    // Reads the member at the time of the call, so a test can end the start-up phase halfway by
    // setting the flag, without installing the hooks again.
    h.startupComplete = [this] { return startupComplete; };
    h.unloadTimeDomainGraph = [this] { calls.push_back("unloadTimeDomain"); };
    h.setInfoAll = [this](int k, int id, const QString& t) { calls.push_back(QString("setInfo %1 %2 %3").arg(k).arg(id).arg(t)); };
    // The five digits stand for input, lamp, IC, configuration and advanced, in that order, so
    // 11110 means everything but the advanced screen.
    h.setAvailableAll = [this](SelectorAvailability a) {
      calls.push_back(
          QString("setAvailable %1%2%3%4%5").arg(a.input).arg(a.lamp).arg(a.ic).arg(a.config).arg(a.advanced));
    };
    h.advancedReset = [this] { calls.push_back("advancedReset"); };
    h.advancedSetLayout = [this] { calls.push_back("setLayout"); };
    h.setFramesFromTabstrips = [this] { calls.push_back("frames"); };
    h.calculatorReset = [this](bool op) { calls.push_back(QString("calculatorReset %1").arg(op)); return true; };
    h.resetBomList = [this] { calls.push_back("resetBom"); };
    h.setMainButtonEnabled = [this](int b, bool e) { calls.push_back(QString("button %1 %2").arg(b).arg(e)); };
    h.leaveAdvancedScreen = [this] { calls.push_back("leaveAdvanced"); };
    h.hideInductorDesigner = [this] { calls.push_back("hideInductor"); };
    h.hideTransformerDesigner = [this] { calls.push_back("hideTransformer"); };
    f.browser.setHooks(h);
    // The signal goes to its own list, not into calls: the tests check the order of announcements
    // among nested selections apart from the order of the hooks.
    QObject::connect(&f.browser, &BrowserControl::itemSelected, [this](int k) { announced.push_back(k); });
  }
  // The start-up defaults.
  void selectDefaults() {
    // The order matters: the IC decides which inputs are listed and the input which lamps. A
    // failed ASSERT here leaves only this helper, so the calling test would go on with a partial
    // selection.
    ASSERT_TRUE(f.browser.find(-1, KindTarget, "QL4010", false));
    ASSERT_TRUE(f.browser.find(-1, KindInput, "90 to 265VAC/500VDC", false));
    ASSERT_TRUE(f.browser.find(-1, KindLamp, "T5 28W", false));
    ASSERT_TRUE(f.browser.find(-1, KindConfiguration, "Single lamp/current-mode heating", false));
  }
  QString text(const char* name) { return f.adv.field(name)->rawValue().toTextOrEmpty(); }
  double number(const char* name) { return f.adv.number(name); }
};

}  // namespace

// Walks the ways a column can reach a field: plain text or number, one column to two fields,
// companion copies, units, data statements and a value worked out from other fields.
TEST_F(ItemSelectTest, DefaultsLoadTheirValues) {
  selectDefaults();
  EXPECT_TRUE(f.m.shown().empty()) << f.m.texts().join("|").toStdString();
  EXPECT_EQ(f.selection.currentTarget(), 1);
  EXPECT_EQ(f.selection.currentConfiguration(), 0);
  // The input was found by its long name, yet the selection reports the short text of the next
  // column.
  EXPECT_EQ(f.selection.currentItemText(KindInput), "Universal");
  EXPECT_EQ(text("allow_inductor"), "yes");
  EXPECT_EQ(number("pfc_frequency"), 100);
  // The IC's own statement saw the IC chosen before it (target 0 at start).
  EXPECT_EQ(number("ballast_run_frequency"), 45);
  // One column to two fields, and the companion copies.
  EXPECT_EQ(number("preheat_dc_bus_voltage"), 480);
  // The tag names two fields separated by a comma, and both get the row's 480.
  EXPECT_EQ(number("ignition_dc_bus_voltage"), 480);
  EXPECT_EQ(number("running_dc_bus_voltage_mode"), 500);
  EXPECT_EQ(text("line_input_schematic"), "UNIV");
  EXPECT_FLOAT_EQ(number("running_lamp_power"), 27.8f);
  EXPECT_FLOAT_EQ(number("pfc_input_power"), 27.8f);  // scaled, so single
  EXPECT_EQ(number("pfc_input_power_copy"), 27.8);
  // pmin = pmax * min / max from the fields loaded before it.
  EXPECT_FLOAT_EQ(number("pmin"), 2.78f);
  // The text comes from the column tagged preheat_current*, which sets the units and leaves the
  // number of the plain preheat_current column alone.
  EXPECT_EQ(f.adv.field("preheat_current")->baseUnits(), "Arms");
  EXPECT_EQ(number("preheat_current"), 0.3);
  EXPECT_EQ(text("lamp_description"), "Linear");
  // The first matching alternative wins, matched without case.
  EXPECT_EQ(number("preheat_time"), 1.0);
  // No screen resets during start-up, but the selector bars and the BOM follow.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "advancedReset"), 0);
  // One reset for each of the four default selections; unlike the advanced screen's reset, this
  // one does not wait for the end of start-up.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "resetBom"), 4);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "setInfo 1 0 Universal"), calls.end());
}

// The scaling has to come out the same whichever is chosen last, lamp or configuration, and must
// start from the table values each time, or repeated changes would multiply up.
TEST_F(ItemSelectTest, LampLimitsFollowTheConfiguration) {
  selectDefaults();
  // Choose the dual series configuration, then a lamp: the lamp comes in
  // scaled to the configuration.
  ASSERT_TRUE(f.browser.itemSelect(KindConfiguration, DLSCM));
  // The dual series configuration takes 1.5 times the ignition voltage, 700 to 1050 V, and twice
  // the running power, 27.8 to 55.6 W.
  EXPECT_DOUBLE_EQ(number("max_ignition_voltage"), 1050);
  EXPECT_FLOAT_EQ(number("running_lamp_power"), 55.6f);
  ASSERT_TRUE(f.browser.itemSelect(KindLamp, 1));
  // The second lamp under the same factors: 600 x 1.5 = 900 V, 32 x 2 = 64 W and 150 x 2 = 300 V.
  EXPECT_DOUBLE_EQ(number("max_ignition_voltage"), 900);
  EXPECT_DOUBLE_EQ(number("running_lamp_power"), 64);
  EXPECT_DOUBLE_EQ(number("running_lamp_voltage"), 300);
  EXPECT_DOUBLE_EQ(number("pfc_input_power"), 64);
  EXPECT_DOUBLE_EQ(number("pfc_input_power_copy"), 32);  // the catalogue's per-lamp value
  // Back to a single lamp: the table values again.
  ASSERT_TRUE(f.browser.itemSelect(KindConfiguration, SLCM));
  // Undoing the factors needs no new lamp selection: choosing the configuration alone brings the
  // lamp's values back.
  EXPECT_DOUBLE_EQ(number("max_ignition_voltage"), 600);
  EXPECT_DOUBLE_EQ(number("running_lamp_power"), 32);
  EXPECT_DOUBLE_EQ(number("running_lamp_voltage"), 150);
  // A configuration loads no values of its own.
  EXPECT_DOUBLE_EQ(number("preheat_current"), 0.4);
}

// A fixed field is passed over when a lamp is loaded, but its companion copy still follows the
// catalogue: 50 stays while the copy becomes the new lamp's 32.
TEST_F(ItemSelectTest, FixedPfcInputPowerKeepsTheUsersValue) {
  selectDefaults();
  f.adv.field("pfc_input_power")->setValue(Value(50.0));
  f.adv.field("pfc_input_power")->setFixed(true);
  ASSERT_TRUE(f.browser.itemSelect(KindLamp, 1));
  EXPECT_EQ(number("pfc_input_power"), 50);
  EXPECT_EQ(number("pfc_input_power_copy"), 32);
}

TEST_F(ItemSelectTest, AfterStartupEverySelectionResetsAndAppliesSwitches) {
  selectDefaults();
  startupComplete = true;
  // Drops what the default selections recorded, so that the comparison below covers a single
  // selection.
  calls.clear();
  announced.clear();
  ASSERT_TRUE(f.browser.itemSelect(KindTarget, 0));
  const std::vector<QString> expected = {
      "unloadTimeDomain", "setInfo 0 0 QL4020", "advancedReset", "setLayout", "calculatorReset 0",
      // QL4020: input and configuration selectable ("YES" counts), no advanced screen.
      "setAvailable 11110", "button 1 1", "button 3 1", "leaveAdvanced", "hideInductor", "hideTransformer",
      "resetBom"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(announced, std::vector<int>{KindTarget});
  EXPECT_EQ(f.selection.currentTarget(), 0);
  // QL4020's row holds 0 here where QL4010's holds 100, which shows that the new row replaced the
  // old value.
  EXPECT_EQ(number("pfc_frequency"), 0);
  // The IC row's statement now sees QL4010 as the IC chosen before.
  EXPECT_EQ(number("ballast_run_frequency"), 50);

  // A caller that resets the calculator itself: everything else as before.
  calls.clear();
  // The item is already the current one, and the full sequence still runs: selecting again is not
  // skipped as a change of nothing.
  ASSERT_TRUE(f.browser.itemSelect(KindTarget, 0, {.resetCalculator = false}));
  std::vector<QString> withoutReset = expected;
  std::erase(withoutReset, QString("calculatorReset 0"));
  EXPECT_EQ(calls, withoutReset);
}

TEST_F(ItemSelectTest, InvalidItemChangesNothing) {
  selectDefaults();
  calls.clear();
  // Asking for conflict checks does not replace an item that was itself asked for and is not
  // valid: the call just returns false. suppressError silences only the message.
  EXPECT_FALSE(f.browser.itemSelect(KindLamp, 77, {.checkForConflicts = true, .suppressError = true}));
  EXPECT_TRUE(f.m.shown().empty());
  // The graph is unloaded before the item is looked up, so this one call happens even for a
  // selection that fails; no later step may run.
  EXPECT_EQ(calls, std::vector<QString>{"unloadTimeDomain"});
  EXPECT_FALSE(f.browser.itemSelect(KindLamp, 77, {.checkForConflicts = true}));
  EXPECT_EQ(f.m.texts(), QStringList{"ItemSelect could not find specified item in the ValidItems list!"});
  EXPECT_EQ(f.selection.currentItemId(KindLamp), 0);
}

TEST_F(ItemSelectTest, ConflictsReplaceWhatIsNoLongerAllowed) {
  selectDefaults();
  // The compact lamp has to be chosen while the mains input is current, because the 24 V input
  // chosen below hides its group.
  ASSERT_TRUE(f.browser.itemSelect(KindLamp, 1));  // the compact lamp
  ASSERT_TRUE(f.browser.itemSelect(KindTarget, 0));
  // The 24 V input is allowed only with QL4020 and hides the compact lamps.
  announced.clear();
  ASSERT_TRUE(f.browser.itemSelect(KindInput, 1, {.checkForConflicts = true}));
  // With the compact group hidden, the T5 lamp is the only valid one left and takes its place.
  EXPECT_EQ(f.selection.currentItemId(KindLamp), 0);
  EXPECT_DOUBLE_EQ(number("running_dc_bus_voltage"), 24.56);  // two decimals
  // The nested selection is announced first.
  EXPECT_EQ(announced, (std::vector<int>{KindLamp, KindInput}));
  // Back to QL4010: the input it no longer allows is replaced by the first valid one.
  ASSERT_TRUE(f.browser.itemSelect(KindTarget, 1, {.checkForConflicts = true}));
  EXPECT_EQ(f.selection.currentItemId(KindInput), 0);
  // Both replacements happen without a message to the user.
  EXPECT_TRUE(f.m.shown().empty()) << f.m.texts().join("|").toStdString();
}

// With all configurations excluded there is nothing to fall back on, so the check must report and
// fail while the old configuration stays selected.
TEST_F(ItemSelectTest, CheckAvailableWithNothingValidReports) {
  selectDefaults();
  ASSERT_GE(f.db.exec(SqlStatement("UPDATE \"DATA:CONFIG\" SET \"Include\" = 0")), 1);
  EXPECT_FALSE(f.browser.checkAvailable(KindConfiguration, 0, true));
  EXPECT_EQ(f.m.texts(), QStringList{"ItemSelect could not find specified item in the ValidItems list!"});
  EXPECT_EQ(f.selection.currentConfiguration(), 0);
}

TEST_F(ItemSelectTest, FindByNameAndInBrowser) {
  // A value no item has, so the 0 expected below proves that find wrote the result.
  int id = -5;
  QString trimmed;
  // The last flag makes find position the browser instead of selecting. The name is trimmed before
  // the comparison, and it may be the short text as well as the long name.
  EXPECT_TRUE(f.browser.find(-1, KindInput, "  Universal ", true, &id, &trimmed));
  EXPECT_EQ(id, 0);
  EXPECT_EQ(trimmed, "Universal");
  EXPECT_EQ(f.browser.marker(), 0);

  // With an ID of -1 the name is all there is to search by, and one of blanks only counts as no
  // name.
  EXPECT_FALSE(f.browser.find(-1, KindLamp, "   ", false));
  EXPECT_EQ(f.m.texts(), QStringList{"Invalid item ID number AND name for browser find"});
  f.m.clear();
  // Name comparison is exact with case; excluded items are not found either.
  EXPECT_FALSE(f.browser.find(-1, KindLamp, "t5 28w", false));
  // No IC has been selected in this test, so the condition IC#QL4020 on the low voltage group is
  // not met.
  EXPECT_FALSE(f.browser.find(-1, KindInput, "24V DC", false));
  EXPECT_EQ(f.m.count("Invalid item ID number for find, incorrect search string ?"), 2);
  f.m.clear();
  // An ID that is not valid: positioning resets the marker silently.
  f.browser.setMarker(1);
  EXPECT_FALSE(f.browser.find(55, KindLamp, "", true));
  EXPECT_EQ(f.browser.marker(), 0);
  // An unknown ID fails quietly in both modes, whereas an unknown name is reported.
  EXPECT_FALSE(f.browser.find(55, KindLamp, "", false));
  EXPECT_TRUE(f.m.shown().empty());
  EXPECT_TRUE(f.browser.find(1, KindLamp, "", true));
  EXPECT_EQ(f.browser.marker(), 1);
  EXPECT_EQ(f.selection.currentItemId(KindLamp), std::nullopt);  // only positioned
}

TEST_F(ItemSelectTest, FindInBrowserClampsToTheScrollRange) {
  // Six listed lamp groups, the item in the last.
  for (int g = 2; g < 6; ++g) {
    // Both places marked %1 take the same number, so group 3 is named G3.
    ASSERT_GE(f.db.exec(SqlStatement(QString("INSERT INTO \"groups\" VALUES ('LAMP', %1, 'G%1', 1, 'pic.svg', NULL)").arg(g))), 1);
  }
  // Moves the lamp out of the compact group into the last one; the groups between hold no lamps
  // but still count as rows.
  ASSERT_GE(f.db.exec(SqlStatement("UPDATE \"DATA:LAMP\" SET \"Group\" = 5 WHERE \"ID\" = 1")), 1);
  // Sets the input directly, without loading its values, so that the compact group's condition on
  // the input is met and all six groups are listed.
  f.selection.setCurrentItem(KindInput, 0, "");
  EXPECT_TRUE(f.browser.find(1, KindLamp, "", true));
  EXPECT_EQ(f.browser.marker(), 5);
  // The marker is on row 5, yet the first row shown stops at 2, the end of the scroll range.
  EXPECT_EQ(f.browser.firstShown(), 2);
}

TEST_F(ItemSelectTest, LoaderFailures) {
  f.browser.loadSelectionItemData(KindLamp, 42);
  EXPECT_EQ(f.m.texts(), QStringList{"Could not find [DATA:LAMP] table entry for ID 42"});
  f.m.clear();
  // Without the row of tags the loader cannot tell which column belongs to which field, so it
  // reports this and leaves the fields empty although lamp 0 exists.
  ASSERT_GE(f.db.exec(SqlStatement("DELETE FROM \"DATA:LAMP\" WHERE \"RecordType\" = 0")), 1);
  f.browser.loadSelectionItemData(KindLamp, 0);
  EXPECT_EQ(f.m.texts(), QStringList{"Could not find FieldTags in table DATA:LAMP] table"});
  EXPECT_TRUE(f.adv.field("running_lamp_power")->isItEmpty());
}

// pmin is pmax x min / max, here 27.8 x 10 over a maximum of 0: the division must be avoided and a
// real 0 stored, not an empty field.
TEST_F(ItemSelectTest, PminWithoutMaximumIsZero) {
  ASSERT_GE(f.db.exec(SqlStatement("UPDATE \"DATA:LAMP\" SET \"Max (%)\" = '' WHERE \"ID\" = 0")), 1);
  f.browser.loadSelectionItemData(KindLamp, 0);
  EXPECT_EQ(number("max"), 0);
  EXPECT_EQ(number("pmin"), 0);
  EXPECT_FALSE(f.adv.field("pmin")->isItEmpty());
}

// The first value is the default, and the first alternative whose condition holds replaces it. A
// misspelt keyword is reported but its condition is still tested; if that fails the search ends
// there, which is why the 3 after a wrong iff is not reached and 1.5 stays.
TEST(DataStatement, Evaluation) {
  struct Case {
    const char* statement;
    const char* config;
    // Compared as text, so 2.0 has to come back as written and not as 2.
    const char* result;
    QStringList messages;
  } cases[] = {
      {"12.5", "SLCM", "12.5", {}},
      {"1.5, 2.0 if config is \"DLSCM\"", "DLSCM", "2.0", {}},
      {"1.5, 2.0 if config is \"DLSCM\"", "SLCM", "1.5", {}},
      {"1.5, 2.0 if config is \"dlscm\"", "DLSCM", "2.0", {}},
      {"1.5,2.0 IF CONFIG IS \"DLSCM\",3 if config is \"DLSCM\"", "DLSCM", "2.0", {}},
      {"1.5, 7 if target is \"QL4010\"", "SLCM", "7", {}},
      {"1.5, 7 if target is \" ql4010 \"", "SLCM", "7", {}},
      {"1.5, 2 iff config is \"DLSCM\", 3 if config is \"SLCM\"", "SLCM", "1.5", {"Expected 'if' in Data Statement"}},
      {"1.5, 2 iff config is \"SLCM\"", "SLCM", "2", {"Expected 'if' in Data Statement"}},
      {"1.5, 2 if lamp is \"\"", "SLCM", "2", {"Expected target or config in if statement"}},
      {"1.5, 2 if lamp is \"x\"", "SLCM", "1.5", {"Expected target or config in if statement"}},
      {"1.5, 2 if config was \"SLCM\", 3 if config is \"SLCM\"", "SLCM", "2", {"Expected 'is' in If Statement"}},
      {"", "SLCM", "", {"Error : Missing Value In Data"}},
      {"1.5, 2 if config is SLCM", "SLCM", "1.5", {"Error : Expected string to match in If statement (1.5, 2 if config is SLCM)"}},
  };
  for (const auto& c : cases) {
    // A new messenger for each case, so that messages of one statement cannot count for the next.
    test::ScriptedMessenger m;
    // The target is the same QL4010 for all cases and only the configuration varies; both are
    // handed over as functions, in the spelling the statements are matched against.
    DataStatementContext ctx{&m, [] { return QString("QL4010"); }, [&c] { return QString(c.config); }};
    EXPECT_EQ(evaluateDataStatement(c.statement, ctx), c.result) << c.statement;
    EXPECT_EQ(m.texts(), c.messages) << c.statement;
  }
}
