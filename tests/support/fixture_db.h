#pragma once
// Fixture databases for tests: a temporary file built from inline SQL
// (optionally after the shipped schema).
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace orv::test {

class FixtureDb {
 public:
  // Creates <tmp>/ORV.db, runs data/schema.sql when withSchema, then `sql`.
  explicit FixtureDb(const QString& sql, bool withSchema = true);
  const QString& path() const { return path_; }
  QString dir() const { return dir_.path(); }

  static QString schemaSql();
  // The database the build made from data/ (Data/ORV.db beside the program).
  static QString shippedDbPath();

 private:
  QTemporaryDir dir_;
  QString path_;
};

}  // namespace orv::test
