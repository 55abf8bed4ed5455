#include "core/db/database.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <charconv>
#include <limits>
#include <set>
#include <stdexcept>

#include "core/files.h"
#include "core/same_name.h"
#include "core/services/messenger.h"
#include "core/vbnum.h"

namespace orv {

namespace sql {

bool isValidIdent(const QString& name) {
  if (name.isEmpty() || name.size() > 128) return false;
  for (QChar c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return true;
}

QString ident(const QString& name) {
  if (!isValidIdent(name)) throw std::invalid_argument("invalid SQL identifier");
  QString q = name;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace sql

// ---------------------------------------------------------------- RowSet

RowSet::RowSet(QStringList columns, std::vector<std::vector<QVariant>> rows)
    : columns_(std::move(columns)), rows_(std::make_shared<const Rows>(std::move(rows))) {}

const std::shared_ptr<const RowSet::Rows>& RowSet::emptyRows() {
  static const std::shared_ptr<const Rows> none = std::make_shared<const Rows>();
  return none;
}

int RowSet::columnIndex(const QString& name) const {
  // The callers ask for a column by name in every row they read.
  for (int i = 0; i < columns_.size(); ++i)
    if (text::sameIgnoringCase(columns_[i], name)) return i;
  return -1;
}

const QVariant& RowSet::cell(int row, int column) const {
  if (row < 0 || row >= recordCount()) throw std::out_of_range("row out of range");
  if (column < 0 || column >= columnCount()) throw std::out_of_range("column out of range");
  return (*rows_)[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

const QVariant& RowSet::cell(int row, const QString& column) const {
  const int c = columnIndex(column);
  if (c < 0) throw std::out_of_range(("unknown column " + column).toStdString());
  return cell(row, c);
}

const QVariant& RowSet::at(int column) const { return cell(pos_, column); }
const QVariant& RowSet::at(const QString& column) const { return cell(pos_, column); }

// -------------------------------------------------------------- Database

QString sideFileInTheWay(const QString& path) {
  // SQLite names them after the file a link leads to.
  const QFileInfo info(path);
  const QString base = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const QString side = base + QLatin1String(suffix);
    const QFileInfo sideInfo(side);
    QString what;
    if (sideInfo.isSymLink())
      what = QStringLiteral("it is a link");
    else if (files::checkOwnFile(side, -1, &what) != files::FileAt::Refused)
      continue;
    return QStringLiteral("'%1' is in the way: %2").arg(QDir::toNativeSeparators(side), what);
  }
  return {};
}

namespace {
QAtomicInt g_connectionCounter;

// Splits trusted SQL text into statements at ';' outside quotes and comments.
QStringList splitStatements(const QString& script) {
  QStringList out;
  QString cur;
  const int n = script.size();
  for (int i = 0; i < n; ++i) {
    const QChar c = script[i];
    if (c == '-' && i + 1 < n && script[i + 1] == '-') {
      while (i < n && script[i] != '\n') ++i;
      cur += '\n';
      continue;
    }
    if (c == '/' && i + 1 < n && script[i + 1] == '*') {
      i += 2;
      while (i + 1 < n && !(script[i] == '*' && script[i + 1] == '/')) ++i;
      ++i;
      cur += ' ';
      continue;
    }
    if (c == '\'' || c == '"' || c == '[' || c == '`') {
      const QChar close = (c == '[') ? QChar(']') : c;
      cur += c;
      ++i;
      while (i < n) {
        cur += script[i];
        if (script[i] == close) {
          if (close != ']' && i + 1 < n && script[i + 1] == close) {
            cur += script[++i];
          } else {
            break;
          }
        }
        ++i;
      }
      continue;
    }
    if (c == ';') {
      if (!cur.trimmed().isEmpty()) out << cur.trimmed();
      cur.clear();
      continue;
    }
    cur += c;
  }
  if (!cur.trimmed().isEmpty()) out << cur.trimmed();
  return out;
}

// Kept read statements of one connection; beyond this many distinct texts
// they are all dropped and prepared again as used.
constexpr int kMaxPreparedReads = 512;

RowSet toRowSet(QSqlQuery& q) {
  QStringList cols;
  const QSqlRecord rec = q.record();
  const int n = rec.count();
  cols.reserve(n);
  for (int i = 0; i < n; ++i) cols << rec.fieldName(i);
  std::vector<std::vector<QVariant>> rows;
  while (q.next()) {
    std::vector<QVariant> row;
    row.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) row.push_back(q.value(i));
    rows.push_back(std::move(row));
  }
  return RowSet(std::move(cols), std::move(rows));
}

// A read's key in the snapshot: the text and each value with its type, a
// NULL apart from an empty text.
QString snapshotKey(const SqlStatement& st) {
  // Made in one piece: a walk reads its rows through the snapshot some
  // two hundred thousand times, and the key's parts made apart were a
  // handful of texts on the heap per read.
  if (st.binds.isEmpty()) return st.sql;
  QString key;
  key.reserve(st.sql.size() + 32 * st.binds.size());
  key += st.sql;
  for (const QVariant& b : st.binds) {
    key += QChar(0x1f);
    char digits[16];
    const auto typeId = std::to_chars(digits, digits + sizeof digits, b.metaType().id());
    key += QLatin1String(digits, typeId.ptr);
    if (b.isNull()) {
      key += QLatin1Char('N');
    } else {
      key += QLatin1Char('=');
      key += b.toString();
    }
  }
  return key;
}

bool prepareAndExec(QSqlQuery& q, const SqlStatement& st, QString* error, QString* native = nullptr) {
  q.setForwardOnly(true);
  const bool ok = q.prepare(st.sql) && [&] {
    for (const QVariant& b : st.binds) q.addBindValue(b);
    return q.exec();
  }();
  if (!ok) {
    if (error) *error = q.lastError().text();
    if (native) *native = q.lastError().nativeErrorCode();
  }
  return ok;
}
}  // namespace

Database::Database()
    : connectionName_(QStringLiteral("orv-db-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))) {}

Database::~Database() {
  close();
  db_ = QSqlDatabase();
  if (QSqlDatabase::contains(connectionName_)) QSqlDatabase::removeDatabase(connectionName_);
}

bool Database::open(const QString& path) { return openWith(path, false); }
bool Database::openOrCreate(const QString& path) { return openWith(path, true); }

bool Database::openWith(const QString& path, bool createIfMissing) {
  if (isConnected()) close();
  lastError_.clear();
  lastNativeError_.clear();
  const QString abs = QFileInfo(path).absoluteFilePath();
  QString standing;
  const files::FileAt at = files::checkOwnFile(abs, -1, &standing);
  if (at == files::FileAt::Refused || (at == files::FileAt::Missing && !createIfMissing)) {
    lastError_ = at == files::FileAt::Missing ? QStringLiteral("file not found") : standing;
    return false;
  }
  // Before SQLite looks beside the file for a journal to roll back: a FIFO
  // there would be waited on for ever.
  if (const QString inTheWay = sideFileInTheWay(abs); !inTheWay.isEmpty()) {
    lastError_ = inTheWay;
    return false;
  }
  if (!QSqlDatabase::contains(connectionName_))
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
  else
    db_ = QSqlDatabase::database(connectionName_, false);
  db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
  const QString uri = QStringLiteral("file:") +
                      QString::fromLatin1(QUrl::toPercentEncoding(abs, "/")) +
                      (createIfMissing ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw"));
  db_.setDatabaseName(uri);
  if (!db_.open()) {
    lastError_ = db_.lastError().text();
    lastNativeError_ = db_.lastError().nativeErrorCode();
    return false;
  }
  // A file that is not a database only shows when it is read.
  QSqlQuery probe(db_);
  if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"))) {
    lastError_ = probe.lastError().text();
    lastNativeError_ = probe.lastError().nativeErrorCode();
    probe.finish();
    db_.close();
    return false;
  }
  probe.finish();
  QSqlQuery fk(db_);
  fk.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
  path_ = abs;
  return true;
}

void Database::close() {
  endSnapshot();
  // A kept statement would hold the connection's file open past close.
  dropPreparedReads();
  if (db_.isOpen()) db_.close();
  path_.clear();
}

void Database::dropPreparedReads() const {
  reads_.clear();
  readsSchema_ = -1;
  schemaProbe_.reset();
}

qint64 Database::schemaVersion() const {
  if (!schemaProbe_) {
    schemaProbe_ = std::make_unique<QSqlQuery>(db_);
    schemaProbe_->setForwardOnly(true);
    if (!schemaProbe_->prepare(QStringLiteral("PRAGMA schema_version"))) {
      schemaProbe_.reset();
      return -1;
    }
  }
  qint64 version = -1;
  if (schemaProbe_->exec() && schemaProbe_->next()) {
    bool ok = false;
    version = schemaProbe_->value(0).toLongLong(&ok);
    if (!ok) version = -1;
  }
  schemaProbe_->finish();
  return version;
}

struct Database::PreparedRead {
  explicit PreparedRead(const QSqlDatabase& db) : query(db) {}
  QSqlQuery query;
  // The values bound at the first run. The engine keeps a statement's
  // values between runs, so a run with fewer would silently use the last
  // run's: such a run gets a statement of its own.
  qsizetype binds = -1;
};

QSqlQuery* Database::preparedRead(const QString& sql, qsizetype binds, QString* error, QString* native) const {
  const qint64 schema = schemaVersion();
  if (schema < 0 || schema != readsSchema_) {
    reads_.clear();
    readsSchema_ = schema;
    // A statement prepared now would still be compiled against the schema
    // this connection read last; a change another connection made shows
    // only when a statement runs. Running one here reads the new schema.
    QSqlQuery refresh(db_);
    refresh.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    refresh.finish();
  }
  auto it = reads_.find(sql);
  if (it == reads_.end() || (*it)->binds != binds) {
    auto fresh = std::make_shared<PreparedRead>(db_);
    fresh->query.setForwardOnly(true);
    if (!fresh->query.prepare(sql)) {
      if (error) *error = fresh->query.lastError().text();
      if (native) *native = fresh->query.lastError().nativeErrorCode();
      return nullptr;
    }
    fresh->binds = binds;
    if (it != reads_.end()) {
      *it = std::move(fresh);
    } else {
      if (reads_.size() >= kMaxPreparedReads) reads_.clear();
      it = reads_.insert(sql, std::move(fresh));
    }
  }
  return &(*it)->query;
}

bool Database::isConnected() const { return db_.isValid() && db_.isOpen(); }

bool Database::beginSnapshot() {
  if (snapshot_ || !isConnected()) return false;
  QSqlQuery q(db_);
  if (!q.exec(QStringLiteral("BEGIN DEFERRED"))) return false;
  // The read lock is taken at the first read, so the snapshot starts here.
  if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"))) {
    q.exec(QStringLiteral("ROLLBACK"));
    return false;
  }
  q.finish();
  snapshot_ = true;
  return true;
}

void Database::endSnapshot() {
  if (!snapshot_) return;
  snapshot_ = false;
  snapshotRows_.clear();
  snapshotTables_.clear();
  QSqlQuery q(db_);
  q.exec(QStringLiteral("COMMIT"));
}

int Database::exec(const SqlStatement& st) {
  if (!isConnected()) return 0;
  endSnapshot();
  QSqlQuery q(db_);
  lastNativeError_.clear();
  if (!prepareAndExec(q, st, &lastError_, &lastNativeError_)) return -1;
  const int n = q.numRowsAffected();
  return n < 0 ? 0 : n;
}

bool Database::execScript(const QString& script, QString* error) {
  if (!isConnected()) {
    if (error) *error = QStringLiteral("not connected");
    return false;
  }
  endSnapshot();
  for (const QString& s : splitStatements(script)) {
    QSqlQuery q(db_);
    if (!q.exec(s)) {
      lastError_ = q.lastError().text() + QStringLiteral(" in: ") + s.left(200);
      if (error) *error = lastError_;
      return false;
    }
  }
  return true;
}

std::optional<RowSet> Database::selectQuiet(const SqlStatement& st, QString* error) {
  if (!isConnected()) {
    if (error) *error = QStringLiteral("not connected");
    return std::nullopt;
  }
  QString key;
  if (snapshot_) {
    key = snapshotKey(st);
    if (const auto it = snapshotRows_.constFind(key); it != snapshotRows_.cend()) {
      lastNativeError_.clear();
      return *it;
    }
  }
  QString err;
  lastNativeError_.clear();
  QSqlQuery* q = preparedRead(st.sql, st.binds.size(), &err, &lastNativeError_);
  if (q) {
    for (int i = 0; i < st.binds.size(); ++i) q->bindValue(i, st.binds[i]);
    if (!q->exec()) {
      err = q->lastError().text();
      lastNativeError_ = q->lastError().nativeErrorCode();
      // Prepared afresh next time, as the first run of the text would be.
      reads_.remove(st.sql);
      q = nullptr;
    }
  }
  if (!q) {
    lastError_ = err;
    if (error) *error = err;
    return std::nullopt;
  }
  RowSet rows = toRowSet(*q);
  // Reset at once: a statement left stepping holds the file's read lock.
  q->finish();
  if (snapshot_) snapshotRows_.insert(key, rows);
  return rows;
}

std::optional<RowSet> Database::select(const SqlStatement& st, EmptyIs empty) {
  if (!isConnected()) return std::nullopt;
  QString err;
  auto rs = selectQuiet(st, &err);
  if (!rs) {
    report(err);
    return std::nullopt;
  }
  if (rs->recordCount() == 0 && empty == EmptyIs::Failure) return std::nullopt;
  return rs;
}

void Database::report(const QString& text) const {
  if (messenger_) messenger_->systemBox(QStringLiteral("ADOAccessClass Error"), text);
}

bool Database::tableExists(const QString& table) const {
  if (!isConnected() || !sql::isValidIdent(table)) return false;
  // Inside a snapshot the schema stays as it was (a write ends the
  // snapshot), so each name is looked up once.
  if (snapshot_)
    if (const auto it = snapshotTables_.constFind(table); it != snapshotTables_.cend()) return *it;
  QSqlQuery* q = preparedRead(
      QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ? COLLATE NOCASE"), 1, nullptr, nullptr);
  if (!q) return false;
  q->bindValue(0, table);
  const bool executed = q->exec();
  const bool found = executed && q->next();
  q->finish();
  if (snapshot_ && executed) snapshotTables_.insert(table, found);
  return found;
}

QStringList Database::columnNames(const QString& table) const {
  QStringList cols;
  if (!tableExists(table)) return cols;
  QSqlQuery q(db_);
  if (!q.exec(QStringLiteral("PRAGMA table_info(") + sql::ident(table) + QLatin1Char(')'))) return cols;
  while (q.next()) cols << q.value(1).toString();
  return cols;
}

int Database::uniqueId(const QString& table, const QString& field) {
  std::optional<RowSet> rs;
  if (sql::isValidIdent(table) && sql::isValidIdent(field))
    rs = select(SqlStatement(QStringLiteral("SELECT MAX(%1) AS MaxPage FROM %2")
                                 .arg(sql::ident(field), sql::ident(table))));
  double next = 1;
  if (rs) {
    const QVariant v = rs->cell(0, QStringLiteral("MaxPage"));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!v.isNull() && ok && d > 0) next = vb::roundHalfEven(d + 1);
  }
  // A failed query, or a largest value with no successor in 32 bits.
  if (!rs || next > std::numeric_limits<int32_t>::max()) {
    if (messenger_)
      messenger_->systemBox(QStringLiteral("ADOAccessClass Error"),
                            QStringLiteral("UniqueID : Could not get max(id) from ") + table +
                                QStringLiteral(", field ") + field,
                            Messenger::Icon::Critical);
    return -1;
  }
  return static_cast<int>(next);
}

bool Database::lastErrorWasDuplicate() const {
  return lastNativeError_ == QLatin1String("2067") || lastNativeError_ == QLatin1String("1555");
}

bool Database::lastErrorWasDamage() const {
  bool ok = false;
  const int code = lastNativeError_.toInt(&ok) & 0xff;  // the primary code of an extended one
  return ok && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
}

bool Database::lastErrorWasLocked() const {
  return lastNativeError_ == QLatin1String("5") || lastNativeError_ == QLatin1String("6");
}

bool Database::lastErrorWasReplaced() const { return lastNativeError_ == QLatin1String("1032"); }

int Database::uniqueNumber(const QString& table, const QString& field, int start, int max) {
  if (!sql::isValidIdent(table) || !sql::isValidIdent(field)) return -1;
  auto rs = select(SqlStatement(QStringLiteral("SELECT DISTINCT %1 FROM %2")
                                    .arg(sql::ident(field), sql::ident(table))),
                   EmptyIs::Success);
  if (!rs) return -1;
  std::set<long long> used;
  for (const auto& row : rs->rows()) {
    bool ok = false;
    const long long n = row[0].toLongLong(&ok);
    if (ok && !row[0].isNull()) used.insert(n);
  }
  for (long long n = start; n <= max; ++n)
    if (!used.count(n)) return static_cast<int>(n);
  return -1;
}

// ----------------------------------------------------------- Transaction

Transaction::Transaction(Database& db) : db_(db) {
  active_ = db_.exec(SqlStatement("BEGIN IMMEDIATE")) >= 0 && db_.isConnected();
}

Transaction::~Transaction() {
  if (active_) db_.exec(SqlStatement("ROLLBACK"));
}

bool Transaction::commit() {
  if (!active_) return false;
  const bool ok = db_.exec(SqlStatement("COMMIT")) >= 0;
  if (ok) active_ = false;
  return ok;
}

}  // namespace orv
