#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "core/forms/form_model.h"
#include "core/options.h"
#include "core/services/memory_settings.h"
#include "core/splash.h"
#include "core/window_positions.h"
#include "gui/form_window.h"
#include "gui/guarded_application.h"
#include "core/vbnum.h"
#include "scripted_messenger.h"
#include "qstring_print.h"
#include "gui/options_window.h"
#include "gui/qt_services.h"
#include "gui/qt_sound_player.h"
#include "gui/splash_window.h"

using namespace orv;

namespace {

template <class W>
W* withText(QWidget& w, const QString& text) {
  for (W* b : w.findChildren<W*>())
    if (b->text() == text) return b;
  return nullptr;
}

}  // namespace

TEST(FormWindow, FollowsTheModelAndTheCloseBoxSavesThePosition) {
  QTemporaryDir dir;
  WindowPositionStore positions(QDir(dir.path()).filePath("config.ini"));
  positions.setRememberPositions([] { return true; });
  FormContext ctx;
  FormModel form("Inductor", &ctx);
  form.setCaption("Inductor Design");
  gui::FormWindow w(form, &positions);
  EXPECT_EQ(w.windowTitle(), "Inductor Design");

  form.show();
  EXPECT_TRUE(w.isVisible());
  w.move(150, 90);
  w.resize(300, 200);
  const QRect outer = w.frameGeometry();
  EXPECT_EQ(form.geometry().left, twips::fromPxX(&w, w.frameGeometry().x()));
  w.close();  // the close box: position saved, window hidden, not closed for good
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(positions.stored("Inductor", "Width"), twips::fromPxX(&w, w.frameGeometry().width()));

  w.move(0, 0);
  positions.showFormAtSavedPosition(form, true);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.frameGeometry(), outer);
  EXPECT_EQ(w.size(), QSize(300, 200));
  form.unload();
  EXPECT_FALSE(w.isVisible());
}

// A window whose layout makes it taller than the place it was given (the
// user-data editor placed for its core page and shown with its taller lamp
// page opened at y = 476 with a height of 585 on a 1000-pixel screen, its
// buttons below the edge) opens wholly on its screen; one taller than the
// screen is made to fit it, as far as its layout lets it shrink.
TEST(FormWindow, AWindowOpensWhollyOnItsScreen) {
  // Heights in px against the screen's usable height: the one the window is
  // placed with, and the least its layout lets it have (0: no least).
  struct Case {
    const char* name;
    bool placedLow;
    int placedHeight, minimumHeight;
  };
  const Case cases[] = {
      {"placed low, its layout taller than its place", true, -500, -300},
      {"placed taller than the screen", false, 200, 0},
      {"its layout taller than the screen", false, -500, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormContext ctx;
    FormModel form("UserData", &ctx);
    gui::FormWindow w(form, nullptr);
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(new QPushButton("New", &w));
    const QRect area = w.screen()->availableGeometry();
    const int placed = area.height() + c.placedHeight;
    if (c.minimumHeight != 0) w.setMinimumHeight(area.height() + c.minimumHeight);
    const QRect place(area.left() + 10, c.placedLow ? area.bottom() - placed : area.top() + 40, 300, placed);
    form.setGeometry(twips::fromPx(&w, place));
    w.setGeometry(place);
    form.show();
    QTest::qWait(50);
    const QRect f = w.frameGeometry();
    if (w.minimumHeight() > area.height())
      EXPECT_EQ(f.top(), area.top());
    else
      EXPECT_TRUE(area.contains(f)) << f.x() << "," << f.y() << " " << f.width() << "x" << f.height() << " on "
                                    << area.width() << "x" << area.height();
    EXPECT_EQ(form.geometry(), twips::fromPx(&w, f));
    form.hide();
  }
}

// Right after it is shown, a window is still resized by its layout and
// moved by the window manager's answers to what was asked before its frame
// was known (under openbox: 515, 555, 515 and 555 px high, then moved down
// by the height of the title bar, the component calculator's bottom row
// below the edge of an 800-pixel screen): each of these keeps it on its
// screen, however many come. Once it has settled, a window the user moves
// partly off the screen stays where it was put.
TEST(FormWindow, AWindowIsKeptOnItsScreenUntilItHasSettled) {
  FormContext ctx;
  FormModel form("Calculator", &ctx);
  gui::FormWindow w(form, nullptr);
  auto* layout = new QVBoxLayout(&w);
  layout->addWidget(new QPushButton("Calculate", &w));
  const QRect area = w.screen()->availableGeometry();
  const QRect place(area.left() + 10, area.top() + 40, 300, area.height() / 2);
  form.setGeometry(twips::fromPx(&w, place));
  w.setGeometry(place);
  form.show();
  QTest::qWait(50);
  for (int i = 0; i < 12; ++i) {
    w.resize(w.width(), area.height() / 2 + 40 * (i % 2));
    QCoreApplication::processEvents();
  }
  w.move(w.x(), area.bottom() - area.height() / 4);
  QTest::qWait(50);
  const QRect f = w.frameGeometry();
  EXPECT_TRUE(area.contains(f)) << f.x() << "," << f.y() << " " << f.width() << "x" << f.height() << " on "
                                << area.width() << "x" << area.height();

  QTest::qWait(2100);
  w.move(w.x(), area.bottom() - 100);
  QTest::qWait(50);
  EXPECT_FALSE(area.contains(w.frameGeometry()));
  form.hide();
}

// A window first shown through the position store (nothing saved yet)
// keeps the size its view asked for instead of shrinking to its contents'
// size hint; a size the user gave it, or a model's design size, wins.
TEST(FormWindow, AFirstShowAtTheSavedPositionKeepsTheDefaultSize) {
  struct Case {
    const char* name;
    QSize designSize;  // px; empty: the model gives none
    QSize expected;
  };
  const Case cases[] = {
      {"no design size", {}, {900, 500}},
      {"a design size", {420, 300}, {420, 300}},
      {"a design size below the minimum", {120, 90}, {900, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    WindowPositionStore positions(QDir(dir.path()).filePath("config.ini"));
    positions.setRememberPositions([] { return true; });
    FormContext ctx;
    FormModel form("Graph", &ctx);
    if (!c.designSize.isEmpty()) form.setGeometry({0, 0, c.designSize.width() * 15, c.designSize.height() * 15});
    gui::FormWindow w(form, &positions);
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(new QCheckBox("small", &w));
    w.setDefaultSize({900, 500}, {200, 150});
    for (bool withSize : {false, true}) {
      positions.showFormAtSavedPosition(form, withSize);
      EXPECT_EQ(w.size(), c.expected) << "with size " << withSize;
      form.hide();
    }
  }
}

TEST(SplashWindow, RunsTheModelsTimersAndPassesClicksAndKeys) {
  FormContext ctx;
  Splash model(&ctx);
  gui::SplashWindow w(model);
  model.setRelease("v 1.0.0");
  EXPECT_TRUE(withText<QLabel>(w, "v 1.0.0"));
  model.beginFadeIn();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.size(), QSize(640, 400));
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
  QTest::mouseClick(&w, Qt::LeftButton);
  EXPECT_TRUE(model.fadeOutTimerEnabled());

  int options = 0;
  QObject::connect(&model, &Splash::optionsRequested, [&] { ++options; });
  QTest::keyClick(&w, Qt::Key_X);
  EXPECT_EQ(options, 0);
  QTest::keyClick(&w, Qt::Key_C, Qt::ShiftModifier);
  EXPECT_EQ(options, 1);
  EXPECT_FALSE(w.isVisible());
}

TEST(OptionsWindow, TabsBoxesAndButtonsDriveTheModel) {
  FormContext ctx;
  MemorySettingsStore store;
  Options opts(&ctx, store);
  gui::OptionsWindow w(opts);
  opts.configShow(false);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Configure Orvane");

  auto* tabs = w.findChild<QTabBar*>();
  ASSERT_TRUE(tabs);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());  // Output
  QCheckBox* bom = withText<QCheckBox>(w, "Bill of Materials");
  ASSERT_TRUE(bom);
  EXPECT_TRUE(bom->isVisible());
  EXPECT_FALSE(withText<QCheckBox>(w, "Disable Sounds")->isVisible());
  const int outputHeight = w.height();

  bom->click();
  EXPECT_EQ(opts.value("display_bom"), 0);
  withText<QPushButton>(w, "Cancel")->click();
  EXPECT_TRUE(opts.isSet("display_bom"));
  EXPECT_TRUE(bom->isChecked());
  EXPECT_FALSE(w.isVisible());

  opts.configShow(false);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());  // Startup
  EXPECT_LT(w.height(), outputHeight);
  withText<QCheckBox>(w, "Start in advanced screen")->click();
  withText<QPushButton>(w, "OK")->click();
  EXPECT_EQ(store.all().value("start_in_advanced_screen"), "1");
}

TEST(QtFileDialogs, FiltersBecomeQtFilters) {
  EXPECT_EQ(gui::QtFileDialogs::toQtFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*"),
            "Text files (*.txt);;All files (*)");
  EXPECT_EQ(gui::QtFileDialogs::toQtFilter("Pictures|*.png;*.bmp"), "Pictures (*.png *.bmp)");
}

TEST(QtFileDialogs, ANameTypedWithoutAnExtensionGetsTheFiltersOne) {
  const QString projects = "Orvane Projects (*.orv)|*.orv|All Files (*.*)|*.*";
  struct Case { const char* filter; int index; const char* suffix; };
  const Case cases[] = {
      {"Orvane Projects (*.orv)|*.orv|All Files (*.*)|*.*", 1, "orv"},
      {"Orvane Projects (*.orv)|*.orv|All Files (*.*)|*.*", 2, "orv"},  // a wildcard keeps the first
      {"Pictures|*.png;*.bmp|PDF Files (*.pdf)|*.pdf", 2, "pdf"},
      {"Pictures|*.png;*.bmp", 0, "png"},
      {"All Files (*.*)|*.*", 1, ""},
      {"", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(gui::QtFileDialogs::defaultSuffix(c.filter, c.index), QString(c.suffix));
  }

  // Through the dialog itself: "proj" comes back as "proj.orv"; a name with
  // an extension stays as typed.
  QTemporaryDir dir;
  for (const char* typed : {"proj", "proj.txt"}) {
    SCOPED_TRACE(typed);
    const QString want = QDir(dir.path()).filePath(typed);
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      dialog->selectFile(want);
      static_cast<QDialog*>(dialog)->accept();
    });
    gui::QtFileDialogs dialogs;
    int index = 1;
    const QString got = dialogs.saveFile("Save Project", projects, dir.path(), true, &index);
    EXPECT_EQ(got, QString(typed) == "proj" ? want + ".orv" : want);
    EXPECT_EQ(index, 1);
  }
}

TEST(EventFaultTrap, AFaultEscapingAGestureIsReportedAndTheNextGestureWorks) {
#if defined(__SANITIZE_ADDRESS__)
  // Qt's widget and event code is built without exception support, so the
  // fault thrown through its event delivery skips the destructors of that
  // delivery's frames: the click's event points and the button's
  // accessibility entry are never freed. The leak lies in Qt's frames, and only
  // when a fault escapes; the leak check leaves this test's allocations out.
  __lsan::ScopedDisabler qtFramesSkippedByTheFault;
#endif
  test::ScriptedMessenger m;
  gui::EventFaultTrap trap;
  trap.setMessenger(&m);
  QPushButton button("Calculate");
  button.show();
  int clicks = 0;
  bool fail = true;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    ++clicks;
    if (fail) throw VbError(VbError::TypeMismatch);
  });
  auto click = [&] {
    return trap.run([&] {
      QTest::mouseClick(&button, Qt::LeftButton);
      return true;
    });
  };
  EXPECT_FALSE(click());
  EXPECT_EQ(trap.faults(), 1);
  EXPECT_TRUE(m.saw("The last action could not be completed (Type mismatch)"));
  fail = false;
  EXPECT_TRUE(click());
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(m.shown().size(), 1u);
  // A library's own exception is caught too.
  EXPECT_FALSE(trap.run([]() -> bool { throw std::runtime_error("disk gone"); }));
  EXPECT_TRUE(m.saw("(disk gone)"));
}

// The window manager shows every window's caption as it stands. A display
// name of the program's own would be appended to each title Qt hands it, and
// the captions that name the program already ("Orvane Development Tools")
// would read "Orvane Development Tools — Orvane".
TEST(GuardedApplication, TheProgramsNameIsAddedToNoWindowTitle) {
  const QString organisation = QCoreApplication::organizationName(), name = QCoreApplication::applicationName();
  gui::GuardedApplication::nameProgram();
  EXPECT_EQ(QCoreApplication::organizationName(), "Orvane");
  EXPECT_EQ(QCoreApplication::applicationName(), "Orvane");
  // Without a display name of its own the display name is the application
  // name, which Qt does not append to titles.
  QCoreApplication::setApplicationName(QStringLiteral("Probe"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Probe");
  QCoreApplication::setOrganizationName(organisation);
  QCoreApplication::setApplicationName(name);
}

TEST(QtUrlOpener, RefusesAnythingButWebAddresses) {
  gui::QtUrlOpener opener;
  EXPECT_FALSE(opener.open(QUrl("file:///etc/passwd")));
  EXPECT_FALSE(opener.open(QUrl("javascript:alert(1)")));
  EXPECT_FALSE(opener.open(QUrl()));
}

TEST(QtLocalFileOpener, OpensOnlyAnExistingTextFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"report.txt", "Report.TXT", "run.sh", "run.desktop", "report.txt.sh"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
  EXPECT_TRUE(gui::QtLocalFileOpener::opens(dir.filePath("report.txt")));
  EXPECT_TRUE(gui::QtLocalFileOpener::opens(dir.filePath("Report.TXT")));
  for (const char* name : {"run.sh", "run.desktop", "report.txt.sh", "missing.txt", "folder.txt", ""})
    EXPECT_FALSE(gui::QtLocalFileOpener::opens(*name ? dir.filePath(name) : QString())) << name;
  gui::QtLocalFileOpener opener;
  EXPECT_FALSE(opener.openTextFile(dir.filePath("run.sh")));
}

TEST(QtSoundPlayer, PlaysWithoutAnAudioDeviceAndIgnoresAMissingFile) {
  gui::QtSoundPlayer missing("/nonexistent/Click1.wav");
  missing.playClick();
  gui::QtSoundPlayer click(QStringLiteral(ORV_SOURCE_DIR "/data/sounds/Click1.wav"));
  for (int i = 0; i < 3; ++i) click.playClick();  // returns at once, never throws
}

TEST(FormWindow, OnlyAResizableWindowOffersAMaximiseButton) {
  enum Sizing { FixedSize, FixedByLayout, Resizable };
  for (const Sizing sizing : {FixedSize, FixedByLayout, Resizable}) {
    FormContext ctx;
    FormModel form("Simple", &ctx);
    gui::FormWindow w(form, nullptr);
    if (sizing == FixedSize) {
      w.setFixedSize(300, 200);
    } else if (sizing == FixedByLayout) {
      // The layout fixes the size only once it is activated.
      auto* layout = new QVBoxLayout(&w);
      layout->setSizeConstraint(QLayout::SetFixedSize);
      auto* inside = new QWidget(&w);
      inside->setFixedSize(300, 200);
      layout->addWidget(inside);
    } else {
      w.resize(300, 200);
    }
    form.show();
    EXPECT_TRUE(w.isVisible()) << sizing;
    EXPECT_EQ(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint), sizing == Resizable) << sizing;
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint)) << sizing;
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint)) << sizing;
  }
}

TEST(SplashWindow, EveryFadeStepIsPainted) {
  // A compositor shows a new opacity only with new content: each step of
  // the fade must reach the window as a paint, not only as a property.
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  FormContext ctx;
  Splash model(&ctx);
  gui::SplashWindow w(model);
  model.beginFadeIn();
  ASSERT_TRUE(w.isVisible());
  QApplication::processEvents();
  w.installEventFilter(&counter);
  for (int step = 1; step <= 5; ++step) {
    model.fadeTick();
    EXPECT_EQ(counter.paints, step) << "fade-in step " << step;
    EXPECT_NEAR(w.windowOpacity(), model.alpha() / 255.0, 1.0 / 255);
  }
  model.startFadeOut();
  const int before = counter.paints;
  model.fadeOutTick();
  EXPECT_EQ(counter.paints, before + 1);
}
