#include "core/db/used_ids.h"

#include "core/db/database.h"

namespace orv::usedIds {

namespace {
QString recordTable() { return QString::fromLatin1(kTable); }

bool failed(Database& db, QString* error) {
  if (error) *error = db.lastError();
  return false;
}
}  // namespace

std::optional<qint64> highest(Database& db, const QString& table, const QString& schema, QString* error) {
  auto there = db.selectQuiet(
      SqlStatement(QStringLiteral("SELECT count(*) FROM %1.sqlite_schema WHERE type = 'table' AND name = ?")
                       .arg(sql::ident(schema)),
                   {recordTable()}),
      error);
  if (!there) return std::nullopt;
  if (there->cell(0, 0).toLongLong() == 0) return 0;
  auto rs = db.selectQuiet(SqlStatement(QStringLiteral("SELECT \"ID\" FROM %1.%2 WHERE \"Table\" = ?")
                                            .arg(sql::ident(schema), sql::ident(recordTable())),
                                        {table}),
                           error);
  if (!rs) return std::nullopt;
  return rs->rows().empty() ? 0 : rs->cell(0, 0).toLongLong();
}

bool record(Database& db, const QString& table, qint64 id, QString* error) {
  const QString t = sql::ident(recordTable());
  if (db.exec(SqlStatement(QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 ("
                                          "\"Table\" TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, "
                                          "\"ID\" INTEGER NOT NULL)")
                               .arg(t))) < 0)
    return failed(db, error);
  if (db.exec(SqlStatement(QStringLiteral("INSERT INTO main.%1 (\"Table\", \"ID\") VALUES (?, ?) "
                                          "ON CONFLICT (\"Table\") DO UPDATE SET \"ID\" = max(\"ID\", excluded.\"ID\")")
                               .arg(t),
                           {table, id})) < 0)
    return failed(db, error);
  return true;
}

}  // namespace orv::usedIds
