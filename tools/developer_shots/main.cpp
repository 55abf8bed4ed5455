// Renders the developer's windows on the shipped database so they can be
// looked at without a desktop session: the options window with its Debug
// button, the developer tools for each test, the trace viewer on the trace
// of the default design's calculation with a line found, and the find
// dialog: developer_shots <output folder>. Run it under xvfb-run.
#include <QApplication>

#include "components/debug_utils.h"
#include "components/trace_viewer.h"
#include "gui/developer_windows.h"
#include "gui/options_window.h"
#include "headless/headless_app.h"
#include "shot_support/window_shots.h"

using namespace orv;
using shots::save;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shots::useWindowFont();
  const QString out = shots::outputFolder(argc, argv);
  headless::HeadlessApp::Options viewOptions;
  for (const QString& key : SimpleScreen::selfTestViewOptions()) viewOptions.emplace_back(key, QStringLiteral("0"));
  headless::HeadlessApp headless(viewOptions);
  if (!headless.start()) return 1;
  AppModel& model = headless.model();
  AppScreens& screens = headless.screens();

  gui::OptionsWindow options(model.options());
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
  screens.traceViewer().showFile(place::traceFile(headless.paths()));
  screens.traceViewer().finder().findString().setText(QStringLiteral("calling function"));
  screens.traceViewer().finder().displayFindWindow();
  screens.traceViewer().finder().findNextClicked();
  save(viewer, out, "viewer_calculation.png");
  save(find, out, "find.png");
  return 0;
}
