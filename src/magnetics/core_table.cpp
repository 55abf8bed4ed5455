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

std::vector<CoreRow> usableCores(const std::vector<CoreRow>& rows, QStringList* skipped) {
  std::vector<CoreRow> usable;
  usable.reserve(rows.size());
  for (const CoreRow& row : rows) {
    const std::pair<const char*, const Value*> cells[] = {
        {"Le Value", &row.le},         {"Ae Value", &row.ae},
        {"Core Factor", &row.cf},      {"Winding Area", &row.windingArea},
        {"Maximum Allowable Gap", &row.maxGap}};
    QString why;
    for (const auto& [column, cell] : cells) {
      try {
        positiveFigure(*cell);
        continue;
      } catch (const VbError&) {
      }
      if (cell->isEmpty() || cell->isNull())
        why = QStringLiteral("%1 is empty").arg(QLatin1String(column));
      else
        why = QStringLiteral("%1 must be a number greater than 0, not \"%2\"")
                  .arg(QLatin1String(column), cell->toTextOrEmpty());
      break;
    }
    if (why.isEmpty())
      usable.push_back(row);
    else if (skipped)
      *skipped << QStringLiteral("'%1' : %2").arg(row.name, why);
  }
  return usable;
}

QString withReason(const char* base, const std::vector<CoreRow>& cores, int row, const QString& why) {
  QString text = QString::fromLatin1(base) + QStringLiteral("¬");
  if (row >= 0 && row < static_cast<int>(cores.size()))
    text += QStringLiteral("Core '%1' : ").arg(cores[static_cast<size_t>(row)].name);
  return text + why;
}

int findCore(const std::vector<CoreRow>& rows, const QString& name) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name == name) return static_cast<int>(i);
  return -1;
}

std::optional<RowSet> readCoreTableRows(Database& db) {
  return db.select(SqlStatement("SELECT \"Core Size\", \"Le Value\", \"Ae Value\", \"Core Factor\", "
                                "\"Winding Area\", \"Maximum Allowable Gap\" FROM \"INDUCTOR:Core Types\" "
                                "ORDER BY \"Winding Area\" ASC, rowid"),
                   Database::EmptyIs::Success);
}

std::vector<CoreRow> coreRowsOf(const RowSet& rs) {
  std::vector<CoreRow> rows;
  rows.reserve(rs.recordCount());
  for (int r = 0; r < rs.recordCount(); ++r) {
    CoreRow row;
    row.name = rs.cell(r, 0).toString();
    row.le = Value::fromVariant(rs.cell(r, 1));
    row.ae = Value::fromVariant(rs.cell(r, 2));
    row.cf = Value::fromVariant(rs.cell(r, 3));
    row.windingArea = Value::fromVariant(rs.cell(r, 4));
    row.maxGap = Value::fromVariant(rs.cell(r, 5));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<std::vector<CoreRow>> readCoreTable(Database& db) {
  const auto rs = readCoreTableRows(db);
  if (!rs) return std::nullopt;
  return coreRowsOf(*rs);
}

}  // namespace orv::magnetics
