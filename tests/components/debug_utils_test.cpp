// The developer tools' checks: a fixture bill of materials with one fault
// of each kind gives each finding once; the shipped database gives none
// for any IC; the window's test selection and its refusals.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/selection_state.h"
#include "components/debug_utils.h"
#include "core/db/database.h"
#include "core/forms/form_registry.h"
#include "fixture_db.h"
#include "qstring_print.h"
#include "scripted_messenger.h"

using namespace orv;
using namespace orv::components;

namespace {

// QL4010's table (shared with QL4020) with, in stored order:
//   1 a row without a designator, 2 a list with an empty item,
//   3 a fixed part without value or unit, 4 a part without description,
//   5 C1 again in a configuration stage (C1 then serves two stage kinds),
//   6 a part no IC's stage uses; and a description no row uses.
const char* kFaultsSql = R"SQL(
INSERT INTO "Target:Info" ("TargetNo", "target", "FullName", "GroupName", "BOMTable", "Input", "IC", "Config") VALUES
  (0, 'QL4020', 'QL4020 controller', 'g', 'BOM:QL4010', 'IN', 'IC', 'CF'),
  (1, 'QL4010', 'QL4010 controller', 'g', 'BOM:QL4010', 'IN', 'IC', 'CF');
INSERT INTO "BOM:QL4010" ("Stage", "RefDes", "ValueUnit", "Fixed", "Desc", "value") VALUES
  ('INAC1',    'C1',        'F',   0, NULL,          NULL),
  ('INAC1',    '',          'A',   1, 'Fuse',        '1A'),
  ('INAC1',    'D1, ,D2',   'A',   1, 'Diode',       '1'),
  ('ICQL4010', 'U1',        '',    1, 'Controller',  NULL),
  ('ICQL4010', 'RT',        'Ohm', 0, NULL,          NULL),
  ('CFSLCM',   'C1',        'F',   0, NULL,          NULL),
  ('XXSPARE',  'NOPE',      'Ohm', 0, 'Spare',       NULL);
INSERT INTO "ComponentDescriptions" ("RefDes", "description") VALUES ('C1', 'X2 Capacitor'), ('ZZ', 'Orphan');
)SQL";

struct Tools {
  explicit Tools(const QString& path, int target = 1) {
    db.setMessenger(&m);
    opened = db.open(path);
    selection = std::make_unique<catalogue::SelectionState>(&db, &forms, &m);
    selection->setCurrentTarget(target);
    tools = std::make_unique<DebugUtils>(nullptr, &db, &m, selection.get(), &state);
  }
  // Runs a test as the window's user does and answers the trace's lines.
  QStringList run(int test, bool errorsOnly = true) {
    tools->testSelected(test);
    tools->form().check("FindComponentErrors")->setValue(errorsOnly ? 1 : 0);
    tools->startCheck();
    return tools->trace().lines();
  }
  test::ScriptedMessenger m;
  FormRegistry forms{&m};
  Database db;
  bool opened = false;
  TraceState state;
  std::unique_ptr<catalogue::SelectionState> selection;
  std::unique_ptr<DebugUtils> tools;
};

int countOf(const QStringList& lines, const QString& text) { return static_cast<int>(lines.count(text)); }

}  // namespace

TEST(DebugUtils, LoadingListsTablesAndSortedDesignatorsAndReportsEmptyOnes) {
  test::FixtureDb fx(kFaultsSql);
  Tools t(fx.path());
  ASSERT_TRUE(t.opened);
  t.tools->show();
  EXPECT_EQ(t.tools->form().caption(), "Orvane Development Tools");
  EXPECT_EQ(t.tools->bomTables(), QStringList{"BOM:QL4010"});
  EXPECT_EQ(t.tools->referenceDesignators(), (QStringList{"C1", "D1", "D2", "NOPE", "RT", "U1"}));
  // Records counted from 1 in stored order: the empty designator, the empty item.
  EXPECT_EQ(t.m.texts(), (QStringList{"ERROR: BOM Record 2 of table BOM:QL4010 has missing reference designator field",
                                      "ERROR: BOM Record 3 of table BOM:QL4010 has missing reference designator field"}));

  // "Check component use" shows its frame and lists the designators.
  t.tools->testSelected(DebugUtils::CheckUsage);
  const ComboModel* selector = t.tools->form().combo("ComponentSelector");
  EXPECT_TRUE(selector->isVisible());
  EXPECT_EQ(selector->items(), (QStringList{"All Reference Designators", "C1", "D1", "D2", "NOPE", "RT", "U1"}));
  EXPECT_GT(t.tools->form().geometry().height, DebugUtils::kHeightAlone);
  t.tools->testSelected(DebugUtils::CheckDescriptions);
  EXPECT_FALSE(selector->isVisible());
  EXPECT_EQ(t.tools->form().geometry().height, DebugUtils::kHeightAlone);
}

TEST(DebugUtils, DescriptionCheckFindsEachFaultOnce) {
  test::FixtureDb fx(kFaultsSql);
  Tools t(fx.path());
  t.tools->load();
  t.m.clear();
  const QStringList lines = t.run(DebugUtils::CheckDescriptions);
  const QString row = "WARNING: BOM Record %1 of table BOM:QL4010 : %2(Stage '%3', RefDes '%4')";
  // Read by stage: CFSLCM, ICQL4010 (U1, RT), INAC1 (C1, '', D1/D2), XXSPARE.
  const QStringList expected[] = {
      {row.arg(2).arg("Fixed item has no value", "ICQL4010", "U1")},
      {row.arg(2).arg("Item has no value unit specified", "ICQL4010", "U1")},
      {row.arg(3).arg("Item has no description and none found in the ComponentDescriptions table", "ICQL4010", "RT")},
      {"WARNING: Component 'ZZ' has a ComponentDescription but is not found in the BOM"},
      {"2 component descriptions found"},
      {"BOM has 6 unique components specified in 7 Records"},
  };
  for (const QStringList& e : expected) EXPECT_EQ(countOf(lines, e[0]), 1) << (e[0] + "\n" + lines.join("\n")).toStdString();
  EXPECT_EQ(lines.filter("WARNING: BOM Record").size(), 3) << lines.join("\n").toStdString();
  // Only the designator faults are shown; C1 has its description row.
  EXPECT_EQ(t.m.texts(), (QStringList{"ERROR: BOM Record 5 of table BOM:QL4010 has missing reference designator field",
                                      "ERROR: BOM Record 6 of table BOM:QL4010 has missing reference designator field"}));
}

TEST(DebugUtils, UsageCheckFindsUnusedAndDoublyUsedDesignators) {
  test::FixtureDb fx(kFaultsSql);
  Tools t(fx.path());
  t.tools->load();
  const QStringList lines = t.run(DebugUtils::CheckUsage);
  EXPECT_EQ(lines.filter(">>> ERROR").size(), 3) << lines.join("\n").toStdString();
  EXPECT_EQ(countOf(lines, ">>> ERROR : Component NOPE is NOT referenced by any stage for any IC"), 1);
  // Both ICs read the table; the last IC counts too.
  EXPECT_EQ(countOf(lines, ">>> ERROR : Component C1 is referenced multiple times for IC QL4020"), 1);
  EXPECT_EQ(countOf(lines, ">>> ERROR : Component C1 is referenced multiple times for IC QL4010"), 1);
  EXPECT_TRUE(lines.filter("... [").isEmpty());  // errors only: no usage lines
  EXPECT_TRUE(lines.filter("No errors found").isEmpty());

  // One designator with its usage lines.
  t.tools->testSelected(DebugUtils::CheckUsage);
  t.tools->form().combo("ComponentSelector")->setListIndex(5);  // RT
  t.tools->form().check("FindComponentErrors")->setValue(0);
  t.tools->startCheck();
  const QStringList one = t.tools->trace().lines();
  EXPECT_EQ(one.filter("Component : ").size(), 1);
  EXPECT_EQ(countOf(one, "... [QL4010] (BOM:QL4010) ICQL4010"), 1) << one.join("\n").toStdString();
  EXPECT_TRUE(one.filter(">>> ERROR").isEmpty());
  EXPECT_EQ(one.last(), "No errors found in the use of 1 component");
}

TEST(DebugUtils, RefusalsAndAMissingDescriptionTable) {
  test::FixtureDb fx(QString(kFaultsSql) + "DROP TABLE \"ComponentDescriptions\";");
  Tools t(fx.path());
  t.tools->load();
  t.m.clear();
  t.tools->startCheck();  // no test chosen
  t.tools->testSelected(DebugUtils::CheckUsage);
  t.tools->form().check("FindComponentErrors")->setValue(0);
  t.tools->startCheck();  // no designator chosen
  t.run(DebugUtils::CheckDescriptions);
  EXPECT_EQ(t.m.texts(), (QStringList{"You must select a valid test",
                                      "You must select a valid reference designator to check",
                                      "ERROR: Could not find component descriptions in database"}));
  EXPECT_TRUE(t.tools->form().control("CommandStartCheck")->isEnabled());
}

TEST(DebugUtils, TheShippedDatabaseHasNoFaultForAnyIc) {
  for (int target = 0; target < 10; ++target) {
    Tools t(test::FixtureDb::shippedDbPath(), target);
    ASSERT_TRUE(t.opened);
    t.tools->load();
    const QString ic = t.selection->targetInfo(InfoTarget).toTextOrEmpty();
    // Parts valued by a name (ICs, transistors, wound parts) carry no unit;
    // every other finding is a fault.
    QStringList faults = t.run(DebugUtils::CheckDescriptions);
    // A fixed part whose row's generator code writes its value has one.
    QStringList generated;
    const auto scripted = t.db.selectQuiet(SqlStatement(
        QString(R"(SELECT "RefDes" FROM "BOM:%1" WHERE TRIM(COALESCE("GeneratorCode", '')) <> '')").arg(ic)));
    ASSERT_TRUE(scripted.has_value());
    for (int r = 0; r < scripted->recordCount(); ++r) generated << "RefDes '" + scripted->cell(r, 0).toString() + "'";
    faults.removeIf([&generated](const QString& l) {
      const bool written = l.contains("Fixed item has no value") &&
                           std::any_of(generated.begin(), generated.end(), [&l](const QString& g) { return l.contains(g); });
      return !(l.startsWith("ERROR") || l.startsWith("WARNING: BOM Record")) || l.contains("no value unit specified") ||
             written;
    });
    EXPECT_TRUE(faults.isEmpty()) << ic.toStdString() << "\n" << faults.join("\n").toStdString();
    const QStringList usage = t.run(DebugUtils::CheckUsage);
    EXPECT_TRUE(usage.filter(">>> ERROR").isEmpty()) << ic.toStdString() << "\n"
                                                     << usage.filter(">>> ERROR").join("\n").toStdString();
    // Errors only, and none: the trace says so rather than showing only its heading.
    EXPECT_EQ(usage.last(), QString("No errors found in the use of %1 components")
                                .arg(t.tools->referenceDesignators().size()));
    EXPECT_TRUE(t.m.shown().empty()) << ic.toStdString() << ": " << t.m.texts().join("\n").toStdString();
  }
}
