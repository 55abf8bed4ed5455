// orv_shots <folder>: the start-up window and each page of the options
// window, rendered with QWidget::grab() (works offscreen and under Xvfb).
#include <QApplication>
#include <QDir>
#include <QFont>

#include "core/options.h"
#include "core/services/memory_settings.h"
#include "core/splash.h"
#include "gui/options_window.h"
#include "gui/splash_window.h"

using namespace orv;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);

  FormContext ctx;
  Splash splash(&ctx);
  splash.setRelease(QStringLiteral("v 1.0.0"));
  SplashWindow sw(splash);
  sw.show();
  app.processEvents();
  sw.grab().save(QDir(out).filePath(QStringLiteral("splash.png")));

  MemorySettingsStore store;
  Options options(&ctx, store);
  OptionsWindow ow(options);
  options.configShow(false);
  const QStringList tabs = options.form().tabStrip(QStringLiteral("TabStrip1"))->tabs();
  for (int i = 0; i < tabs.size(); ++i) {
    options.tabClicked(i);
    app.processEvents();
    ow.grab().save(QDir(out).filePath(QStringLiteral("options-%1.png").arg(tabs[i].toLower())));
  }
  return 0;
}
