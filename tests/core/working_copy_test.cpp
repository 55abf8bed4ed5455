#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/db/database.h"
#include "core/db/working_copy.h"
#include "fixture_db.h"
#include "scripted_messenger.h"

using namespace orv;
using Kind = WorkingCopyOutcome::Kind;

namespace {

// The new release: catalogue lamps 5 and 100000 (the FieldTags row), one core.
const char* kShipped = R"(
INSERT INTO "DATA:LAMP" ("RecordType", "ID", "Name", "UserData") VALUES (0, 100000, 'FieldTags', 0), (2, 5, 'T5 28W', 0);
INSERT INTO "INDUCTOR:Core Types" ("Core Size", "Winding Area") VALUES ('EF16', 20);
)";

// The user's previous copy, in an older layout: columns in another order, one
// column the new release dropped, one it added is missing.
const char* kOldLayout = R"(
CREATE TABLE "DATA:LAMP" ("RecordType" INTEGER, "ID" INTEGER, "Group" INTEGER, "Include" INTEGER,
  "UserData" INTEGER, "Name" TEXT, "Obsolete" TEXT);
CREATE TABLE "INDUCTOR:Core Types" ("Winding Area" REAL, "Core Size" TEXT, "UserData" INTEGER, "Include" INTEGER);
INSERT INTO "DATA:LAMP" VALUES (2, 5, 1, 1, 0, 'old catalogue lamp', 'x'),
  (2, 100001, 9, 1, 1, 'My lamp', 'x'), (2, 5, 9, 1, 1, 'Clashing lamp', 'x');
INSERT INTO "INDUCTOR:Core Types" VALUES (20, 'EF16', 0, 1), (42, 'My core', 1, 1);
)";

class WorkingCopyTest : public ::testing::Test {
 protected:
  QString at(const QString& n) const { return QDir(user.path()).filePath(n); }
  void installOld(const char* sql) {
    test::FixtureDb old(sql, false);
    ASSERT_TRUE(QFile::copy(old.path(), working));
  }
  QStringList column(const QString& sql) {
    Database db;
    EXPECT_TRUE(db.open(working));
    QStringList out;
    if (auto rs = db.select(SqlStatement(sql), Database::EmptyIs::Success))
      for (const auto& r : rs->rows()) out << r[0].toString();
    return out;
  }
  test::FixtureDb shipped{kShipped};
  QTemporaryDir user;
  QString working = at("ORV.db");
  test::ScriptedMessenger m;
};

}  // namespace

TEST_F(WorkingCopyTest, FirstRunCopiesTheShippedDatabaseWritable) {
  QFile::setPermissions(shipped.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  const auto out = prepareWorkingCopy(shipped.path(), working, false, &m);
  EXPECT_EQ(out.kind, Kind::Installed);
  EXPECT_TRUE(QFileInfo(working).permissions() & QFile::WriteOwner);
  EXPECT_EQ(column(R"(SELECT "Name" FROM "DATA:LAMP" WHERE "ID" = 5)"), QStringList{"T5 28W"});
  EXPECT_TRUE(m.shown().empty());
}

TEST_F(WorkingCopyTest, SameVersionLeavesTheCopyAlone) {
  installOld(kOldLayout);
  const auto out = prepareWorkingCopy(shipped.path(), working, false, &m);
  EXPECT_EQ(out.kind, Kind::Unchanged);
  EXPECT_EQ(column(R"(SELECT "Name" FROM "DATA:LAMP" ORDER BY rowid)").size(), 3);
  EXPECT_FALSE(QFile::exists(working + ".OLD"));
}

TEST_F(WorkingCopyTest, UpgradeImportsUserRowsByColumnNameAndRenumbersClashes) {
  installOld(kOldLayout);
  const auto out = prepareWorkingCopy(shipped.path(), working, true, &m);
  ASSERT_EQ(out.kind, Kind::Upgraded) << out.error.toStdString();
  EXPECT_EQ(out.coresImported, 1);
  EXPECT_EQ(out.lampsImported, 2);
  EXPECT_EQ(out.lampsRenumbered, 1);
  EXPECT_FALSE(QFile::exists(working + ".OLD"));  // deleted after the commit
  EXPECT_TRUE(m.shown().empty());
  EXPECT_EQ(column(R"(SELECT "ID" || ':' || "Name" FROM "DATA:LAMP" ORDER BY "ID")"),
            (QStringList{"5:T5 28W", "100000:FieldTags", "100001:My lamp", "100002:Clashing lamp"}));
  EXPECT_EQ(column(R"(SELECT "Core Size" || ':' || "Winding Area" FROM "INDUCTOR:Core Types" ORDER BY rowid)"),
            (QStringList{"EF16:20.0", "My core:42.0"}));
}

TEST_F(WorkingCopyTest, FailedImportChangesNothingAndKeepsTheOldCopy) {
  // A stored yes/no of -1 breaks the new table's 0/1 rule on the second table.
  installOld(R"(
    CREATE TABLE "INDUCTOR:Core Types" ("Core Size" TEXT, "UserData" INTEGER, "Include" INTEGER);
    INSERT INTO "INDUCTOR:Core Types" VALUES ('My core', 1, 1);
    CREATE TABLE "DATA:LAMP" ("ID" INTEGER, "UserData" INTEGER, "Include" INTEGER, "Name" TEXT);
    INSERT INTO "DATA:LAMP" VALUES (100001, 1, -1, 'My lamp');
  )");
  const auto out = prepareWorkingCopy(shipped.path(), working, true, &m);
  EXPECT_EQ(out.kind, Kind::ImportFailed);
  EXPECT_TRUE(QFile::exists(working + ".OLD"));
  ASSERT_EQ(m.shown().size(), 1u);
  EXPECT_EQ(m.shown()[0].owner, "Orvane update");
  EXPECT_TRUE(m.shown()[0].text.contains(working + ".OLD"));
  // The new copy is the shipped one: the cores imported first were rolled back.
  EXPECT_EQ(column(R"(SELECT "Core Size" FROM "INDUCTOR:Core Types")"), QStringList{"EF16"});
}

TEST_F(WorkingCopyTest, UnreadableOldCopyIsReportedAndKept) {
  QFile junk(working);
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(2048, 'j'));
  junk.close();
  const auto out = prepareWorkingCopy(shipped.path(), working, true, &m);
  EXPECT_EQ(out.kind, Kind::OldUnreadable);
  EXPECT_EQ(m.texts(), QStringList{"Could not open Orvane user database for import"});
  EXPECT_TRUE(QFile::exists(working + ".OLD"));
  EXPECT_EQ(column(R"(SELECT "Name" FROM "DATA:LAMP" WHERE "ID" = 5)"), QStringList{"T5 28W"});
}

TEST_F(WorkingCopyTest, AnOlderKeptCopyIsNeverOverwritten) {
  installOld(kOldLayout);
  QFile kept(working + ".OLD");
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write("kept from an earlier failed import");
  kept.close();
  EXPECT_EQ(prepareWorkingCopy(shipped.path(), working, true, &m).kind, Kind::Upgraded);
  QFile aside(working + ".OLD.1");
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), "kept from an earlier failed import");
}

TEST_F(WorkingCopyTest, MissingShippedDatabaseKeepsTheWorkingCopy) {
  installOld(kOldLayout);
  const auto out = prepareWorkingCopy(at("nowhere/ORV.db"), working, true, &m);
  EXPECT_EQ(out.kind, Kind::CopyFailed);
  EXPECT_EQ(column(R"(SELECT "Name" FROM "DATA:LAMP" ORDER BY rowid)").size(), 3);
  EXPECT_FALSE(QFile::exists(working + ".OLD"));
  EXPECT_EQ(m.shown().size(), 1u);
}
