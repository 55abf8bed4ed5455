// The time-domain graph of the default design in its views (the whole run,
// the ignition, the run with a cursor read-out and a selection, the
// envelope in the full timeline), the circuit window and a printed page:
// time_domain_shots <output folder>. Run it under xvfb-run for the fonts.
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
#include "frame/screen_printing.h"
#include "graphs/graph_time_domain_screen.h"
#include "gui/graph_time_domain_window.h"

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
  settings.setValue(QStringLiteral("display_graph_op_after_calculate"), QStringLiteral("0"));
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
  if (!screens.search().calculate(false) || !screens.calculator().reset(true) ||
      !screens.calculator().calculateComponents(true, false))
    return 2;

  graphs::GraphTimeDomainScreen& td = screens.timeDomainGraph();
  gui::GraphTimeDomainWindow window(td, nullptr);
  gui::TimeDomainCircuitWindow circuit(td, nullptr, paths.assetsDir());
  window.resize(1200, 680);
  window.show();
  QApplication::processEvents();
  screens.calculator().buttonClick(CalculatorScreen::TimeDomainButton);
  save(window, out, "td_whole.png");
  save(circuit, out, "td_circuit.png");

  td.jumpTo(graphs::GraphTimeDomainScreen::JumpIgnition);
  td.setTimeWindow(1500);
  td.jumpTo(graphs::GraphTimeDomainScreen::JumpIgnition);
  save(window, out, "td_ignition.png");

  td.setTimeWindow(100);
  td.jumpTo(graphs::GraphTimeDomainScreen::JumpEnd);
  td.toggleCursorInfo();  // domain values
  graphs::TimeDomainGraph& g = td.graph();
  g.mouseDown(graphs::TimeDomainGraph::LeftButton, 400, 200);
  g.mouseMove(graphs::TimeDomainGraph::LeftButton, 700, 300);
  g.mouseUp();
  save(window, out, "td_run_selection.png");
  g.mouseMove(0, 600, 250);
  save(window, out, "td_run_hover.png");

  td.setTimelineType(0);
  td.setTimeWindow(20000);
  save(window, out, "td_full_timeline.png");
  td.toggleTrace(graphs::GraphTimeDomainScreen::IC);
  td.toggleTrace(graphs::GraphTimeDomainScreen::IR);
  save(window, out, "td_some_traces.png");
  save(circuit, out, "td_circuit_some.png");
  return 0;
}
