/*
 * Runs the program's whole start-up and shut-down against real files in temporary folders: a
 * shipped database in a program folder, a working copy in a per-user data folder, and settings
 * kept in memory or in a file. A test arranges those, builds a model with makeApp(), calls
 * startup(), and checks the result, the messages shown, the exit codes and what is left on the
 * disk. After a good startup() the start-up window is still up, and runSplash() steps its timers
 * by hand until the next screen takes over. The folders, the in-memory settings and the messenger
 * belong to the fixture, so a second model in one test sees what the first left behind, and
 * messages pile up until cleared.
 */
#include <gtest/gtest.h>

#include "qstring_print.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "app/app_model.h"
#include "app_services.h"
#include "core/forms/window_names.h"
#include "core/item_kind.h"
#include "core/services/qsettings_store.h"
#include "file_size_limit.h"
#include "fixture_db.h"
#include "hang_guard.h"
#include "planted_files.h"

using namespace orv;

namespace {

// The tests count on this being the only shipped lamp and on its UserData being 0: after an
// upgrade, one shipped and one user lamp make 2 records, and a filter on "UserData" <> 0 leaves
// this one out.
const char* kCatalogue = R"(
INSERT INTO "DATA:LAMP" ("RecordType", "ID", "Name", "UserData") VALUES (2, 5, 'T5 28W', 0);
)";

// A program folder with Data/ORV.db.
struct ProgramFolder {
  // Members are initialised before the body runs, so both exist here although they are declared
  // below. QFile::copy() creates no folders, so Data has to be made first.
  ProgramFolder() {
    QDir(program.path()).mkpath("Data");
    QFile::copy(shipped.path(), QDir(program.path()).filePath("Data/ORV.db"));
  }
  test::FixtureDb shipped{kCatalogue};
  QTemporaryDir program;
};

// Version 1.0.0 on that folder, with empty per-user folders.
class AppTest : public ::testing::Test, protected ProgramFolder, protected test::AppServices {
 protected:
  // ProgramFolder stands before AppServices in the base list, so the folder exists when its path
  // is passed on. Swapping the bases would read a member that is not constructed yet.
  AppTest() : AppServices(program.path()) {}
  // Another settings store in place of the one in memory, when given.
  std::unique_ptr<AppModel> makeApp(SettingsStore* store = nullptr) {
    AppConfig cfg = appConfig(1, 0, 0);
    // Only the pointer is handed over, so the caller's store must outlive the model; tests declare
    // it before the app for that reason.
    if (store) cfg.settings = store;
    auto app = std::make_unique<AppModel>(cfg);
    // The codes of every model a test builds go into the same list, in order, so a test that looks
    // at one of several starts clears it first.
    QObject::connect(app.get(), &AppModel::finished, [this](int code) { exits.push_back(code); });
    auto& h = app->startupHooks();
    // The hook lives inside the model it points to, so it captures the bare pointer. Moving the
    // unique_ptr out of makeApp() does not change that address.
    h.findDefaultSelection = [this, a = app.get()](int kind, const QString& name) {
      // Gives entries such as "2:2:T5 28W": stage 2, kind 2, then the name. The entry is added
      // before the throw below, so a failing selection is recorded as well.
      selections << QStringLiteral("%1:%2:%3").arg(a->stage()).arg(kind).arg(name);
      a->context().clickSound();  // start-up selections make no sound
      if (kind == failKind) throw std::runtime_error("selection failed");
    };
    // Takes the flag at the moment the hook runs, so a test can tell that start-up already counted
    // as complete by then, not merely after startup() returned.
    h.performInitialisationAndChecking = [this, a = app.get()] { completeAtInit = a->startupComplete(); };
    return app;
  }
  // Drives the start-up window's timers by hand until it is gone.
  static void runSplash(AppModel& app) {
    // The order is fade in, wait, fade out, and each step relies on the one before having started
    // the next timer. The loops end only when the tick itself stops its timer.
    Splash& s = app.splash();
    while (s.fadeTimerEnabled()) s.fadeTick();
    // A failed ASSERT leaves only this helper, not the test that called it; the caller's own
    // checks on the visible window follow.
    ASSERT_TRUE(s.splashTimerEnabled());
    s.splashTimerFired();
    while (s.fadeOutTimerEnabled()) s.fadeOutTick();
  }
  // Lies in the per-user data folder, so nothing is there until a start installs it or a test
  // plants it.
  QString working() const { return QDir(data.path()).filePath("ORV.db"); }
  // A working copy of this version that is no database.
  void makeWorkingCopyUnreadable() {
    // Does nothing when no copy is there yet, which is the case in a fresh fixture.
    QFile::remove(working());
    QFile junk(working());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // An SQLite file begins with a fixed header, so 4096 times the letter x cannot be opened as a
    // database although the file exists and is not empty.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // With the running version stored, no upgrade is due, and the start has to deal with the junk
    // itself.
    settings.setValue("AppVersion", "Version 1.0.0");  // same version
  }

  QStringList selections;
  std::vector<int> exits;
  // No kind has this number, so nothing fails unless a test sets it before startup().
  int failKind = -1;
  bool completeAtInit = false;
};

}  // namespace

// The good path from a first start to the end: four selections at stages 0 to 3, stage 14 when
// start-up is done, then the main window, and exit code 0.
TEST_F(AppTest, StartsHeadlessShowsTheMainWindowAndShutsDown) {
  auto app = makeApp();
  ASSERT_EQ(app->startup(), AppModel::StartupResult::Running);
  EXPECT_TRUE(messenger.shown().empty());
  EXPECT_EQ(settings.all().value("AppVersion"), "Version 1.0.0");
  EXPECT_EQ(settings.all().value("AppLocation"), QDir::toNativeSeparators(program.path()));
  EXPECT_EQ(settings.all().value("display_bom"), "1");  // the options were loaded (first run)
  // No copy existed in the data folder, so this is a fresh install and neither an upgrade nor an
  // unchanged copy.
  EXPECT_EQ(app->workingCopy().kind, WorkingCopyOutcome::Kind::Installed);
  EXPECT_TRUE(app->database().isConnected());
  EXPECT_EQ(app->database().path(), QFileInfo(working()).absoluteFilePath());
  EXPECT_EQ(selections, (QStringList{"0:0:QL4010", "1:1:90 to 265VAC/500VDC", "2:2:T5 28W",
                                     "3:3:Single lamp/current-mode heating"}));
  EXPECT_TRUE(completeAtInit);
  // The selection hook asked for a click four times during start-up, and none of them may have
  // been played.
  EXPECT_EQ(sound.plays, 0);
  EXPECT_EQ(app->stage(), 14);
  EXPECT_EQ(app->splash().release(), "v 1.0.0");
  EXPECT_TRUE(app->splash().busy());

  runSplash(*app);
  EXPECT_FALSE(app->splash().busy());
  EXPECT_FALSE(app->splash().form().isVisible());
  EXPECT_TRUE(app->simple().isVisible());
  app->context().clickSound();
  EXPECT_EQ(sound.plays, 1);  // sounds are on after start-up

  // The first number is the left edge: shutdown() has to store it, which the check for 300 below
  // shows.
  app->simple().setGeometry({300, 400, 9000, 6000});
  app->shutdown();
  EXPECT_FALSE(app->database().isConnected());
  EXPECT_FALSE(app->simple().isVisible());
  EXPECT_EQ(exits, std::vector<int>{0});
  EXPECT_EQ(app->positions().stored(window::Simple, "Left"), 300);
  EXPECT_EQ(app->forms().indexOf("simple"), 0);
}

TEST_F(AppTest, MissingDatabaseEndsTheProgramWithTheMessage) {
  // The fixture has already copied the shipped database in, so it is taken away again; with no
  // working copy either, there is nothing to open.
  QFile::remove(QDir(program.path()).filePath("Data/ORV.db"));
  auto app = makeApp();
  EXPECT_EQ(app->startup(), AppModel::StartupResult::DatabaseUnavailable);
  ASSERT_EQ(messenger.shown().size(), 1u);
  EXPECT_EQ(messenger.shown()[0].owner, "Orvane initialisation error");
  EXPECT_EQ(messenger.shown()[0].text,
            "Could not open Orvane Database\n\n'" + working() + "': it is missing, and the shipped database '" +
                QDir(program.path()).filePath("Data/ORV.db") + "' could not be copied there ('" +
                QDir(program.path()).filePath("Data/ORV.db") + "' is missing). Install Orvane again.");
  EXPECT_EQ(exits, std::vector<int>{1});
  EXPECT_TRUE(selections.isEmpty());
  EXPECT_FALSE(app->splash().form().isVisible());
}

// A first start on a full disk ended with the database missing and no
// reason: the message says what the system refused and what to do.
TEST_F(AppTest, AFirstStartOnAFullDiskSaysWhyTheDatabaseCouldNotBeInstalled) {
  auto app = makeApp();
  AppModel::StartupResult result;
  {
    // The limit covers startup() alone and is lifted at the end of the block, so the checks and
    // their output run without it. The database needs more than 4096 bytes, so its copying stops
    // with "File too large".
    test::FileSizeLimit full(4096);  // room for the options and the lock, not for the database
    result = app->startup();
  }
  EXPECT_EQ(result, AppModel::StartupResult::DatabaseUnavailable);
  const QStringList told = messenger.texts().filter("Could not open Orvane Database");
  ASSERT_EQ(told.size(), 1) << messenger.texts().join("\n").toStdString();
  EXPECT_EQ(told[0], "Could not open Orvane Database\n\n'" + working() + "': it is missing, and the shipped database '" +
                         QDir(program.path()).filePath("Data/ORV.db") +
                         "' could not be copied there (File too large). Make room on that disk (or let its folder be "
                         "written), then start Orvane again.");
  // The part that did fit must not stay behind, or the next start would take it for a working
  // copy.
  EXPECT_FALSE(QFile::exists(working()));
}

TEST_F(AppTest, AnUnreadableDatabaseIsKeptAsideAndReplaced) {
  // The helper's own ASSERTs return from the helper only; this wrapper stops the test too if the
  // junk could not be planted.
  ASSERT_NO_FATAL_FAILURE(makeWorkingCopyUnreadable());
  auto app = makeApp();
  EXPECT_EQ(app->startup(), AppModel::StartupResult::Running);
  ASSERT_FALSE(messenger.shown().empty());
  // The first message must name where the bad file went, so the user can still get at it after the
  // shipped database has taken its place.
  EXPECT_TRUE(messenger.shown()[0].text.contains("It is kept as '" + working() + ".unusable'"));
  EXPECT_TRUE(app->database().isConnected());
}

// The same junk, but with nothing to replace it by: the start must end instead of running without
// a database.
TEST_F(AppTest, AnUnreadableDatabaseWithoutTheShippedOneEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(makeWorkingCopyUnreadable());
  QFile::remove(QDir(program.path()).filePath("Data/ORV.db"));
  auto app = makeApp();
  EXPECT_EQ(app->startup(), AppModel::StartupResult::DatabaseUnavailable);
  EXPECT_TRUE(messenger.saw("Could not open Orvane Database"));
}

// Options and window places that cannot be written are told once in a run
// each, with the file, not lost without a word.
TEST_F(AppTest, SettingsThatCannotBeWrittenAreToldOncePerRun) {
  // A plain file stands where the options file needs a folder, so "settings/Orvane.conf" cannot be
  // created. Unlike a permission, this also holds for root.
  QFile blocker(QDir(config.path()).filePath("settings"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString optionsFile = QDir(config.path()).filePath("settings/Orvane.conf");
  QSettingsStore store(optionsFile);
  auto app = makeApp(&store);
  ASSERT_EQ(app->startup(), AppModel::StartupResult::Running);
  // Gives the options a change to write, which must fail. However often saving is tried in this
  // run, the filter below accepts just one message.
  app->options().setValue("nosounds", 1);
  app->options().saveAll();
  {
    test::FileSizeLimit full(1);  // a disk that takes none of config.ini
    app->positions().showFormAtSavedPosition(app->simple(), false);
    // This save and the one in shutdown() both meet the limit, yet the places may be complained of
    // only once.
    app->positions().saveFormPosition(app->simple());
    app->positions().showFormAtSavedPosition(app->simple(), false);
    app->shutdown();
  }
  const QStringList options = messenger.texts().filter("The options could not be saved");
  ASSERT_EQ(options.size(), 1) << messenger.texts().join("\n").toStdString();
  EXPECT_TRUE(options[0].contains("'" + QDir::toNativeSeparators(optionsFile) + "': ")) << options[0].toStdString();
  const QStringList places = messenger.texts().filter("The window places could not be saved");
  ASSERT_EQ(places.size(), 1) << messenger.texts().join("\n").toStdString();
  EXPECT_TRUE(places[0].contains("'" + QDir(config.path()).filePath("config.ini") + "': ")) << places[0].toStdString();
  // One message for the options and one for the places, and no third of another kind.
  EXPECT_EQ(messenger.shown().size(), 2u) << messenger.texts().join("\n").toStdString();
}

// A FIFO or a link to a device at the settings files' names neither hangs
// the start nor is written through: each file is told once, with why, and
// the program starts with its defaults.
TEST_F(AppTest, SettingsFilesThatAreNoRegularFilesAreToldOnceAndTheStartGoesOn) {
  const QString optionsFile = QDir(config.path()).filePath("Orvane.conf");
  const QString places = QDir(config.path()).filePath("config.ini");
  // plant() makes the object at the given name and tells whether it could; why is the ending
  // expected in both messages.
  struct Case {
    const char* what;
    std::function<bool(const QString& file)> plant;
    const char* why;
  };
  const Case cases[] = {
      {"a FIFO", [](const QString& f) { return test::plantFifo(f); }, "it is a FIFO"},
      {"a link to a device",
       [](const QString& f) { return test::plantDevice(f + ".device") && QFile::link(f + ".device", f); },
       "it is a device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken from the description, so a new case about a device needs that word in its text to be
    // skipped without root and checked as a link.
    const bool device = QString(c.what).contains("device");
    if (device && ::geteuid() != 0) continue;  // only root makes a device node
    // Clears what the round before planted. Removing a link takes away the link and not its
    // target, so the device names are listed too.
    for (const QString& f : {optionsFile, places, optionsFile + ".device", places + ".device"}) QFile::remove(f);
    ASSERT_TRUE(c.plant(optionsFile));
    ASSERT_TRUE(c.plant(places));
    messenger.clear();
    exits.clear();
    // Opening a FIFO waits for its other end, so a start that opened one might never return.
    test::HangGuard guard(std::string("a start with settings files that are ") + c.what);
    {
      // Declared before the model and so destroyed after it, as the model keeps using the store
      // until its end.
      QSettingsStore store(optionsFile);
      auto app = makeApp(&store);
      ASSERT_EQ(app->startup(), AppModel::StartupResult::Running);
      EXPECT_TRUE(app->options().isSet("display_bom"));  // the default
      runSplash(*app);
      EXPECT_TRUE(app->simple().isVisible());
      app->options().setValue("nosounds", 1);
      app->options().saveAll();
      app->shutdown();
    }
    // Counted once the model is gone, so a complaint raised while it shuts down or is destroyed
    // would show up here as a third message.
    ASSERT_EQ(messenger.shown().size(), 2u) << messenger.texts().join("\n").toStdString();
    EXPECT_EQ(messenger.shown()[0].text,
              "Could not read the options: Orvane starts with the default options, and changes to them last only "
              "until it ends.\n\n'" + optionsFile + "': " + c.why);
    EXPECT_EQ(messenger.shown()[1].text,
              "Could not read the window places: windows open at places of their own, and their places are not "
              "saved.\n\n'" + places + "': " + c.why);
    // After saving and shutting down, the same objects must stand there: a link still pointing to
    // its device, or the FIFO, and no new regular file in their place.
    for (const QString& f : {optionsFile, places}) {
      EXPECT_EQ(test::standing(f), device ? "link to " + f + ".device" : "FIFO");
      if (device) {
        EXPECT_TRUE(test::isDevice(f + ".device")) << "the device was replaced";
      }
    }
  }
}

// The working copy is never copied in through something that is no regular
// file at its name (a device would be replaced by a file, a link that leads
// nowhere would make one wherever it points): the start ends naming it.
TEST_F(AppTest, AWorkingCopyThatIsNoRegularFileIsNeitherReplacedNorWrittenThrough) {
  // The second place a planting may use, such as the target of a link; it is watched as well,
  // since writing through a link would change it and not the working copy's name.
  const QString elsewhere = QDir(config.path()).filePath("elsewhere");
  for (const test::Planting& c : test::plantings(working(), elsewhere, 0, "")) {
    // Leaves out plantings a start may use, those that need root when the test has none, and the
    // "too large" one, as this test is about names that hold no regular file.
    if (c.usable || (c.needsRoot && ::geteuid() != 0) || QString(c.what).contains("too large")) continue;
    SCOPED_TRACE(c.what);
    test::unplant(working(), elsewhere);
    ASSERT_TRUE(c.plant());
    // Both places are joined into one text, so a single comparison after the start shows a change
    // in either.
    const QString before = test::standing(working()) + " | " + test::standing(elsewhere);
    messenger.clear();
    test::HangGuard guard(std::string("a start with a working copy that is ") + c.what);
    auto app = makeApp();
    EXPECT_EQ(app->startup(), AppModel::StartupResult::DatabaseUnavailable);
    EXPECT_EQ(app->workingCopy().kind, WorkingCopyOutcome::Kind::Blocked);
    ASSERT_EQ(messenger.shown().size(), 1u) << messenger.texts().join("\n").toStdString();
    EXPECT_TRUE(messenger.shown()[0].text.startsWith("Could not open Orvane Database\n\n'" + working() + "': " + c.why))
        << messenger.shown()[0].text.toStdString();
    EXPECT_EQ(test::standing(working()) + " | " + test::standing(elsewhere), before);
    // Also keeps the rounds alike: with no version stored, each one is again a first start.
    EXPECT_TRUE(settings.value("AppVersion", "").isEmpty());  // the install is still due
  }
}

// A stray file beside a healthy working copy (where SQLite keeps its
// journal) keeps the copy where it is, with the user's own rows: the start
// says what is in the way, and starts again once it is gone.
TEST_F(AppTest, AStrayFileBesideAHealthyDatabaseKeepsItWhereItIs) {
  {
    auto first = makeApp();
    ASSERT_EQ(first->startup(), AppModel::StartupResult::Running);
    // The user's own row, which a fresh copy of the shipped database would lack. Finding it again
    // later proves that the copy was kept and not replaced.
    ASSERT_GE(first->database().exec(SqlStatement(
                  R"(INSERT INTO "DATA:LAMP" ("RecordType", "ID", "Name", "UserData") VALUES (2, 100001, 'My lamp', 1))")),
              1);
    first->shutdown();
  }
  // The links point to this file. Its text is compared at the very end, which shows that no round
  // wrote through a link.
  const QString other = QDir(config.path()).filePath("other");
  ASSERT_TRUE(test::plantFile(other, "not a journal"));
  // The suffix is added to the whole file name, giving "ORV.db-journal" and "ORV.db-wal", the
  // names SQLite uses for its rollback journal and write-ahead log.
  struct Case {
    const char* suffix;
    const char* what;
    std::function<bool(const QString& side)> plant;
    const char* why;
  };
  const Case cases[] = {
      {"-journal", "a folder", [](const QString& f) { return QDir().mkdir(f); }, "it is a folder"},
      {"-journal", "a link", [&](const QString& f) { return QFile::link(other, f); }, "it is a link"},
      {"-journal", "a FIFO", [](const QString& f) { return test::plantFifo(f); }, "it is a FIFO"},
      {"-wal", "a folder", [](const QString& f) { return QDir().mkdir(f); }, "it is a folder"},
      {"-wal", "a link", [&](const QString& f) { return QFile::link(other, f); }, "it is a link"},
      {"-wal", "a FIFO", [](const QString& f) { return test::plantFifo(f); }, "it is a FIFO"},
  };
  for (const Case& c : cases) {
    const QString side = working() + c.suffix;
    SCOPED_TRACE(std::string(c.what) + " at " + side.toStdString());
    ASSERT_TRUE(c.plant(side));
    messenger.clear();
    {
      test::HangGuard guard("a start with " + std::string(c.what) + " beside the working copy");
      auto app = makeApp();
      EXPECT_EQ(app->startup(), AppModel::StartupResult::DatabaseUnavailable);
      ASSERT_EQ(messenger.shown().size(), 1u) << messenger.texts().join("\n").toStdString();
      EXPECT_EQ(messenger.shown()[0].text, "Could not open Orvane Database\n\n'" + working() + "': '" + side +
                                               "' is in the way: " + c.why);
    }
    // The pattern has a dot after "db", so it finds "ORV.db.OLD" or "ORV.db.unusable" but not the
    // planted "ORV.db-journal".
    EXPECT_EQ(QDir(data.path()).entryList({"ORV.db.*"}, QDir::AllEntries), QStringList()) << "a copy was set aside";
    // isDir() follows links, so the second test keeps a link from being emptied as a folder.
    // QFile::remove() in turn cannot remove a folder.
    if (QFileInfo(side).isDir() && !QFileInfo(side).isSymLink())
      QDir(side).removeRecursively();
    else
      QFile::remove(side);
    messenger.clear();
    auto again = makeApp();
    ASSERT_EQ(again->startup(), AppModel::StartupResult::Running) << messenger.texts().join("\n").toStdString();
    auto rs = again->database().select(SqlStatement(R"(SELECT "Name" FROM "DATA:LAMP" WHERE "UserData" <> 0)"));
    ASSERT_TRUE(rs);
    // Only 'My lamp' passes the filter, as the shipped lamp has UserData 0.
    EXPECT_EQ(rs->recordCount(), 1);
    again->shutdown();
  }
  EXPECT_EQ(test::contentOf(other), "not a journal");
}

// A working copy another program holds locked is neither moved aside nor
// replaced: the start ends saying so, and the next start finds it as it was.
TEST_F(AppTest, ADatabaseLockedByAnotherProgramIsLeftAloneAndNamed) {
  { auto first = makeApp(); ASSERT_EQ(first->startup(), AppModel::StartupResult::Running); first->shutdown(); }
  // An older stored version makes the start want to move the copy aside and replace it, which is
  // just what the lock has to prevent.
  settings.setValue("AppVersion", "Version 0.9.0");  // an upgrade is due
  {
    // A connection name of its own keeps this from replacing Qt's default connection.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other program");
    other.setDatabaseName(working());
    ASSERT_TRUE(other.open());
    QSqlQuery lock(other);
    // EXCLUSIVE takes the lock at once; a plain BEGIN would take none until the first read or
    // write.
    ASSERT_TRUE(lock.exec("BEGIN EXCLUSIVE")) << lock.lastError().text().toStdString();
    messenger.clear();
    exits.clear();
    auto app = makeApp();
    EXPECT_EQ(app->startup(), AppModel::StartupResult::DatabaseUnavailable);
    EXPECT_EQ(app->workingCopy().kind, WorkingCopyOutcome::Kind::InUse);
    ASSERT_EQ(messenger.shown().size(), 1u) << messenger.texts().join("\n").toStdString();
    EXPECT_TRUE(messenger.shown()[0].text.startsWith("Could not open Orvane Database\n\n'" + working() +
                                                     "': it is in use by another program ("))
        << messenger.shown()[0].text.toStdString();
    lock.exec("ROLLBACK");
    lock.finish();
    other.close();
  }
  // Qt wants no QSqlDatabase or QSqlQuery of a connection left when it is removed, so both live in
  // the block above.
  QSqlDatabase::removeDatabase("other program");
  EXPECT_EQ(settings.value("AppVersion", ""), "Version 0.9.0");  // the upgrade is still due
  EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList{"ORV.db"});  // nothing moved aside
}

// The hook throws for the lamp, the selection of stage 2. startup() must catch that, name the
// stage in its message and finish with code 1, leaving start-up incomplete.
TEST_F(AppTest, AFailingSelectionReportsItsStage) {
  failKind = KindLamp;
  auto app = makeApp();
  EXPECT_EQ(app->startup(), AppModel::StartupResult::Failed);
  ASSERT_EQ(messenger.shown().size(), 1u);
  EXPECT_EQ(messenger.shown()[0].owner, "ORV");
  EXPECT_EQ(messenger.shown()[0].text, "Orvane Initialisation error : Stage 2");
  EXPECT_EQ(exits, std::vector<int>{1});
  EXPECT_FALSE(app->startupComplete());
}

TEST_F(AppTest, VersionAndLocationAreWrittenOnlyWhenTheyChange) {
  auto first = makeApp();
  ASSERT_EQ(first->startup(), AppModel::StartupResult::Running);
  // The first model is destroyed before the count is taken, so anything it writes on its way out
  // is not blamed on the second one.
  first.reset();
  const int writes = settings.writes();
  auto same = makeApp();
  ASSERT_EQ(same->startup(), AppModel::StartupResult::Running);
  EXPECT_EQ(settings.writes(), writes);  // same version and folder: nothing written
  EXPECT_EQ(same->workingCopy().kind, WorkingCopyOutcome::Kind::Unchanged);
}

TEST_F(AppTest, UpgradeCarriesTheUserLampsOver) {
  {
    // Stands for a user's database from an earlier version: the lamp is marked as the user's by
    // UserData 1, and the file is copied in as the working copy.
    test::FixtureDb old(R"(INSERT INTO "DATA:LAMP" ("ID", "Name", "UserData") VALUES (100001, 'My lamp', 1);)");
    ASSERT_TRUE(QFile::copy(old.path(), working()));
  }
  settings.setValue("AppVersion", "Version 0.9.0");
  auto app = makeApp();
  ASSERT_EQ(app->startup(), AppModel::StartupResult::Running);
  EXPECT_EQ(app->workingCopy().kind, WorkingCopyOutcome::Kind::Upgraded);
  EXPECT_EQ(settings.all().value("AppVersion"), "Version 1.0.0");
  auto rs = app->database().select(SqlStatement(R"(SELECT "Name" FROM "DATA:LAMP" ORDER BY "ID")"));
  ASSERT_TRUE(rs);
  // The shipped 'T5 28W' and the user's 'My lamp'. With both in, the old copy is no longer needed
  // and must be gone.
  EXPECT_EQ(rs->recordCount(), 2);
  EXPECT_FALSE(QFile::exists(working() + ".OLD"));
}

// No version is stored here, so this is a first run and the ".OLD" file is not the rest of an
// upgrade: its lamp stays out, leaving 1 record, and the file is not touched.
TEST_F(AppTest, FirstRunNeverImportsALeftoverOldCopy) {
  {
    test::FixtureDb old(R"(INSERT INTO "DATA:LAMP" ("ID", "Name", "UserData") VALUES (100001, 'My lamp', 1);)");
    ASSERT_TRUE(QFile::copy(old.path(), working() + ".OLD"));
  }
  auto app = makeApp();
  ASSERT_EQ(app->startup(), AppModel::StartupResult::Running);
  auto rs = app->database().select(SqlStatement(R"(SELECT "Name" FROM "DATA:LAMP")"));
  EXPECT_EQ(rs->recordCount(), 1);
  EXPECT_TRUE(QFile::exists(working() + ".OLD"));
}

// The version is stored only once the new copy is in; a leftover copy of an
// upgrade that stopped half-way is imported at the next start.
TEST_F(AppTest, AnUpgradeThatDidNotFinishIsFinishedAtTheNextStart) {
  {
    test::FixtureDb old(R"(INSERT INTO "DATA:LAMP" ("ID", "Name", "UserData") VALUES (100001, 'My lamp', 1);)");
    ASSERT_TRUE(QFile::copy(old.path(), working()));
  }
  settings.setValue("AppVersion", "Version 0.9.0");
  const QString shippedDb = QDir(program.path()).filePath("Data/ORV.db");
  ASSERT_TRUE(QFile::rename(shippedDb, shippedDb + ".away"));  // the new copy cannot be installed
  {
    auto app = makeApp();
    app->startup();
    EXPECT_EQ(app->workingCopy().kind, WorkingCopyOutcome::Kind::CopyFailed);
    // The old version must stay stored after the failed copy, since it is what makes the next
    // start take up the upgrade again.
    EXPECT_EQ(settings.all().value("AppVersion"), "Version 0.9.0");
  }
  // The shipped database is put back for the second start. The rename after it can succeed only if
  // the failed start left the old copy under its own name.
  ASSERT_TRUE(QFile::rename(shippedDb + ".away", shippedDb));
  // Stopped after the old copy was moved aside: only the .OLD holds the lamp.
  ASSERT_TRUE(QFile::rename(working(), working() + ".OLD"));
  auto app = makeApp();
  ASSERT_EQ(app->startup(), AppModel::StartupResult::Running);
  EXPECT_EQ(settings.all().value("AppVersion"), "Version 1.0.0");
  auto rs = app->database().select(SqlStatement(R"(SELECT "Name" FROM "DATA:LAMP" WHERE "UserData" <> 0)"));
  ASSERT_TRUE(rs);
  // The user's lamp can have come only from the ".OLD" file, as nothing stood at the working name
  // before this start.
  EXPECT_EQ(rs->recordCount(), 1);
  EXPECT_FALSE(QFile::exists(working() + ".OLD"));
}

TEST_F(AppTest, KeyCOpensTheOptionsAndClosingThemEndsTheProgram) {
  {  // where the user left the main window in an earlier run
    // The block ends before the model is built, so the file is closed and its text is on the disk
    // when the places are read.
    QFile ini(QDir(config.path()).filePath("config.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Simple]\nTop=300\nLeft=400\nHeight=5000\nWidth=9000\n");
  }
  auto app = makeApp();
  ASSERT_EQ(app->startup(), AppModel::StartupResult::Running);
  // Pressed while the start-up window is still up, before its timers have run, so the options open
  // in place of the main window.
  EXPECT_TRUE(app->splash().keyPress('c'));
  EXPECT_FALSE(app->splash().form().isVisible());
  EXPECT_TRUE(app->options().form().isVisible());
  EXPECT_TRUE(app->options().startupMode());
  EXPECT_FALSE(app->simple().isVisible());  // no design screen
  app->options().okClicked();              // saves, stays open
  EXPECT_TRUE(exits.empty());
  // In start-up mode, closing the options ends the program as a normal exit: code 0, with the
  // database closed.
  app->options().cancelClicked();
  EXPECT_EQ(exits, std::vector<int>{0});
  EXPECT_FALSE(app->database().isConnected());
  // The main window was never shown, so its saved place is kept.
  EXPECT_EQ(app->positions().stored(window::Simple, "Top"), 300);
  EXPECT_EQ(app->positions().stored(window::Simple, "Width"), 9000);
}

TEST_F(AppTest, StartInAdvancedScreenAsksForTheAdvancedScreen) {
  settings.setValue("start_in_advanced_screen", "1");
  auto app = makeApp();
  std::vector<bool> asked;
  // Set after makeApp() and before the start-up window is run down, which is when the screen is
  // chosen. With this hook in place the main window stays hidden.
  app->startupHooks().showStartScreen = [&](bool advanced) { asked.push_back(advanced); };
  ASSERT_EQ(app->startup(), AppModel::StartupResult::Running);
  runSplash(*app);
  // One entry only, so the screen was asked for once, and true because the option is set to "1".
  EXPECT_EQ(asked, std::vector<bool>{true});
  EXPECT_FALSE(app->simple().isVisible());
}
