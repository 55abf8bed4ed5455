// Renders the About box, the team picture and the advanced screen with a
// few calculations in its history to PNG files, so they can be looked at
// without a desktop session (run it under xvfb-run for real fonts):
//   history_shots <output folder>
#include <QApplication>

#include "gui/about_window.h"
#include "gui/screen_windows.h"
#include "gui/toolbar_icons.h"
#include "headless/headless_app.h"
#include "shot_support/window_shots.h"

using namespace orv;

namespace {

// The boxes at the size their contents ask for.
void saveFitted(QWidget& w, const QString& dir, const QString& name) {
  w.adjustSize();
  shots::save(w, dir, name);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = shots::outputFolder(argc, argv);

  // The program on its shipped database, with throw-away user folders.
  headless::HeadlessApp headless(headless::HeadlessApp::Messages::Silent);
  if (!headless.start()) return 1;
  AppModel& model = headless.model();
  AppScreens& screens = headless.screens();

  AboutModel& about = screens.about();
  gui::AboutWindow aboutWindow(about);
  gui::TeamPictureWindow team(about);
  about.showBox();
  saveFitted(aboutWindow, out, "about.png");
  about.checkButton()->setEnabled(false);
  about.checkButton()->setCaption("Connected ... Requesting Information");
  saveFitted(aboutWindow, out, "about_checking.png");
  about.showTeam();
  saveFitted(team, out, "team.png");

  // Three calculations, the second shown again, and the history list open.
  const gui::ToolbarIcons icons(headless.assetsDir());
  gui::AdvancedWindow advanced(screens.advanced(), nullptr, &icons, headless.assetsDir());
  screens.advanced().load();
  for (const char* lamp : {"T5 28W", "T5 35W", "T5 14W"}) {
    model.catalogue().find(-1, 2, lamp, false);
    screens.search().calculate(false);
  }
  screens.advanced().form().show();
  screens.advanced().controlBar().executeCommand("c_previous");
  screens.history().setupCalculationPulldown(true);
  shots::save(advanced, out, "advanced_history.png");
  return 0;
}
