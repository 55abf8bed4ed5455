#include "core/db/working_copy.h"

#include <QFileInfo>
#include <QUrl>

#include "core/db/database.h"
#include "core/files.h"
#include "core/services/messenger.h"

namespace orv {

namespace {

const QString kUpdateTitle = QStringLiteral("Orvane update");
const QString kCores = QStringLiteral("INDUCTOR:Core Types");
const QString kLamps = QStringLiteral("DATA:LAMP");

QStringList columnsIn(Database& db, const QString& schema, const QString& table) {
  QStringList out;
  auto rs = db.selectQuiet(SqlStatement("SELECT name FROM pragma_table_info(?, ?)", {table, schema}));
  if (rs)
    for (const auto& row : rs->rows()) out << row[0].toString();
  return out;
}

bool containsName(const QStringList& list, const QString& name) {
  return list.contains(name, Qt::CaseInsensitive);
}

// Copies one table's user rows; returns the number of rows or -1.
int importTable(Database& db, const QString& table, bool renumberIds, int* renumbered, QString* error) {
  const QStringList newCols = columnsIn(db, QStringLiteral("main"), table);
  const QStringList oldCols = columnsIn(db, QStringLiteral("old"), table);
  if (newCols.isEmpty() || oldCols.isEmpty() || !containsName(oldCols, QStringLiteral("UserData")))
    return 0;  // nothing of this table to carry over
  QStringList cols;
  for (const QString& c : newCols)
    if (containsName(oldCols, c)) cols << sql::ident(c);
  const QString list = cols.join(QStringLiteral(", "));
  const QString t = sql::ident(table);
  auto run = [&](const SqlStatement& st) {
    const int n = db.exec(st);
    if (n < 0 && error) *error = db.lastError();
    return n;
  };

  const bool byId = renumberIds && containsName(newCols, QStringLiteral("ID")) &&
                    containsName(oldCols, QStringLiteral("ID"));
  if (!byId)
    return run(SqlStatement(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM old.%1 "
                                           "WHERE \"UserData\" <> 0 ORDER BY rowid")
                                .arg(t, list)));

  // Rows whose ID is free keep it; the others get the next free ID, one by
  // one. The clashes are found before anything is inserted.
  auto clashes = db.selectQuiet(SqlStatement(
      QStringLiteral("SELECT rowid FROM old.%1 WHERE \"UserData\" <> 0 AND \"ID\" IN "
                     "(SELECT \"ID\" FROM main.%1) ORDER BY rowid")
          .arg(t)));
  if (!clashes) {
    if (error) *error = db.lastError();
    return -1;
  }
  const int kept = run(SqlStatement(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM old.%1 "
                                                   "WHERE \"UserData\" <> 0 AND \"ID\" NOT IN "
                                                   "(SELECT \"ID\" FROM main.%1) ORDER BY rowid")
                                        .arg(t, list)));
  if (kept < 0) return -1;
  // The column list with the ID (spelt in any case) replaced by the next free one.
  QStringList picked = cols;
  for (QString& c : picked)
    if (c.compare(sql::ident(QStringLiteral("ID")), Qt::CaseInsensitive) == 0)
      c = QStringLiteral("(SELECT COALESCE(MAX(\"ID\"), 0) + 1 FROM main.%1)").arg(t);
  for (const auto& row : clashes->rows()) {
    if (run(SqlStatement(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM old.%1 WHERE rowid = ?")
                             .arg(t, list, picked.join(QStringLiteral(", "))),
                         {row[0]})) < 0)
      return -1;
  }
  if (renumbered) *renumbered = static_cast<int>(clashes->rows().size());
  return kept + static_cast<int>(clashes->rows().size());
}

}  // namespace

bool importUserRows(const QString& newPath, const QString& oldPath, ImportCounts* counts, QString* error,
                    bool* oldUnreadable) {
  if (oldUnreadable) *oldUnreadable = false;
  Database db;
  if (!db.open(newPath)) {
    if (error) *error = db.lastError();
    return false;
  }
  // Attached read-only through a URI, so a missing file is never created.
  const QString uri = QStringLiteral("file:") +
                      QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(oldPath).absoluteFilePath(), "/")) +
                      QStringLiteral("?mode=ro");
  if (db.exec(SqlStatement("ATTACH DATABASE ? AS old", {uri})) < 0 ||
      !db.selectQuiet(SqlStatement("SELECT count(*) FROM old.sqlite_schema"))) {
    if (error) *error = db.lastError();
    if (oldUnreadable) *oldUnreadable = true;
    db.exec(SqlStatement("DETACH DATABASE old"));
    return false;
  }
  ImportCounts c;
  bool ok = false;
  {
    Transaction t(db);
    if (t.active()) {
      c.cores = importTable(db, kCores, false, nullptr, error);
      c.lamps = c.cores < 0 ? -1 : importTable(db, kLamps, true, &c.renumbered, error);
      ok = c.cores >= 0 && c.lamps >= 0 && t.commit();
      if (!ok && error && error->isEmpty()) *error = db.lastError();
    } else if (error) {
      *error = db.lastError();
    }
  }
  db.exec(SqlStatement("DETACH DATABASE old"));
  if (ok && counts) *counts = c;
  return ok;
}

WorkingCopyOutcome prepareWorkingCopy(const QString& shipped, const QString& working, bool upgrade,
                                      Messenger* messenger) {
  WorkingCopyOutcome out;
  if (!files::fileExists(working)) {
    // First run (or the copy was removed): nothing of the user's to keep.
    out.kind = files::copyFileWithBackup(shipped, working, false) ? WorkingCopyOutcome::Kind::Installed
                                                                  : WorkingCopyOutcome::Kind::CopyFailed;
    return out;
  }
  if (!upgrade) return out;

  out.oldPath = working + QStringLiteral(".OLD");
  // A copy kept from an earlier failed import is never overwritten.
  if (files::fileExists(out.oldPath)) {
    for (int n = 1;; ++n) {
      const QString aside = out.oldPath + QLatin1Char('.') + QString::number(n);
      if (!files::fileExists(aside)) {
        files::renameFile(out.oldPath, aside);
        break;
      }
    }
  }
  if (!files::copyFileMovingOld(shipped, working, out.oldPath)) {
    out.kind = WorkingCopyOutcome::Kind::CopyFailed;
    out.oldPath.clear();
    if (messenger)
      messenger->systemBox(kUpdateTitle,
                           QStringLiteral("Could not install the new Orvane database; the previous one is used."),
                           Messenger::Icon::Critical);
    return out;
  }

  ImportCounts counts;
  bool unreadable = false;
  if (importUserRows(working, out.oldPath, &counts, &out.error, &unreadable)) {
    out.kind = WorkingCopyOutcome::Kind::Upgraded;
    out.coresImported = counts.cores;
    out.lampsImported = counts.lamps;
    out.lampsRenumbered = counts.renumbered;
    files::deleteFile(out.oldPath);
    return out;
  }
  if (unreadable) {
    out.kind = WorkingCopyOutcome::Kind::OldUnreadable;
    if (messenger)
      messenger->systemBox(kUpdateTitle, QStringLiteral("Could not open Orvane user database for import"),
                           Messenger::Icon::Critical);
    return out;
  }
  out.kind = WorkingCopyOutcome::Kind::ImportFailed;
  if (messenger)
    messenger->systemBox(kUpdateTitle,
                         QStringLiteral("Could not import your own cores and lamps into the new Orvane database. "
                                        "Nothing was lost: the previous database is kept as '") +
                             out.oldPath + QStringLiteral("'.\n\nError : ") + out.error,
                         Messenger::Icon::Critical);
  return out;
}

}  // namespace orv
