#include "magnetics/core_table.h"

#include "core/db/database.h"
#include "core/vbnum.h"

namespace orv::magnetics {

namespace {

float positiveFigure(const Value& cell) {
  if (cell.isEmpty()) throw VbError(VbError::InvalidNull);
  const float f = vb::csng(cell.toDouble());
  if (!(f > 0)) throw VbError(VbError::InvalidCall);
  return f;
}

}  // namespace

CoreFigures figuresOf(const CoreRow& row) {
  CoreFigures f;
  f.le = positiveFigure(row.le);
  f.ae = positiveFigure(row.ae);
  f.cf = positiveFigure(row.cf);
  f.windingArea = positiveFigure(row.windingArea);
  f.maxGap = positiveFigure(row.maxGap);
  return f;
}

int findCore(const std::vector<CoreRow>& rows, const QString& name) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name == name) return static_cast<int>(i);
  return -1;
}

std::optional<std::vector<CoreRow>> readCoreTable(Database& db) {
  const auto rs = db.select(
      SqlStatement("SELECT \"Core Size\", \"Le Value\", \"Ae Value\", \"Core Factor\", "
                   "\"Winding Area\", \"Maximum Allowable Gap\" FROM \"INDUCTOR:Core Types\" "
                   "ORDER BY \"Winding Area\" ASC, rowid"),
      Database::EmptyIs::Success);
  if (!rs) return std::nullopt;
  std::vector<CoreRow> rows;
  rows.reserve(rs->recordCount());
  for (int r = 0; r < rs->recordCount(); ++r) {
    CoreRow row;
    row.name = rs->cell(r, 0).toString();
    row.le = Value::fromVariant(rs->cell(r, 1));
    row.ae = Value::fromVariant(rs->cell(r, 2));
    row.cf = Value::fromVariant(rs->cell(r, 3));
    row.windingArea = Value::fromVariant(rs->cell(r, 4));
    row.maxGap = Value::fromVariant(rs->cell(r, 5));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace orv::magnetics
