#pragma once
// The grid of the bill-of-materials window, headless: columns from a
// column-definition text, rows of cell texts, the window's sort by a
// clicked heading, finding a component's row, export as CSV or padded
// text and printing in boxed cells over as many pages as it takes. The
// view shows the model and hands clicks back; it decides nothing.
#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orv {

class FileDialogs;
class FormModel;
class Messenger;
class PrintService;

namespace components {

class BomTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  struct Column {
    QString heading;
    // The column's part of the definition after its sign: the heading and
    // the blanks that size the column.
    QString definition;
    int widthChars = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
  };

  explicit BomTableModel(QObject* parent = nullptr);

  // "<Qty       |<Type      |...": one column per "|"-separated part; "<"
  // left, ">" right, "^" centred; the heading is the text without its
  // trailing blanks, the width the number of characters after the sign.
  void setColumnDefinition(const QString& definition);
  // Removes every data row (the columns stay).
  void clearRows();
  // One data row from its cells separated by tab characters.
  void addRow(const QString& tabSeparated);

  const std::vector<Column>& columns() const { return columns_; }
  int dataRows() const { return static_cast<int>(rows_.size()); }
  // The grid as printed and exported: row 0 is the heading row.
  int gridRows() const { return dataRows() + 1; }
  QString gridText(int row, int column) const;
  // A column's width in twips on the grid: its definition text (heading and
  // blanks) measured in the grid's font, or, with no measure given, its
  // characters at an average character width; wider where a cell's text
  // and two blanks are (a transformer's rating), so that no text is cut.
  double columnWidthTwips(int column) const;
  void setTextWidthTwips(std::function<double(const QString&)> measure) { textWidthTwips_ = std::move(measure); }
  void setCharWidthTwips(double w) { charWidthTwips_ = w; }
  double charWidthTwips() const { return charWidthTwips_; }

  // Stable sort of the data rows by one column. Two cells that both read as
  // numbers compare as numbers, any other pair as text.
  void sortGeneric(int column, bool ascending);
  // A click on a heading: the same column again reverses the order, another
  // column sorts ascending.
  void headingClicked(int column);
  // A click on a data cell forgets the last sorted column.
  void cellClicked() { lastSortColumn_ = -1; }
  int lastSortColumn() const { return lastSortColumn_; }
  bool lastSortAscending() const { return ascending_; }

  // The data row (0-based) to show for a designator: the first row whose
  // references hold it as a whole designator, else the first whose
  // references contain the text anywhere; -1 when none does.
  int findComponentRow(const QString& designator, int column) const;
  // The current (highlighted) data row, -1 for none; the view scrolls it to the top.
  int currentRow() const { return currentRow_; }
  void setCurrentRow(int row);

  // The whole grid, heading row first, lines ended by CR LF, in UTF-8.
  // CSV quotes a cell holding a comma, a quote or a line break and doubles
  // its quotes; the text form pads every column but the last to its longest
  // cell plus two blanks.
  QByteArray exportCsv() const;
  QByteArray exportText() const;

  // QAbstractTableModel
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 signals:
  void currentRowChanged(int row);

 private:
  std::vector<Column> columns_;
  std::vector<QStringList> rows_;
  std::function<double(const QString&)> textWidthTwips_;
  double charWidthTwips_ = 90;
  int lastSortColumn_ = -1;
  bool ascending_ = true;
  int currentRow_ = -1;
};

// Asks for a file (CSV or text, by the chosen file type) and writes the grid
// into it through a temporary file, so a failed export keeps the old file.
// `fileName` proposes the name and becomes the chosen one. False when the
// user cancels (nothing said) or the export fails ("Could not export Data File."
// with the file and the reason; an old file of that name stays as it was).
bool exportGrid(const BomTableModel& grid, FileDialogs& dialogs, Messenger& messenger, QString& fileName);

// Prints the grid in boxed cells of 220 twips, each column as wide as its
// part of the definition in the print's font, the heading row repeated on
// every page under the page header of `captionForm`. Column 0 heads the rows
// and is not printed. Columns that do not fit go on further pages with the
// same rows before the next rows follow. Ends the document.
void printGrid(const BomTableModel& grid, PrintService& printer, FormModel& captionForm, bool details,
               double fontSize, Messenger* messenger);

}  // namespace components
}  // namespace orv
