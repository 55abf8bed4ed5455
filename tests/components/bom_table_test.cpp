#include <gtest/gtest.h>

#include "qstring_print.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>

#include "components/bom_table.h"
#include "core/forms/form_model.h"
#include "fake_services.h"
#include "file_size_limit.h"
#include "frame/screen_printing.h"
#include "scripted_messenger.h"
#include "scripted_printer.h"

using namespace orv;
using namespace orv::components;

namespace {

const QString kColumns =
    "<Qty       |<Type                                               |<Value                    |<Rating            "
    "      |<Tolerance    |<Reference                                                          ";

std::unique_ptr<BomTableModel> makeGrid(const QStringList& rows) {
  auto g = std::make_unique<BomTableModel>();
  g->setColumnDefinition(kColumns);
  for (const QString& r : rows) g->addRow(r);
  return g;
}

QStringList column(const BomTableModel& g, int c) {
  QStringList out;
  for (int r = 1; r < g.gridRows(); ++r) out << g.gridText(r, c);
  return out;
}

}  // namespace

TEST(BomTable, ColumnsComeFromTheDefinitionText) {
  auto owned = makeGrid({});
  const BomTableModel& g = *owned;
  QStringList headings;
  std::vector<int> widths;
  for (const auto& c : g.columns()) headings << c.heading, widths.push_back(c.widthChars);
  EXPECT_EQ(headings, (QStringList{"Qty", "Type", "Value", "Rating", "Tolerance", "Reference"}));
  EXPECT_EQ(widths, (std::vector<int>{10, 51, 25, 24, 13, 67}));
}

TEST(BomTable, SortsNumbersAsNumbersTextAsTextStably) {
  struct Case {
    const char* name;
    int column;
    bool ascending;
    QStringList expectedTypes;
  };
  // Qty 10 > 9 > 2 as numbers (as text "10" would come first).
  const QStringList rows = {"2\tResistor\t10\t\t1%\tR1,R2", "10\tCapacitor\t9\t50V\t10%\tC1",
                            "9\tDiode\tabc\t\t\tD1", "2\tInductor\t2.5\t\t\tL1"};
  const Case cases[] = {
      {"quantity ascending, ties in their order", 0, true, {"Resistor", "Inductor", "Diode", "Capacitor"}},
      {"quantity descending, ties in their order", 0, false, {"Capacitor", "Diode", "Resistor", "Inductor"}},
      {"type ascending", 1, true, {"Capacitor", "Diode", "Inductor", "Resistor"}},
      {"value: numbers by size, text after", 2, true, {"Inductor", "Capacitor", "Resistor", "Diode"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto owned = makeGrid(rows);
  BomTableModel& g = *owned;
    g.sortGeneric(k.column, k.ascending);
    EXPECT_EQ(column(g, 1), k.expectedTypes);
  }
}

TEST(BomTable, HeadingClicksToggleAndACellClickStartsAgain) {
  auto owned = makeGrid({"1\tB\t\t\t\tR2", "1\tA\t\t\t\tR1", "1\tC\t\t\t\tR3"});
  BomTableModel& g = *owned;
  g.headingClicked(1);
  EXPECT_EQ(column(g, 1), (QStringList{"A", "B", "C"}));
  g.headingClicked(1);
  EXPECT_EQ(column(g, 1), (QStringList{"C", "B", "A"}));
  g.cellClicked();
  g.headingClicked(1);
  EXPECT_EQ(column(g, 1), (QStringList{"A", "B", "C"}));
  g.headingClicked(5);
  EXPECT_TRUE(g.lastSortAscending());
  EXPECT_EQ(g.lastSortColumn(), 5);
}

TEST(BomTable, FindsAComponentByWholeDesignatorBeforeAnyPartOfOne) {
  auto owned = makeGrid({"2\tResistor\t10k\t\t\tR10,R11", "1\tResistor\t1k\t\t\tR1", "1\tCapacitor\t1n\t\t\tC12"});
  const BomTableModel& g = *owned;
  struct Case {
    const char* designator;
    int row;
  };
  const Case cases[] = {{"R1", 1}, {"R11", 0}, {"C1", 2}, {"Q1", -1}, {"", -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.designator);
    EXPECT_EQ(g.findComponentRow(k.designator, 5), k.row);
  }
}

TEST(BomTable, TextExportPadsEachColumnToItsLongestCellPlusTwo) {
  BomTableModel g;
  g.setColumnDefinition("<Qty  |<Type    ");
  g.addRow("2\tResistor");
  g.addRow("12\tµ-Choke");
  EXPECT_EQ(g.exportText(), QString("Qty  Type\r\n2    Resistor\r\n12   µ-Choke\r\n").toUtf8());
  EXPECT_EQ(g.exportCsv(), QByteArray("Qty,Type\r\n2,Resistor\r\n12,") + QString("µ-Choke").toUtf8() + "\r\n");
}

TEST(BomTable, CsvExportReadsBackAsTheSameCells) {
  const QString sqlite = QStandardPaths::findExecutable("sqlite3");
  if (sqlite.isEmpty()) GTEST_SKIP() << "sqlite3 (scripts/setup.sh installs it) reads the CSV back";
  auto owned =
      makeGrid({"2\tResistor\t4,7k\t\t1%\tR1,R2", "1\tCapacitor \"X2\"\t100n\t275V\t\tC1", "1\tNTC\t5R\t\t\tRT1"});
  const BomTableModel& g = *owned;
  QTemporaryDir dir;
  test::FakeFileDialogs dialogs;
  test::ScriptedMessenger messenger;
  const QString path = dir.filePath("bom.csv");
  dialogs.answer(path, 1);
  QString name = "QL4010 Bill Of Materials";
  ASSERT_TRUE(exportGrid(g, dialogs, messenger, name));
  EXPECT_EQ(name, path);
  EXPECT_EQ(dialogs.asked().at(0).initial, "QL4010 Bill Of Materials");
  EXPECT_EQ(dialogs.asked().at(0).filter, "CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt");
  EXPECT_TRUE(messenger.saw("File '" + path + "' Exported OK"));

  QProcess p;
  p.start(sqlite, {":memory:", "-cmd", ".import --csv " + path + " t", "-json", "select * from t"});
  ASSERT_TRUE(p.waitForFinished(10000));
  const QJsonArray rows = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
  ASSERT_EQ(rows.size(), 3);
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    const QJsonObject row = rows[r].toObject();
    EXPECT_EQ(row.size(), 6);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(row[g.gridText(0, c)].toString(), g.gridText(r + 1, c));
  }
}

TEST(BomTable, ExportCancelAndFailureKeepTheOldFile) {
  auto owned = makeGrid({"1\tResistor\t1k\t\t\tR1"});
  const BomTableModel& g = *owned;
  QTemporaryDir dir;
  const QString path = dir.filePath("bom.txt");
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old contents that are longer than the new export would be, to show none stay at the end........");
  old.close();

  test::FakeFileDialogs dialogs;
  test::ScriptedMessenger messenger;
  QString name = "x";
  dialogs.answer("");  // cancelled
  EXPECT_FALSE(exportGrid(g, dialogs, messenger, name));
  EXPECT_TRUE(messenger.shown().empty());

  dialogs.answer(path, 2);  // as text, over the old file
  ASSERT_TRUE(exportGrid(g, dialogs, messenger, name));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), g.exportText());
  old.close();

  // A failure names the file and the reason, and the old file stays.
  QDir(dir.path()).mkdir("folder.csv");
  const QByteArray before = g.exportText();
  struct Failure {
    QString chosen;
    bool fullDisk;
    QString reason;  // "" when any reason of the file system's will do
  } failures[] = {
      {dir.filePath("missing/bom.csv"), false, QString::fromLocal8Bit(std::strerror(ENOENT))},
      {dir.filePath("folder.csv"), false, ""},
      {path, true, QString::fromLocal8Bit(std::strerror(EFBIG))},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.chosen.toStdString());
    messenger.clear();
    dialogs.answer(f.chosen, 1);
    bool ok;
    {
      std::optional<test::FileSizeLimit> limit;
      if (f.fullDisk) limit.emplace(16);
      ok = exportGrid(g, dialogs, messenger, name);
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(messenger.shown().size(), 1u);
    const QString head = "Could not export Data File.¬" + f.chosen + " : ";
    const QString text = messenger.shown()[0].text;
    EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
    EXPECT_GT(text.size(), head.size()) << text.toStdString();
    if (!f.reason.isEmpty()) {
      EXPECT_EQ(text.mid(head.size()), f.reason);
    }
  }
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), before);
}

namespace {
struct GridPrint {
  test::ScriptedMessenger messenger;
  test::ScriptedPrinterDialog dialog;
  PrintableRegistry registry;
  FormModel form{"bill_of_materials", nullptr};
  ScreenPrinting printing{&dialog, &messenger, nullptr, &registry};
  struct Page : Printable {
    GridPrint* s;
    BomTableModel* grid;
    void printScreen(PrintService& p) override { printGrid(*grid, p, s->form, true, 8, &s->messenger); }
  } page;
  explicit GridPrint(BomTableModel& g) {
    form.setCaption("QL4010 Bill Of Materials (3 items)");
    page.s = this;
    page.grid = &g;
    registry.add(form.name(), &page);
    dialog.answer(test::ScriptedPrinterDialog::Answer::print());
  }
};
}  // namespace

TEST(BomTable, PrintsWithoutTheQuantityColumnAndTheHeadingOnEveryPage) {
  QStringList rows;
  for (int i = 1; i <= 100; ++i) rows << QString("1\tResistor\t%1k\t\t1%\tR%1").arg(i);
  auto owned = makeGrid(rows);
  BomTableModel& g = *owned;
  GridPrint s(g);
  ASSERT_TRUE(s.printing.printForm(s.form));
  RecordingCanvas& c = *s.dialog.canvas;

  // Portrait A4 less margins: Type, Value and Rating fit across, then
  // Tolerance and Reference on the next page, for every group of rows.
  const double bottom = c.pageHeight() - 2000;
  int lastRow = 0;
  int pages = c.pageCount();
  ASSERT_GE(pages, 4);
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    QStringList headings;
    int firstRow = 0, rowsOnPage = 0;
    for (const auto& op : c.texts(page)) {
      if (op.y1 == 2016) headings << op.text;
      if (op.text.startsWith("R") && op.y1 > 2016) {
        const int n = op.text.mid(1).toInt();
        if (!firstRow) firstRow = n;
        ++rowsOnPage;
        EXPECT_LT(op.y1, bottom + 220);
      }
    }
    EXPECT_NE(c.findText("QL4010 Bill Of Materials (3 items)"), nullptr);
    EXPECT_FALSE(headings.contains("Qty"));
    if (page % 2 == 1) {
      EXPECT_EQ(headings, (QStringList{"Type", "Value", "Rating"}));
    } else {
      EXPECT_EQ(headings, (QStringList{"Tolerance", "Reference"}));
      EXPECT_EQ(firstRow, lastRow + 1);  // rows continue where the last pass stopped
      lastRow = firstRow + rowsOnPage - 1;
    }
  }
  EXPECT_EQ(lastRow, 100);
  for (const auto& op : c.texts()) {
    if (op.y1 == 2016) {
      EXPECT_TRUE(op.font.bold) << op.text.toStdString();
    }
  }
  EXPECT_EQ(c.findText("QL4010 Bill Of Materials (3 items)")->font.size, 8.25);
  EXPECT_EQ(c.findText("R1")->font.size, 8);
  EXPECT_EQ(c.findText("R1")->font.name, "Arial");
}

// A text wider than its column's definition (a transformer's rating)
// widens the column, on the grid and in print, so that it is neither cut
// nor printed over the next column; the other columns keep their widths.
TEST(BomTable, AWideTextWidensItsColumnOnTheGridAndInPrint) {
  const QString wide = "41.1kHz, 2x0.17A rms, 360Vpk between windings";  // 45 characters
  auto owned = makeGrid({"1\tResistor\t1k\t0.5W\t1%\tR1", "1\tBalance Transformer\t1:1, 2x5mH\t" + wide + "\t\tT2"});
  BomTableModel& g = *owned;
  g.setCharWidthTwips(100);
  EXPECT_EQ(g.columnWidthTwips(3), 4700);  // 45 characters and two blanks, where "Rating" and its blanks are 24
  EXPECT_EQ(g.columnWidthTwips(2), 100.0 * g.columns()[2].widthChars);  // its definition
  GridPrint s(g);
  ASSERT_TRUE(s.printing.printForm(s.form));
  RecordingCanvas& c = *s.dialog.canvas;
  const RecordingCanvas::Op* text = c.findText(wide);
  ASSERT_NE(text, nullptr);
  // Every character half the font size (80 twips at 8 points), the cell's
  // inset 16 twips on either side.
  const double end = text->x1 + 80 * wide.size();
  for (const RecordingCanvas::Op& op : c.ops()) {
    if (op.page != text->page) continue;
    if (op.kind == RecordingCanvas::Kind::Box && op.x1 == text->x1 - 16 && op.y1 == text->y1 - 16) {
      EXPECT_GE(op.x2, end + 16);
    }
    if (op.kind == RecordingCanvas::Kind::Text && op.y1 == text->y1 && op.x1 > text->x1) {
      EXPECT_GE(op.x1, end + 32) << op.text.toStdString();
    }
  }
  // The headings of the other columns stand where their definitions put them.
  const RecordingCanvas::Op* value = c.findText("Value");
  const RecordingCanvas::Op* type = c.findText("Type");
  ASSERT_TRUE(value && type);
  EXPECT_EQ(value->x1 - type->x1, 80 * g.columns()[1].definition.size() + 32);
}

TEST(BomTable, AGridOfOneColumnIsNotPrinted) {
  BomTableModel g;
  g.setColumnDefinition("<Qty  ");
  GridPrint s(g);
  EXPECT_TRUE(s.printing.printForm(s.form));
  ASSERT_EQ(s.messenger.shown().size(), 1u);
  EXPECT_EQ(s.messenger.shown()[0].text, "Table is empty - Cannot print");
}
