#include "components/bom_table.h"

#include <QDir>
#include <QLocale>
#include <algorithm>
#include <optional>

#include "core/files.h"
#include "core/services/messenger.h"
#include "core/services/services.h"
#include "frame/print_canvas.h"
#include "frame/print_service.h"

namespace orv::components {

namespace {

std::optional<double> asNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (ok) return v;
  const double u = QLocale::system().toDouble(t, &ok);
  if (ok) return u;
  return std::nullopt;
}

// Generic order: numbers as numbers when both cells are numbers, else text.
bool genericLess(const QString& a, const QString& b) {
  const auto na = asNumber(a), nb = asNumber(b);
  if (na && nb) return *na < *nb;
  return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

QByteArray csvField(const QString& cell) {
  const bool quote = cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) ||
                     cell.contains(QLatin1Char('\r')) || cell.contains(QLatin1Char('\n'));
  if (!quote) return cell.toUtf8();
  QString q = cell;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return '"' + q.toUtf8() + '"';
}

// Characters as a reader counts them (a character outside the basic plane is one).
int charCount(const QString& s) { return static_cast<int>(s.toUcs4().size()); }

constexpr double kCellHeight = 220;
constexpr double kCellInset = 16;
constexpr double kGridTop = 2000;
constexpr double kLeftMargin = 1000;

}  // namespace

BomTableModel::BomTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void BomTableModel::setColumnDefinition(const QString& definition) {
  beginResetModel();
  columns_.clear();
  rows_.clear();
  currentRow_ = -1;
  for (const QString& part : definition.split(QLatin1Char('|'))) {
    Column c;
    QString text = part;
    if (!text.isEmpty() && (text[0] == QLatin1Char('<') || text[0] == QLatin1Char('>') || text[0] == QLatin1Char('^'))) {
      c.alignment = text[0] == QLatin1Char('>')   ? Qt::AlignRight
                    : text[0] == QLatin1Char('^') ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
      text.remove(0, 1);
    }
    c.definition = text;
    c.widthChars = static_cast<int>(text.size());
    int end = static_cast<int>(text.size());
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    c.heading = text.left(end);
    columns_.push_back(c);
  }
  endResetModel();
}

void BomTableModel::clearRows() {
  beginResetModel();
  rows_.clear();
  currentRow_ = -1;
  endResetModel();
}

void BomTableModel::addRow(const QString& tabSeparated) {
  QStringList cells = tabSeparated.split(QLatin1Char('\t'));
  while (cells.size() < static_cast<int>(columns_.size())) cells << QString();
  const int at = dataRows();
  beginInsertRows({}, at, at);
  rows_.push_back(cells);
  endInsertRows();
}

QString BomTableModel::gridText(int row, int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return {};
  if (row == 0) return columns_[column].heading;
  if (row < 1 || row > dataRows()) return {};
  return rows_[row - 1].value(column);
}

double BomTableModel::columnWidthTwips(int column) const {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return 0;
  const Column& c = columns_[column];
  const auto width = [this](const QString& text) {
    return textWidthTwips_ ? textWidthTwips_(text) : static_cast<double>(text.size()) * charWidthTwips_;
  };
  // A cell's text with two blanks after it, as the text export pads its
  // columns: the view lays out a long text a little wider than it measures.
  double widest = width(c.definition);
  for (const QStringList& row : rows_)
    if (!row.value(column).isEmpty()) widest = std::max(widest, width(row.value(column) + QStringLiteral("  ")));
  return widest;
}

void BomTableModel::sortGeneric(int column, bool ascending) {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return;
  beginResetModel();
  std::stable_sort(rows_.begin(), rows_.end(), [&](const QStringList& a, const QStringList& b) {
    return ascending ? genericLess(a.value(column), b.value(column)) : genericLess(b.value(column), a.value(column));
  });
  currentRow_ = -1;
  endResetModel();
}

void BomTableModel::headingClicked(int column) {
  if (column == lastSortColumn_) {
    ascending_ = !ascending_;
  } else {
    lastSortColumn_ = column;
    ascending_ = true;
  }
  sortGeneric(column, ascending_);
}

int BomTableModel::findComponentRow(const QString& designator, int column) const {
  if (designator.isEmpty()) return -1;
  for (int r = 0; r < dataRows(); ++r) {
    const QStringList refs = rows_[r].value(column).split(QLatin1Char(','));
    for (const QString& ref : refs)
      if (ref.trimmed() == designator) return r;
  }
  for (int r = 0; r < dataRows(); ++r)
    if (rows_[r].value(column).contains(designator)) return r;
  return -1;
}

void BomTableModel::setCurrentRow(int row) {
  if (row < -1 || row >= dataRows()) return;
  currentRow_ = row;
  emit currentRowChanged(row);
}

QByteArray BomTableModel::exportCsv() const {
  QByteArray out;
  const int cols = columnCount();
  for (int r = 0; r < gridRows(); ++r) {
    for (int c = 0; c < cols; ++c) {
      out += csvField(gridText(r, c));
      if (c < cols - 1) out += ',';
    }
    out += "\r\n";
  }
  return out;
}

QByteArray BomTableModel::exportText() const {
  const int cols = columnCount();
  std::vector<int> widest(cols, 0);
  for (int r = 0; r < gridRows(); ++r)
    for (int c = 0; c < cols; ++c) widest[c] = std::max(widest[c], charCount(gridText(r, c)));
  QByteArray out;
  for (int r = 0; r < gridRows(); ++r) {
    for (int c = 0; c < cols; ++c) {
      const QString cell = gridText(r, c);
      out += cell.toUtf8();
      if (c < cols - 1) out += QByteArray(widest[c] + 2 - charCount(cell), ' ');
    }
    out += "\r\n";
  }
  return out;
}

int BomTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : dataRows(); }

int BomTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant BomTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return gridText(index.row() + 1, index.column());
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(columns_[index.column()].alignment | Qt::AlignVCenter));
  return {};
}

QVariant BomTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return columns_[section].heading;
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(columns_[section].alignment | Qt::AlignVCenter));
  return {};
}

bool exportGrid(const BomTableModel& grid, FileDialogs& dialogs, Messenger& messenger, QString& fileName) {
  int filterIndex = 1;
  const QString chosen = dialogs.saveFile(QStringLiteral("Export Table"),
                                          QStringLiteral("CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt"),
                                          fileName, true, &filterIndex);
  if (chosen.isEmpty()) return false;
  fileName = chosen;
  const bool csv = filterIndex == 1;
  QString error;
  if (!files::writeFileReplacing(chosen, csv ? grid.exportCsv() : grid.exportText(), &error)) {
    messenger.msg(QString(),
                  QStringLiteral("Could not export Data File.¬") + QDir::toNativeSeparators(chosen) +
                      QStringLiteral(" : ") + error,
                  msg::Ok, 3);
    return false;
  }
  messenger.msg(QString(), QStringLiteral("File '") + chosen + QStringLiteral("' Exported OK"), msg::Ok, 0);
  return true;
}

namespace {

// One column of one page from `startRow`: the bold heading cell, then rows
// until the page is full. Returns the next column's x; `resumeRow` becomes
// the first row left over, or -1 when the column is complete.
double printColumn(const BomTableModel& grid, PrintCanvas& p, int column, double w, double x, double y,
                   int startRow, int* resumeRow) {
  p.setFontBold(true);
  p.box(x, y, x + w, y + kCellHeight);
  p.moveTo(x + kCellInset, y + kCellInset);
  p.print(grid.gridText(0, column));
  y += kCellHeight;
  p.setFontBold(false);
  for (int r = startRow; r < grid.gridRows(); ++r) {
    if (p.pageHeight() - kGridTop <= p.currentY()) {
      *resumeRow = r;
      return x + w;
    }
    p.box(x, y, x + w, y + kCellHeight);
    p.moveTo(x + kCellInset, y + kCellInset);
    p.print(grid.gridText(r, column));
    y += kCellHeight;
  }
  *resumeRow = -1;
  return x + w;
}

}  // namespace

void printGrid(const BomTableModel& grid, PrintService& printer, FormModel& captionForm, bool details,
               double fontSize, Messenger* messenger) {
  if (grid.columnCount() < 2) {
    if (messenger)
      messenger->systemBox(QStringLiteral("Empty Table"), QStringLiteral("Table is empty - Cannot print"),
                           Messenger::Icon::Warning);
    return;
  }
  PrintCanvas& p = printer.printer();
  // A printed column is as wide as its part of the definition in the
  // print's font, with the cell's inset on both sides: the screen's widths
  // in its larger font would push the last column onto a page of its own.
  // A cell whose text is wider widens its column, so that it is not printed
  // over the next one.
  p.setFontSize(fontSize);
  p.setFontName(QStringLiteral("Arial"));
  p.setFontBold(false);
  std::vector<double> widths;
  for (int c = 0; c < grid.columnCount(); ++c) {
    const QString& definition = grid.columns()[static_cast<size_t>(c)].definition;
    double w = definition.isEmpty() ? grid.columnWidthTwips(c) : p.textWidth(definition) + 2 * kCellInset;
    for (int r = 1; r < grid.gridRows(); ++r) w = std::max(w, p.textWidth(grid.gridText(r, c)) + 2 * kCellInset);
    widths.push_back(w);
  }
  int resumeRow = 1;
  bool newPagePending = true;
  double x = kLeftMargin;
  while (resumeRow != -1) {
    const int startRow = resumeRow;
    for (int c = 1; c < grid.columnCount(); ++c) {
      const double w = widths[static_cast<size_t>(c)];
      // A column that would run off the paper starts the next page.
      if (!newPagePending && x + w > p.pageWidth()) {
        p.newPage();
        newPagePending = true;
      }
      if (newPagePending) {
        printer.printFormCaption(captionForm, details);
        printer.setGraphicsModes();
        p.setFontSize(fontSize);
        p.setFontName(QStringLiteral("Arial"));
        x = kLeftMargin;
        newPagePending = false;
      }
      x = printColumn(grid, p, c, w, x, kGridTop, startRow, &resumeRow);
      if (p.pageWidth() - kLeftMargin - w <= x) {
        p.newPage();
        newPagePending = true;
      }
    }
    if (resumeRow != -1 && !newPagePending) {
      p.newPage();
      newPagePending = true;
    }
  }
  p.endDoc();
}

}  // namespace orv::components
