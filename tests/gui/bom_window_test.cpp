// The bill-of-materials window's view: it shows its model's grid, hands the
// heading and cell clicks back, and follows the model's highlighted row.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenuBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "components/bom_list.h"
#include "components/bom_screen.h"
#include "core/window_positions.h"
#include "fake_services.h"
#include "frame/command_keys.h"
#include "gui/bom_window.h"
#include "gui/control_bar_widget.h"
#include "gui/toolbar_icons.h"
#include "qstring_print.h"
#include "scripted_messenger.h"
#include "scripted_printer.h"
#include "fake_window_services.h"

using namespace orv;
using namespace orv::components;

namespace {

const QString kAssets = QStringLiteral(ORV_SOURCE_DIR "/data");

struct Bom {
  test::ScriptedMessenger messenger;
  test::FakeFileDialogs dialogs;
  FormContext ctx;
  test::FakeWindowServices services;
  BomList list;
  BomScreen screen{&ctx, &services, &messenger, &list, &dialogs};
  gui::ToolbarIcons icons{kAssets};

  // Resistors R1 .. Rn with values counting down, so the Reference and Value
  // orders differ.
  explicit Bom(int resistors) {
    screen.hooks().targetInfo = [](int) { return QString("QL4010"); };
    for (int i = 1; i <= resistors; ++i) {
      QString rating;
      list.add("Resistor", QString::number(resistors + 1 - i) + "k", rating, "1%", "R" + QString::number(i));
    }
  }
  QString cell(const QTableView* v, int row, int column) const {
    return v->model()->index(row, column).data().toString();
  }
};

void clickHeading(QTableView* v, int column) {
  QHeaderView* h = v->horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, 5));
}

void clickCell(QTableView* v, int row, int column) {
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, column)).center());
}

}  // namespace

TEST(BomWindow, ShowsTheGridWithItsMenuToolbarAndColumnWidths) {
  Bom b(3);
  gui::BomWindow w(b.screen, nullptr, &b.icons);
  b.screen.setupBom();
  ASSERT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "QL4010 Bill Of Materials (3 items)");
  QTableView* grid = w.grid();
  ASSERT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(grid->model()->headerData(5, Qt::Horizontal).toString(), "Reference");
  EXPECT_EQ(b.cell(grid, 0, 5), "R1");
  // Each column is as wide as its heading and blanks in the grid's font;
  // the print uses the same widths.
  const QFontMetrics metrics(grid->font());
  for (int c = 0; c < 6; ++c) {
    SCOPED_TRACE(c);
    const QString definition = b.screen.grid().columns()[static_cast<size_t>(c)].definition;
    EXPECT_GE(grid->columnWidth(c), metrics.horizontalAdvance(definition));
    EXPECT_LT(grid->columnWidth(c), metrics.horizontalAdvance(definition) + 16);
    EXPECT_DOUBLE_EQ(b.screen.grid().columnWidthTwips(c), grid->columnWidth(c) * 15.0);
  }
  // The File menu and the toolbar's print and export buttons.
  ASSERT_EQ(w.menuBar()->actions().size(), 1);
  EXPECT_EQ(w.menuBar()->actions()[0]->text(), "&File");
  EXPECT_TRUE(w.controlBar()->buttonWidget(cmd::Print));
  EXPECT_TRUE(w.controlBar()->buttonWidget(cmd::ExportBom));
  // The grid fills the window below the toolbar as it is resized.
  w.resize(700, 300);
  QTest::qWait(0);
  EXPECT_EQ(grid->width(), w.width());
  EXPECT_EQ(grid->geometry().bottom(), w.rect().bottom());
}

// A rating wider than its column's definition widens the column as the
// rows come in, so that the window shows it whole.
TEST(BomWindow, AWideRatingWidensItsColumn) {
  Bom b(1);
  QString rating = "41.1kHz, 2x0.17A rms, 360Vpk between windings";
  b.list.add("Balance Transformer", "1:1, 2x5mH", rating, "", "T2");
  gui::BomWindow w(b.screen, nullptr, &b.icons);
  b.screen.setupBom();
  QTableView* grid = w.grid();
  const QFontMetrics metrics(grid->font());
  // The text and two blanks: the view lays a long text out a little wider
  // than it measures, and cut it at its width.
  EXPECT_GE(grid->columnWidth(3), metrics.horizontalAdvance(rating + "  "));
  const QString definition = b.screen.grid().columns()[2].definition;
  EXPECT_LT(grid->columnWidth(2), metrics.horizontalAdvance(definition) + 16);  // the value column as it was
}

TEST(BomWindow, HeadingClicksSortThroughTheModelAndACellClickStartsAgain) {
  Bom b(3);
  gui::BomWindow w(b.screen, nullptr, &b.icons);
  b.screen.setupBom();
  QTableView* grid = w.grid();
  struct Step {
    const char* gesture;
    int column;
    QStringList values;  // column 2 top to bottom afterwards
  };
  const Step steps[] = {
      {"heading", 2, {"1k", "2k", "3k"}},  // numbers compare as numbers
      {"heading", 2, {"3k", "2k", "1k"}},  // the same heading again: descending
      {"cell", 2, {"3k", "2k", "1k"}},     // a cell click sorts nothing ...
      {"heading", 2, {"1k", "2k", "3k"}},  // ... and the next heading click is ascending again
      {"heading", 5, {"3k", "2k", "1k"}},  // another column: ascending by it (R1, R2, R3)
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.gesture) + " " + std::to_string(s.column));
    if (QString(s.gesture) == "heading")
      clickHeading(grid, s.column);
    else
      clickCell(grid, 1, s.column);
    QStringList shown;
    for (int r = 0; r < 3; ++r) shown << b.cell(grid, r, 2);
    EXPECT_EQ(shown, s.values);
  }
}

TEST(BomWindow, TheHighlightedRowIsSelectedAndScrolledToTheTop) {
  Bom b(60);
  gui::BomWindow w(b.screen, nullptr, &b.icons);
  w.resize(800, 260);
  b.screen.setupBom();
  QTest::qWait(0);
  QTableView* grid = w.grid();
  b.screen.highlightComponent("R12");  // not R120 or a row holding "R1"
  const int row = b.screen.grid().currentRow();
  ASSERT_GE(row, 0);
  EXPECT_EQ(b.cell(grid, row, 5), "R12");
  const QModelIndexList selected = grid->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0].row(), row);
  EXPECT_EQ(grid->rowAt(0), row);
  // A designator no row holds leaves the selection where it is.
  b.screen.highlightComponent("C7");
  EXPECT_EQ(grid->selectionModel()->selectedRows().value(0).row(), row);
}

TEST(BomWindow, OpensAtItsOwnSizeTheFirstTimeItIsShownAtItsSavedPosition) {
  Bom b(3);
  QTemporaryDir dir;
  WindowPositionStore positions(QDir(dir.path()).filePath("config.ini"));
  positions.setRememberPositions([] { return true; });
  b.screen.windowOps().showAtSavedPosition = [&](FormModel& f, bool withSize, const QString& section) {
    positions.showFormAtSavedPosition(f, withSize, section);
  };
  gui::BomWindow w(b.screen, &positions, &b.icons);
  b.screen.setupBom();
  ASSERT_TRUE(w.isVisible());
  // Wide enough for the grid's columns, not the toolbar's size hint.
  EXPECT_EQ(w.size(), QSize(960, 420));
}

// The longest cells of a design's bill of materials fit their columns on
// screen, and the printed grid has all five printed columns side by side on
// one portrait page (the quantity column is not printed).
TEST(BomWindow, ADesignsBillOfMaterialsFitsItsColumnsAndOnePortraitPage) {
  Bom b(0);
  struct Part {
    const char *type, *value, *rating, *tolerance, *reference;
  };
  const Part parts[] = {
      {"Differential-Mode Inductor", "1 mH", "0.3A", "20%", "L2"},
      {"End-of-Life Sense Resistor", "100 KOhm", "", "5%", "RDC"},
      {"Electrolytic Capacitor", "22 uF", "300V", "20%", "CBUS1"},
      {"Electrolytic Capacitor", "22 uF", "300V", "20%", "CBUS2"},
      {"Ultrafast Diode", "1 A", "1000V", "trr 75ns", "DBOOT"},
      {"Varistor", "275VAC", "10mm disc", "", "RV1"},
      {"Snubber Capacitor", "1000 pF", "1000V", "10%", "CSNUB"},
  };
  for (const Part& p : parts) {
    QString rating = p.rating;
    b.list.add(p.type, p.value, rating, p.tolerance, p.reference);
  }
  gui::BomWindow w(b.screen, nullptr, &b.icons);
  b.screen.setupBom();
  QTableView* grid = w.grid();
  const QFontMetrics metrics(grid->font());
  for (int r = 0; r < grid->model()->rowCount(); ++r)
    for (int c = 0; c < 6; ++c) {
      const QString text = b.cell(grid, r, c);
      EXPECT_LE(metrics.horizontalAdvance(text), grid->columnWidth(c)) << text.toStdString();
    }

  // An A4 page that measures text in the real fonts, as a printer does.
  struct MeasuringPage : RecordingCanvas {
    double measureWidth(const QString& text, const PrintFont& f) const override {
      QFont font(f.name);
      font.setPointSizeF(f.size);
      font.setBold(f.bold);
      return QFontMetricsF(font).horizontalAdvance(text) * 1440 / QFontMetricsF(font).fontDpi();
    }
  };
  struct Dialog : PrinterDialog {
    std::shared_ptr<MeasuringPage> page = std::make_shared<MeasuringPage>();
    std::unique_ptr<PrintJob> choosePrinter(const QString&) override {
      struct Job : PrintJob {
        std::shared_ptr<MeasuringPage> page;
        PrintCanvas& canvas() override { return *page; }
        int copies() const override { return 1; }
        void finish() override {}
      };
      auto job = std::make_unique<Job>();
      job->page = page;
      return job;
    }
  } dialog;
  PrintableRegistry registry;
  registry.add(b.screen.form().name(), &b.screen);
  ScreenPrinting printing(&dialog, &b.messenger, nullptr, &registry);
  ASSERT_TRUE(printing.printForm(b.screen.form()));
  const RecordingCanvas& page = *dialog.page;
  EXPECT_EQ(page.pageCount(), 1);
  QStringList headings;
  for (const auto& op : page.texts(1))
    if (op.font.bold && op.y1 == 2016) headings << op.text;
  EXPECT_EQ(headings, (QStringList{"Type", "Value", "Rating", "Tolerance", "Reference"}));
  EXPECT_NE(page.findText("CBUS1,CBUS2"), nullptr);
}

