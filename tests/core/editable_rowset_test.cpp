#include <gtest/gtest.h>

#include "core/db/database.h"
#include "core/db/editable_rowset.h"
#include "fixture_db.h"

using namespace orv;

namespace {

// Two catalogue cores and three user cores, stored out of winding-area order.
const char* kCores = R"(
INSERT INTO "INDUCTOR:Core Types" ("Core Size", "Winding Area", "UserData", "Include") VALUES
  ('EF16', 20, 0, 1), ('U30', 90, 1, 1), ('EE19', 30, 0, 1), ('O''Brien', 50, 1, 1), ('U10', 10, 1, 1);
INSERT INTO "DATA:LAMP" ("ID", "Name", "UserData") VALUES (100001, 'Mine', 1);
)";

using Source = EditableRowSet::Source;

QStringList names(EditableRowSet& rs, const char* col = "Core Size") {
  QStringList out;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(col).toString();
  return out;
}

QStringList stored(Database& db) {
  QStringList out;
  auto rs = db.select(SqlStatement(R"(SELECT "Core Size" FROM "INDUCTOR:Core Types" ORDER BY rowid)"),
                      Database::EmptyIs::Success);
  for (const auto& r : rs->rows()) out << r[0].toString();
  return out;
}

class EditableRowSetTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(db.open(fx.path())); }
  test::FixtureDb fx{kCores};
  Database db;
};

}  // namespace

TEST_F(EditableRowSetTest, SourceSelectsOrdersAndSearchesWithBoundValues) {
  EditableRowSet user(db, {"INDUCTOR:Core Types", Source::Rows::UserRowsOnly, "winding area"});
  ASSERT_TRUE(user.requery()) << user.lastError().toStdString();
  EXPECT_EQ(names(user), (QStringList{"U10", "O'Brien", "U30"}));

  EditableRowSet found(db, {"INDUCTOR:Core Types", Source::Rows::UserRowsOnly, "", "Core Size", "O'Brien"});
  ASSERT_TRUE(found.requery());
  EXPECT_EQ(names(found), QStringList{"O'Brien"});

  EditableRowSet all(db, {"INDUCTOR:Core Types"});
  ASSERT_TRUE(all.requery());
  EXPECT_EQ(names(all), (QStringList{"EF16", "U30", "EE19", "O'Brien", "U10"}));  // stored order
}

TEST_F(EditableRowSetTest, BadSourcesFailWithoutRunningSql) {
  struct Case {
    Source src;
    const char* why;
  } cases[] = {
      {{"No Such Table"}, "table"},
      {{"INDUCTOR:Core Types", Source::Rows::All, "Winding Area; DROP TABLE web"}, "order column"},
      {{"INDUCTOR:Core Types", Source::Rows::All, "", "nope", 1}, "search column"},
      {{"web", Source::Rows::UserRowsOnly}, "no UserData column"},
  };
  for (auto& c : cases) {
    EditableRowSet rs(db, c.src);
    EXPECT_FALSE(rs.requery()) << c.why;
    EXPECT_EQ(rs.recordCount(), 0) << c.why;
    EXPECT_FALSE(rs.lastError().isEmpty()) << c.why;
  }
  EXPECT_TRUE(db.tableExists("web"));
}

TEST_F(EditableRowSetTest, EditsAreBufferedUntilUpdateAndWriteOnlyTheirRow) {
  EditableRowSet rs(db, {"INDUCTOR:Core Types", Source::Rows::UserRowsOnly, "Winding Area"});
  ASSERT_TRUE(rs.requery());
  rs.moveTo(1);  // O'Brien
  ASSERT_TRUE(rs.setValue("Core Size", "U20"));
  EXPECT_EQ(rs.editMode(), EditableRowSet::EditMode::Editing);
  EXPECT_EQ(rs.value("Core Size").toString(), "U20");
  EXPECT_EQ(stored(db)[3], "O'Brien");
  rs.cancelUpdate();
  EXPECT_EQ(rs.value("Core Size").toString(), "O'Brien");

  rs.setValue("Core Size", "U20");
  rs.setValue("Winding Area", "55.5");  // typed text, stored as a number
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  EXPECT_EQ(stored(db), (QStringList{"EF16", "U30", "EE19", "U20", "U10"}));
  EXPECT_EQ(rs.value("Winding Area").typeId(), QMetaType::Double);

  rs.setValue("Core Size", "lost");
  rs.moveNext();  // moving drops unsaved edits
  EXPECT_EQ(stored(db)[3], "U20");
}

TEST_F(EditableRowSetTest, AddNewInsertsAndReadsDefaultsBack) {
  EditableRowSet rs(db, {"INDUCTOR:Core Types", Source::Rows::UserRowsOnly});
  ASSERT_TRUE(rs.requery());
  rs.addNew();
  EXPECT_EQ(rs.rowId(), -1);
  rs.setValue("Core Size", "Custom");
  rs.setValue("UserData", 1);
  ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
  EXPECT_EQ(rs.recordCount(), 4);
  EXPECT_EQ(rs.absolutePosition(), 3);
  EXPECT_GT(rs.rowId(), 0);
  EXPECT_EQ(rs.value("Include").toInt(), 0);  // the column default
  EXPECT_EQ(stored(db).last(), "Custom");

  rs.addNew();
  rs.cancelUpdate();
  EXPECT_EQ(rs.value("Core Size").toString(), "Custom");
}

TEST_F(EditableRowSetTest, DuplicateKeyIsToldAndTheEditStaysPending) {
  EditableRowSet rs(db, {"DATA:LAMP", Source::Rows::UserRowsOnly});
  ASSERT_TRUE(rs.requery());
  rs.addNew();
  rs.setValue("ID", 100001);
  rs.setValue("UserData", 1);
  EXPECT_FALSE(rs.update());
  EXPECT_TRUE(rs.lastErrorWasDuplicate());
  EXPECT_EQ(rs.editMode(), EditableRowSet::EditMode::AddNew);
  rs.setValue("ID", 100002);
  EXPECT_TRUE(rs.update());
  EXPECT_FALSE(rs.lastErrorWasDuplicate());

  rs.moveFirst();
  rs.setValue("UserData", 5);  // breaks the yes/no rule: a failure, not a duplicate
  EXPECT_FALSE(rs.update());
  EXPECT_FALSE(rs.lastErrorWasDuplicate());
}

TEST_F(EditableRowSetTest, RemoveDeletesByRowidAndRequeryKeepsThePlace) {
  EditableRowSet rs(db, {"INDUCTOR:Core Types", Source::Rows::UserRowsOnly, "Winding Area"});
  ASSERT_TRUE(rs.requery());
  rs.moveTo(1);
  ASSERT_TRUE(rs.remove());
  EXPECT_EQ(rs.value("Core Size").toString(), "U30");  // the row that followed
  EXPECT_EQ(stored(db), (QStringList{"EF16", "U30", "EE19", "U10"}));
  ASSERT_TRUE(rs.remove());
  EXPECT_EQ(rs.absolutePosition(), 0);  // the last row went: now on the new last row

  db.exec(SqlStatement(R"(INSERT INTO "INDUCTOR:Core Types" ("Core Size", "Winding Area", "UserData") VALUES ('U5', 5, 1))"));
  ASSERT_TRUE(rs.requery());
  EXPECT_EQ(names(rs), (QStringList{"U5", "U10"}));
  rs.moveLast();
  ASSERT_TRUE(rs.requery());
  EXPECT_EQ(rs.value("Core Size").toString(), "U10");
}
