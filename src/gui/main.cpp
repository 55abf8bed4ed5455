// Orvane: builds the application model on the real services, the start-up
// window and the windows it leads to, and runs the program.
#include <QApplication>
#include <QFont>

#include "app/app_model.h"
#include "core/forms/missing_fields.h"
#include "core/services/qsettings_store.h"
#include "core/services/standard_paths.h"
#include "core/services/steady_clock.h"
#include "core/wait_model.h"
#include "graphs/startup_simulation.h"
#include "gui/guarded_application.h"
#include "gui/program_windows.h"
#include "gui/qt_messenger.h"
#include "gui/qt_printer_dialog.h"
#include "gui/qt_services.h"
#include "gui/qt_sound_player.h"
#include "gui/wait_dialog.h"

using namespace orv;

int main(int argc, char** argv) {
  gui::GuardedApplication app(argc, argv);
  gui::GuardedApplication::nameProgram();
  // Windows come and go during start-up; the program ends through its
  // shutdown road, not when the last window closes.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));

  // The samples of the first start-up simulation go to storage that is
  // already in place, as every later run's do; without it that run clears
  // 16 MB of new pages as it writes them.
  graphs::prepareSampleStorage();

  StandardPaths paths;
  QSettingsStore settings;
  gui::QtMessenger messenger;
  app.trap().setMessenger(&messenger);
  gui::QtSoundPlayer sound(place::clickSound(paths));
  SteadyClock clock;
  gui::QtFileDialogs fileDialogs;
  gui::QtUrlOpener urlOpener;
  gui::QtLocalFileOpener localFileOpener;
  gui::QtPrinterDialog printerDialog;
  // The wait box keeps the program busy while open, so a command that
  // arrives from the events it lets through is refused.
  BusyState busy;
  WaitModel wait(&clock, &messenger, &busy);
  wait.setYield([] { QCoreApplication::processEvents(); });
  gui::WaitDialog waitBox(&wait);

  AppConfig cfg;
  cfg.paths = &paths;
  cfg.settings = &settings;
  cfg.messenger = &messenger;
  cfg.sound = &sound;
  cfg.clock = &clock;
  cfg.fileDialogs = &fileDialogs;
  cfg.urlOpener = &urlOpener;
  cfg.localFileOpener = &localFileOpener;
  cfg.printerDialog = &printerDialog;
  cfg.wait = &wait;
  cfg.busy = &busy;
  AppModel model(cfg);
  // The message dialog's title is the owner window's caption.
  messenger.setCaptionOf([&model](const QString& owner) -> std::optional<QString> {
    if (const FormModel* f = model.forms().find(owner)) return f->caption();
    if (owner == QLatin1String(WaitModel::kWindowName)) return QString();  // the wait box has no caption
    if (owner == QLatin1String(MissingFields::kWindowName)) return QString::fromLatin1(MissingFields::kCaption);
    return std::nullopt;
  });
  // Every window, bound to its model.
  gui::ProgramWindows windows(model, paths.assetsDir());
  model.startupHooks().processEvents = [] { QCoreApplication::processEvents(); };
  QObject::connect(&model, &AppModel::finished, &app, [](int code) { QCoreApplication::exit(code); });

  if (model.startup() != AppModel::StartupResult::Running) return 1;
  return app.exec();
}
