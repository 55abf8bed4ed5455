#pragma once
// The highest ID handed out to one of the user's own rows of a table (the
// user lamps), kept in the database itself. A deleted row's ID is never
// handed out again: a project file, or a copy of the program that read the
// row before, may still name it, and would find another row under it. The
// record is a table of its own, "USERDATA:Highest ID" (the table's name and
// the ID), made when an ID is first recorded; the upgrade import carries it
// over to the new working copy.
#include <QString>
#include <optional>

namespace orv {

class Database;

namespace usedIds {

inline constexpr const char* kTable = "USERDATA:Highest ID";

// The highest ID recorded for `table` in the database `schema` ("main", or
// an attached one); 0 when none is recorded. nullopt (with `error`) when
// the record cannot be read.
std::optional<qint64> highest(Database& db, const QString& table, const QString& schema = QStringLiteral("main"),
                              QString* error = nullptr);

// Records `id` as handed out for `table` in the main database; the record
// only ever grows. Part of the caller's transaction. False (with `error`)
// on failure.
bool record(Database& db, const QString& table, qint64 id, QString* error = nullptr);

}  // namespace usedIds
}  // namespace orv
