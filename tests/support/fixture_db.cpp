#include "fixture_db.h"

#include <QFile>
#include <gtest/gtest.h>

#include "core/db/database.h"

namespace orv::test {

QString FixtureDb::schemaSql() {
  QFile f(QStringLiteral(ORV_TESTS_SOURCE_DIR "/data/schema.sql"));
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read schema.sql";
    return {};
  }
  return QString::fromUtf8(f.readAll());
}

QString FixtureDb::shippedDbPath() { return QStringLiteral(ORV_TESTS_BIN_DIR "/Data/ORV.db"); }

FixtureDb::FixtureDb(const QString& sql, bool withSchema) {
  path_ = dir_.filePath(QStringLiteral("ORV.db"));
  Database db;
  if (!db.openOrCreate(path_)) {
    ADD_FAILURE() << "cannot create fixture db";
    return;
  }
  QString err;
  if (withSchema && !db.execScript(schemaSql(), &err)) ADD_FAILURE() << "schema: " << err.toStdString();
  if (!sql.isEmpty() && !db.execScript(sql, &err)) ADD_FAILURE() << "fixture: " << err.toStdString();
  db.close();
}

}  // namespace orv::test
