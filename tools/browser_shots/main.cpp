// Opens the item browser on each kind, starting from the default design, and
// saves what the window shows: browser_shots <output folder>.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "catalogue/browser_form.h"
#include "core/db/database.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "core/services/messenger.h"
#include "gui/browser_window.h"
#include "screens/advanced_form.h"
#include "headless/headless_app.h"
#include "shot_support/window_shots.h"

using namespace orv;
using namespace orv::catalogue;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = shots::outputFolder(argc, argv);
  const QString bin = QStringLiteral(ORV_BIN_DIR);
  QTemporaryDir tmp;
  const QString dbPath = tmp.filePath("ORV.db");
  QFile::copy(bin + "/Data/ORV.db", dbPath);

  headless::PrintingMessenger messenger(msg::Yes);
  MissingFields missing(&messenger);
  FormContext context;
  context.messenger = &messenger;
  context.missing = &missing;
  FormRegistry forms(&messenger);
  auto advanced = createAdvancedForm(&context);
  forms.add(advanced.get());
  Database db;
  db.setMessenger(&messenger);
  if (!db.open(dbPath)) return 1;
  SelectionState selection(&db, &forms, &messenger);
  BrowserControl browser(&db, &selection, &messenger, bin);
  BrowserForm form(&browser, &context);
  gui::BrowserWindow window(form, bin);

  browser.find(-1, KindTarget, "QL4010", false);
  browser.find(-1, KindInput, "90 to 265VAC/500VDC", false);
  browser.find(-1, KindLamp, "T5 28W", false);
  browser.find(-1, KindConfiguration, "Single lamp/current-mode heating", false);

  const auto shot = [&](const QString& name) { shots::save(window, out, name + ".png"); };
  const char* captions[] = {"Select Target IC", "Select Line Input", "Select Lamp", "Select Lamp Configuration"};
  for (int kind = 0; kind < kItemKindCount; ++kind) {
    form.startBrowser(kind, captions[kind], selection.currentItemId(kind).value_or(-1));
    shot(QStringLiteral("browser_%1").arg(itemKindName(kind).toLower()));
  }
  // The lamps: the current group opened, then the user lamps' group.
  form.startBrowser(KindLamp, captions[KindLamp], selection.currentItemId(KindLamp).value_or(-1));
  form.pictureClicked(form.tickSlot());
  shot("browser_lamp_group");
  form.scrollChanged(form.scrollMax());
  form.pictureClicked(3);
  shot("browser_lamp_user");
  form.closeRequested();
  return 0;
}
