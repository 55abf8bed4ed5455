#include "core/db/working_copy.h"

#include <QDir>
#include <QFileInfo>
#include <limits>
#include <QUrl>

#include "core/db/database.h"
#include "core/db/used_ids.h"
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

// Copies one table's user rows; returns the number of rows or -1. A row the
// new copy already holds unchanged (an import that committed before the
// program was stopped, tried again from the kept copy) is not copied twice.
int importTable(Database& db, const QString& table, bool renumberIds, int* renumbered, QString* error) {
  const QStringList newCols = columnsIn(db, QStringLiteral("main"), table);
  const QStringList oldCols = columnsIn(db, QStringLiteral("old"), table);
  if (newCols.isEmpty() || oldCols.isEmpty() || !containsName(oldCols, QStringLiteral("UserData")))
    return 0;  // nothing of this table to carry over
  QStringList cols, same, sameButId;
  for (const QString& c : newCols)
    if (containsName(oldCols, c)) {
      cols << sql::ident(c);
      same << QStringLiteral("m.%1 IS o.%1").arg(sql::ident(c));
      if (c.compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0) sameButId << same.back();
    }
  const QString list = cols.join(QStringLiteral(", "));
  const QString t = sql::ident(table);
  const QString notThere =
      QStringLiteral("NOT EXISTS (SELECT 1 FROM main.%1 AS m WHERE %2)").arg(t, same.join(QStringLiteral(" AND ")));
  auto run = [&](const SqlStatement& st) {
    const int n = db.exec(st);
    if (n < 0 && error) *error = db.lastError();
    return n;
  };

  const bool byId = renumberIds && containsName(newCols, QStringLiteral("ID")) &&
                    containsName(oldCols, QStringLiteral("ID"));
  if (!byId)
    return run(SqlStatement(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM old.%1 AS o "
                                           "WHERE \"UserData\" <> 0 AND %3 ORDER BY rowid")
                                .arg(t, list, notThere)));

  // Rows whose ID is free keep it; the others get the next free ID, one by
  // one. The clashes are found before anything is inserted; a clash already
  // imported under a new ID is the same row in every other column.
  const QString renumberedThere = QStringLiteral("NOT EXISTS (SELECT 1 FROM main.%1 AS m WHERE %2)")
                                      .arg(t, sameButId.isEmpty() ? QStringLiteral("0") : sameButId.join(QStringLiteral(" AND ")));
  auto clashes = db.selectQuiet(SqlStatement(
      QStringLiteral("SELECT rowid FROM old.%1 AS o WHERE \"UserData\" <> 0 AND \"ID\" IN "
                     "(SELECT \"ID\" FROM main.%1) AND %2 ORDER BY rowid")
          .arg(t, renumberedThere)));
  if (!clashes) {
    if (error) *error = db.lastError();
    return -1;
  }
  const int kept = run(SqlStatement(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM old.%1 AS o "
                                                   "WHERE \"UserData\" <> 0 AND \"ID\" NOT IN "
                                                   "(SELECT \"ID\" FROM main.%1) AND %3 ORDER BY rowid")
                                        .arg(t, list, notThere)));
  if (kept < 0) return -1;
  // The IDs the old copy handed out (its lamps', and those of lamps deleted
  // since, as far as it kept them) are handed out no more in the new one.
  auto old = db.selectQuiet(SqlStatement(QStringLiteral("SELECT typeof(MAX(\"ID\")), MAX(\"ID\") FROM old.%1").arg(t)));
  const std::optional<qint64> oldHighest = usedIds::highest(db, table, QStringLiteral("old"), error);
  if (!old || old->rows().empty() || !oldHighest) {
    if (error && error->isEmpty()) *error = db.lastError();
    return -1;
  }
  qint64 handedOut = *oldHighest;
  if (old->rows()[0][0].toString() == QLatin1String("integer"))
    handedOut = std::max(handedOut, old->rows()[0][1].toLongLong());
  if (handedOut > 0 && !usedIds::record(db, table, handedOut, error)) return -1;
  // Each clash gets the next ID after the largest in the new copy and every
  // one handed out; past the largest 64-bit integer it would be a REAL.
  const qint64 needed = static_cast<qint64>(clashes->rows().size());
  // The column list with the ID (spelt in any case) given as a value.
  QStringList picked = cols;
  for (QString& c : picked)
    if (c.compare(sql::ident(QStringLiteral("ID")), Qt::CaseInsensitive) == 0) c = QStringLiteral("?");
  for (const auto& row : clashes->rows()) {
    auto top = db.selectQuiet(SqlStatement(QStringLiteral("SELECT typeof(MAX(\"ID\")), MAX(\"ID\") FROM main.%1").arg(t)));
    const std::optional<qint64> highest = usedIds::highest(db, table, QStringLiteral("main"), error);
    if (!top || top->rows().empty() || !highest) {
      if (error && error->isEmpty()) *error = db.lastError();
      return -1;
    }
    const QString type = top->rows()[0][0].toString();
    const qint64 largest = std::max(*highest, type == QLatin1String("integer") ? top->rows()[0][1].toLongLong() : 0);
    if ((type != QLatin1String("integer") && type != QLatin1String("null")) ||
        largest == std::numeric_limits<qint64>::max()) {
      if (error)
        *error = QStringLiteral("No free ID is left in %1 for %2 of your own rows").arg(table).arg(needed);
      return -1;
    }
    const qint64 id = largest + 1;
    if (run(SqlStatement(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM old.%1 WHERE rowid = ?")
                             .arg(t, list, picked.join(QStringLiteral(", "))),
                         {id, row[0]})) < 0 ||
        !usedIds::record(db, table, id, error))
      return -1;
  }
  if (renumbered) *renumbered = static_cast<int>(needed);
  return kept + static_cast<int>(needed);
}

// Deletes a database file with the journal files SQLite may leave beside it.
void deleteDatabaseFile(const QString& path) {
  files::deleteFile(path);
  for (const char* suffix : {"-wal", "-shm", "-journal"}) files::deleteFile(path + QLatin1String(suffix));
}

// The first free name of `base`, `base.1`, `base.2`, ...
QString freeName(const QString& base) {
  if (!files::fileExists(base)) return base;
  for (int n = 1;; ++n) {
    const QString name = base + QLatin1Char('.') + QString::number(n);
    if (!files::fileExists(name)) return name;
  }
}

// Kept copies of earlier upgrades that did not finish: "<working>.OLD" and
// the "<working>.OLD.<n>" an earlier run moved aside. Only a regular file
// (or a link to one) is a copy; whatever else stands at such a name (a
// FIFO, a link to one or to a device, a folder) would hang the import or be
// read as a database, and is named in `strays` with why, and left.
QStringList leftoverCopies(const QString& working, WorkingCopyOutcome* strays) {
  QStringList out;
  const QString old = working + QStringLiteral(".OLD");
  const QFileInfo info(old);
  QStringList names{info.fileName()};
  const QStringList numbered = info.dir().entryList({info.fileName() + QStringLiteral(".*")},
                                                    QDir::AllEntries | QDir::System | QDir::Hidden, QDir::Name);
  for (const QString& name : numbered) {
    bool number = false;
    name.mid(info.fileName().size() + 1).toInt(&number);
    if (number) names << name;
  }
  for (const QString& name : names) {
    const QString path = info.dir().filePath(name);
    QString why;
    switch (files::checkOwnFile(path, -1, &why)) {
      case files::FileAt::Regular:
        out << path;
        break;
      case files::FileAt::Refused:
        strays->strays << path;
        strays->strayReasons << why;
        break;
      case files::FileAt::Missing:
        break;
    }
  }
  return out;
}

// Whether anything at all stands at `path`, a link that leads nowhere too.
bool somethingAt(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

}  // namespace

DatabaseCheck checkDatabaseFile(const QString& path, const QStringList& tables, QString* why, bool* locked) {
  if (locked) *locked = false;
  auto verdict = [&](DatabaseCheck v, const QString& reason) {
    if (why) *why = reason;
    return v;
  };
  QString standing;
  switch (files::checkOwnFile(path, -1, &standing)) {
    case files::FileAt::Missing: return verdict(DatabaseCheck::Blocked, QStringLiteral("the file is missing"));
    case files::FileAt::Refused: return verdict(DatabaseCheck::Blocked, standing);
    case files::FileAt::Regular: break;
  }
  if (QFileInfo(path).size() == 0) return verdict(DatabaseCheck::Unusable, QStringLiteral("the file is empty"));
  // Only what SQLite finds in the file itself makes it unusable; a failure
  // to read it (no access, a file beside it in the way, the disk) says
  // nothing of what it holds.
  const auto failure = [&](const Database& db, const QString& reason) {
    if (db.lastErrorWasDamage()) return verdict(DatabaseCheck::Unusable, reason);
    const QFileInfo info(path);
    if (!info.isReadable()) return verdict(DatabaseCheck::Blocked, QStringLiteral("it is not readable"));
    if (!info.isWritable()) return verdict(DatabaseCheck::Blocked, QStringLiteral("it is not writable"));
    return verdict(DatabaseCheck::Blocked, reason);
  };
  Database db;
  if (!db.open(path)) {
    if (locked) *locked = db.lastErrorWasLocked();
    return failure(db, db.lastError());
  }
  QString error;
  auto check = db.selectQuiet(SqlStatement("PRAGMA quick_check"), &error);
  if (!check) {
    if (locked) *locked = db.lastErrorWasLocked();
    return failure(db, db.lastErrorWasDamage() ? QStringLiteral("it is not a database (%1)").arg(error) : error);
  }
  if (check->rows().empty() || check->rows()[0][0].toString() != QLatin1String("ok"))
    return verdict(DatabaseCheck::Unusable, QStringLiteral("the database is damaged"));
  for (const QString& t : tables)
    if (!db.tableExists(t)) return verdict(DatabaseCheck::Unusable, QStringLiteral("the table '%1' is missing").arg(t));
  // The file alone holds everything from here on, so it can be renamed
  // without a write-ahead log staying behind under the old name.
  db.selectQuiet(SqlStatement("PRAGMA journal_mode = DELETE"));
  return DatabaseCheck::Usable;
}

bool importUserRows(const QString& newPath, const QString& oldPath, ImportCounts* counts, QString* error,
                    bool* oldUnreadable) {
  if (oldUnreadable) *oldUnreadable = false;
  Database db;
  if (!db.open(newPath)) {
    if (error) *error = db.lastError();
    return false;
  }
  // SQLite would wait on a FIFO at the old copy's name for ever, or read a
  // device as a database: only a regular file is attached.
  if (QString standing; files::checkOwnFile(oldPath, -1, &standing) != files::FileAt::Regular) {
    if (error) *error = standing.isEmpty() ? QStringLiteral("the file is missing") : standing;
    if (oldUnreadable) *oldUnreadable = true;
    return false;
  }
  // Nor is one waited on for ever for a FIFO beside it.
  if (const QString inTheWay = sideFileInTheWay(oldPath); !inTheWay.isEmpty()) {
    if (error) *error = inTheWay;
    if (oldUnreadable) *oldUnreadable = true;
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

namespace {

// Imports each kept copy left by an upgrade that did not finish; a copy
// whose rows are in is deleted, the others stay and are named.
void importLeftovers(const QString& working, WorkingCopyOutcome& out) {
  for (const QString& old : leftoverCopies(working, &out)) {
    ImportCounts counts;
    QString error;
    bool unreadable = false;
    if (importUserRows(working, old, &counts, &error, &unreadable)) {
      out.coresImported += counts.cores;
      out.lampsImported += counts.lamps;
      out.lampsRenumbered += counts.renumbered;
      deleteDatabaseFile(old);
    } else {
      out.leftoversKept << old;
      out.leftoverErrors << (unreadable ? QStringLiteral("the file could not be opened (%1)").arg(error) : error);
    }
  }
}

void tellLeftovers(const WorkingCopyOutcome& out, Messenger* messenger) {
  if (!messenger || (out.leftoversKept.isEmpty() && out.strays.isEmpty())) return;
  QString text;
  if (!out.leftoversKept.isEmpty()) {
    text = QStringLiteral("Your own cores and lamps kept from an earlier Orvane database could not be imported. "
                          "They are kept, and their import is tried again at the next start:");
    for (qsizetype i = 0; i < out.leftoversKept.size(); ++i)
      text += QStringLiteral("\n\n'%1'\nError : %2").arg(out.leftoversKept[i], out.leftoverErrors[i]);
  }
  if (!out.strays.isEmpty()) {
    if (!text.isEmpty()) text += QStringLiteral("\n\n");
    text += QStringLiteral("Where Orvane keeps copies of an earlier database, something stands that is no such copy. "
                           "It was neither opened nor changed; remove or rename it, and this message ends:");
    for (qsizetype i = 0; i < out.strays.size(); ++i)
      text += QStringLiteral("\n\n'%1': %2").arg(out.strays[i], out.strayReasons[i]);
  }
  messenger->systemBox(kUpdateTitle, text, Messenger::Icon::Critical);
}

}  // namespace

WorkingCopyOutcome prepareWorkingCopy(const QString& shipped, const QString& working, bool upgrade,
                                      Messenger* messenger, bool importLeftoverCopies) {
  WorkingCopyOutcome out;
  // Nothing is copied in through what is no regular file: a link that leads
  // nowhere would put the copy wherever it points, and a link to a device
  // would have the device replaced by a file.
  QString standing;
  const files::FileAt at = files::checkOwnFile(working, -1, &standing);
  if (at == files::FileAt::Refused) {
    out.kind = WorkingCopyOutcome::Kind::Blocked;
    out.error = standing;
    return out;
  }
  if (at == files::FileAt::Missing) {
    // First run (or the copy was removed, or an upgrade stopped after moving
    // it aside).
    if (!files::copyFileWithBackup(shipped, working, false, &out.error)) {
      out.kind = WorkingCopyOutcome::Kind::CopyFailed;
      return out;
    }
    out.kind = WorkingCopyOutcome::Kind::Installed;
    if (importLeftoverCopies) importLeftovers(working, out);
    tellLeftovers(out, messenger);
    return out;
  }

  // A copy that is not a usable design database (empty, damaged, another
  // program's file) is kept aside and a new one installed; it must hold at
  // least the lamp table. One that merely cannot be read now (another
  // program has it locked, a stray file beside it is in SQLite's way) is
  // the user's own database and stays where it is; opening it afterwards
  // says what keeps it from being used.
  QString why;
  bool locked = false;
  const DatabaseCheck check = checkDatabaseFile(working, {kLamps}, &why, &locked);
  if (check == DatabaseCheck::Blocked) {
    out.kind = locked ? WorkingCopyOutcome::Kind::InUse : WorkingCopyOutcome::Kind::Blocked;
    out.error = why;
    return out;
  }
  if (check == DatabaseCheck::Unusable) {
    const QString aside = freeName(working + QStringLiteral(".unusable"));
    if (!files::renameFile(working, aside) || !files::copyFileWithBackup(shipped, working, false)) {
      if (!files::fileExists(working)) files::renameFile(aside, working);
      out.kind = WorkingCopyOutcome::Kind::CopyFailed;
      out.error = why;
      if (messenger)
        messenger->systemBox(kUpdateTitle,
                             QStringLiteral("The Orvane database '%1' cannot be used (%2), and a new copy could not be "
                                            "installed.")
                                 .arg(working, why),
                             Messenger::Icon::Critical);
      return out;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) files::deleteFile(working + QLatin1String(suffix));
    out.kind = WorkingCopyOutcome::Kind::Replaced;
    out.keptAs = aside;
    out.error = why;
    if (messenger)
      messenger->systemBox(kUpdateTitle,
                           QStringLiteral("The Orvane database '%1' could not be used (%2). It is kept as '%3', and a "
                                          "new copy of the shipped database is used.")
                               .arg(working, why, aside),
                           Messenger::Icon::Warning);
    if (importLeftoverCopies) importLeftovers(working, out);
    tellLeftovers(out, messenger);
    return out;
  }

  if (importLeftoverCopies) importLeftovers(working, out);
  if (!upgrade) {
    tellLeftovers(out, messenger);
    return out;
  }

  out.oldPath = working + QStringLiteral(".OLD");
  // A copy kept from an earlier failed import is never overwritten, nor is
  // anything else standing at its name deleted.
  if (somethingAt(out.oldPath)) {
    QString aside;
    for (int n = 1; aside.isEmpty() || somethingAt(aside); ++n)
      aside = out.oldPath + QLatin1Char('.') + QString::number(n);
    files::renameFile(out.oldPath, aside);
    out.leftoversKept.replaceInStrings(out.oldPath, aside);
    out.strays.replaceInStrings(out.oldPath, aside);
  }
  tellLeftovers(out, messenger);
  if (!files::copyFileMovingOld(shipped, working, out.oldPath, &out.error)) {
    out.kind = WorkingCopyOutcome::Kind::CopyFailed;
    out.oldPath.clear();
    if (messenger)
      messenger->systemBox(kUpdateTitle,
                           QStringLiteral("Could not install the new Orvane database at '%1' (%2); the previous one "
                                          "is used. Make room on that disk, then start Orvane again to install it.")
                               .arg(QDir::toNativeSeparators(working), out.error),
                           Messenger::Icon::Critical);
    return out;
  }

  ImportCounts counts;
  bool unreadable = false;
  if (importUserRows(working, out.oldPath, &counts, &out.error, &unreadable)) {
    out.kind = WorkingCopyOutcome::Kind::Upgraded;
    out.coresImported += counts.cores;
    out.lampsImported += counts.lamps;
    out.lampsRenumbered += counts.renumbered;
    deleteDatabaseFile(out.oldPath);
    return out;
  }
  if (unreadable) {
    out.kind = WorkingCopyOutcome::Kind::OldUnreadable;
    if (messenger)
      messenger->systemBox(kUpdateTitle,
                           QStringLiteral("Could not open Orvane user database for import. Nothing was lost: the "
                                          "previous database is kept as '") +
                               out.oldPath + QStringLiteral("', and its import is tried again at the next start.") +
                               QStringLiteral("\n\nError : ") + out.error,
                           Messenger::Icon::Critical);
    return out;
  }
  out.kind = WorkingCopyOutcome::Kind::ImportFailed;
  if (messenger)
    messenger->systemBox(kUpdateTitle,
                         QStringLiteral("Could not import your own cores and lamps into the new Orvane database. "
                                        "Nothing was lost: the previous database is kept as '") +
                             out.oldPath + QStringLiteral("', and its import is tried again at the next start.\n\nError : ") +
                             out.error,
                         Messenger::Icon::Critical);
  return out;
}

}  // namespace orv
