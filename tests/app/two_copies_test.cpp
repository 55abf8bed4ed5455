// Two copies of the program on one user's working copy and settings, each a
// process of its own. A second copy overwrote the lamps the first one saved
// (and said it saved); now only one runs at a time, and a lock left by a
// copy that is gone is taken over.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "app/app_model.h"
#include "app_services.h"
#include "child_process.h"
#include "core/services/qsettings_store.h"
#include "hang_guard.h"
#include "planted_files.h"

using namespace orv;

namespace {

// A headless copy of the program on the shipped database, its user data
// and settings in the folders given, its options in the options file.
struct Copy {
  Copy(const QString& data, const QString& config)
      : paths(QStringLiteral(ORV_BIN_DIR), data, config), settings(QDir(config).filePath("Orvane.conf")) {
    app = std::make_unique<AppModel>(test::headlessConfig(paths, settings, messenger, sound, clock, dialogs));
  }
  FixedPaths paths;
  QSettingsStore settings;
  test::ScriptedMessenger messenger;
  test::FakeSoundPlayer sound;
  test::FakeClock clock;
  test::FakeFileDialogs dialogs;
  std::unique_ptr<AppModel> app;
};

// A copy started in a process of its own on the user data and config
// folders given: it writes every message it shows and ends with the
// start's result; with "hold" it keeps running once started, until it is
// killed or its input ends.
int aCopyOfOrvane(const QStringList& args) {
  Copy copy(args.value(0), args.value(1));
  const AppModel::StartupResult result = copy.app->startup();
  for (const QString& text : copy.messenger.texts()) std::printf("%s\n", qPrintable(text));
  if (result == AppModel::StartupResult::Running && args.value(2) == "hold") {
    std::printf("running\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    copy.app->shutdown();
  }
  std::fflush(stdout);
  return static_cast<int>(result);
}
const bool registered = test::registerChildPart("a copy of Orvane", aCopyOfOrvane);

class TwoCopies : public ::testing::Test {
 protected:
  QStringList folders() const { return {data.path(), config.path()}; }
  QString working() const { return QDir(data.path()).filePath("ORV.db"); }
  QString options() const { return QDir(config.path()).filePath("Orvane.conf"); }
  QTemporaryDir data, config;
};

}  // namespace

// While one copy runs, a second start is told so and ends having changed
// nothing: not the working copy, not the options. Once the first has ended,
// the next start runs.
TEST_F(TwoCopies, ASecondCopyIsToldOrvaneIsAlreadyRunningAndChangesNothing) {
  ASSERT_TRUE(registered);
  auto first = std::make_unique<Copy>(data.path(), config.path());
  ASSERT_EQ(first->app->startup(), AppModel::StartupResult::Running) << first->messenger.texts().join("\n").toStdString();
  first->app->options().saveAll();
  const QByteArray database = test::contentOf(working()), stored = test::contentOf(options());

  const test::ChildEnd second = test::runChildPart("a copy of Orvane", folders());
  EXPECT_EQ(second.code, static_cast<int>(AppModel::StartupResult::AlreadyRunning)) << second.output.toStdString();
  EXPECT_TRUE(second.output.contains(QStringLiteral("Orvane is already running for this user (process %1), on the "
                                                    "database '%2'.")
                                         .arg(QCoreApplication::applicationPid())
                                         .arg(working())
                                         .toUtf8()))
      << second.output.toStdString();
  EXPECT_EQ(test::contentOf(working()), database);
  EXPECT_EQ(test::contentOf(options()), stored);

  first->app->shutdown();
  first.reset();
  const test::ChildEnd next = test::runChildPart("a copy of Orvane", folders());
  EXPECT_EQ(next.code, static_cast<int>(AppModel::StartupResult::Running)) << next.output.toStdString();
}

// A copy that was killed leaves its lock file behind; the next start takes
// it over without a word.
TEST_F(TwoCopies, TheLockOfACopyThatWasKilledIsTakenOver) {
  ASSERT_TRUE(registered);
  auto holder = test::startChildPart("a copy of Orvane", folders() << "hold");
  QByteArray said;
  while (!said.contains("running\n") && holder->state() == QProcess::Running && holder->waitForReadyRead(60000))
    said += holder->readAll();
  ASSERT_TRUE(said.contains("running\n")) << said.toStdString();
  holder->kill();
  ASSERT_TRUE(holder->waitForFinished(30000));
  ASSERT_TRUE(QFile::exists(QDir(data.path()).filePath("ORV.db.lock")));

  Copy next(data.path(), config.path());
  EXPECT_EQ(next.app->startup(), AppModel::StartupResult::Running);
  EXPECT_TRUE(next.messenger.texts().isEmpty()) << next.messenger.texts().join("\n").toStdString();
}

// A FIFO at the lock file's name is not waited on: the start says that it
// cannot make sure it runs alone, and goes on.
TEST_F(TwoCopies, ALockFileThatIsNoRegularFileIsNamedAndTheStartGoesOn) {
  const QString lock = QDir(data.path()).filePath("ORV.db.lock");
  ASSERT_TRUE(test::plantFifo(lock));
  Copy copy(data.path(), config.path());
  {
    test::HangGuard guard("a start with a FIFO at the lock file's name");
    ASSERT_EQ(copy.app->startup(), AppModel::StartupResult::Running);
  }
  ASSERT_EQ(copy.messenger.texts().size(), 1) << copy.messenger.texts().join("\n").toStdString();
  EXPECT_TRUE(copy.messenger.texts()[0].startsWith(
      "Orvane could not make sure that no other copy of it is running for this user: the lock file '" + lock +
      "' cannot be used (it is a FIFO)."))
      << copy.messenger.texts()[0].toStdString();
  EXPECT_TRUE(test::isFifo(lock));
}
