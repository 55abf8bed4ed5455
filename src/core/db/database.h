#pragma once
// The design database connection: SQLite through QtSql. Every value is a
// bound parameter; identifiers go through sql::ident(). Each read returns its
// own RowSet, so two readers never share a cursor.
//
// Reads keep their prepared statement by SQL text and run it again with the
// new bound values; every run reads the rows as they are now, so keeping
// them changes no answer, only the cost of parsing the text again. When the
// schema changed (on this connection or another) the kept statements are
// dropped and prepared afresh: the engine would re-prepare one itself, but
// the driver keeps the columns of the first prepare, and a table that gained
// or lost columns would then be read past the end of the driver's row.
//
// A ReadSnapshot holds one read transaction over a long series of reads
// (the self-test's thousands of designs): the file is locked once instead of
// at every statement, and as nothing can change the rows meanwhile, a read
// repeated with the same text and values answers the rows it read before.
// Any write through this connection ends the snapshot first, so a write is
// never held back nor a read answered from before it.
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <memory>
#include <vector>

#include "core/text_key.h"

class QSqlQuery;

namespace orv {

class Messenger;

namespace sql {
// Quotes an identifier ("..." with " doubled). Throws std::invalid_argument
// for names that are empty, longer than 128 characters or hold control
// characters.
QString ident(const QString& name);
bool isValidIdent(const QString& name);
}  // namespace sql

// What stands in the way of opening the database file `path`: a file beside
// it under a name SQLite keeps its journal in ("-journal", "-wal", "-shm")
// that is no regular file (a link, a folder, a FIFO, a device), as
// "'<file>' is in the way: it is a FIFO". SQLite would refuse a link or a
// folder there with a failure that names neither, and would wait on a FIFO
// for ever. "" when nothing is in the way.
QString sideFileInTheWay(const QString& path);

// Constant SQL text plus bound values, in order.
struct SqlStatement {
  QString sql;
  QVariantList binds;
  SqlStatement() = default;
  SqlStatement(QString s, QVariantList b = {}) : sql(std::move(s)), binds(std::move(b)) {}
  SqlStatement(const char* s) : sql(QString::fromUtf8(s)) {}
};

// A snapshot of a query's rows. Columns are found by name without regard to
// case; cells keep their database type (NULL is a null QVariant).
class RowSet {
 public:
  RowSet() = default;
  RowSet(QStringList columns, std::vector<std::vector<QVariant>> rows);

  const QStringList& columns() const { return columns_; }
  int columnCount() const { return static_cast<int>(columns_.size()); }
  int recordCount() const { return static_cast<int>(rows_->size()); }
  int columnIndex(const QString& name) const;  // -1 when absent

  // Cursor: positions 0..recordCount()-1; eof() when past the last row.
  void moveFirst() { pos_ = 0; }
  void next() { ++pos_; }
  bool eof() const { return pos_ < 0 || pos_ >= recordCount(); }
  int absolutePosition() const { return pos_; }
  void setPosition(int p) { pos_ = p; }

  // Cells of the current row. Throws std::out_of_range at eof or for an
  // unknown column.
  const QVariant& at(int column) const;
  const QVariant& at(const QString& column) const;
  // Cells of any row.
  const QVariant& cell(int row, int column) const;
  const QVariant& cell(int row, const QString& column) const;
  const std::vector<std::vector<QVariant>>& rows() const { return *rows_; }

 private:
  using Rows = std::vector<std::vector<QVariant>>;
  QStringList columns_;
  // Never changed after construction, so copies share one.
  std::shared_ptr<const Rows> rows_ = emptyRows();
  static const std::shared_ptr<const Rows>& emptyRows();
  int pos_ = 0;
};

class Database {
 public:
  enum class EmptyIs { Failure, Success };

  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Where read failures are reported ("ADOAccessClass Error" box).
  void setMessenger(Messenger* m) { messenger_ = m; }

  // Opens an existing file for reading and writing; a missing file fails
  // (it is never created). Anything but a regular file (or a link to one)
  // at the name, or a file beside it in the way (sideFileInTheWay), fails
  // before SQLite opens anything. A second open closes the first connection.
  bool open(const QString& path);
  // Creates or opens a file (for building fixture and upgrade databases).
  bool openOrCreate(const QString& path);
  void close();
  bool isConnected() const;
  QString path() const { return path_; }

  // Runs a statement: rows affected, 0 when not connected, -1 on failure
  // (no message).
  int exec(const SqlStatement& st);
  // Runs several ';'-separated statements of trusted SQL text (schema and
  // fixtures). False on the first failure.
  bool execScript(const QString& script, QString* error = nullptr);
  // Runs a query. On failure reports through the messenger and returns
  // nullopt; no rows is a failure or a success as asked.
  std::optional<RowSet> select(const SqlStatement& st, EmptyIs empty = EmptyIs::Failure);
  // Same without any message.
  std::optional<RowSet> selectQuiet(const SqlStatement& st, QString* error = nullptr);

  bool tableExists(const QString& table) const;
  QStringList columnNames(const QString& table) const;

  // Next identifier after the largest value of `field` (1 for an empty
  // table); -1 with a message on failure.
  int uniqueId(const QString& table, const QString& field);
  // Lowest number in start..max not stored in `field`; -1 when none is free
  // or the query fails.
  int uniqueNumber(const QString& table, const QString& field, int start, int max);

  QSqlDatabase& handle() { return db_; }
  QString lastError() const { return lastError_; }
  // The engine's own code of the last failure ("2067", "1555", ...).
  QString lastNativeError() const { return lastNativeError_; }
  // The last failure was a duplicate key (a UNIQUE or PRIMARY KEY clash).
  bool lastErrorWasDuplicate() const;
  // The last failure was a lock another connection holds (busy or locked).
  bool lastErrorWasLocked() const;
  // The file was replaced under the open connection (another copy of the
  // program installed a new database at its name): SQLite refuses every
  // write to it as "attempt to write a readonly database"
  // (SQLITE_READONLY_DBMOVED).
  bool lastErrorWasReplaced() const;
  // SQLite found the file damaged or no database at all (SQLITE_CORRUPT,
  // SQLITE_NOTADB), not merely unable to read it.
  bool lastErrorWasDamage() const;
  static constexpr int kSqliteCorrupt = 11, kSqliteNotADatabase = 26;

 private:
  bool openWith(const QString& path, bool createIfMissing);
  void report(const QString& text) const;
  friend class ReadSnapshot;
  struct PreparedRead;
  bool beginSnapshot();
  void endSnapshot();
  // The kept statement for a read's SQL text and number of bound values,
  // prepared on first use; nullptr when the text does not prepare (error
  // and native code set).
  QSqlQuery* preparedRead(const QString& sql, qsizetype binds, QString* error, QString* native) const;
  void dropPreparedReads() const;
  // The database's schema version; -1 when it cannot be read.
  qint64 schemaVersion() const;

  QString connectionName_;
  QSqlDatabase db_;
  QString path_;
  QString lastError_;
  QString lastNativeError_;
  Messenger* messenger_ = nullptr;
  mutable TextHash<std::shared_ptr<PreparedRead>> reads_;
  mutable qint64 readsSchema_ = -1;  // the schema version reads_ were prepared at
  mutable std::unique_ptr<QSqlQuery> schemaProbe_;
  // Rows read inside the snapshot, by statement text and values.
  bool snapshot_ = false;
  TextHash<RowSet> snapshotRows_;
  // Whether a table exists, by name as asked, inside the snapshot.
  mutable TextHash<bool> snapshotTables_;
};

// Reads in one transaction while it lives (see the top of this file).
// Inactive when the connection is closed or already in a transaction.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(Database& db) : db_(db), active_(db.beginSnapshot()) {}
  ~ReadSnapshot() {
    if (active_) db_.endSnapshot();
  }
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;
  bool active() const { return active_ && db_.snapshot_; }

 private:
  Database& db_;
  bool active_;
};

// BEGIN IMMEDIATE on construction; rolls back unless commit() succeeded.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool active() const { return active_; }
  bool commit();

 private:
  Database& db_;
  bool active_ = false;
};

}  // namespace orv
