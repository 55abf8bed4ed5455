// The bill-of-materials cross-check inside the whole program: Design
// Ballast fills the bill, the schematic viewer shows a drawing, the bill's
// export with Shift checks one against the other and the result window
// finds a listed text in the drawing. (Every offered design's diagram
// against its bill is checked on the catalogue walk.)
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "components/bom_list.h"
#include "components/calculator/component_calculator.h"
#include "display/validate_schematic.h"
#include "frame/command_keys.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;
using namespace orv::catalogue;

namespace {

// A drawing with one text per designator, laid out on a grid.
QByteArray drawingOf(const QStringList& designators) {
  QByteArray s = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 14400 10080\">\n";
  for (int i = 0; i < designators.size(); ++i)
    s += QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>\n")
             .arg(600 + 1200 * (i % 10))
             .arg(600 + 600 * (i / 10))
             .arg(designators[i].toHtmlEscaped())
             .toUtf8();
  return s + "</svg>\n";
}

QStringList texts(const display::ValidateSchematic& w, int index) {
  QStringList out;
  for (const auto& i : w.list(index)) out << i.text;
  return out;
}

}  // namespace

TEST(SchematicCheckChain, ShiftOnTheBillsExportChecksItAgainstTheDrawingOnShow) {
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  ASSERT_TRUE(a.screens().simple().calculateSimple());
  const QStringList refs = a.screens().componentCalculator().bomList().references();
  ASSERT_GT(refs.size(), 5);
  components::BomScreen& bom = a.screens().billOfMaterials();
  bom.setupBom();

  // The drawing lacks the first designator and prints a net name.
  QTemporaryDir dir;
  const QString path = dir.filePath("QL4010-fixture.svg");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(drawingOf(refs.mid(1) << "GND"));
  }
  display::ImageDisplay& viewer = a.screens().viewer(AppScreens::SchematicViewer);
  viewer.reset();
  viewer.setSchematicFilename(path);
  ASSERT_TRUE(viewer.addPicture(path, 0, 0, "fixture"));
  viewer.setup("SCHEMATIC", "Circuit Diagram", 0xFFFFFF, 3.0f, "", 300, 300, true);
  viewer.display();
  a.messenger.clear();

  bom.controlBar().executeCommand(cmd::ExportBom, {}, ControlBarModel::Shift);
  display::ValidateSchematic& result = a.screens().validateSchematic();
  EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
  ASSERT_TRUE(result.form().isVisible());
  EXPECT_EQ(result.form().caption(), "BOM vs Schematic : QL4010-fixture");
  EXPECT_EQ(texts(result, 0), QStringList{refs[0]});
  EXPECT_EQ(texts(result, 1), QStringList{"GND"});
  EXPECT_TRUE(a.screens().displayPort().bomCheckShown());

  // A double-click on GND zooms the schematic onto it (400 %).
  result.select(1, 0);
  result.listDoubleClicked(1);
  EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
  EXPECT_EQ(viewer.zoomLevel(), 0.0f);
  a.app->shutdown();
}
