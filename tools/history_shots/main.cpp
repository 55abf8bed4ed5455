// Renders windows to PNG files so they can be looked at without a desktop
// session (run it under xvfb-run for real window decorations and fonts).
#include <QApplication>
#include <QDir>
#include <QTimer>

#include "core/services/memory_settings.h"
#include "core/services/messenger.h"
#include "gui/about_window.h"
#include "screens/about_model.h"

using namespace orv;

namespace {

void save(QWidget& w, const QString& dir, const QString& name) {
  w.adjustSize();
  QApplication::processEvents();
  w.grab().save(QDir(dir).filePath(name));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);

  SilentMessenger messenger;
  FormContext ctx;
  ctx.messenger = &messenger;
  MemorySettingsStore settings;
  AboutModel about(&ctx, &settings, nullptr);
  AboutWindow aboutWindow(about);
  TeamPictureWindow team(about);

  about.showBox();
  save(aboutWindow, out, "about.png");
  about.checkButton()->setEnabled(false);
  about.checkButton()->setCaption("Connected ... Requesting Information");
  save(aboutWindow, out, "about_checking.png");
  about.showTeam();
  save(team, out, "team.png");
  return 0;
}
