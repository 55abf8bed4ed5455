#include "shot_support/window_shots.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPixmap>
#include <QWidget>

namespace orv::shots {

QString outputFolder(int argc, char** argv) {
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);
  return out;
}

void useWindowFont() { QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9)); }

bool save(QWidget& w, const QString& dir, const QString& name) {
  w.show();
  // Layouts and bound views settle over a few rounds of posted events.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  return w.grab().save(QDir(dir).filePath(name));
}

}  // namespace orv::shots
