#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/db/database.h"
#include "core/db/used_ids.h"
#include "core/db/working_copy.h"
#include "fixture_db.h"
#include "hang_guard.h"
#include "planted_files.h"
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
  EXPECT_EQ(out.kind, Kind::Replaced);
  EXPECT_EQ(out.keptAs, working + ".unusable");
  ASSERT_EQ(m.shown().size(), 1u);
  EXPECT_TRUE(m.shown()[0].text.contains("It is kept as '" + working + ".unusable'"));
  QFile kept(working + ".unusable");
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray(2048, 'j'));
  EXPECT_EQ(column(R"(SELECT "Name" FROM "DATA:LAMP" WHERE "ID" = 5)"), QStringList{"T5 28W"});
}

// A working copy that is no usable design database is kept aside under a
// new name (never over an earlier one) and the shipped database installed.
TEST_F(WorkingCopyTest, AnUnusableWorkingCopyIsKeptAsideAndReplaced) {
  struct Case { const char* what; QByteArray bytes; const char* sql; const char* reason; bool upgrade; };
  const Case cases[] = {
      {"zero length", QByteArray(), nullptr, "the file is empty", false},
      {"schema-less", QByteArray(), "PRAGMA user_version = 7;", "the table 'DATA:LAMP' is missing", false},
      {"another program's database", QByteArray(), "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('x');",
       "is missing", true},
      {"damaged", QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(4000, 'x'), nullptr,
       "not a database", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(working);
    if (c.sql) {
      installOld(c.sql);
    } else {
      QFile f(working);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.bytes);
    }
    m.clear();
    const QByteArray before = [&] { QFile f(working); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const auto out = prepareWorkingCopy(shipped.path(), working, c.upgrade, &m);
    EXPECT_EQ(out.kind, Kind::Replaced);
    EXPECT_TRUE(out.error.contains(c.reason)) << out.error.toStdString();
    ASSERT_EQ(m.shown().size(), 1u) << m.texts().join("|").toStdString();
    EXPECT_TRUE(m.shown()[0].text.contains(out.keptAs)) << m.shown()[0].text.toStdString();
    QFile kept(out.keptAs);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    EXPECT_EQ(column(R"(SELECT "Name" FROM "DATA:LAMP" WHERE "ID" = 5)"), QStringList{"T5 28W"});
  }
  EXPECT_TRUE(QFile::exists(working + ".unusable"));
  EXPECT_TRUE(QFile::exists(working + ".unusable.3"));  // each kept under its own name
}

// An upgrade stopped after the new copy was installed but before the import
// committed leaves the user's rows only in the .OLD copy: the next start
// brings them in, and a copy that was already imported adds nothing twice.
TEST_F(WorkingCopyTest, ALeftoverOldCopyIsImportedAtTheNextStart) {
  for (bool alreadyImported : {false, true}) {
    SCOPED_TRACE(alreadyImported);
    QFile::remove(working);
    installOld(kOldLayout);
    ASSERT_TRUE(QFile::rename(working, working + ".OLD"));
    if (alreadyImported) {  // stopped after the commit, before the delete
      ASSERT_TRUE(QFile::copy(shipped.path(), working));
      QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner);
      ImportCounts counts;
      QString error;
      ASSERT_TRUE(importUserRows(working, working + ".OLD", &counts, &error));
    }
    m.clear();
    const auto out = prepareWorkingCopy(shipped.path(), working, true, &m);
    EXPECT_EQ(out.kind, alreadyImported ? Kind::Upgraded : Kind::Installed);
    EXPECT_TRUE(m.shown().empty()) << m.texts().join("|").toStdString();
    EXPECT_FALSE(QFile::exists(working + ".OLD"));
    EXPECT_EQ(column(R"(SELECT "ID" || ':' || "Name" FROM "DATA:LAMP" ORDER BY "ID")"),
              (QStringList{"5:T5 28W", "100000:FieldTags", "100001:My lamp", "100002:Clashing lamp"}));
    EXPECT_EQ(column(R"(SELECT "Core Size" FROM "INDUCTOR:Core Types" ORDER BY rowid)"),
              (QStringList{"EF16", "My core"}));
  }
}

// A kept copy that cannot be imported is named, with its path, at every
// start until it can be; the first run of a new installation never imports.
TEST_F(WorkingCopyTest, ALeftoverThatCannotBeImportedIsNamedAtEveryStart) {
  ASSERT_TRUE(QFile::copy(shipped.path(), working));
  QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner);
  QFile junk(working + ".OLD");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(2048, 'j'));
  junk.close();
  for (int start = 0; start < 2; ++start) {
    m.clear();
    const auto out = prepareWorkingCopy(shipped.path(), working, false, &m);
    EXPECT_EQ(out.kind, Kind::Unchanged);
    EXPECT_EQ(out.leftoversKept, QStringList{working + ".OLD"});
    ASSERT_EQ(m.shown().size(), 1u);
    EXPECT_TRUE(m.shown()[0].text.contains("'" + working + ".OLD'"));
  }
  m.clear();
  EXPECT_TRUE(prepareWorkingCopy(shipped.path(), working, false, &m, false).leftoversKept.isEmpty());
  EXPECT_TRUE(m.shown().empty());
}

// The new copy hands out no ID the old one handed out: a lamp renumbered
// on import takes the next after every ID the old copy used (those of
// lamps deleted since included, as far as it kept them), and the new copy
// keeps the highest for the lamps made after it.
TEST_F(WorkingCopyTest, AnUpgradeCarriesOverTheIdsTheOldCopyHandedOut) {
  struct Case {
    const char* what;
    QByteArray extra;
    qint64 renumbered;
  } cases[] = {
      {"an old copy that kept no record", "", 100002},
      {"an old copy whose lamps up to 100007 were deleted",
       "CREATE TABLE \"USERDATA:Highest ID\" (\"Table\" TEXT PRIMARY KEY COLLATE NOCASE, \"ID\" INTEGER NOT NULL);"
       "INSERT INTO \"USERDATA:Highest ID\" VALUES ('DATA:LAMP', 100007);",
       100008},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(working);
    installOld((QByteArray(kOldLayout) + c.extra).constData());
    ASSERT_EQ(prepareWorkingCopy(shipped.path(), working, true, &m).kind, Kind::Upgraded);
    EXPECT_EQ(column(R"(SELECT "ID" FROM "DATA:LAMP" WHERE "Name" = 'Clashing lamp')"),
              QStringList{QString::number(c.renumbered)});
    Database db;
    ASSERT_TRUE(db.open(working));
    EXPECT_EQ(usedIds::highest(db, "DATA:LAMP"), c.renumbered);
  }
}

// The start imports what stands at a kept copy's name. A link to a FIFO
// there hung every start (SQLite opened it and waited); a link to a device
// would be read as a database. Only regular files are imported; the rest
// is named with what it is, at every start, and left as it was, also when
// an upgrade needs the name of the old copy.
TEST_F(WorkingCopyTest, WhatIsNoCopyAtAKeptCopysNameIsNamedAndLeftUnopened) {
  ASSERT_TRUE(QFile::copy(shipped.path(), working));
  QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner);
  const QString old = working + ".OLD";
  const bool root = ::geteuid() == 0;
  ASSERT_TRUE(test::plantFifo(old));
  ASSERT_TRUE(test::plantFifo(at("fifo")) && QFile::link(at("fifo"), old + ".1"));
  ASSERT_TRUE(QDir(user.path()).mkdir("ORV.db.OLD.2"));
  ASSERT_TRUE(QFile::link(at("nowhere"), old + ".3"));
  if (root) {
    ASSERT_TRUE(test::plantDevice(at("device")) && QFile::link(at("device"), old + ".4"));
  }
  {
    test::FixtureDb kept(kOldLayout, false);
    ASSERT_TRUE(QFile::copy(kept.path(), old + ".5"));
  }
  QStringList strays{old, old + ".1", old + ".2", old + ".3"};
  QStringList reasons{"it is a FIFO", "it is a FIFO", "it is a folder",
                      "it is a link to '" + at("nowhere") + "', which does not exist"};
  if (root) {
    strays << old + ".4";
    reasons << "it is a device";
  }
  auto standing = [&] {
    QStringList out;
    for (const QString& s : strays) out << test::standing(s);
    return out;
  };
  const QStringList before = standing();
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    m.clear();
    WorkingCopyOutcome out;
    {
      test::HangGuard guard("a start with a FIFO at a kept copy's name");
      out = prepareWorkingCopy(shipped.path(), working, false, &m);
    }
    EXPECT_EQ(out.kind, Kind::Unchanged);
    EXPECT_EQ(out.lampsImported, start == 0 ? 2 : 0);  // the real copy, once
    EXPECT_TRUE(out.leftoversKept.isEmpty()) << out.leftoversKept.join("|").toStdString();
    EXPECT_EQ(out.strays, strays);
    EXPECT_EQ(out.strayReasons, reasons);
    ASSERT_EQ(m.shown().size(), 1u);
    for (qsizetype i = 0; i < strays.size(); ++i)
      EXPECT_TRUE(m.shown()[0].text.contains("'" + strays[i] + "': " + reasons[i])) << m.shown()[0].text.toStdString();
    EXPECT_TRUE(m.shown()[0].text.contains("remove or rename it")) << m.shown()[0].text.toStdString();
    EXPECT_EQ(standing(), before);
  }
  EXPECT_FALSE(QFile::exists(old + ".5"));
  // An upgrade moves the FIFO out of the old copy's way instead of deleting it.
  m.clear();
  WorkingCopyOutcome out;
  {
    test::HangGuard guard("an upgrade with a FIFO at the old copy's name");
    out = prepareWorkingCopy(shipped.path(), working, true, &m);
  }
  EXPECT_EQ(out.kind, Kind::Upgraded) << out.error.toStdString();
  EXPECT_TRUE(test::isFifo(old + ".5"));
  EXPECT_TRUE(out.strays.contains(old + ".5")) << out.strays.join("|").toStdString();
  EXPECT_FALSE(out.strays.contains(old));
}

// Renumbering past the largest 64-bit ID would store a REAL: the import is
// refused and the old copy kept.
TEST_F(WorkingCopyTest, NoFreeLampIdRefusesTheImportAndKeepsTheOldCopy) {
  test::FixtureDb full(R"(
INSERT INTO "DATA:LAMP" ("RecordType", "ID", "Name", "UserData") VALUES (2, 9223372036854775807, 'Last', 0);
)");
  installOld(R"(
    CREATE TABLE "DATA:LAMP" ("ID" INTEGER, "UserData" INTEGER, "Name" TEXT);
    INSERT INTO "DATA:LAMP" VALUES (9223372036854775807, 1, 'My lamp');
  )");
  const auto out = prepareWorkingCopy(full.path(), working, true, &m);
  EXPECT_EQ(out.kind, Kind::ImportFailed);
  EXPECT_TRUE(out.error.contains("No free ID")) << out.error.toStdString();
  EXPECT_TRUE(QFile::exists(working + ".OLD"));
  EXPECT_EQ(column(R"(SELECT typeof("ID") FROM "DATA:LAMP")"), QStringList{"integer"});
}

// A copy in write-ahead-log mode leaves no -wal or -shm file behind.
TEST_F(WorkingCopyTest, AWalModeCopyLeavesNoJournalFilesBehind) {
  installOld(kOldLayout);
  {
    Database db;
    ASSERT_TRUE(db.open(working));
    ASSERT_TRUE(db.selectQuiet(SqlStatement("PRAGMA journal_mode = WAL")));
    ASSERT_GE(db.exec(SqlStatement(R"(UPDATE "DATA:LAMP" SET "Name" = 'Renamed' WHERE "ID" = 100001)")), 0);
  }
  EXPECT_EQ(prepareWorkingCopy(shipped.path(), working, true, &m).kind, Kind::Upgraded);
  const QStringList left = QDir(user.path()).entryList(QDir::Files);
  EXPECT_EQ(left, QStringList{"ORV.db"});
  EXPECT_EQ(column(R"(SELECT "Name" FROM "DATA:LAMP" WHERE "ID" = 100001)"), QStringList{"Renamed"});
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

// A working copy kept elsewhere through a link is upgraded without losing
// it: the link goes aside as the old copy, the new copy is made at the name,
// and the file the link led to is read for the import, never written over.
TEST_F(WorkingCopyTest, AnUpgradeOfACopyKeptElsewhereThroughALinkKeepsTheUsersFile) {
  const QString elsewhere = at("kept elsewhere.db");
  {
    test::FixtureDb old(kOldLayout, false);
    ASSERT_TRUE(QFile::copy(old.path(), elsewhere));
  }
  ASSERT_TRUE(QFile::link(elsewhere, working));
  const QByteArray before = [&] { QFile f(elsewhere); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  const auto out = prepareWorkingCopy(shipped.path(), working, true, &m);
  ASSERT_EQ(out.kind, Kind::Upgraded) << out.error.toStdString() << m.texts().join("|").toStdString();
  EXPECT_EQ(out.lampsImported, 2);
  EXPECT_FALSE(QFileInfo(working).isSymLink());
  EXPECT_EQ(column(R"(SELECT "Name" FROM "DATA:LAMP" WHERE "UserData" <> 0 ORDER BY "ID")"),
            (QStringList{"My lamp", "Clashing lamp"}));
  QFile f(elsewhere);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}
