#pragma once
// An editable snapshot of one table's rows for the table editor: rows are
// remembered with their rowid, edits are buffered until update(), which
// writes them with INSERT or UPDATE ... WHERE rowid = ?; remove() deletes
// by rowid. The source is structured (table, which rows, order, search), so
// nothing from data or the user ever becomes SQL text.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

namespace orv {

class Database;

class EditableRowSet {
 public:
  struct Source {
    enum class Rows { All, UserRowsOnly };  // UserRowsOnly: "UserData" <> 0
    Source(QString t = {}, Rows r = Rows::All, QString order = {}, QString search = {}, QVariant value = {})
        : table(std::move(t)), rows(r), orderColumn(std::move(order)), searchColumn(std::move(search)),
          searchValue(std::move(value)) {}
    QString table;
    Rows rows = Rows::All;
    QString orderColumn;   // "" = stored order
    QString searchColumn;  // "" = no search
    QVariant searchValue;  // compared with "=" (bound)
  };
  enum class EditMode { None, Editing, AddNew };

  EditableRowSet(Database& db, Source source);

  // Reads the rows. False (with lastError()) for an unknown table or column
  // or a failed query; the snapshot is then empty.
  bool requery();
  const Source& source() const { return source_; }
  void setSource(Source s) { source_ = std::move(s); }

  const QStringList& columns() const { return columns_; }
  int columnIndex(const QString& name) const;  // without regard to case, -1 when absent
  int recordCount() const { return static_cast<int>(rows_.size()); }
  // 0-based position; -1 before the first row, recordCount() after the last.
  int absolutePosition() const { return pos_; }
  bool bof() const { return pos_ < 0 || rows_.empty(); }
  bool eof() const { return pos_ >= recordCount() || rows_.empty(); }
  // Moving drops pending edits (cancelUpdate); the caller saves first.
  void moveFirst() { moveTo(0); }
  void moveLast() { moveTo(recordCount() - 1); }
  void moveNext() { moveTo(pos_ + 1); }
  void movePrevious() { moveTo(pos_ - 1); }
  void moveTo(int position);

  // The current row's cell, with pending edits applied. Null at bof/eof.
  QVariant value(const QString& column) const;
  QVariant value(int column) const;
  qint64 rowId() const;  // -1 for a pending new row or no current row
  bool setValue(const QString& column, const QVariant& v);  // false for an unknown column

  EditMode editMode() const { return mode_; }
  bool isDirty() const { return !pending_.empty(); }
  // Starts a new row; its cells are the table's defaults (null) until set.
  void addNew();
  // Writes the pending edits. False on failure (the edits stay pending);
  // lastErrorWasDuplicate() tells a duplicate key.
  bool update();
  void cancelUpdate();
  // Deletes the current row from the table and the snapshot; the position
  // stays on the row that followed (or the new last row).
  bool remove();

  const QString& lastError() const { return lastError_; }
  bool lastErrorWasDuplicate() const { return duplicate_; }

 private:
  bool fail(const QString& why, bool duplicate = false);
  std::optional<std::vector<QVariant>> readRow(qint64 rowid);

  Database& db_;
  Source source_;
  QStringList columns_;
  std::vector<qint64> rowids_;
  std::vector<std::vector<QVariant>> rows_;
  int pos_ = -1;
  EditMode mode_ = EditMode::None;
  std::map<int, QVariant> pending_;
  QString lastError_;
  bool duplicate_ = false;
};

}  // namespace orv
