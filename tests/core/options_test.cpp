#include <gtest/gtest.h>

#include "core/options.h"
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "core/services/memory_settings.h"
#include "core/services/qsettings_store.h"

using namespace orv;

namespace {

class OptionsTest : public ::testing::Test {
 protected:
  OptionsTest() {
    ctx.clickSound = [this] { ++clicks; };
    opts.hooks().calculatorSeries = [this](int e12, int e24) { series.push_back({e12, e24}); };
    opts.hooks().emergencyQuit = [this] { ++quits; };
  }
  void storeAll(const QString& v) {
    for (const QString& k : Options::keys()) store.setValue(k, v);
  }
  FormContext ctx;
  MemorySettingsStore store;
  Options opts{&ctx, store};
  int clicks = 0, quits = 0;
  std::vector<std::pair<int, int>> series;
};

}  // namespace

TEST_F(OptionsTest, FirstRunKeepsDefaultsAndWritesAllThirteen) {
  opts.loadAll();
  EXPECT_TRUE(opts.missingFlag());
  ASSERT_EQ(store.all().size(), 13);
  const std::map<QString, QString> want = {
      {"rememberwindowpositions", "1"}, {"nosounds", "0"},          {"show_cc_debug", "1"},
      {"default_to_e24_series", "1"},   {"default_to_e12_series", "0"},
      {"display_calculation_complete_message", "0"},               {"display_graph_op_after_calculate", "1"},
      {"start_in_advanced_screen", "0"}, {"display_transformer", "1"}, {"display_bom", "1"},
      {"display_schematic", "1"},       {"display_pfc", "1"},         {"display_lres", "1"}};
  for (const auto& [k, v] : want) EXPECT_EQ(store.all().value(k), v) << k.toStdString();
  ASSERT_EQ(series.size(), 1u);  // the series choice goes to the calculator
  EXPECT_EQ(series[0], std::make_pair(0, 1));
}

TEST_F(OptionsTest, StoredValuesLoadAndOneMissingKeyRewritesAll) {
  storeAll("0");
  store.setValue("default_to_e12_series", "1");
  store.setValue("display_bom", "2");  // grey: accepted, readers test for 1
  const int before = store.writes();
  opts.loadAll();
  EXPECT_FALSE(opts.missingFlag());
  EXPECT_EQ(store.writes(), before);  // nothing missing, nothing written
  EXPECT_EQ(opts.value("display_bom"), 2);
  EXPECT_FALSE(opts.isSet("display_bom"));
  EXPECT_TRUE(opts.isSet("default_to_e12_series"));
  EXPECT_FALSE(opts.isSet("default_to_e24_series"));
  EXPECT_FALSE(opts.isSet("rememberwindowpositions"));

  store.remove("nosounds");
  store.setValue("rememberwindowpositions", "1");
  opts.loadAll();
  EXPECT_TRUE(opts.missingFlag());
  EXPECT_EQ(store.writes(), before + 1 + 13);
  EXPECT_EQ(store.all().value("nosounds"), "0");  // the control kept its value
}

TEST_F(OptionsTest, UnusableStoredValuesKeepTheControlAndAreRewritten) {
  storeAll("1");
  store.setValue("default_to_e12_series", "0");
  store.setValue("nosounds", "yes");
  store.setValue("display_pfc", "7");
  store.setValue("display_lres", "");  // empty: the control stays, not a missing key
  opts.loadAll();
  EXPECT_TRUE(opts.missingFlag());
  EXPECT_EQ(opts.value("nosounds"), 0);  // the default
  EXPECT_EQ(opts.value("display_pfc"), 1);
  EXPECT_EQ(store.all().value("nosounds"), "0");
  EXPECT_EQ(store.all().value("display_pfc"), "1");
}

TEST_F(OptionsTest, SeriesButtonsExcludeEachOther) {
  opts.setValue("default_to_e12_series", 1);
  EXPECT_EQ(opts.value("default_to_e24_series"), 0);
  storeAll("1");  // both stored as selected: the last one read wins
  opts.loadAll();
  EXPECT_EQ(opts.value("default_to_e12_series"), 1);
  EXPECT_EQ(opts.value("default_to_e24_series"), 0);
}

TEST_F(OptionsTest, SeriesValuesThatSelectNeitherFallBackToTheDefault) {
  const std::pair<QString, QString> cases[] = {{"7", "abc"}, {"0", "0"}, {"-1", "2"}, {"", "x"}};
  for (const auto& [e24, e12] : cases) {
    storeAll("1");
    store.setValue("default_to_e24_series", e24);
    store.setValue("default_to_e12_series", e12);
    opts.setValue("default_to_e12_series", 0);
    opts.setValue("default_to_e24_series", 0);
    series.clear();
    opts.loadAll();
    EXPECT_TRUE(opts.isSet("default_to_e24_series")) << e24.toStdString() << "/" << e12.toStdString();
    EXPECT_FALSE(opts.isSet("default_to_e12_series"));
    EXPECT_EQ(store.all().value("default_to_e24_series"), "1");  // written back
    EXPECT_EQ(store.all().value("default_to_e12_series"), "0");
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0], std::make_pair(0, 1));
  }
}

TEST_F(OptionsTest, OkSavesAndHidesButStaysOpenInStartupMode) {
  opts.configShow(false);
  EXPECT_TRUE(opts.form().isVisible());
  opts.setValue("display_bom", 0);
  opts.okClicked();
  EXPECT_EQ(store.all().value("display_bom"), "0");
  EXPECT_FALSE(opts.form().isVisible());
  EXPECT_EQ(clicks, 1);

  opts.configShow(true);
  opts.okClicked();
  EXPECT_TRUE(opts.form().isVisible());
  EXPECT_EQ(quits, 0);
}

TEST_F(OptionsTest, ApplyEnforcesTheSeriesAtOnceOkDoesNot) {
  opts.configShow(false);
  series.clear();
  opts.setValue("default_to_e12_series", 1);
  opts.okClicked();
  EXPECT_TRUE(series.empty());
  opts.configShow(false);
  series.clear();
  opts.setValue("default_to_e24_series", 1);
  opts.applyClicked();
  ASSERT_EQ(series.size(), 1u);
  EXPECT_EQ(series[0], std::make_pair(0, 1));
  EXPECT_EQ(store.all().value("default_to_e24_series"), "1");
}

TEST_F(OptionsTest, CancelAndCloseBoxRevertUnsavedChanges) {
  opts.configShow(false);
  const int writes = store.writes();
  opts.setValue("display_bom", 0);
  opts.setValue("default_to_e12_series", 1);
  opts.cancelClicked();
  EXPECT_EQ(store.writes(), writes);  // nothing saved
  EXPECT_TRUE(opts.isSet("display_bom"));  // and nothing left in effect
  EXPECT_TRUE(opts.isSet("default_to_e24_series"));
  EXPECT_FALSE(opts.isSet("default_to_e12_series"));
  EXPECT_FALSE(opts.form().isVisible());

  opts.configShow(false);
  opts.setValue("nosounds", 1);
  opts.applyClicked();
  opts.setValue("display_lres", 0);
  EXPECT_FALSE(opts.queryUnload());  // the close box hides
  EXPECT_TRUE(opts.isSet("nosounds"));  // applied before: kept
  EXPECT_TRUE(opts.isSet("display_lres"));
  EXPECT_FALSE(opts.form().isVisible());
}

TEST_F(OptionsTest, ClosingInStartupModeEndsTheProgramOnce) {
  opts.configShow(true);
  EXPECT_TRUE(opts.queryUnload());
  opts.cancelClicked();
  EXPECT_EQ(quits, 1);
  opts.unload();  // the shutdown unloads every window again
  EXPECT_EQ(quits, 1);
}

TEST_F(OptionsTest, SelectedTabShowsItsFrameWithTheButtonsBelow) {
  opts.configShow(false);
  FormModel& f = opts.form();
  auto frameOf = [&](int i) { return f.control("optionsframe", i); };
  opts.tabClicked(2);  // Output
  EXPECT_EQ(clicks, 1);
  const Control* out = frameOf(0);
  EXPECT_TRUE(out->isVisible());
  for (int i : {1, 2, 3}) EXPECT_FALSE(frameOf(i)->isVisible()) << i;
  EXPECT_EQ(out->geometry().top, 720);
  EXPECT_EQ(out->geometry().left, 180);
  int boxes = 0;
  for (Control* c : f.controlsIn("optionsframe(0)")) boxes += c->isVisible();
  EXPECT_EQ(boxes, 5);
  const Control* save = f.control("save");
  EXPECT_TRUE(save->isVisible());
  const int saveTop = 720 + out->geometry().height + 240;
  EXPECT_EQ(save->geometry().top, saveTop);
  const int top = saveTop + save->geometry().height + 240;
  EXPECT_EQ(f.tabStrip("TabStrip1")->geometry().height, top - 200);
  EXPECT_EQ(f.geometry().height, top + 360);

  const int outputHeight = f.geometry().height;
  opts.tabClicked(0);  // Startup: one box, a shorter window
  EXPECT_TRUE(frameOf(1)->isVisible());
  EXPECT_LT(f.geometry().height, outputHeight);
  EXPECT_FALSE(f.check("show_cc_debug")->isVisible());
}

// The Calculate page says, below the series buttons, what E24 gives (1 %
// resistors come in E96, 2 % in E48): every control of the page lies inside
// its frame, one below the other.
TEST_F(OptionsTest, TheCalculatePageSaysWhatTheSeriesChoiceGives) {
  opts.configShow(false);
  opts.tabClicked(1);  // Calculate
  FormModel& f = opts.form();
  const Control* frame = f.control("optionsframe", 2);
  ASSERT_TRUE(frame->isVisible());
  const Control* note = f.control("series_note");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->caption().contains("1 % resistors in E96 and 2 % ones in E48"));
  int bottom = 0;
  QStringList order;
  for (Control* c : f.controlsIn("optionsframe(2)")) {
    if (!c->isVisible()) continue;
    const TwipsRect& g = c->geometry();
    EXPECT_GE(g.top, bottom) << c->name().toStdString();
    EXPECT_LE(g.top + g.height, frame->geometry().height) << c->name().toStdString();
    bottom = g.top + g.height;
    order << c->name();
  }
  EXPECT_EQ(order.mid(0, 3), (QStringList{"default_to_e24_series", "default_to_e12_series", "series_note"}));
}

TEST(QSettingsStore, OptionsRoundTripThroughTheConfigureGroup) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath("Orvane.conf");
  {
    QSettingsStore store(file);
    FormContext ctx;
    Options opts(&ctx, store);
    opts.loadAll();  // first run writes the defaults
    opts.setValue("nosounds", 1);
    opts.saveAll();
  }
  {
    QSettings raw(file, QSettings::IniFormat);
    EXPECT_EQ(raw.value("Configure/nosounds").toString(), "1");
    raw.setValue("Configure/display_bom", QStringList{"a", "b"});  // written by something else
  }
  QSettingsStore store(file);
  FormContext ctx;
  Options opts(&ctx, store);
  opts.loadAll();
  EXPECT_TRUE(opts.isSet("nosounds"));
  EXPECT_TRUE(opts.missingFlag());  // the list reads as missing and is rewritten
  EXPECT_EQ(store.value("display_bom", "?"), "1");
}

// A settings file that cannot be written is told, with the file and why,
// for every write; the values stay in memory for the run.
TEST(QSettingsStore, AWriteThatCannotReachTheFileIsToldWithTheFileAndWhy) {
  QTemporaryDir dir;
  QFile blocker(QDir(dir.path()).filePath("plain"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.conf"));
  const struct { const char* what; QString file; const char* why; } cases[] = {
      {"folder in the way", QDir(dir.path()).filePath("plain/Orvane/Orvane.conf"), "is a file, so the folder cannot be made"},
      {"a folder at the file's place", QDir(dir.path()).filePath("folder.conf"), "it is a folder"},
      {"writable", QDir(dir.path()).filePath("Orvane.conf"), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QSettingsStore store(c.file);
    QStringList told;
    store.setWriteFailed([&](const QString& where, const QString& why) { told << where + " | " + why; });
    store.setValue("nosounds", "1");
    EXPECT_EQ(store.value("nosounds", "?"), "1");
    store.remove("display_bom");
    if (!c.why) {
      EXPECT_TRUE(told.isEmpty()) << told.join("\n").toStdString();
      continue;
    }
    ASSERT_EQ(told.size(), 2) << told.join("\n").toStdString();
    EXPECT_TRUE(told[0].startsWith(QDir::toNativeSeparators(c.file) + " | ")) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(c.why)) << told[0].toStdString();
  }
}
