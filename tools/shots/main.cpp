// orv_shots <folder>: the start-up window and each page of the options
// window, rendered with QWidget::grab() (works offscreen and under Xvfb).
#include <QApplication>

#include "core/options.h"
#include "core/services/memory_settings.h"
#include "core/splash.h"
#include "gui/options_window.h"
#include "gui/splash_window.h"
#include "shot_support/window_shots.h"

using namespace orv;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shots::useWindowFont();
  const QString out = shots::outputFolder(argc, argv);

  FormContext ctx;
  Splash splash(&ctx);
  splash.setRelease(QStringLiteral("v 1.0.0"));
  gui::SplashWindow sw(splash);
  shots::save(sw, out, QStringLiteral("splash.png"));

  MemorySettingsStore store;
  Options options(&ctx, store);
  gui::OptionsWindow ow(options);
  options.configShow(false);
  const QStringList tabs = options.form().tabStrip(QStringLiteral("TabStrip1"))->tabs();
  for (int i = 0; i < tabs.size(); ++i) {
    options.tabClicked(i);
    shots::save(ow, out, QStringLiteral("options-%1.png").arg(tabs[i].toLower()));
  }
  return 0;
}
