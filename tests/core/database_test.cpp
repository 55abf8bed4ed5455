#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "core/db/database.h"
#include "fixture_db.h"
#include "scripted_messenger.h"

using namespace orv;

namespace {
const char* kRows = R"(
CREATE TABLE "T:Numbers" ("ID" INTEGER, "Code" INTEGER, "Name" TEXT COLLATE NOCASE);
INSERT INTO "T:Numbers" VALUES (41, 1, 'a;b'), (7, 2, 'O''Brien'), (3, 4, NULL);
CREATE TABLE "Empty" ("ID" INTEGER, "Code" INTEGER);
)";
}

TEST(Database, OpenMissingFileFailsAndCreatesNothing) {
  QTemporaryDir dir;
  Database db;
  const QString missing = dir.filePath("nope.db");
  EXPECT_FALSE(db.open(missing));
  EXPECT_FALSE(db.isConnected());
  EXPECT_FALSE(QFile::exists(missing));
  test::FixtureDb fx(kRows, false);
  EXPECT_TRUE(db.open(fx.path()));
  EXPECT_TRUE(db.open(fx.path()));  // a second open closes the first
  EXPECT_TRUE(db.isConnected());
}

TEST(Database, ForeignFileIsNotADatabase) {
  QTemporaryDir dir;
  QFile f(dir.filePath("junk.db"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  Database db;
  EXPECT_FALSE(db.open(f.fileName()));
}

TEST(Database, SelectEmptyIsFailureOrSuccessAsAsked) {
  test::FixtureDb fx(kRows, false);
  test::ScriptedMessenger m;
  Database db;
  db.setMessenger(&m);
  ASSERT_TRUE(db.open(fx.path()));
  EXPECT_FALSE(db.select(SqlStatement("SELECT * FROM \"Empty\"")).has_value());
  auto rs = db.select(SqlStatement("SELECT * FROM \"Empty\""), Database::EmptyIs::Success);
  ASSERT_TRUE(rs.has_value());
  EXPECT_TRUE(rs->eof());
  EXPECT_TRUE(m.shown().empty());
  EXPECT_FALSE(db.select(SqlStatement("SELECT * FROM nosuch")).has_value());
  ASSERT_EQ(m.shown().size(), 1u);
  EXPECT_EQ(m.shown()[0].owner, "ADOAccessClass Error");
}

TEST(Database, BoundValuesAndCaseInsensitiveColumns) {
  test::FixtureDb fx(kRows, false);
  Database db;
  ASSERT_TRUE(db.open(fx.path()));
  auto rs = db.select(SqlStatement(QString("SELECT * FROM %1 WHERE \"Name\" = ?").arg(sql::ident("T:Numbers")),
                                   {QString("o'brien")}));
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->recordCount(), 1);
  EXPECT_EQ(rs->at("id").toInt(), 7);
  EXPECT_TRUE(db.tableExists("t:numbers"));
  EXPECT_FALSE(db.tableExists("x\"; DROP TABLE Empty; --"));
  EXPECT_EQ(db.exec(SqlStatement("UPDATE \"Empty\" SET \"Code\" = 1")), 0);
  EXPECT_EQ(db.exec(SqlStatement("nonsense")), -1);
  Database closed;
  EXPECT_EQ(closed.exec(SqlStatement("SELECT 1")), 0);
}

TEST(Database, ScriptSplitterKeepsQuotedSemicolons) {
  test::FixtureDb fx(kRows, false);
  Database db;
  ASSERT_TRUE(db.open(fx.path()));
  auto rs = db.select(SqlStatement("SELECT \"Name\" FROM \"T:Numbers\" WHERE \"ID\" = 41"));
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->at(0).toString(), "a;b");
}

TEST(Database, UniqueIdAndUniqueNumber) {
  test::FixtureDb fx(kRows, false);
  Database db;
  ASSERT_TRUE(db.open(fx.path()));
  EXPECT_EQ(db.uniqueId("T:Numbers", "ID"), 42);
  EXPECT_EQ(db.uniqueId("Empty", "ID"), 1);
  EXPECT_EQ(db.uniqueNumber("T:Numbers", "Code", 1, 5), 3);
  EXPECT_EQ(db.uniqueNumber("Empty", "Code", 1, 5), 1);
  db.exec(SqlStatement("INSERT INTO \"Empty\" VALUES (0, 1), (0, 2), (0, 3), (0, 4), (0, 5)"));
  EXPECT_EQ(db.uniqueNumber("Empty", "Code", 1, 5), -1);
  EXPECT_EQ(db.uniqueNumber("Empty", "Code", 6, 5), -1);
}

TEST(Database, UniqueIdFailuresGiveMinusOneWithTheMessage) {
  test::FixtureDb fx(kRows, false);
  test::ScriptedMessenger m;
  Database db;
  db.setMessenger(&m);
  ASSERT_TRUE(db.open(fx.path()));
  EXPECT_EQ(db.uniqueId("nosuch", "ID"), -1);  // the query's own box, then the UniqueID box
  ASSERT_EQ(m.shown().size(), 2u);
  EXPECT_EQ(m.shown()[1].text, "UniqueID : Could not get max(id) from nosuch, field ID");
  db.exec(SqlStatement("INSERT INTO \"Empty\" VALUES (2147483647, 0)"));
  EXPECT_EQ(db.uniqueId("Empty", "ID"), -1);  // no next identifier in 32 bits
  EXPECT_EQ(m.count("UniqueID"), 2);
}

TEST(Database, TransactionRollsBackUnlessCommitted) {
  test::FixtureDb fx(kRows, false);
  Database db;
  ASSERT_TRUE(db.open(fx.path()));
  {
    Transaction t(db);
    ASSERT_TRUE(t.active());
    db.exec(SqlStatement("INSERT INTO \"Empty\" VALUES (1, 1)"));
  }
  EXPECT_FALSE(db.select(SqlStatement("SELECT * FROM \"Empty\"")).has_value());
  {
    Transaction t(db);
    db.exec(SqlStatement("INSERT INTO \"Empty\" VALUES (1, 1)"));
    EXPECT_TRUE(t.commit());
  }
  EXPECT_TRUE(db.select(SqlStatement("SELECT * FROM \"Empty\"")).has_value());
}

// A read run again with the same text answers what the database holds now:
// after rows, columns or the whole table changed, after a failed run, after
// a run with too few values, and on another file.
TEST(Database, ARepeatedReadSeesTheDatabaseAsItIsNow) {
  test::FixtureDb fx(kRows, false), other("CREATE TABLE \"Empty\" (\"Only\" TEXT); INSERT INTO \"Empty\" VALUES ('x');",
                                          false);
  Database db;
  ASSERT_TRUE(db.open(fx.path()));
  const SqlStatement all("SELECT * FROM \"Empty\"");
  const SqlStatement byCode("SELECT \"ID\" FROM \"Empty\" WHERE \"Code\" = ?", {5});
  const auto shape = [&](const SqlStatement& st) {
    const auto rs = db.selectQuiet(st);
    return rs ? QString("%1x%2").arg(rs->recordCount()).arg(rs->columns().join(',')) : QString("failed");
  };
  const auto run = [&](const char* sql) { return db.exec(SqlStatement(sql)); };
  struct Step {
    std::function<void()> change;
    const SqlStatement* read;
    QString expected;
  };
  const std::vector<Step> steps = {
      {[] {}, &all, "0xID,Code"},
      {[&] { run("INSERT INTO \"Empty\" VALUES (1, 5)"); }, &all, "1xID,Code"},
      {[] {}, &byCode, "1xID"},
      {[&] { run("UPDATE \"Empty\" SET \"Code\" = 6"); }, &byCode, "0xID"},
      {[&] { run("ALTER TABLE \"Empty\" ADD COLUMN \"Name\" TEXT"); }, &all, "1xID,Code,Name"},
      {[&] { run("ALTER TABLE \"Empty\" DROP COLUMN \"Name\""); }, &all, "1xID,Code"},
      // A change another connection commits.
      {[&] {
         Database second;
         ASSERT_TRUE(second.open(fx.path()));
         second.exec(SqlStatement("ALTER TABLE \"Empty\" ADD COLUMN \"Note\" TEXT"));
       },
       &all, "1xID,Code,Note"},
      {[&] { run("ALTER TABLE \"Empty\" DROP COLUMN \"Note\""); }, &all, "1xID,Code"},
      {[&] { run("DROP TABLE \"Empty\""); }, &all, "failed"},
      {[&] { run("CREATE TABLE \"Empty\" (\"Code\" INTEGER, \"ID\" INTEGER)"); }, &all, "0xCode,ID"},
      {[&] { run("INSERT INTO \"Empty\" VALUES (5, 9)"); }, &byCode, "1xID"},
      {[&] { ASSERT_TRUE(db.open(other.path())); }, &all, "1xOnly"},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].change();
    EXPECT_EQ(shape(*steps[i].read), steps[i].expected) << "step " << i;
  }
  // The same text with too few values fails as it did on its first run; it
  // never takes the values of the run before.
  ASSERT_TRUE(db.open(fx.path()));
  run("CREATE TABLE IF NOT EXISTS \"Empty\" (\"ID\" INTEGER, \"Code\" INTEGER)");
  run("INSERT INTO \"Empty\" VALUES (9, 5)");
  EXPECT_EQ(shape(byCode), "1xID");
  EXPECT_EQ(shape(SqlStatement(byCode.sql)), "failed");
  EXPECT_EQ(shape(byCode), "1xID");
}

// Inside a snapshot a repeated read answers the same rows; a write through
// the connection ends the snapshot, so the read after it sees the write and
// the write is not held in an open transaction. No snapshot inside a
// transaction, nor on a closed connection.
TEST(Database, ASnapshotEndsAtTheFirstWrite) {
  test::FixtureDb fx(kRows, false);
  Database db;
  ASSERT_TRUE(db.open(fx.path()));
  const auto count = [&] {
    const auto rs = db.selectQuiet(SqlStatement("SELECT count(*) FROM \"Empty\" WHERE \"Code\" = ?", {1}));
    return rs ? rs->cell(0, 0).toInt() : -1;
  };
  {
    ReadSnapshot snapshot(db);
    ASSERT_TRUE(snapshot.active());
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(db.exec(SqlStatement("INSERT INTO \"Empty\" VALUES (1, 1)")), 1);
    EXPECT_FALSE(snapshot.active());
    EXPECT_EQ(count(), 1);
    // The write is committed: another connection sees it at once.
    Database other;
    ASSERT_TRUE(other.open(fx.path()));
    EXPECT_EQ(other.selectQuiet(SqlStatement("SELECT * FROM \"Empty\""))->recordCount(), 1);
  }
  {
    Transaction t(db);
    ASSERT_TRUE(t.active());
    EXPECT_FALSE(ReadSnapshot(db).active());
    EXPECT_TRUE(t.commit());
  }
  {
    ReadSnapshot snapshot(db);
    EXPECT_EQ(count(), 1);
  }
  // Ended: a write needs no snapshot to end first.
  EXPECT_EQ(db.exec(SqlStatement("DELETE FROM \"Empty\"")), 1);
  EXPECT_EQ(count(), 0);
  Database closed;
  EXPECT_FALSE(ReadSnapshot(closed).active());
}

// The tables a snapshot has looked up are those of its schema: a table made
// or dropped through the connection is seen at once, as the write ends the
// snapshot.
TEST(Database, ASnapshotSeesTablesMadeOrDroppedThroughTheConnection) {
  test::FixtureDb fx(kRows, false);
  Database db;
  ASSERT_TRUE(db.open(fx.path()));
  {
    ReadSnapshot snapshot(db);
    EXPECT_FALSE(db.tableExists("Later"));
    EXPECT_TRUE(db.tableExists("Empty"));
    EXPECT_TRUE(db.tableExists("Empty"));
    ASSERT_EQ(db.exec(SqlStatement("CREATE TABLE \"Later\" (\"x\" INTEGER)")), 0);
    EXPECT_TRUE(db.tableExists("Later"));
  }
  {
    ReadSnapshot snapshot(db);
    EXPECT_TRUE(db.tableExists("Later"));
    EXPECT_TRUE(db.tableExists("later"));
    ASSERT_TRUE(db.execScript("DROP TABLE \"Later\""));
    EXPECT_FALSE(db.tableExists("Later"));
    EXPECT_FALSE(db.tableExists("later"));
  }
}

TEST(Sql, IdentQuotesAndRejectsControlCharacters) {
  EXPECT_EQ(sql::ident("Target:Info"), "\"Target:Info\"");
  EXPECT_EQ(sql::ident("a\"b"), "\"a\"\"b\"");
  EXPECT_THROW(sql::ident(""), std::invalid_argument);
  EXPECT_THROW(sql::ident(QString("a\nb")), std::invalid_argument);
  EXPECT_THROW(sql::ident(QString(129, 'x')), std::invalid_argument);
}
