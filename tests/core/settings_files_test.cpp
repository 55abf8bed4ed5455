// The options file and the window places (config.ini) are read only when a
// regular file of a settings file's size stands at their name, or a link to
// one, and written only in place of one: a FIFO, a device, a folder or a
// link that leads nowhere is never opened, waited on or replaced. The store
// starts from nothing, tells why with the file, and keeps what is set in
// memory for the run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <grp.h>
#include <unistd.h>

#include "child_process.h"
#include "core/files.h"
#include "core/ini_file.h"
#include "core/forms/form_model.h"
#include "core/services/qsettings_store.h"
#include "core/window_positions.h"
#include "file_size_limit.h"
#include "hang_guard.h"
#include "planted_files.h"

using namespace orv;

namespace {

// The start of a PNG picture.
const QByteArray kPicture = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000100000001008060000") +
                            QByteArray(200, '\0');

class SettingsFiles : public ::testing::Test {
 protected:
  QString at(const QString& name) const { return QDir(dir.path()).filePath(name); }
  // Plants the case; false when it needs root and this is not.
  bool plant(const test::Planting& c) {
    test::unplant(file, elsewhere);
    if (c.needsRoot && ::geteuid() != 0) return false;
    EXPECT_TRUE(c.plant());
    before = test::standing(file) + " | " + test::standing(elsewhere);
    told.clear();
    return true;
  }
  std::function<void(const QString&, const QString&)> note(const char* kind) {
    return [this, kind](const QString& where, const QString& why) { told << QString("%1 %2: %3").arg(kind, where, why); };
  }
  // Runs `body` on each thing planted at `file` (a regular file holding
  // `stored`, or something else), guarded against a hang; `held` tells a
  // regular file holding `stored`.
  void forEachPlanting(const QByteArray& stored, const char* store,
                       const std::function<void(const test::Planting&, bool held)>& body) {
    std::vector<test::Planting> all = test::plantings(file, elsewhere, files::kSettingsFileMaxBytes, stored);
    // A picture the settings file's name leads to was rewritten as text.
    all.push_back({"a link to a picture", [this] { return test::plantFile(elsewhere, kPicture) && QFile::link(elsewhere, file); },
                   false, QString::fromLatin1(files::kNotSettingsText)});
    for (const test::Planting& c : all) {
      SCOPED_TRACE(c.what);
      if (!plant(c)) continue;
      test::HangGuard guard(std::string(store) + c.what);
      body(c, QString(c.what).contains("regular"));
    }
  }
  // What a refused file is told as, once it is read and once per write.
  QString refusal(const char* kind, const test::Planting& c) const {
    return QString("%1 %2: %3").arg(kind, QDir::toNativeSeparators(file), c.why);
  }
  QTemporaryDir dir;
  QString file, elsewhere = at("kept elsewhere");
  QString before;
  QStringList told;
};

}  // namespace

TEST_F(SettingsFiles, TheOptionsAreReadAndWrittenOnlyThroughARegularFile) {
  file = at("Orvane.conf");
  forEachPlanting("[Configure]\nnosounds=1\n", "the options store on ", [&](const test::Planting& c, bool held) {
    QSettingsStore store(file);
    store.setReadFailed(note("read"));
    store.setWriteFailed(note("write"));
    EXPECT_EQ(store.value("nosounds", "default"), held ? "1" : "default");
    store.setValue("display_bom", "0");
    store.setValue("AppVersion", "Version 1.0.0");  // a second write after the first was refused
    EXPECT_EQ(store.value("display_bom", "?"), "0");  // kept for the run either way
    if (c.usable) {
      EXPECT_TRUE(told.isEmpty()) << told.join("\n").toStdString();
      EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("Configure/display_bom").toString(), "0");
      EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("Configure/nosounds").toString(), held ? "1" : "");
      EXPECT_EQ(QFileInfo(file).isSymLink(), before.startsWith("link"));
      return;
    }
    ASSERT_EQ(told.size(), 3) << told.join("\n").toStdString();
    if (!c.why.isEmpty()) {
      EXPECT_EQ(told[0], refusal("read", c));
      EXPECT_EQ(told[1], refusal("write", c));
    }
    EXPECT_EQ(test::standing(file) + " | " + test::standing(elsewhere), before);
    if (QString(c.what).contains("picture")) {
      EXPECT_EQ(test::contentOf(elsewhere), kPicture);
    }
  });
}

TEST_F(SettingsFiles, TheWindowPlacesAreReadAndWrittenOnlyThroughARegularFile) {
  file = at("config.ini");
  forEachPlanting("[Simple]\nTop=700\nLeft=800\n", "the window places on ", [&](const test::Planting& c, bool held) {
    WindowPositionStore places(file);
    places.setRememberPositions([] { return true; });
    places.setReadFailed(note("read"));
    places.setWriteFailed(note("write"));
    FormContext ctx;
    FormModel form("Simple", &ctx);
    form.setGeometry({100, 200, 3000, 2000});
    places.showFormAtSavedPosition(form, false);
    EXPECT_EQ(form.geometry().top, held ? 700 : 200);
    places.saveFormPosition(form);
    if (c.usable) {
      EXPECT_TRUE(told.isEmpty()) << told.join("\n").toStdString();
      EXPECT_EQ(places.stored("Simple", "Width"), 3000);
      EXPECT_TRUE(test::contentOf(file).contains("Width=3000"));
      EXPECT_EQ(QFileInfo(file).isSymLink(), before.startsWith("link"));
      return;
    }
    // Read at the start, at the show and before the write: told each time
    // (the program tells the user once); the write is refused as well.
    ASSERT_EQ(told.size(), 4) << told.join("\n").toStdString();
    if (!c.why.isEmpty()) {
      EXPECT_EQ(told.filter("read ").size(), 3);
      EXPECT_EQ(told.last(), refusal("write", c));
      EXPECT_EQ(told.first(), refusal("read", c));
    }
    EXPECT_EQ(test::standing(file) + " | " + test::standing(elsewhere), before);
    if (QString(c.what).contains("picture")) {
      EXPECT_EQ(test::contentOf(elsewhere), kPicture);
    }
  });
}

// The settings writers checked the name, then wrote a new file in place of
// whatever stood there a moment later: a loop swapping the name between a
// settings file and a link to a device had the device replaced by a file
// within 1,000 to 4,000 writes. What is replaced is checked as it is
// replaced; a FIFO or a device at the end of the link stays what it was
// through every write, each write that is refused says what stood there,
// and none leaves its file behind. The device is made only where mknod is
// permitted; the FIFO always.
TEST_F(SettingsFiles, ANameSwappedForALinkWhileTheSettingsAreWrittenNeverHasWhatItLeadsToReplaced) {
  struct Special {
    const char* what;
    bool (*plant)(const QString&);
    bool (*is)(const QString&);
    const char* refusal;
  };
  const Special kinds[] = {{"a FIFO", test::plantFifo, test::isFifo, "it is a FIFO"},
                           {"a device", test::plantDevice, test::isDevice, "it is a device"}};
  for (const Special& kind : kinds) {
    SCOPED_TRACE(kind.what);
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const auto in = [&](const QString& name) { return QDir(own.path()).filePath(name); };
    const QString settings = in("config.ini"), special = in("special"), link = in("link.new"), regular = in("regular.new");
    if (!kind.plant(special)) {
      ASSERT_EQ(QString(kind.what), "a device") << "mkfifo failed";
      std::printf("mknod is not permitted here: the race with a device is left out, the one with a FIFO ran\n");
      continue;
    }
    ASSERT_TRUE(test::plantFile(settings, "[Simple]\nTop=0\n"));
    test::HangGuard guard(std::string("writes raced by ") + kind.what);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
      const QByteArray f = QFile::encodeName(settings), l = QFile::encodeName(link), r = QFile::encodeName(regular);
      while (!stop) {
        QFile::link(special, link);
        ::rename(l.constData(), f.constData());
        test::plantFile(regular, "[Simple]\nTop=1\n");
        ::rename(r.constData(), f.constData());
      }
    });
    int writes = 0, written = 0;
    QStringList reasons;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    for (; writes < 10000 && std::chrono::steady_clock::now() < until && kind.is(special); ++writes) {
      QString why;
      if (files::writeSettingsFile(settings, "[Simple]\nTop=" + QByteArray::number(writes) + "\n",
                                   files::kSettingsFileMaxBytes, &why))
        ++written;
      else if (!reasons.contains(why))
        reasons << why;
    }
    stop = true;
    swapper.join();
    EXPECT_TRUE(kind.is(special)) << "replaced after " << writes << " writes, " << written << " of them written";
    for (const QString& why : reasons)
      EXPECT_TRUE(why == kind.refusal || why == "it is a link") << why.toStdString();
    // No new file of a refused write is left behind. What the swapping put
    // at the name while a write put its file back is kept, not deleted.
    for (const QString& left : QDir(own.path()).entryList({"config.ini.*"}, QDir::AllEntries | QDir::System)) {
      const QString standing = test::standing(in(left));
      EXPECT_TRUE(standing == "link to " + special || test::contentOf(in(left)) == "[Simple]\nTop=1\n")
          << left.toStdString() << ": " << standing.toStdString();
    }
    // The swapping over, the settings file at the name is written.
    ASSERT_TRUE(test::plantFile(settings, "[Simple]\nTop=1\n"));
    EXPECT_TRUE(files::writeSettingsFile(settings, "[Simple]\nTop=2\n"));
    EXPECT_EQ(test::contentOf(settings), "[Simple]\nTop=2\n");
  }
}

namespace {

// A copy of the program writing its own key into the options and the window
// places, `count` times; it ends with the number of writes that failed.
int aSettingsWriter(const QStringList& args) {
  const QString options = args.value(0), places = args.value(1), key = args.value(2);
  const int count = args.value(3).toInt();
  int failed = 0;
  QSettingsStore store(options);
  store.setWriteFailed([&](const QString&, const QString&) { ++failed; });
  for (int i = 1; i <= count; ++i) {
    store.setValue(key, QString::number(i));
    IniFile ini(places);
    ini.setValue(key, "Top", QString::number(i));
    if (!ini.save()) ++failed;
  }
  return failed;
}
const bool writerRegistered = test::registerChildPart("a settings writer", aSettingsWriter);

}  // namespace

// Two copies writing the options and the window places at once: every read
// meanwhile finds one whole file, never a mix or a piece, and each copy's
// last write of its key is in both files once both are done.
TEST_F(SettingsFiles, TwoCopiesWritingAtOnceLeaveOneWholeFile) {
  ASSERT_TRUE(writerRegistered);
  const QString options = at("Orvane.conf"), places = at("config.ini");
  constexpr int kWrites = 150;
  auto first = test::startChildPart("a settings writer", {options, places, "first", QString::number(kWrites)});
  auto second = test::startChildPart("a settings writer", {options, places, "second", QString::number(kWrites)});
  int reads = 0;
  QStringList broken;
  while (first->state() == QProcess::Running || second->state() == QProcess::Running) {
    QSettingsStore store(options);
    store.setReadFailed([&](const QString&, const QString& why) { broken << "options: " + why; });
    IniFile ini(places);
    if (!ini.refusal().isEmpty()) broken << "places: " + ini.refusal();
    ++reads;
    first->waitForFinished(5);  // lets each process tell that it ended
    second->waitForFinished(5);
  }
  EXPECT_EQ(first->exitCode(), 0) << first->readAll().toStdString();
  EXPECT_EQ(second->exitCode(), 0) << second->readAll().toStdString();
  EXPECT_TRUE(broken.isEmpty()) << broken.join("\n").toStdString();
  EXPECT_GT(reads, 1);
  // The copy that ended last wrote over the file as it found it: its key
  // holds its last value, the other's key a value it wrote.
  QSettingsStore store(options);
  IniFile ini(places);
  for (const char* key : {"first", "second"}) {
    EXPECT_GE(store.value(key, "0").toInt(), 1) << key;
    EXPECT_GE(ini.value(key, "Top").value_or("0").toInt(), 1) << key;
  }
}

// The options were formatted through a copy in the temporary folder alone:
// with that folder full the program started with the default options and
// blamed the options file. TMPDIR names a file here, which refuses the
// copy's folder as a full disk does; the options are read and written
// beside their file, and nothing is left there. With the options' own disk
// refusing the copy too (a file-size limit for every file), the message
// names the temporary folder and both reasons.
TEST_F(SettingsFiles, AFullTemporaryFolderNeitherLosesTheOptionsNorIsBlamedOnTheirFile) {
  file = at("Orvane.conf");
  ASSERT_TRUE(test::plantFile(file, "[Configure]\nnosounds=1\n"));
  const QString full = at("full");
  ASSERT_TRUE(test::plantFile(full, ""));
  struct TemporaryFolderAt {
    explicit TemporaryFolderAt(const QString& path) { qputenv("TMPDIR", QFile::encodeName(path)); }
    ~TemporaryFolderAt() { had ? qputenv("TMPDIR", was) : qunsetenv("TMPDIR"); }
    const QByteArray was = qgetenv("TMPDIR");
    const bool had = qEnvironmentVariableIsSet("TMPDIR");
  } temporaryFolder(full);
  {
    QSettingsStore store(file);
    store.setReadFailed(note("read"));
    store.setWriteFailed(note("write"));
    EXPECT_EQ(store.value("nosounds", "default"), "1");
    store.setValue("display_bom", "0");
    EXPECT_TRUE(told.isEmpty()) << told.join("\n").toStdString();
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("Configure/display_bom").toString(), "0");
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("Configure/nosounds").toString(), "1");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"full", "Orvane.conf"}));

    test::FileSizeLimit limit(1);
    QSettingsStore again(file);
    again.setReadFailed(note("read"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("read " + QDir::toNativeSeparators(file) +
                                   ": Orvane could make its working copy of the options neither in the temporary "
                                   "folder '" + QDir::toNativeSeparators(full) + "' ("))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].endsWith(" nor beside the file (File too large); make room on one of these disks"))
        << told[0].toStdString();
  }
}

namespace {

// Sets an option in the options file given as a user who may not write it
// (root, which may write any file, gives up its rights first) and prints
// why it was not saved; 3 when that user cannot reach the file.
int anOptionSetter(const QStringList& args) {
  if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
  if (::access(QFile::encodeName(args.value(0)).constData(), R_OK) != 0) return 3;
  QSettingsStore store(args.value(0));
  QStringList told;
  store.setReadFailed([&](const QString&, const QString& why) { told << "read: " + why; });
  store.setWriteFailed([&](const QString&, const QString& why) { told << why; });
  store.setValue("display_bom", "0");
  std::printf("%s\n", qPrintable(told.join("\n")));
  return 0;
}
const bool setterRegistered = test::registerChildPart("an option setter", anOptionSetter);

}  // namespace

// A read-only options file is not saved, and the message says why and
// what the user can do.
TEST_F(SettingsFiles, AReadOnlyOptionsFileIsNamedWithWhatToDo) {
  ASSERT_TRUE(setterRegistered);
  file = at("Orvane.conf");
  ASSERT_TRUE(test::plantFile(file, "[Configure]\nnosounds=1\n"));
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                    QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                    QFileDevice::ExeOther));
  const test::ChildEnd end = test::runChildPart("an option setter", {file});
  if (end.code == 3) GTEST_SKIP() << "the test's folder cannot be reached as another user";
  ASSERT_EQ(end.code, 0) << end.output.toStdString();
  EXPECT_EQ(end.output.trimmed(), files::kReadOnlySettings);
  EXPECT_EQ(test::contentOf(file), "[Configure]\nnosounds=1\n");
}
