// Test entry point: headless platform, pinned locale, one QCoreApplication.
#include <QCoreApplication>
#include <QLocale>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <cstdlib>

#include "child_process.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QLocale::setDefault(QLocale::c());
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication app(argc, argv);
  app.setOrganizationName("OrvaneTest");
  app.setApplicationName("OrvaneTest");
  // Started by a test to run a part of it in a process of its own.
  if (const auto code = orv::test::runChildPartIfAsked()) return *code;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
