// Renders the About box, the team picture and the advanced screen with a
// few calculations in its history to PNG files, so they can be looked at
// without a desktop session (run it under xvfb-run for real fonts):
//   history_shots <output folder>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "app/app_model.h"
#include "app/app_screens.h"
#include "core/services/memory_settings.h"
#include "core/services/messenger.h"
#include "core/services/services.h"
#include "core/services/standard_paths.h"
#include "core/services/steady_clock.h"
#include "gui/about_window.h"
#include "gui/screen_windows.h"
#include "gui/toolbar_icons.h"

using namespace orv;

namespace {

void save(QWidget& w, const QString& dir, const QString& name, bool fit = true) {
  if (fit) w.adjustSize();
  QApplication::processEvents();
  w.grab().save(QDir(dir).filePath(name));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);

  // The program on its shipped database, with throw-away user folders.
  QTemporaryDir data, config;
  FixedPaths paths(QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin"), data.path(), config.path());
  MemorySettingsStore settings;
  settings.setValue("display_graph_op_after_calculate", "0");
  SilentMessenger messenger;
  NullSoundPlayer sound;
  SteadyClock clock;
  AppConfig cfg;
  cfg.paths = &paths;
  cfg.settings = &settings;
  cfg.messenger = &messenger;
  cfg.sound = &sound;
  cfg.clock = &clock;
  AppModel model(cfg);
  if (model.startup() != AppModel::StartupResult::Running) return 1;
  AppScreens& screens = model.screens();

  AboutModel& about = screens.about();
  AboutWindow aboutWindow(about);
  TeamPictureWindow team(about);
  about.showBox();
  save(aboutWindow, out, "about.png");
  about.checkButton()->setEnabled(false);
  about.checkButton()->setCaption("Connected ... Requesting Information");
  save(aboutWindow, out, "about_checking.png");
  about.showTeam();
  save(team, out, "team.png");

  // Three calculations, the second shown again, and the history list open.
  const gui::ToolbarIcons icons(paths.assetsDir());
  gui::AdvancedWindow advanced(screens.advanced(), nullptr, &icons, paths.assetsDir());
  screens.advanced().load();
  for (const char* lamp : {"T5 28W", "T5 35W", "T5 14W"}) {
    model.catalogue().find(-1, 2, lamp, false);
    screens.search().calculate(false);
  }
  screens.advanced().form().show();
  screens.advanced().controlBar().executeCommand("c_previous");
  screens.history().setupCalculationPulldown(true);
  save(advanced, out, "advanced_history.png", false);
  return 0;
}
