// The user's own lamps and cores, entered in the user-data editor of the
// running program on the shipped database: a new lamp is offered in the
// item browser's user group and Design Ballast runs with it through the
// designers to the components; a new core that fits better than the
// catalogue's is the one the inductor designer winds on.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <utility>

#include "catalogue/browser_form.h"
#include "components/calculator/component_calculator.h"
#include "core/db/working_copy.h"
#include "fixture_db.h"
#include "frame/table_editor.h"
#include "magnetics/edit_user_data_screen.h"
#include "magnetics/inductor_screen.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;
using namespace orv::catalogue;

namespace {

// A bench lamp the catalogue does not have: a T8 30 W tube (96 V rms at
// 30 W), its preheat and ignition limits those of the 36 W tube.
const std::pair<const char*, const char*> kBenchLamp[] = {
    {"Name", "Bench T8 30W"},
    {"Run Lamp Power (W)", "30"},
    {"Run Lamp Voltage (VPk)", "135.76"},
    {"Max Lamp Preheat Voltage (VPk)", "271"},
    {"Max Lamp Ignition Voltage (VPk)", "417"},
    {"Preheat Current (A)", "0.45"},
    {"Preheat Time (Sec)", "1.0"},
    {"Max (%)", "100"},
    {"Pmax% (W)", "30"},
    {"Vmax% (VPk)", "135.76"},
    {"Min (%)", "10"},
    {"Vmin% (VPk)", "176.49"},
    {"Compact Yes/No", "Linear"},
    {"Has RDC", "No"},
};

struct App : test::RunningApp {
  using RunningApp::RunningApp;
  BrowserForm& browser() { return app->browserForm(); }
  magnetics::EditUserDataScreen& editor() { return screens().editUserData(); }
  std::string said() const { return messenger.texts().join(" | ").toStdString(); }

  // Opens the item browser on the lamps and clicks the user lamps' group,
  // the last one; false when it is not shown.
  bool openUserLampGroup() {
    browser().startBrowser(KindLamp, QStringLiteral("Select Lamp"), -1);
    browser().scrollChanged(browser().scrollMax());
    for (int s = BrowserForm::kSlots - 1; s >= 0; --s)
      if (browser().slot(s).visible) {
        if (browser().slot(s).line1 != QLatin1String("User lamps")) return false;
        browser().pictureClicked(s);
        return true;
      }
    return false;
  }

  // Types a new record into the open editor and saves it.
  template <size_t N>
  void enterRecord(const std::pair<const char*, const char*> (&values)[N]) {
    TableEditor& ed = editor().editor();
    ed.newRecord();
    for (const auto& [field, value] : values) ed.setFieldValue(QString::fromUtf8(field), QString::fromUtf8(value));
    ed.save();
  }

  double advanced(const char* name) { return field(name)->rawValue().toDouble(); }
  double inductorOutput(const char* name) {
    return screens().inductor().form().field(QString::fromLatin1(name), 0)->getValue().toDouble();
  }
  QString inductorCore() { return screens().inductor().form().combo(QStringLiteral("ind_comboCore"), 0)->text(); }
};

}  // namespace

TEST(UserDataChain, ALampEnteredInTheEditorIsOfferedAndDesignsEndToEnd) {
  App a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);

  // The browser's Edit in the empty user group opens the lamp editor.
  ASSERT_TRUE(a.openUserLampGroup());
  EXPECT_TRUE(a.browser().itemList()->items().isEmpty());
  ASSERT_TRUE(a.browser().editButton()->isEnabled());
  a.browser().editClicked();
  ASSERT_TRUE(a.editor().isVisible());
  ASSERT_EQ(a.editor().caption(), "User Lamps");
  EXPECT_EQ(a.editor().editor().recordCountText(), "No Records");

  a.messenger.clear();
  a.enterRecord(kBenchLamp);
  ASSERT_TRUE(a.messenger.shown().empty()) << a.said();
  EXPECT_FALSE(a.editor().editor().recordChanged());

  // The browser, unloaded by the save, offers the lamp in the user group,
  // and choosing it loads its figures into the advanced screen.
  ASSERT_TRUE(a.openUserLampGroup());
  ASSERT_EQ(a.browser().itemList()->items(), QStringList{"Bench T8 30W"});
  a.browser().itemListClicked(0);
  EXPECT_TRUE(a.messenger.shown().empty()) << a.said();
  EXPECT_EQ(a.screens().simple().controlBar().getInfo(KindLamp), "Bench T8 30W");
  EXPECT_DOUBLE_EQ(a.advanced("running_lamp_power"), 30);
  EXPECT_NEAR(a.advanced("running_lamp_voltage"), 135.76, 1e-4);
  EXPECT_NEAR(a.advanced("max_ignition_voltage"), 417, 1e-4);

  // Design Ballast runs every step with it, without a word.
  a.screens().simple().mainButtonClick(SimpleScreen::kDesignBallastButton);
  EXPECT_EQ(a.screens().simple().lastStop(), SimpleScreen::Step::Done) << a.said();
  EXPECT_TRUE(a.messenger.shown().empty()) << a.said();
  for (const char* f : {"preheat_frequency", "ignition_frequency", "run_frequency", "LValue", "CValue"})
    EXPECT_GT(a.advanced(f), 0) << f;
  EXPECT_GT(a.inductorOutput("ind_numberofturns"), 0);
  EXPECT_FALSE(a.inductorCore().isEmpty());
  ASSERT_EQ(a.screens().history().records().size(), 1u);
  EXPECT_TRUE(a.screens().history().records()[0].description.contains("Bench T8 30W"));
  int valued = 0;
  for (const auto& v : a.screens().componentCalculator().store().variables()) {
    SCOPED_TRACE(v.variablename.toStdString());
    ASSERT_FALSE(v.value.isEmpty());
    if (!v.reference.isEmpty() && !v.value.isString()) {
      EXPECT_GT(v.value.toDouble(), 0);
    }
    ++valued;
  }
  EXPECT_GT(valued, 10);
  a.app->shutdown();
}

// The default design's resonant choke is wound on a catalogue core; a user
// core with a slightly smaller former but half as much again of
// cross-section comes first in winding-area order and takes the design in
// core-free mode.
TEST(UserDataChain, AUserCoreThatFitsBetterIsTheOneTheInductorDesignerPicks) {
  App a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  a.screens().simple().mainButtonClick(SimpleScreen::kDesignBallastButton);
  ASSERT_EQ(a.screens().simple().lastStop(), SimpleScreen::Step::Done) << a.said();
  const QString catalogueCore = a.inductorCore();
  auto row = a.app->database().select(SqlStatement(
      R"(SELECT "Le Value", "Ae Value", "Winding Area" FROM "INDUCTOR:Core Types" WHERE "Core Size" = ?)",
      {catalogueCore}));
  ASSERT_TRUE(row && row->recordCount() == 1) << catalogueCore.toStdString();
  const double le = row->cell(0, 0).toDouble(), ae = row->cell(0, 1).toDouble() * 1.5;
  const double area = row->cell(0, 2).toDouble() - 0.05;

  // The designer's Edit User Data opens the core editor.
  a.screens().inductor().editUserDataClicked();
  ASSERT_EQ(a.editor().caption(), "User Core Types");
  const QByteArray leText = QByteArray::number(le), aeText = QByteArray::number(ae),
                   cfText = QByteArray::number(le / ae), areaText = QByteArray::number(area);
  const std::pair<const char*, const char*> core[] = {
      {"Core Description", "Bench core"}, {"Le Value", leText.constData()},
      {"Ae Value", aeText.constData()},   {"Core Factor", cfText.constData()},
      {"Winding Area", areaText.constData()}, {"Max Allowable Gap", "3"},
      {"No. of Pins on Former", "10"},
  };
  a.messenger.clear();
  a.enterRecord(core);
  ASSERT_TRUE(a.messenger.shown().empty()) << a.said();
  // The save reloaded the designers' core lists.
  EXPECT_TRUE(a.screens().inductor().form().combo(QStringLiteral("ind_comboCore"), 0)->items().contains("Bench core"));

  a.screens().simple().mainButtonClick(SimpleScreen::kDesignBallastButton);
  ASSERT_EQ(a.screens().simple().lastStop(), SimpleScreen::Step::Done) << a.said();
  EXPECT_EQ(a.inductorCore(), "Bench core");
  EXPECT_GT(a.inductorOutput("ind_numberofturns"), 0);
  EXPECT_LT(a.inductorOutput("ind_peakfluxdensity"), 300);

  // Deleting it gives the design back to the catalogue's core.
  a.messenger.rule("Are you sure", msg::Yes);
  a.editor().editor().deleteRecord();
  a.screens().simple().mainButtonClick(SimpleScreen::kDesignBallastButton);
  ASSERT_EQ(a.screens().simple().lastStop(), SimpleScreen::Step::Done) << a.said();
  EXPECT_EQ(a.inductorCore(), catalogueCore);
  a.app->shutdown();
}

// Saving user cores in the editor, the designer open with a design in it:
// each save reloads the core list, and the three inputs and the core the
// user fixed are still there afterwards, so the next design winds on it.
TEST(UserDataChain, SavingUserCoresKeepsTheDesignersInputsAndFixedCore) {
  App a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  a.screens().simple().mainButtonClick(SimpleScreen::kDesignBallastButton);
  ASSERT_EQ(a.screens().simple().lastStop(), SimpleScreen::Step::Done) << a.said();
  magnetics::InductorScreen& ind = a.screens().inductor();
  FormModel& form = ind.form();
  const QStringList cores = form.combo(QStringLiteral("ind_comboCore"), 0)->items();
  const QString fixed = cores.last();
  form.combo(QStringLiteral("ind_comboCore"), 0)->setListIndex(static_cast<int>(cores.size()) - 1);
  form.check(QStringLiteral("ind_checkFixCore"), 0)->setValue(1);
  const char* const inputs[] = {"ind_inductance", "ind_peakignitioncurrent", "ind_runningcurrent"};
  double typed[3];
  for (int i = 0; i < 3; ++i) typed[i] = a.inductorOutput(inputs[i]);

  ind.editUserDataClicked();
  for (const char* name : {"Small core A", "Small core B"}) {
    SCOPED_TRACE(name);
    const std::pair<const char*, const char*> core[] = {
        {"Core Description", name}, {"Le Value", "20"}, {"Ae Value", "10"}, {"Core Factor", "2"},
        {"Winding Area", name[11] == 'A' ? "2" : "1"}, {"Max Allowable Gap", "1"}, {"No. of Pins on Former", "6"},
    };
    a.messenger.clear();
    a.enterRecord(core);
    ASSERT_TRUE(a.messenger.shown().empty()) << a.said();
    EXPECT_TRUE(form.combo(QStringLiteral("ind_comboCore"), 0)->items().contains(name));
    EXPECT_EQ(a.inductorCore(), fixed);
    EXPECT_TRUE(form.check(QStringLiteral("ind_checkFixCore"), 0)->isChecked());
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(a.inductorOutput(inputs[i]), typed[i]) << inputs[i];
  }
  a.messenger.clear();
  ASSERT_TRUE(ind.designInductor(0)) << a.said();
  EXPECT_EQ(a.inductorCore(), fixed);
  EXPECT_LT(a.inductorOutput("ind_peakfluxdensity"), 300);
  a.app->shutdown();
}

// The user's own rows live in the per-user working copy; the next release's
// shipped database (new catalogue rows, a catalogue figure changed) replaces
// it, and the lamp and the core entered in the editor come across to the
// new copy exactly as typed, offered where they were.
TEST(UserDataChain, ALampAndACoreEnteredInTheEditorSurviveTheUpgrade) {
  QTemporaryDir program;
  ASSERT_TRUE(QDir(program.path()).mkpath("Data"));
  const QString shipped = QDir(program.path()).filePath("Data/ORV.db");
  ASSERT_TRUE(QFile::copy(test::FixtureDb::shippedDbPath(), shipped));
  QFile::setPermissions(shipped, QFile::ReadOwner | QFile::WriteOwner);
  for (const char* assets : {"graphics", "sounds"}) {  // copies: the program follows no links
    const QDir from(QStringLiteral(ORV_BIN_DIR "/") + assets);
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString to = QDir(program.path()).filePath(assets + ("/" + from.relativeFilePath(file)));
      ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()) && QFile::copy(file, to)) << to.toStdString();
    }
  }
  App a({}, program.path());
  auto started = [&a] {
    EXPECT_EQ(a.app->startup(), AppModel::StartupResult::Running) << a.said();
    return a.app.get();
  };
  // Quotes, a percent sign and letters beyond ASCII, as the user typed them.
  const QString lampName = QStringLiteral("Bench T8 30W 'L\u00fcfter' 100% \u00d8");
  const QString coreName = QStringLiteral("E 25 \"bench\" 50%");
  {
    a.restart(1, 0, 0);
    AppModel* app = started();
    magnetics::EditUserDataScreen& editor = app->screens().editUserData();
    editor.initialiseLamp();
    TableEditor& ed = editor.editor();
    ed.newRecord();
    for (const auto& [field, value] : kBenchLamp) ed.setFieldValue(QString::fromUtf8(field), QString::fromUtf8(value));
    ed.typeText(0, lampName);
    ed.save();
    editor.initialiseInductor();
    ed.newRecord();
    const char* figures[] = {"57.8", "51.8", "1.114", "52.4", "1.9", "10"};
    ed.typeText(0, coreName);
    for (int i = 0; i < 6; ++i) ed.typeText(i + 1, QString::fromLatin1(figures[i]));
    ed.save();
    ASSERT_TRUE(a.messenger.shown().empty()) << a.said();
    app->shutdown();
  }
  {  // The next release: a catalogue core added, a catalogue lamp's figure mended.
    Database next;
    ASSERT_TRUE(next.open(shipped));
    ASSERT_EQ(next.exec(SqlStatement(R"sql(INSERT INTO "INDUCTOR:Core Types" ("Core Size", "Le Value", "Ae Value",
        "Core Factor", "Winding Area", "Maximum Allowable Gap", "Number of Pins on Former")
        VALUES ('Next release core', 80, 100, 0.8, 130, 2.8, 14))sql")), 1);
    ASSERT_EQ(next.exec(SqlStatement(R"sql(UPDATE "DATA:LAMP" SET "Preheat Time (Sec)" = '1.5' WHERE "Name" = 'T8 36W')sql")),
              1);
  }
  a.messenger.clear();
  a.restart(1, 1, 0);
  AppModel* app = started();
  ASSERT_EQ(app->workingCopy().kind, WorkingCopyOutcome::Kind::Upgraded) << app->workingCopy().error.toStdString();
  EXPECT_EQ(app->workingCopy().lampsImported, 1);
  EXPECT_EQ(app->workingCopy().coresImported, 1);
  EXPECT_EQ(app->workingCopy().lampsRenumbered, 0);
  EXPECT_TRUE(a.messenger.shown().empty()) << a.said();
  EXPECT_FALSE(QFile::exists(place::workingDatabase(a.paths) + ".OLD"));

  Database& db = app->database();
  auto one = [&](const char* sql) {
    auto rs = db.select(SqlStatement(QString::fromUtf8(sql)));
    return rs && rs->recordCount() == 1 ? rs->cell(0, 0) : QVariant();
  };
  EXPECT_EQ(one(R"sql(SELECT "Preheat Time (Sec)" FROM "DATA:LAMP" WHERE "Name" = 'T8 36W')sql").toString(), "1.5");
  EXPECT_EQ(one(R"sql(SELECT count(*) FROM "INDUCTOR:Core Types" WHERE "Core Size" = 'Next release core')sql").toInt(), 1);
  auto lamp = db.select(SqlStatement(R"sql(SELECT "Name", "Group", "UserData", "ID" > 100000, "Run Lamp Voltage (VPk)",
      "Compact Yes/No" FROM "DATA:LAMP" WHERE "UserData" <> 0)sql"));
  ASSERT_TRUE(lamp && lamp->recordCount() == 1);
  EXPECT_EQ(lamp->cell(0, 0).toString().toUtf8(), lampName.toUtf8());
  EXPECT_EQ(lamp->cell(0, 1).toInt(), magnetics::EditUserDataScreen::kUserLampGroup);
  EXPECT_EQ(lamp->cell(0, 3).toInt(), 1);
  EXPECT_EQ(lamp->cell(0, 4).toString(), "135.76");
  EXPECT_EQ(lamp->cell(0, 5).toString(), "Linear");
  auto core = db.select(SqlStatement(R"sql(SELECT "Core Size", "Winding Area" FROM "INDUCTOR:Core Types"
      WHERE "UserData" <> 0)sql"));
  ASSERT_TRUE(core && core->recordCount() == 1);
  EXPECT_EQ(core->cell(0, 0).toString().toUtf8(), coreName.toUtf8());
  EXPECT_DOUBLE_EQ(core->cell(0, 1).toDouble(), 52.4);

  // Offered where they were: the user lamps' group and the core lists.
  BrowserForm& browser = app->browserForm();
  browser.startBrowser(KindLamp, QStringLiteral("Select Lamp"), -1);
  browser.scrollChanged(browser.scrollMax());
  browser.pictureClicked(BrowserForm::kSlots - 1);
  EXPECT_EQ(browser.itemList()->items(), QStringList{lampName});
  app->screens().inductor().initialise();
  EXPECT_TRUE(app->screens().inductor().form().combo(QStringLiteral("ind_comboCore"), 0)->items().contains(coreName));
  // The lamp editor lists it by its name.
  app->screens().editUserData().initialiseLamp();
  EXPECT_EQ(app->screens().editUserData().editor().recordList(), QStringList{lampName});
  app->shutdown();
}
