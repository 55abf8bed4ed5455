#include "magnetics/edit_user_data_screen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

#include "core/db/database.h"
#include "fixture_db.h"
#include "qstring_print.h"
#include "scripted_messenger.h"

using namespace orv;
using magnetics::EditUserDataScreen;

namespace {

const char* kRows = R"(
INSERT INTO "DATA:LAMP" ("ID", "Name", "UserData", "RecordType", "Group", "Compact Yes/No", "Has RDC Yes/No")
  VALUES (41, 'T5 28W', 0, 2, 1, 'Linear', 'No'), (900, 'Old bench lamp', 1, 2, 9, 'CFL', 'Yes');
INSERT INTO "INDUCTOR:Core Types" ("Core Size", "Winding Area", "UserData", "Include") VALUES ('EF25', 50, 0, 1);
)";

class EditUserDataScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.open(fx.path()));
    screen.hooks().reinitialiseDesigners = [this] { ++designerReloads; };
    screen.hooks().unloadItemBrowser = [this] { ++browserUnloads; };
  }
  QVariantList row(const char* sql) {
    auto rs = db.select(SqlStatement(sql));
    return rs ? QVariantList(rs->rows().front().begin(), rs->rows().front().end()) : QVariantList();
  }
  test::FixtureDb fx{kRows};
  Database db;
  test::ScriptedMessenger m;
  EditUserDataScreen screen{&db, &m, nullptr};
  int designerReloads = 0, browserUnloads = 0;
};

TEST_F(EditUserDataScreenTest, ANewLampIsNumberedAboveEveryLampAndListedInTheUserGroup) {
  screen.initialiseLamp();
  EXPECT_EQ(screen.caption(), "User Lamps");
  EXPECT_TRUE(screen.isVisible());
  TableEditor& ed = screen.editor();
  EXPECT_EQ(ed.recordList(), QStringList{"Old bench lamp"});
  ed.newRecord();
  EXPECT_EQ(ed.getFieldValue("Compact Yes/No").toString(), "CFL");
  EXPECT_EQ(ed.getFieldValue("Has RDC").toString(), "No");
  ed.setFieldValue("Name", "Bench T8 36W 'mine' 100%");
  ed.setFieldValue("Run Lamp Power (W)", "32");
  ed.choosePulldown(16, 1);  // Has RDC: Yes
  ed.save();
  ASSERT_TRUE(m.shown().empty()) << m.texts().join("\n").toStdString();
  const QVariantList r = row(R"sql(SELECT "ID", "Group", "RecordType", "UserData", "Include", "Run Lamp Power (W)",
                                "Has RDC Yes/No" FROM "DATA:LAMP" WHERE "Name" = 'Bench T8 36W ''mine'' 100%')sql");
  ASSERT_EQ(r.size(), 7);
  EXPECT_EQ(r[0].toInt(), 901);
  EXPECT_EQ(r[1].toInt(), 9);
  EXPECT_EQ(r[2].toInt(), 2);
  EXPECT_EQ(r[3].toInt(), 1);
  EXPECT_EQ(r[4].toInt(), 1);
  EXPECT_EQ(r[5].toString(), "32");
  EXPECT_EQ(r[6].toString(), "Yes");
  EXPECT_EQ(browserUnloads, 1);
  EXPECT_EQ(designerReloads, 0);
}

// A new lamp took the largest ID + 1, so the ID of the lamp deleted last
// went to the next one made: a project that named the deleted lamp opened
// the new one in its place. An ID is handed out once; the highest one is
// kept in the database and a save that fails hands out nothing.
TEST_F(EditUserDataScreenTest, TheIdOfADeletedLampIsNeverHandedOutAgain) {
  screen.initialiseLamp();
  TableEditor& ed = screen.editor();
  auto make = [&](const QString& name) {
    ed.newRecord();
    ed.setFieldValue("Name", name);
    ed.save();
    auto rs = db.select(SqlStatement(R"(SELECT "ID" FROM "DATA:LAMP" WHERE "Name" = ?)", {name}));
    return rs && rs->recordCount() == 1 ? rs->cell(0, 0).toLongLong() : -1;
  };
  EXPECT_EQ(make("First"), 901);
  m.answer(msg::Yes);  // delete it
  ed.deleteRecord();
  ASSERT_FALSE(db.select(SqlStatement(R"(SELECT 1 FROM "DATA:LAMP" WHERE "ID" = 901)"), Database::EmptyIs::Success)
                   ->recordCount());
  EXPECT_EQ(make("Second"), 902);
  // A save the database refuses (a name stored twice) hands out no ID.
  ASSERT_GE(db.exec(SqlStatement(R"(CREATE UNIQUE INDEX "one name" ON "DATA:LAMP" ("Name"))")), 0);
  EXPECT_EQ(make("Second"), 902);
  EXPECT_TRUE(m.saw("duplicate value")) << m.texts().join("\n").toStdString();
  m.answer(msg::No);  // the refused record goes without being saved
  EXPECT_EQ(make("Third"), 903);
}

TEST_F(EditUserDataScreenTest, ANewCoreGetsOnlyTheUserMarksAndReloadsTheDesigners) {
  screen.initialiseInductor();
  EXPECT_EQ(screen.caption(), "User Core Types");
  EXPECT_EQ(screen.geometry().height, EditUserDataScreen::kCoreWindowHeight);
  TableEditor& ed = screen.editor();
  EXPECT_EQ(ed.recordCountText(), "No Records");  // catalogue cores are not the user's
  ed.newRecord();
  const char* values[] = {"E30/15/7", "67", "60", "1.12", "80", "2", "8"};
  for (int i = 0; i < 7; ++i) ed.typeText(i, values[i]);
  ed.save();
  ASSERT_TRUE(m.shown().empty()) << m.texts().join("\n").toStdString();
  const QVariantList r = row(R"(SELECT "UserData", "Include", "Winding Area" FROM "INDUCTOR:Core Types"
                                WHERE "Core Size" = 'E30/15/7')");
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0].toInt(), 1);
  EXPECT_EQ(r[1].toInt(), 1);
  EXPECT_DOUBLE_EQ(r[2].toDouble(), 80.0);  // typed text, stored as a number by the column
  EXPECT_EQ(designerReloads, 1);
  m.rule("Are you sure", msg::Yes);
  ed.deleteRecord();
  EXPECT_EQ(designerReloads, 2);
}

// Delete while a new record is typed is about that new record, not about
// the stored one shown before New (still the record set's current row): the
// stored rows stay, in the list and on disk, the new record is dropped and
// the record shown before comes back (or the empty page). No keeps typing;
// an untouched new record has nothing to lose and goes without a question.
TEST_F(EditUserDataScreenTest, DeleteWhileANewRecordIsTypedDropsItAndKeepsEveryStoredRecord) {
  ASSERT_TRUE(db.execScript(R"(INSERT INTO "DATA:LAMP" ("ID", "Name", "UserData", "RecordType", "Group",
    "Compact Yes/No", "Has RDC Yes/No") VALUES (901, 'Second bench lamp', 1, 2, 9, 'Linear', 'No');)"));
  const QStringList both{"Old bench lamp", "Second bench lamp"};
  auto storedUserRows = [this](const char* sql) {
    QStringList out;
    auto rs = db.select(SqlStatement(sql), Database::EmptyIs::Success);
    if (rs)
      for (const auto& r : rs->rows()) out << r[0].toString();
    return out;
  };
  const char* lampsSql = R"(SELECT "Name" FROM "DATA:LAMP" WHERE "UserData" <> 0 ORDER BY "Name")";
  const char* coresSql = R"(SELECT "Core Size" FROM "INDUCTOR:Core Types" WHERE "UserData" <> 0)";
  struct Case {
    const char* how;
    bool cores;         // the core page, which holds no user core
    const char* typed;  // into the first field; nullptr: untouched
    int answer;         // to "Are you sure ...", 0: not asked
    bool staysNew;
    const char* shown;  // the first field afterwards
    const char* count;
  } cases[] = {
      {"typed, deleted", false, "Bench T8 36W", msg::Yes, false, "Second bench lamp", "2 of 2"},
      {"typed, not deleted", false, "Bench T8 36W", msg::No, true, "Bench T8 36W", "New Record"},
      {"untouched", false, nullptr, 0, false, "Second bench lamp", "2 of 2"},
      {"typed on the empty core page", true, "E30/15/7", msg::Yes, false, "", "No Records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    m.clear();
    browserUnloads = designerReloads = 0;
    if (c.cores)
      screen.initialiseInductor();
    else
      screen.initialiseLamp();
    TableEditor& ed = screen.editor();
    if (!c.cores) {
      ASSERT_EQ(ed.recordList(), both);
      ed.chooseListEntry(1);
    }
    ed.newRecord();
    EXPECT_TRUE(ed.deleteEnabled());
    if (c.typed) ed.typeText(0, c.typed);
    if (c.answer) m.answer(c.answer);  // an unexpected question fails the test
    ed.deleteRecord();
    EXPECT_EQ(m.count("Are you sure you wish to delete this Record ?"), c.answer ? 1 : 0);
    EXPECT_EQ(storedUserRows(lampsSql), both);
    EXPECT_TRUE(storedUserRows(coresSql).isEmpty());
    EXPECT_EQ(ed.recordList(), c.cores ? QStringList() : both);
    EXPECT_EQ(ed.isNewRecord(), c.staysNew);
    EXPECT_EQ(ed.rows()[0].text, QString(c.shown));
    EXPECT_EQ(ed.recordCountText(), QString(c.count));
    EXPECT_EQ(browserUnloads + designerReloads, 0);  // nothing stored changed
    if (c.staysNew) continue;
    EXPECT_FALSE(ed.saveEnabled());
    EXPECT_TRUE(ed.recordSetOKToProceed());  // nothing left to ask about
    EXPECT_EQ(ed.listSelection(), c.cores ? -1 : 1);
    EXPECT_EQ(ed.dataFrameEnabled(), !c.cores);
    EXPECT_EQ(ed.deleteEnabled(), !c.cores);
  }
}

// Every row of a page lies inside the editor's data frame, whichever page
// was open before.
TEST_F(EditUserDataScreenTest, EveryRowOfEitherPageIsInsideTheDataFrame) {
  const std::vector<std::pair<const char*, EditUserDataScreen::Mode>> order = {
      {"lamps", EditUserDataScreen::Mode::Lamps}, {"cores", EditUserDataScreen::Mode::Cores},
      {"lamps after cores", EditUserDataScreen::Mode::Lamps}, {"cores after lamps", EditUserDataScreen::Mode::Cores}};
  for (const auto& [what, mode] : order) {
    SCOPED_TRACE(what);
    if (mode == EditUserDataScreen::Mode::Lamps)
      screen.initialiseLamp();
    else
      screen.initialiseInductor();
    const TableEditor& ed = screen.editor();
    ASSERT_EQ(ed.rows().size(), mode == EditUserDataScreen::Mode::Lamps ? 17u : 7u);
    for (int i = 0; i < static_cast<int>(ed.rows().size()); ++i) {
      const auto box = ed.valueBox(i);
      EXPECT_LE(box.top + box.height, ed.dataFrame().height) << ed.fields()[static_cast<size_t>(i)].label.toStdString();
    }
    EXPECT_LE(ed.height(), screen.geometry().height);
  }
}

TEST_F(EditUserDataScreenTest, ClosingAsksAboutUnsavedChanges) {
  screen.initialiseLamp();
  screen.editor().typeText(1, "changed");
  m.answer(msg::Cancel);
  EXPECT_FALSE(screen.queryClose());
  m.answer(msg::No);
  EXPECT_TRUE(screen.queryClose());
}

// What a Save refuses and how the numbers it takes are stored. A core with
// Le "abc" used to be stored as text and stopped every design after it.
TEST_F(EditUserDataScreenTest, SaveRefusesWhatIsNoNumberOfItsRangeAndStoresNumbersAsNumbers) {
  const char* good[] = {"E30/15/7", "67", "60", "1.12", "80", "2", "8"};
  struct Case {
    int field;
    QString typed;
    const char* message;
  };
  const Case cores[] = {
      {1, "abc", "Field 'Le Value' must be a number greater than 0, not \"abc\", Changes have not been saved"},
      {5, "-1", "Field 'Max Allowable Gap' must be a number greater than 0, not \"-1\""},
      {2, "28,5", "Field 'Ae Value' must be a number greater than 0, not \"28,5\""},
      {3, "1e400", "Field 'Core Factor' must be a number greater than 0"},
      {6, "8.5", "Field 'No. of Pins on Former' must be a whole number greater than 0, not \"8.5\""},
      {0, "two\r\nlines", "Field 'Core Description' holds a control character"},
      {0, QString("a") + QChar(0) + "b", "Field 'Core Description' holds a control character"},
  };
  // A refused record stays changed: moving on to the next one drops it.
  m.rule("has been modified", msg::No);
  screen.initialiseInductor();
  TableEditor& ed = screen.editor();
  for (const Case& c : cores) {
    SCOPED_TRACE(c.typed.toStdString());
    ed.newRecord();
    for (int i = 0; i < 7; ++i) ed.typeText(i, good[i]);
    ed.typeText(c.field, c.typed);
    m.clear();
    ed.save();
    ASSERT_EQ(m.shown().size(), 1u);
    EXPECT_TRUE(m.shown()[0].text.startsWith(c.message)) << m.shown()[0].text.toStdString();
    EXPECT_EQ(row(R"(SELECT COUNT(*) FROM "INDUCTOR:Core Types" WHERE "UserData" <> 0)").value(0).toInt(), 0);
  }
  ed.newRecord();
  for (int i = 0; i < 7; ++i) ed.typeText(i, good[i]);
  ed.typeText(3, " 1.12e0 ");
  m.clear();
  ed.save();
  ASSERT_TRUE(m.shown().empty()) << m.texts().join("\n").toStdString();
  const QVariantList r = row(R"(SELECT typeof("Le Value"), typeof("Core Factor"), "Core Factor",
                                typeof("Number of Pins on Former") FROM "INDUCTOR:Core Types" WHERE "UserData" <> 0)");
  ASSERT_EQ(r.size(), 4);
  EXPECT_EQ(r[0].toString(), "real");
  EXPECT_EQ(r[1].toString(), "real");
  EXPECT_DOUBLE_EQ(r[2].toDouble(), 1.12);
  EXPECT_EQ(r[3].toString(), "integer");

  // Lamps: every number column refuses the same texts; a data statement and
  // an empty cell stay allowed.
  screen.initialiseLamp();
  TableEditor& lamps = screen.editor();
  for (const char* typed : {"abc", "1e400", "NaN", "inf", "28,5", "&H10", "-28", "0"}) {
    SCOPED_TRACE(typed);
    lamps.newRecord();
    lamps.setFieldValue("Name", "Bench lamp");
    lamps.setFieldValue("Run Lamp Power (W)", typed);
    m.clear();
    lamps.save();
    ASSERT_EQ(m.shown().size(), 1u);
    EXPECT_TRUE(m.shown()[0].text.startsWith(
        "Field 'Run Lamp Power (W)' must be a number greater than 0 and at most 10000, not \"" + QString(typed) + "\""))
        << m.shown()[0].text.toStdString();
  }
  lamps.newRecord();
  lamps.setFieldValue("Name", "Bench lamp");
  lamps.setFieldValue("Max (%)", "101");
  m.clear();
  lamps.save();
  EXPECT_TRUE(m.saw("Field 'Max (%)' must be a number from 0 to 100, not \"101\""));
  lamps.newRecord();
  lamps.setFieldValue("Name", "Bench lamp");
  lamps.setFieldValue("Run Lamp Power (W)", " 28.5 ");
  lamps.setFieldValue("Run Lamp Voltage (VPk)", "$100, 120 if config is \"DLSCM\"");
  m.clear();
  lamps.save();
  ASSERT_TRUE(m.shown().empty()) << m.texts().join("\n").toStdString();
  const QVariantList l = row(R"sql(SELECT "Run Lamp Power (W)", "Run Lamp Voltage (VPk)", "Preheat Current (A)"
                                FROM "DATA:LAMP" WHERE "Name" = 'Bench lamp')sql");
  ASSERT_EQ(l.size(), 3);
  EXPECT_EQ(l[0].toString(), "28.5");
  EXPECT_EQ(l[1].toString(), "$100, 120 if config is \"DLSCM\"");
  EXPECT_EQ(l[2].toString(), "");
}

// A figure is checked at Save as the design reads it: each value of a data
// statement ("$abc" and "$1e400" were stored unread and stopped Design
// Ballast), and the number in single precision (1e-46 W is 0 there) within
// the field's range (3.4E+38 W passed and ended in "No solution found").
TEST_F(EditUserDataScreenTest, SaveReadsEachFigureAsTheDesignWill) {
  struct Case {
    const char* field;
    const char* typed;
    const char* message;  // "" when it is stored
  };
  const Case lamps[] = {
      {"Run Lamp Power (W)", "$abc",
       "Field 'Run Lamp Power (W)' must be a number greater than 0 and at most 10000, not \"abc\" (a value of its data "
       "statement), Changes have not been saved"},
      {"Run Lamp Power (W)", "$1e400", "not \"1e400\" (a value of its data statement)"},
      {"Run Lamp Voltage (VPk)", "$100, abc if config is \"DLSCM\"",
       "Field 'Run Lamp Voltage (VPk)' must be a number greater than 0 and at most 100000, not \"abc\" (a value"},
      {"Run Lamp Voltage (VPk)", "$100, 120 if config", "Field 'Run Lamp Voltage (VPk)' holds a data statement that "
                                                         "cannot be read (Error : "},
      {"Run Lamp Voltage (VPk)", "$", "holds a data statement that cannot be read (Error : Missing Value In Data"},
      {"Run Lamp Power (W)", "1e-46",
       "Field 'Run Lamp Power (W)' must be a number greater than 0 and at most 10000, not \"1e-46\", which is 0 in "
       "single precision, Changes have not been saved"},
      {"Preheat Current (A)", "1e-40", "not \"1e-40\", which is too small for single precision"},
      {"Run Lamp Power (W)", "3.4028234e38", "Field 'Run Lamp Power (W)' must be a number greater than 0 and at most 10000, not \"3.4028234e38\", Changes"},
      {"Preheat Time (Sec)", "61", "Field 'Preheat Time (Sec)' must be a number greater than 0 and at most 60"},
      {"Min (%)", "1e-46", ""},  // 0 % is a minimum of its own
      {"Run Lamp Power (W)", "10000", ""},
      {"Run Lamp Voltage (VPk)", " $100, 120 if target is \"QL4010\" ", ""},
  };
  m.rule("has been modified", msg::No);
  screen.initialiseLamp();
  TableEditor& ed = screen.editor();
  int stored = 0;
  for (const Case& c : lamps) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.typed);
    ed.newRecord();
    ed.setFieldValue("Name", QStringLiteral("Bench lamp %1").arg(stored));
    ed.setFieldValue(c.field, c.typed);
    m.clear();
    ed.save();
    const QString counted = QStringLiteral("SELECT COUNT(*) FROM \"DATA:LAMP\" WHERE \"UserData\" <> 0");
    if (*c.message == '\0') {
      EXPECT_TRUE(m.shown().empty()) << m.texts().join("\n").toStdString();
      ++stored;
    } else {
      ASSERT_EQ(m.shown().size(), 1u);
      EXPECT_TRUE(m.shown()[0].text.contains(QLatin1String(c.message))) << m.shown()[0].text.toStdString();
    }
    // The old bench lamp and what was stored.
    EXPECT_EQ(row(counted.toUtf8().constData()).value(0).toInt(), 1 + stored);
  }
  const QVariantList l = row(R"sql(SELECT "Run Lamp Voltage (VPk)" FROM "DATA:LAMP" WHERE "Name" = 'Bench lamp 2')sql");
  ASSERT_EQ(l.size(), 1);
  EXPECT_EQ(l[0].toString(), "$100, 120 if target is \"QL4010\"");

  // A core's figures are read in single precision too.
  screen.initialiseInductor();
  const char* good[] = {"E30/15/7", "67", "60", "1.12", "80", "2", "8"};
  ed.newRecord();
  for (int i = 0; i < 7; ++i) ed.typeText(i, good[i]);
  ed.typeText(1, "1e-46");
  m.clear();
  ed.save();
  EXPECT_TRUE(m.saw("Field 'Le Value' must be a number greater than 0, not \"1e-46\", which is 0 in single precision"))
      << m.texts().join("\n").toStdString();
}

// A save while another program holds the database says so, instead of
// "no free lamp ID could be found".
TEST_F(EditUserDataScreenTest, ASaveWhileTheDatabaseIsLockedSaysItIsInUse) {
  screen.initialiseLamp();
  TableEditor& ed = screen.editor();
  ed.newRecord();
  ed.setFieldValue("Name", "Bench lamp");
  QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
  {
    other.setDatabaseName(fx.path());
    ASSERT_TRUE(other.open());
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ed.save();
    EXPECT_TRUE(m.saw(TableEditor::kDatabaseInUse)) << m.texts().join("\n").toStdString();
    EXPECT_FALSE(m.saw("no free lamp ID"));
    q.exec(QStringLiteral("ROLLBACK"));
    other.close();
  }
  other = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("locker"));
}

// Another copy of the program that installed a new database in the place
// of the open one had every later save end in "attempt to write a readonly
// database": the save names the file, says what happened and what to do.
TEST_F(EditUserDataScreenTest, ASaveAfterTheDatabaseWasReplacedSaysSoAndWhatToDo) {
  screen.initialiseLamp();
  TableEditor& ed = screen.editor();
  ed.newRecord();
  ed.setFieldValue("Name", "Bench lamp");
  const QString installed = fx.path() + ".new";
  ASSERT_TRUE(QFile::copy(fx.path(), installed));
  ASSERT_EQ(::rename(QFile::encodeName(installed).constData(), QFile::encodeName(fx.path()).constData()), 0);
  ed.save();
  EXPECT_TRUE(m.saw("This record could not be saved.¬¬Error: The database '" + QDir::toNativeSeparators(fx.path()) +
                    "' was replaced while Orvane had it open (another copy of Orvane installed a new one there); "
                    "nothing was saved. End Orvane and start it again, then make the change again"))
      << m.texts().join("\n").toStdString();
  EXPECT_EQ(ed.getFieldValue("Name").toString(), "Bench lamp");
  QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
  {
    other.setDatabaseName(fx.path());
    ASSERT_TRUE(other.open());
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec(QStringLiteral(R"(SELECT COUNT(*) FROM "DATA:LAMP" WHERE "Name" = 'Bench lamp')")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    other.close();
  }
  other = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("reader"));
}

}  // namespace
