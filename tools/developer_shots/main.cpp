// Renders the developer's windows on the shipped database so they can be
// looked at without a desktop session: the options window with its Debug
// button, the developer tools for each test, the trace viewer on the trace
// of the default design's calculation with a line found, and the find
// dialog: developer_shots <output folder>. Run it under xvfb-run.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "app/app_model.h"
#include "app/app_screens.h"
#include "components/debug_utils.h"
#include "components/trace_viewer.h"
#include "core/services/memory_settings.h"
#include "core/services/messenger.h"
#include "core/services/services.h"
#include "core/services/standard_paths.h"
#include "core/services/steady_clock.h"
#include "gui/developer_windows.h"
#include "gui/options_window.h"

using namespace orv;

namespace {

class PrintingMessenger : public SilentMessenger {
 public:
  int msg(const QString&, const QString& text, int buttons, int) override {
    qWarning("message: %s", qPrintable(text));
    return buttons == msg::Ok ? msg::OkPressed : msg::No;
  }
};

void save(QWidget& w, const QString& dir, const QString& name) {
  w.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  w.grab().save(QDir(dir).filePath(name));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);

  QTemporaryDir userData, userConfig;
  FixedPaths paths(QStringLiteral(ORV_BIN_DIR), userData.path(), userConfig.path());
  MemorySettingsStore settings;
  for (const QString& key : SimpleScreen::selfTestViewOptions()) settings.setValue(key, QStringLiteral("0"));
  PrintingMessenger messenger;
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

  OptionsWindow options(model.options());
  model.options().configShow(false);
  save(options, out, "options.png");

  gui::TraceViewerWindow viewer(screens.traceViewer());
  gui::TraceFindWindow find(screens.traceViewer().finder());
  gui::DebugUtilsWindow tools(screens.debugUtils());
  model.options().debugClicked();
  save(tools, out, "tools.png");
  screens.debugUtils().testSelected(components::DebugUtils::CheckUsage);
  save(tools, out, "tools_usage.png");
  screens.debugUtils().startCheck();  // errors only is not ticked: refused
  screens.debugUtils().testSelected(components::DebugUtils::CheckDescriptions);
  screens.debugUtils().startCheck();
  save(viewer, out, "viewer_descriptions.png");

  screens.simple().calculateSimple();
  screens.traceViewer().showFile(place::traceFile(paths));
  screens.traceViewer().finder().findString().setText(QStringLiteral("calling function"));
  screens.traceViewer().finder().displayFindWindow();
  screens.traceViewer().finder().findNextClicked();
  save(viewer, out, "viewer_calculation.png");
  save(find, out, "find.png");
  return 0;
}
