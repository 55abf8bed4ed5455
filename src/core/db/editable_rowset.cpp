#include "core/db/editable_rowset.h"

#include <algorithm>

#include "core/db/database.h"

namespace orv {

EditableRowSet::EditableRowSet(Database& db, Source source) : db_(db), source_(std::move(source)) {}

bool EditableRowSet::fail(const QString& why, bool duplicate) {
  lastError_ = why;
  duplicate_ = duplicate;
  return false;
}

int EditableRowSet::columnIndex(const QString& name) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

namespace {
QString selectList(const QStringList& cols) {
  QStringList q;
  for (const QString& c : cols) q << sql::ident(c);
  return QStringLiteral("SELECT rowid, ") + q.join(QStringLiteral(", "));
}
}  // namespace

bool EditableRowSet::requery() {
  const qint64 keep = rowId();
  rowids_.clear();
  rows_.clear();
  pending_.clear();
  mode_ = EditMode::None;
  pos_ = -1;
  lastError_.clear();
  duplicate_ = false;

  if (!db_.tableExists(source_.table)) return fail(QStringLiteral("Could not find table '%1'").arg(source_.table));
  columns_ = db_.columnNames(source_.table);
  auto checked = [&](const QString& col) { return col.isEmpty() || columnIndex(col) >= 0; };
  if (!checked(source_.orderColumn)) return fail(QStringLiteral("Could not find column '%1'").arg(source_.orderColumn));
  if (!checked(source_.searchColumn)) return fail(QStringLiteral("Could not find column '%1'").arg(source_.searchColumn));
  if (source_.rows == Source::Rows::UserRowsOnly && columnIndex(QStringLiteral("UserData")) < 0)
    return fail(QStringLiteral("Table '%1' has no user rows").arg(source_.table));

  SqlStatement st(selectList(columns_) + QStringLiteral(" FROM ") + sql::ident(source_.table));
  QStringList where;
  if (source_.rows == Source::Rows::UserRowsOnly) where << QStringLiteral("\"UserData\" <> 0");
  if (!source_.searchColumn.isEmpty()) {
    where << sql::ident(source_.searchColumn) + QStringLiteral(" = ?");
    st.binds << source_.searchValue;
  }
  if (!where.isEmpty()) st.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  st.sql += QStringLiteral(" ORDER BY ") +
            (source_.orderColumn.isEmpty() ? QStringLiteral("rowid")
                                           : sql::ident(source_.orderColumn) + QStringLiteral(", rowid"));
  QString err;
  auto rs = db_.selectQuiet(st, &err);
  if (!rs) return fail(err);
  for (const auto& row : rs->rows()) {
    rowids_.push_back(row[0].toLongLong());
    rows_.emplace_back(row.begin() + 1, row.end());
  }
  pos_ = rows_.empty() ? -1 : 0;
  for (size_t i = 0; i < rowids_.size(); ++i)
    if (rowids_[i] == keep) pos_ = static_cast<int>(i);
  return true;
}

void EditableRowSet::moveTo(int position) {
  cancelUpdate();
  pos_ = std::clamp(position, -1, recordCount());
}

QVariant EditableRowSet::value(int column) const {
  if (column < 0 || column >= columns_.size()) return {};
  if (auto it = pending_.find(column); it != pending_.end()) return it->second;
  if (mode_ == EditMode::AddNew || bof() || eof()) return {};
  return rows_[static_cast<size_t>(pos_)][static_cast<size_t>(column)];
}

QVariant EditableRowSet::value(const QString& column) const { return value(columnIndex(column)); }

qint64 EditableRowSet::rowId() const {
  if (mode_ == EditMode::AddNew || bof() || eof()) return -1;
  return rowids_[static_cast<size_t>(pos_)];
}

bool EditableRowSet::setValue(const QString& column, const QVariant& v) {
  const int c = columnIndex(column);
  if (c < 0) return false;
  if (mode_ == EditMode::None) {
    if (bof() || eof()) return false;
    mode_ = EditMode::Editing;
  }
  pending_[c] = v;
  return true;
}

void EditableRowSet::addNew() {
  pending_.clear();
  mode_ = EditMode::AddNew;
}

void EditableRowSet::cancelUpdate() {
  pending_.clear();
  mode_ = EditMode::None;
}

std::optional<std::vector<QVariant>> EditableRowSet::readRow(qint64 rowid) {
  auto rs = db_.selectQuiet(SqlStatement(selectList(columns_) + QStringLiteral(" FROM ") +
                                             sql::ident(source_.table) + QStringLiteral(" WHERE rowid = ?"),
                                         {rowid}));
  if (!rs || rs->recordCount() != 1) return std::nullopt;
  const auto& row = rs->rows().front();
  return std::vector<QVariant>(row.begin() + 1, row.end());
}

bool EditableRowSet::update() {
  lastError_.clear();
  duplicate_ = false;
  if (mode_ == EditMode::None) return true;
  const QString table = sql::ident(source_.table);
  SqlStatement st;
  QStringList cols, marks;
  for (const auto& [c, v] : pending_) {
    cols << sql::ident(columns_[c]);
    marks << QStringLiteral("?");
    st.binds << v;
  }
  if (mode_ == EditMode::AddNew) {
    st.sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  } else {
    if (pending_.empty()) {
      mode_ = EditMode::None;
      return true;
    }
    QStringList sets;
    for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
    st.sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", ")));
    st.binds << rowId();
  }
  if (db_.exec(st) < 0) return fail(db_.lastError(), db_.lastErrorWasDuplicate());

  if (mode_ == EditMode::AddNew) {
    auto id = db_.selectQuiet(SqlStatement("SELECT last_insert_rowid()"));
    const qint64 rowid = id && id->recordCount() == 1 ? id->cell(0, 0).toLongLong() : -1;
    auto row = readRow(rowid);
    if (!row) return fail(QStringLiteral("Could not read the new row back"));
    rowids_.push_back(rowid);
    rows_.push_back(std::move(*row));
    pos_ = recordCount() - 1;
  } else {
    auto row = readRow(rowId());
    if (!row) return fail(QStringLiteral("Could not read the changed row back"));
    rows_[static_cast<size_t>(pos_)] = std::move(*row);
  }
  cancelUpdate();
  return true;
}

bool EditableRowSet::remove() {
  lastError_.clear();
  duplicate_ = false;
  if (mode_ == EditMode::AddNew) {
    cancelUpdate();
    return true;
  }
  if (bof() || eof()) return fail(QStringLiteral("No current row"));
  const int n = db_.exec(SqlStatement(
      QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(sql::ident(source_.table)), {rowId()}));
  if (n < 0) return fail(db_.lastError());
  if (n == 0) return fail(QStringLiteral("The row no longer exists"));
  cancelUpdate();
  rowids_.erase(rowids_.begin() + pos_);
  rows_.erase(rows_.begin() + pos_);
  if (pos_ >= recordCount()) pos_ = recordCount() - 1;
  return true;
}

}  // namespace orv
