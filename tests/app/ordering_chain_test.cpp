// Worked designs of the catalogue as a buyer orders their parts and a winder
// winds their transformers: each line reads what the part is made for.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "components/bom_list.h"
#include "design_checks.h"
#include "bench_checks.h"
#include "magnetics/core_table.h"
#include "ordering_checks.h"
#include "frame/command_keys.h"
#include "frame/recording_canvas.h"
#include "printed_page.h"
#include "qstring_print.h"
#include "running_app.h"
#include "worked_design.h"

using namespace orv;

namespace {

const test::DesignKey kSmallOverCurrentResistor{"QL4090", "120VAC/400VDC", "TC-L 55W", "Dual parallel, current mode"};

// A worked design's bill line of one part, "type | value | rating".
struct WorkedLine {
  test::DesignKey design;
  const char* reference;
  const char* line;
};

// Calculates each design, compares its part's line and runs the walk's
// check of that part on it, which passes.
void expectWorkedLines(std::initializer_list<WorkedLine> worked, void (*check)(const test::DesignFacts&, QStringList&)) {
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  const auto cores = magnetics::readCoreTable(a.app->database());
  ASSERT_TRUE(cores);
  for (const WorkedLine& w : worked) {
    SCOPED_TRACE(qPrintable(w.design.name() + " " + w.reference));
    ASSERT_TRUE(test::calculateDesign(a, w.design));
    const components::BOMLine* l = test::billLine(a, w.reference);
    ASSERT_TRUE(l);
    EXPECT_EQ(QStringList({l->type, l->value, l->rating}).join(" | "), QString::fromLatin1(w.line));
    QStringList faults;
    check(test::readDesignFacts(a, w.design.name(), QLatin1String(w.design.ic), *cores), faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
  }
  a.app->shutdown();
}

}  // namespace

// The QL4090's over-current resistor for two TC-L 55 W lamps on 120 V is
// 0.115 Ohm, a 1 % part of E96: its line, the window that shows it, the
// file it exports to and its print read "0.115 Ohm", where they read
// "0.12 Ohm" (+4.3 %, no series value).
TEST(OrderingChain, ASmallResistorReadsAsItsMakerWritesIt) {
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}, {"display_bom", "1"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  ASSERT_TRUE(a.selectDesign(kSmallOverCurrentResistor.ic, kSmallOverCurrentResistor.input,
                             kSmallOverCurrentResistor.lamp, kSmallOverCurrentResistor.configuration));
  a.designBallast();
  components::BomScreen& bom = a.screens().billOfMaterials();
  ASSERT_TRUE(bom.form().isVisible()) << a.messenger.texts().join(" | ").toStdString();
  const components::BOMLine* roc = test::billLine(a, "ROC");
  ASSERT_TRUE(roc);
  EXPECT_EQ(roc->value, "0.115 Ohm");
  const components::BomTableModel& grid = bom.grid();
  QStringList shown;
  for (int r = 1; r < grid.gridRows(); ++r)
    if (grid.gridText(r, 5) == QLatin1String("ROC")) shown << grid.gridText(r, 2);
  EXPECT_EQ(shown, QStringList{"0.115 Ohm"});

  QTemporaryDir dir;
  a.dialogs.answer(dir.filePath("bom.csv"), 1);
  bom.controlBar().executeCommand(cmd::ExportBom, {}, 0);
  QFile exported(dir.filePath("bom.csv"));
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(exported.readAll());
  EXPECT_TRUE(text.contains("0.115 Ohm")) << text.toStdString();
  EXPECT_FALSE(text.contains("0.12 Ohm")) << text.toStdString();

  const std::shared_ptr<RecordingCanvas> printed = test::printOn(a.screens(), bom.form(), 600, false);
  ASSERT_TRUE(printed);
  QStringList texts;
  for (const RecordingCanvas::Op& op : printed->ops())
    if (op.kind == RecordingCanvas::Kind::Text) texts << op.text;
  EXPECT_TRUE(texts.contains("0.115 Ohm")) << texts.join(" | ").toStdString();
  a.app->shutdown();
}

// The line varistor is of the class its input's highest line takes: the
// 120 V inputs' 150 VAC (132 V behind the doubler and the halogen
// converter's bridge, 140 V into the 120 V PFC stages), 275 VAC up to
// 265 V, where the 120 V inputs had 275 VAC parts too.
TEST(OrderingChain, TheVaristorIsOfTheClassOfItsLine) {
  expectWorkedLines(
      {
          {{"QL4010", "120VAC voltage doubler", "T8 36W", "Single, current mode"}, "RV1", "Varistor | 150VAC | 10mm disc"},
          {{"QL4070", "120VAC halogen transformer", "Halogen 12V 35W", "Electronic transformer"}, "RV1",
           "Varistor | 150VAC | 10mm disc"},
          {{"QL4030", "120VAC/300VDC", "T8 36W", "Single, current mode"}, "RV1", "Varistor | 150VAC | 10mm disc"},
          {{"QL4010", "230VAC full-bridge rectifier", "T8 36W", "Single, current mode"}, "RV1",
           "Varistor | 275VAC | 10mm disc"},
          {{"QL4080", "90 to 265VAC/500VDC", "T8 36W", "Single, current mode"}, "RV1", "Varistor | 275VAC | 10mm disc"},
      },
      &test::varistorSuitsTheLine);
}

// Two T5 80 W HO lamps on the 120 V PFC input: the choke peaks at 6.3 A at
// 80 V, and 1.26 A rms of it flows through the boost diode into the 400 V
// bus, which the 1 A part carried at 126 % of its rating; the bill now
// names a 2 A part (63 %). On the 500 V bus the QL4080's 5.3 A peak at 90 V
// puts 1.006 A through it; two T8 36 W lamps' 0.4 A keep the 1 A part.
TEST(OrderingChain, TheBoostDiodeIsRatedForTheCurrentItCarries) {
  expectWorkedLines(
      {
          {{"QL4010", "120VAC/400VDC", "T5 80W HO", "Dual parallel, current mode"}, "DPFC", "Ultrafast Diode | 2 A | 600V"},
          {{"QL4080", "90 to 265VAC/500VDC", "T5 80W HO", "Dual parallel, current mode"}, "DPFC",
           "Ultrafast Diode | 2 A | 800V"},
          {{"QL4010", "120VAC/400VDC", "T8 36W", "Dual parallel, current mode"}, "DPFC", "Ultrafast Diode | 1 A | 600V"},
      },
      &test::pfcDiodeRatedForItsCurrent);
}

// The resistors that hold the bus name the working voltage of their part
// and carry at most 80 % of it. Two T5 49 W HO lamps on the 500 V bus: the
// 330 kOhm start-up resistor takes 485 V, 97 % of a 2 W part's 500 V, and
// the bill named only "2W"; it is now a 3 W part of 750 V (65 %, 0.71 W).
// On the 400 V bus it takes 385 V of a 2 W part's 500 V (77 %); RDC and the
// balancing resistors hold half the 500 V bus on 500 V and 350 V parts; the
// QL4080's line-sense resistor holds 83.7 V under the 220 to 240 V input's
// 360 kOhm, which its 100 V part took at 84 %.
TEST(OrderingChain, TheResistorsOnTheBusNameTheirWorkingVoltage) {
  const test::DesignKey onTheBus{"QL4040", "90 to 265VAC/500VDC", "T5 49W HO", "Dual parallel, current mode"};
  expectWorkedLines(
      {
          {onTheBus, "RSUPPLY", "Start-up Resistor | 330 KOhm | 3W, 750V"},
          {onTheBus, "RDC", "End-of-Life Sense Resistor | 100 KOhm | 2W, 500V"},
          {onTheBus, "RBAL1", "Balancing Resistor | 294 KOhm | 0.5W, 350V"},
          {{"QL4040", "90 to 265VAC/400VDC", "T5 49W HO", "Dual parallel, current mode"}, "RSUPPLY",
           "Start-up Resistor | 330 KOhm | 2W, 500V"},
          {{"QL4010", "120VAC voltage doubler", "T8 36W", "Single, current mode"}, "RSUPPLY",
           "Start-up Resistor | 390 KOhm | 2W, 500V"},
          {{"QL4080", "220 to 240VAC/400VDC", "T8 36W", "Single, current mode"}, "RAR",
           "Line Sense Resistor, 0.5W | 100 KOhm | 200V"},
      },
      &test::resistorsWithinTheirWorkingVoltage);
}

// The transformers as their maker winds them. The halogen converter's T1
// on 230 V for a 12 V 35 W lamp read "230:12, 35W": wound 19:1 it gives
// the lamp a quarter of its power, since the half-bridge puts half the
// line on its primary; it is 9.6:1, and its line names the power, the
// controller's 40 kHz, the primary's 179 V peak at 253 V and both currents
// there. T2 of two T5 14 W lamps on the QL4100 read "1:1, 2x5mH" alone: at
// full light, 41.1 kHz, each winding carries 0.167 A, and the windings'
// lamp ends stand 350 V apart while one lamp has struck and the other has
// not (369 V ignition, 116 V running).
TEST(OrderingChain, TheTransformersAreSpecifiedForTheirMaker) {
  expectWorkedLines(
      {
          {{"QL4070", "230VAC halogen transformer", "Halogen 12V 35W", "Electronic transformer"}, "T1",
           "Halogen Output Transformer | 9.6:1, 35W | 40kHz, 179Vpk, 0.34A:3.21A rms"},
          {{"QL4070", "120VAC halogen transformer", "Halogen 12V 20W", "Electronic transformer"}, "T1",
           "Halogen Output Transformer | 5:1, 20W | 40kHz, 94Vpk, 0.37A:1.84A rms"},
          {{"QL4100", "90 to 265VAC/500VDC", "T5 14W", "Dual parallel, balance transformer"}, "T2",
           "Balance Transformer | 1:1, 2x5mH | 41.1kHz, 2x0.17A rms, 360Vpk between windings"},
      },
      &test::transformersSpecified);
}
