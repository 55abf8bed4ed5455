#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <QTemporaryDir>

#include "catalogue/browser_control.h"
#include "catalogue/selection_state.h"
#include "core/db/database.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "fixture_db.h"
#include "fake_ports.h"
#include "scripted_messenger.h"
#include "screens/advanced_form.h"
#include "screens/operating_point_search.h"
#include "tank_check.h"

using namespace orv;
using namespace orv::catalogue;

namespace {

// The shipped database (a private copy), the catalogue and a headless
// advanced screen with its operating-point search.
struct CatalogueDesign {
  test::ScriptedMessenger m;
  QTemporaryDir dir;
  Database db;
  MissingFields missing{&m};
  FormContext ctx;
  std::unique_ptr<FormModel> advanced;
  FormRegistry registry{&m};
  SelectionState selection{&db, &registry, &m};
  std::unique_ptr<BrowserControl> browser;
  test::FakeGraphs graph;
  std::unique_ptr<OperatingPointSearch> search;

  CatalogueDesign() {
    const QString copy = dir.filePath("ORV.db");
    EXPECT_TRUE(QFile::copy(test::FixtureDb::shippedDbPath(), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    db.setMessenger(&m);
    EXPECT_TRUE(db.open(copy));
    ctx.missing = &missing;
    ctx.messenger = &m;
    ctx.locale = QLocale::c();
    advanced = createAdvancedForm(&ctx);
    registry.add(advanced.get());
    browser = std::make_unique<BrowserControl>(&db, &selection, &m, QString(ORV_BIN_DIR));
    graph.onDrawOperatingPointGraph = [] {};
    search = std::make_unique<OperatingPointSearch>(*advanced, selection, &m, &missing, &graph);
    search->hooks().optionTicked = [](const QString&) { return false; };
    search->hooks().itemSelect = [this](int kind, int id) {
      return browser->itemSelect(kind, id, {.suppressError = true});
    };
  }

  // Chooses the four items by name, as start-up chooses the defaults.
  bool choose(const QString& ic, const QString& input, const QString& lamp, const QString& config) {
    return browser->find(-1, KindTarget, ic, false) && browser->find(-1, KindInput, input, false) &&
           browser->find(-1, KindLamp, lamp, false) && browser->find(-1, KindConfiguration, config, false);
  }
};

struct Choice {
  const char* ic;
  const char* input;
  const char* lamp;
  const char* config;
};

const Choice kDefault = {"QL4010", "90 to 265VAC/500VDC", "T5 28W", "Single lamp/current-mode heating"};

const Choice kOthers[] = {
    {"QL4020", "220 to 240VAC/400VDC", "T8 36W", "Dual lamp series/current-mode heating"},
    {"QL4020", "90 to 265VAC/400VDC", "T5 35W", "Single lamp/voltage-mode heating"},
    {"QL4020", "230VAC full-bridge rectifier", "T8 18W", "Dual lamp parallel/current-mode heating"},
    {"QL4040", "120VAC/400VDC", "TC-DEL 26W", "Dual lamp parallel/current-mode heating"},
    {"QL4060", "90 to 265VAC/400VDC", "TC-L 36W", "Single lamp/current-mode heating"},
    {"QL4050", "90 to 265VAC/400VDC", "T5 28W", "Single lamp/current-mode heating"},
};

}  // namespace

TEST(CatalogueDesign, DefaultDesignCalculatesFromTheSimpleScreen) {
  CatalogueDesign d;
  ASSERT_TRUE(d.choose(kDefault.ic, kDefault.input, kDefault.lamp, kDefault.config))
      << d.m.texts().join("\n").toStdString();
  ASSERT_EQ(d.selection.currentTarget(), 1);
  ASSERT_TRUE(d.search->calculate(false)) << d.m.texts().join("\n").toStdString();
  EXPECT_FALSE(d.advanced->field("LValue")->isItEmpty());
  EXPECT_FALSE(d.advanced->field("CValue")->isItEmpty());
  EXPECT_GT(d.advanced->field("run_frequency")->getValue().toDouble(),
            d.advanced->field("ballast_run_frequency")->getValue().toDouble() * 1000 - 1e-6);
  // The default line input has a PFC stage: it is sized too.
  EXPECT_GT(d.advanced->field("pfc_inductor")->getValue().toDouble(), 0);
  EXPECT_GT(d.advanced->field("max_pfc_current")->getValue().toDouble(), 0);
  EXPECT_FLOAT_EQ(d.search->vinNom(), 177.5f);
}

TEST(CatalogueDesign, CatalogueDesignsMeetTheirOperatingPoints) {
  const bool spice = !headless::ngspicePath().isEmpty();
  std::vector<Choice> all{kDefault};
  all.insert(all.end(), std::begin(kOthers), std::end(kOthers));
  for (const Choice& c : all) {
    const QString label = QString("%1, %2, %3, %4").arg(c.ic, c.input, c.lamp, c.config);
    SCOPED_TRACE(label.toStdString());
    CatalogueDesign d;
    ASSERT_TRUE(d.choose(c.ic, c.input, c.lamp, c.config)) << d.m.texts().join("\n").toStdString();
    ASSERT_TRUE(d.search->calculate(false)) << d.m.texts().join("\n").toStdString();
    ASSERT_FALSE(d.m.saw("Hard-switching")) << "designed for a raised bus";
    // Free L and C come from the sweep's grid and the capacitor list.
    const double l = d.advanced->field("LValue")->getValue().toDouble();
    const double cap = d.advanced->field("CValue")->getValue().toDouble();
    EXPECT_DOUBLE_EQ(l, std::round(l * 10) / 10);
    EXPECT_TRUE(l >= 1.0 && l <= 10.0) << l;
    EXPECT_NE(std::find(d.search->possibleCValues().begin(), d.search->possibleCValues().end(), cap),
              d.search->possibleCValues().end())
        << cap;
    test::TankDesign tank = test::tankFromAdvanced(*d.advanced, *d.search, d.selection.currentTarget());
    tank.label = label;
    test::expectTankMeetsDesign(tank, test::solveInProcess(tank));
    if (!spice) continue;
    QString error;
    const auto s = test::solveWithNgspice(tank, &error);
    ASSERT_TRUE(s.has_value()) << error.toStdString();
    test::expectTankMeetsDesign(tank, *s);
  }
  if (!spice) GTEST_SKIP() << "ngspice is not installed; only the in-process check ran";
}
