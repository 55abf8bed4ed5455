// Renders the design screens on the shipped database (main window, both
// input tabs and the output tab of the advanced screen after a calculation,
// for the default design and for a dimming IC in voltage mode,
// the component calculator's two tabs, the progress window, the item
// browser, the inductor designer's two tabs and the transformer designer
// after Design Ballast) and contact sheets of the
// toolbar icons and button pictures, so they can be looked at without a
// desktop session: screens_shots <output folder>. Run it under xvfb-run for
// the real fonts.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "components/progress_screen.h"
#include "gui/browser_window.h"
#include "gui/designer_windows.h"
#include "gui/progress_window.h"
#include "gui/screen_windows.h"
#include "gui/toolbar_icons.h"
#include "gui/user_data_window.h"
#include "frame/table_editor.h"
#include "magnetics/edit_user_data_screen.h"
#include "frame/screen_printing.h"
#include "headless/headless_app.h"
#include "shot_support/window_shots.h"

using namespace orv;
using shots::save;

namespace {

void sheet(const QString& folder, int size, const QString& out) {
  const QStringList files = QDir(folder).entryList({"*.svg"}, QDir::Files, QDir::Name);
  const int cols = 8, cell = size + 24;
  const int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
  QImage img(cols * cell, rows * (cell + 14), QImage::Format_ARGB32);
  img.fill(QColor(236, 239, 244));
  QPainter p(&img);
  QFont f("DejaVu Sans");
  f.setPixelSize(9);
  p.setFont(f);
  for (int i = 0; i < files.size(); ++i) {
    const int x = (i % cols) * cell, y = (i / cols) * (cell + 14);
    QSvgRenderer r(QDir(folder).filePath(files[i]));
    r.render(&p, QRectF(x + 12, y + 8, size, size));
    p.drawText(QRect(x, y + size + 10, cell, 14), Qt::AlignCenter, QFileInfo(files[i]).baseName().left(18));
  }
  p.end();
  img.save(out);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shots::useWindowFont();
  const QString out = shots::outputFolder(argc, argv);
  const QString data = QStringLiteral(ORV_SOURCE_DIR "/data/graphics");
  sheet(data + "/icons", 24, QDir(out).filePath("icons24.png"));
  sheet(data + "/icons", 48, QDir(out).filePath("icons48.png"));
  sheet(data + "/buttons", 104, QDir(out).filePath("buttons.png"));

  headless::HeadlessApp headless;
  if (!headless.start()) return 1;
  AppModel& model = headless.model();
  AppScreens& screens = headless.screens();
  const QString assets = headless.assetsDir();
  const gui::ToolbarIcons icons(assets);

  gui::SimpleWindow mainWindow(screens.simple(), nullptr, &icons, assets);
  save(mainWindow, out, "main.png");

  gui::AdvancedWindow advanced(screens.advanced(), nullptr, &icons, assets);
  TabStripModel* inputs = screens.advanced().form().tabStrip(QStringLiteral("input_tabstrip"));
  // Both input tabs, then the output tab after a calculation.
  auto shootDesign = [&](const QString& prefix) {
    inputs->setSelected(0);
    save(advanced, out, prefix + "_ballast.png");
    inputs->setSelected(1);
    save(advanced, out, prefix + "_lamp.png");
    screens.advanced().commandButtonClick(AdvancedScreen::CalculateButton);
    save(advanced, out, prefix + "_outputs.png");
  };
  shootDesign("advanced");
  screens.history().setupCalculationPulldown(true);
  save(advanced, out, "advanced_history.png");
  screens.history().setupCalculationPulldown(false);

  // A dimming IC with a voltage-mode configuration: the dimming frame, the
  // taller bus frame and the dimming rows of the operating points.
  model.catalogue().itemSelect(KindTarget, 2, {.checkForConflicts = true});  // QL4050
  model.catalogue().itemSelect(KindConfiguration, 1, {.checkForConflicts = true});  // single lamp, voltage mode
  shootDesign("advanced_dimming");
  model.catalogue().itemSelect(KindTarget, 1, {.checkForConflicts = true});  // back to the QL4010 design
  model.catalogue().itemSelect(KindConfiguration, 0, {.checkForConflicts = true});

  // The advanced screen printed as the print command prints it, with a
  // PDF file as the chosen printer.
  class PdfPrinter : public PrinterDialog {
   public:
    explicit PdfPrinter(QString p) : path_(std::move(p)) {}
    std::unique_ptr<PrintJob> choosePrinter(const QString& owner) override { return makePdfPrintJob(path_, owner); }

   private:
    QString path_;
  } pdf(QDir(out).filePath(QStringLiteral("advanced_print.pdf")));
  screens.printing().setPrinterDialog(&pdf);
  screens.printForm(screens.advanced().form());
  screens.printing().setPrinterDialog(nullptr);

  // The component calculator after the default design's operating points
  // and components: its inputs tab, then its outputs tab.
  gui::CalculatorWindow calculator(screens.calculator(), nullptr, &icons, assets);
  screens.advanced().commandButtonClick(AdvancedScreen::CalculateButton);
  screens.calculator().reset(true);
  screens.calculator().buttonClick(CalculatorScreen::FindComponentsButton);
  TabStripModel* calcTabs = screens.calculator().form().tabStrip(QStringLiteral("calculator_tabstrip"));
  calcTabs->setSelected(0);
  save(calculator, out, "calculator_inputs.png");
  calcTabs->setSelected(1);
  save(calculator, out, "calculator_outputs.png");

  // The progress window part-way through a full calculation.
  gui::ProgressWindow progress(screens.progress());
  screens.progress().setup(true);
  screens.progress().progress(52);
  save(progress, out, "progress.png");
  screens.progress().progress(components::ProgressReport::kFailed);

  // The designers after Design Ballast: the default design's two chokes
  // (it has a PFC stage), then a 24 V DC design's transformer.
  gui::InductorWindow inductor(screens.inductor(), nullptr, &icons);
  screens.simple().calculateSimple();
  TabStripModel* chokeTabs = screens.inductor().form().tabStrip(QStringLiteral("output_tabstrip"));
  chokeTabs->setSelected(0);
  save(inductor, out, "inductor_resonant.png");
  chokeTabs->setSelected(1);
  save(inductor, out, "inductor_pfc.png");
  gui::TransformerWindow transformer(screens.transformer(), nullptr, &icons);
  model.catalogue().setup(1);
  for (const catalogue::ValidItem& in : model.catalogue().validItems())
    if (in.name.contains(QStringLiteral("24V"))) model.catalogue().itemSelect(KindInput, in.id, {.checkForConflicts = true});
  screens.simple().calculateSimple();
  save(transformer, out, "transformer.png");

  gui::BrowserWindow browser(model.browserForm(), assets);
  screens.simple().mainButtonClick(KindLamp);
  save(browser, out, "browser_lamp.png");
  screens.simple().mainButtonClick(KindTarget);
  save(browser, out, "browser_ic.png");

  // The user-data editor: the core page, then the lamp page, each with a
  // new record typed in (not saved).
  gui::EditUserDataWindow userDataWindow(screens.editUserData());
  TableEditor& editor = screens.editUserData().editor();
  screens.editUserData().initialiseInductor();
  editor.newRecord();
  {
    const char* core[] = {"E 25/13/7 mine", "57.8", "51.8", "1.114", "52.4", "1.9", "10"};
    for (int i = 0; i < 7; ++i) editor.typeText(i, QString::fromLatin1(core[i]));
  }
  save(userDataWindow, out, "user_cores.png");
  screens.editUserData().initialiseLamp();
  editor.newRecord();
  {
    const char* lamp[] = {"Bench T8 30W", "", "30", "135.76", "271", "417", "0.45", "1.0",
                          "100", "30", "135.76", "10", "", "176.49", ""};
    for (int i = 0; i < 15; ++i) editor.typeText(i, QString::fromLatin1(lamp[i]));
  }
  save(userDataWindow, out, "user_lamps.png");
  return 0;
}
