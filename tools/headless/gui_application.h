#pragma once
// Qt's painting classes need a GUI application object; the benchmark main
// makes none (nor does a tool that paints without windows). Offscreen unless
// a platform is asked for.
#include <QGuiApplication>

namespace orv::headless {

inline void ensureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "orv_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

}  // namespace orv::headless
