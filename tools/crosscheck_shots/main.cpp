// Design Ballast on the default design, then the bill-of-materials check
// against a circuit diagram that lacks two of the design's designators and
// prints a net name and a prefix twice: the result window, and the
// schematic viewer after a double-click on a listed text:
// crosscheck_shots <output folder>. Run it under xvfb-run for the real fonts.
#include <QApplication>
#include <QDir>
#include <QFile>

#include "components/bom_list.h"
#include "components/bom_screen.h"
#include "components/calculator/component_calculator.h"
#include "display/validate_schematic.h"
#include "frame/command_keys.h"
#include "gui/bom_window.h"
#include "gui/image_display_window.h"
#include "gui/toolbar_icons.h"
#include "gui/validate_schematic_window.h"
#include "headless/headless_app.h"
#include "shot_support/window_shots.h"

using namespace orv;

namespace {

// One text per designator on a grid, with a few boxes to draw round them.
QByteArray drawingOf(const QStringList& texts) {
  QByteArray s = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 14400 10080\">\n";
  for (int i = 0; i < texts.size(); ++i) {
    const int x = 600 + 1300 * (i % 10), y = 900 + 900 * (i / 10);
    s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"900\" height=\"300\" fill=\"none\" stroke=\"black\"/>"
                        "<text x=\"%1\" y=\"%3\" font-family=\"Arial\" font-size=\"160\">%4</text>\n")
             .arg(x)
             .arg(y)
             .arg(y - 60)
             .arg(texts[i].toHtmlEscaped())
             .toUtf8();
  }
  return s + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shots::useWindowFont();
  const QString out = shots::outputFolder(argc, argv);
  headless::HeadlessApp headless;
  if (!headless.start()) return 1;
  AppModel& model = headless.model();
  AppScreens& screens = headless.screens();
  const gui::ToolbarIcons icons(headless.assetsDir());
  gui::BomWindow bomWindow(screens.billOfMaterials(), &model.positions(), &icons);
  display::ImageDisplay& viewer = screens.viewer(AppScreens::SchematicViewer);
  gui::ImageDisplayWindow viewerWindow(viewer, &model.positions(), &icons);
  gui::ValidateSchematicWindow resultWindow(screens.validateSchematic(), &model.positions());

  if (!screens.simple().calculateSimple()) return 2;
  screens.billOfMaterials().setupBom();
  QStringList texts = screens.componentCalculator().bomList().references();
  if (texts.size() < 4) return 3;
  texts.removeAt(2);
  texts.removeAt(0);
  texts << QStringLiteral("GND") << QStringLiteral("RT") << QStringLiteral("12") << QStringLiteral("RT")
        << QStringLiteral("10k");
  const QString drawing = QDir(headless.userDataDir()).filePath(QStringLiteral("QL4010-fixture.svg"));
  QFile f(drawing);
  if (!f.open(QIODevice::WriteOnly) || f.write(drawingOf(texts)) < 0) return 4;
  f.close();
  viewer.reset();
  viewer.setSchematicFilename(drawing);
  viewer.addPicture(drawing, 0, 0, QStringLiteral("fixture"));
  viewer.setup(QStringLiteral("SCHEMATIC"), QStringLiteral("QL4010 Circuit Diagram"), 0xFFFFFF, 3.0f, QString(),
               300, 300, true);
  viewer.display();

  screens.billOfMaterials().controlBar().executeCommand(cmd::ExportBom, {}, ControlBarModel::Shift);
  display::ValidateSchematic& result = screens.validateSchematic();
  result.select(1, 0);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  shots::save(resultWindow, out, "validate_schematic.png");
  result.listDoubleClicked(1);
  shots::save(viewerWindow, out, "validate_schematic_highlight.png");
  return 0;
}
