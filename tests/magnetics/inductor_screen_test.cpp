// The inductor designer window on its model: what Calculate designs, the
// running-current rules, the Fix boxes, the core lists, caption and print.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <QTemporaryDir>


#include "core/design_stamp.h"
#include "designer_fixture.h"
#include "frame/print_service.h"
#include "catalogue/ic/pfc_current_limit.h"
#include "frame/recording_canvas.h"
#include "magnetics/inductor_screen.h"

namespace orv::magnetics {
namespace {

using Row = test::DesignerFixture::Row;
const Row kRows[] = {
    {"InductorLRES", "ind_inductance", 0, "LValue"},
    {"InductorLRES", "ind_peakignitioncurrent", 0, "ignition_current"},
    {"InductorLPFC", "ind_inductance", 1, "pfc_inductor"},
    {"InductorLPFC", "ind_peakignitioncurrent", 1, "max_pfc_current"},
};

class InductorScreenTest : public ::testing::Test {
 protected:
  InductorScreenTest() : screen(&f.context, &f.toolbarServices) {
    f.wire(screen, kRows);
    screen.load();
  }
  ValueField& field(const char* name, int tab) { return *screen.form().field(QString::fromLatin1(name), tab); }
  ComboModel& core(int tab) { return *screen.form().combo(QStringLiteral("ind_comboCore"), tab); }
  CheckModel& fix(int tab) { return *screen.form().check(QStringLiteral("ind_checkFixCore"), tab); }

  test::DesignerFixture f;
  InductorScreen screen;
};

TEST_F(InductorScreenTest, StartsWithBothCoreListsAndTheSecondCoreOnThePfcTab) {
  ASSERT_GE(core(0).items().size(), 2);
  EXPECT_EQ(core(0).items(), core(1).items());
  EXPECT_EQ(core(0).text(), core(0).items().at(0));
  EXPECT_EQ(core(1).text(), core(1).items().at(1));
  EXPECT_FALSE(screen.form().isVisible());
}

TEST_F(InductorScreenTest, CalculateDesignsBothTabsOnTheHiddenWindow) {
  ASSERT_TRUE(screen.calculate(true)) << f.messenger.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(f.messenger.shown().empty());
  EXPECT_FALSE(screen.form().isVisible());
  for (int tab = 0; tab < 2; ++tab) {
    SCOPED_TRACE(tab);
    EXPECT_FALSE(core(tab).text().isEmpty());
    for (const char* out : {"ind_gapsize", "ind_al", "ind_numberofturns", "ind_primarydiameter", "ind_peakfluxdensity"})
      EXPECT_FALSE(field(out, tab).isItEmpty()) << out;
    EXPECT_LT(field("ind_peakfluxdensity", tab).getValue().toDouble(), 300);
  }
}

// The chokes are wound for the rms current that flows in them, stored
// rounded up to the fields' two places. The tank's choke carries the
// lamp's current, sqrt 2 x 27.8 W / 236.17 V = 0.1665 A, and the 3.3 nF
// capacitor's across 167 V at 40.86 kHz, 0.1415 A, in quadrature: 0.2185 A
// (1.5 P / Vpk gave 0.18 A). The transition-mode PFC choke's triangle
// peaking at 3.8 A is 3.8 / sqrt 6 = 1.551 A rms over the line cycle
// (3.8 / 2 sqrt 2 gave 1.34 A, on 0.6 mm wire at 5.5 A/mm^2).
TEST_F(InductorScreenTest, TheChokesAreWoundForTheCurrentThatFlows) {
  struct Case {
    const char* what;
    int target;       // the current IC's target index
    double pmax, vmax, fmax, vmin, fmin;  // the dimming points (unused for target 1)
    double current[2];  // A, resonant and PFC tab
    double wire[2];     // mm
  } cases[] = {
      {"QL4010's run point", 1, 0, 0, 0, 0, 0, {0.22, 1.56}, {0.3, 0.7}},
      // A dimming tank at 10 %: 2.78 W at 307.03 V peak and 54.24 kHz
      // carries 0.2445 A, more than at 100 % (27.8 W, 40.42 kHz: 0.2175 A).
      {"QL4050's two points: the minimum's", 2, 27.8, 236.17, 40418.2, 307.03, 54238.4, {0.25, 1.56}, {0.3, 0.7}},
      {"QL4050's two points: the maximum's", 2, 27.8, 236.17, 40418.2, 307.03, 30000, {0.22, 1.56}, {0.3, 0.7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen.services().currentTarget = [&c] { return c.target; };
    f.set("pmax", c.pmax);
    f.set("vmax", c.vmax);
    f.set("max_frequency", c.fmax);
    f.set("min", 10.0);
    f.set("vmin", c.vmin);
    f.set("min_frequency", c.fmin);
    ASSERT_TRUE(screen.calculate(true)) << f.messenger.texts().join(QLatin1Char('|')).toStdString();
    for (int tab = 0; tab < 2; ++tab) {
      SCOPED_TRACE(tab);
      EXPECT_DOUBLE_EQ(field("ind_runningcurrent", tab).getValue().toDouble(), c.current[tab]);
      EXPECT_DOUBLE_EQ(field("ind_primarydiameter", tab).getValue().toDouble(), c.wire[tab]);
    }
  }
}

// The PFC choke is wound as its stage asks: at the 60 kHz switching
// frequency its 1.56 A would want 0.7 mm wire, thicker than twice the skin
// depth (0.539 mm), so two strands of 0.5 mm; the auxiliary winding into
// the ZCD pin swings 1.5 x 2.1 V at least at the crest of the 265 V line
// on the 400 V bus (a dimming IC's bus at full brightness, here 420 V);
// the bill's text names both, the core and the gap. Without the stage's
// figures the choke has one wire and no auxiliary winding.
TEST_F(InductorScreenTest, ThePfcChokeIsWoundWithItsStrandsAndItsAuxiliaryWinding) {
  struct Case {
    const char* what;
    int target;
    double kHz, bus, maxBus, line;
    int strands;
    double wire;
    double auxBus;  // the bus the auxiliary winding is wound for; 0: none
  } cases[] = {
      {"QL4010 at 60 kHz", 1, 60, 400, 0, 265, 2, 0.5, 400},
      {"QL4050 at full brightness", 2, 60, 400, 420, 265, 2, 0.5, 420},
      {"QL4010 at 20 kHz", 1, 20, 400, 0, 265, 1, 0.7, 400},
      {"no stage figures", 1, 0, 0, 0, 0, 1, 0.7, 0},
  };
  // The dimming IC's two run points (the resonant tab's).
  for (const auto& [name, v] : {std::pair{"pmax", 27.8}, std::pair{"vmax", 236.17}, std::pair{"max_frequency", 40418.2},
                                std::pair{"min", 10.0}, std::pair{"vmin", 307.03}, std::pair{"min_frequency", 54238.4}})
    f.set(name, v);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen.services().currentTarget = [&c] { return c.target; };
    for (const auto& [name, v] : {std::pair{"pfc_frequency", c.kHz}, std::pair{"running_dc_bus_voltage", c.bus},
                                  std::pair{"max_dc_bus_voltage", c.maxBus}, std::pair{"max_input_voltage", c.line}})
      if (v > 0)
        f.set(name, v);
      else
        f.clear(name);
    ASSERT_TRUE(screen.calculate(true)) << f.messenger.texts().join(QLatin1Char('|')).toStdString();
    const auto single = [&](const char* name) { return screen.form().field(QString::fromLatin1(name))->getValue(); };
    const double turns = field("ind_numberofturns", 1).getValue().toDouble();
    EXPECT_EQ(single("ind_pfcstrands").toDouble(), c.strands);
    EXPECT_DOUBLE_EQ(field("ind_primarydiameter", 1).getValue().toDouble(), c.wire);
    QString wound = QString("%1T %2%3mm").arg(turns).arg(c.strands > 1 ? QString("%1x").arg(c.strands) : QString())
                        .arg(c.wire);
    if (c.auxBus > 0) {
      const double aux = std::ceil(1.5 * 2.1 * turns / (c.auxBus - 1.4142136 * c.line));
      EXPECT_EQ(single("ind_auxturns").toDouble(), aux);
      EXPECT_DOUBLE_EQ(single("ind_auxdiameter").toDouble(), 0.2);
      wound += QString(", aux %1T 0.2mm").arg(aux);
    } else {
      EXPECT_TRUE(screen.form().field(QStringLiteral("ind_auxturns"))->isItEmpty());
    }
    EXPECT_EQ(single("ind_pfcwinding").toTextOrEmpty(),
              wound + ", " + core(1).text() + ", gap " + field("ind_gapsize", 1).getValue().toTextOrEmpty() + "mm");
    EXPECT_TRUE(screen.holdsTheBillsWindings());
  }
  // A project saved before the winding was kept brings none back: the
  // bill's PFC choke is wound again before its line is written.
  screen.form().field(QStringLiteral("ind_pfcwinding"))->clear();
  EXPECT_FALSE(screen.holdsTheBillsWindings());
}

// The PFC choke's winding belongs to the design it was wound for: once the
// design moves on (a project loaded, an input changed) its strands, its
// auxiliary winding and the bill's text go with the currents (and the flux
// at each), and the bill has the choke wound again.
TEST_F(InductorScreenTest, ThePfcChokesWindingGoesWhenTheDesignMovesOn) {
  DesignStamp stamp;
  f.context.design = &stamp;
  InductorScreen moving(&f.context, &f.toolbarServices);
  f.wire(moving, kRows);
  moving.load();
  for (const auto& [name, v] : {std::pair{"pfc_frequency", 60.0}, std::pair{"running_dc_bus_voltage", 400.0},
                                std::pair{"max_input_voltage", 265.0}})
    f.set(name, v);
  ASSERT_TRUE(moving.calculate(true)) << f.messenger.texts().join(QLatin1Char('|')).toStdString();
  const char* const wound[] = {"ind_pfcstrands", "ind_auxturns", "ind_auxdiameter", "ind_pfcwinding"};
  for (const char* name : wound) EXPECT_FALSE(moving.form().field(QString::fromLatin1(name))->isItEmpty()) << name;
  EXPECT_TRUE(moving.holdsTheBillsWindings());
  for (int tab : {0, 1}) EXPECT_FALSE(moving.form().field(QStringLiteral("ind_peakfluxdensity"), tab)->isItEmpty()) << tab;
  stamp.advance();
  for (const char* name : wound) EXPECT_TRUE(moving.form().field(QString::fromLatin1(name))->isItEmpty()) << name;
  EXPECT_FALSE(moving.holdsTheBillsWindings());
  // Each tab's flux goes with the current it was found at.
  for (int tab : {0, 1}) {
    EXPECT_TRUE(moving.form().field(QStringLiteral("ind_peakfluxdensity"), tab)->isItEmpty()) << tab;
    EXPECT_TRUE(moving.form().field(QString::fromLatin1(tab ? "ind_limitcurrent" : "ind_startuppeakcurrent"))->isItEmpty())
        << tab;
  }
  f.context.design = nullptr;
}

// The run point comes from the operating-point search: before it has run
// there is none, and the design asks for it instead of guessing.
TEST_F(InductorScreenTest, NoRunPointNoResonantDesign) {
  f.clear("run_frequency");
  f.messenger.rule(QStringLiteral(""), msg::No);
  EXPECT_FALSE(screen.calculate(true));
  EXPECT_TRUE(field("ind_runningcurrent", 0).isItEmpty());
  EXPECT_TRUE(field("ind_al", 0).isItEmpty());
}

TEST_F(InductorScreenTest, NothingToDesignLeavesEveryFieldAsItWas) {
  f.set("allow_inductor", "no");
  field("ind_inductance", 0).setValue(Value(7.0));
  EXPECT_TRUE(screen.calculate(true));
  EXPECT_DOUBLE_EQ(field("ind_inductance", 0).getValue().toDouble(), 7.0);
  EXPECT_TRUE(f.loads.empty());
}

TEST_F(InductorScreenTest, WithoutPfcOnlyTheResonantTabIsDesigned) {
  f.set("line_input_pfc", "no");
  ASSERT_TRUE(screen.calculate(true));
  EXPECT_TRUE(field("ind_al", 1).isItEmpty());
  EXPECT_EQ(f.loads.count(QStringLiteral("InductorLPFC")), 0u);
  screen.reInitialise();
  EXPECT_FALSE(screen.tabVisible(QStringLiteral("output_tabstrip"), 1));
  EXPECT_TRUE(screen.tabVisible(QStringLiteral("output_tabstrip"), 0));
  EXPECT_TRUE(screen.form().isVisible());
}

// A design without a PFC stage after one with: the PFC tab is taken away
// and emptied at the design, not only when the window is brought up again,
// so the window never shows the earlier design's PFC choke beside the new
// resonant one. The Fix box and the fixed gap are the user's and stay.
TEST_F(InductorScreenTest, ADesignWithoutPfcTakesTheEarlierPfcChokeAway) {
  screen.reInitialise();
  ASSERT_TRUE(screen.calculate(true));
  ASSERT_FALSE(field("ind_al", 1).isItEmpty());
  screen.form().tabStrip(QStringLiteral("output_tabstrip"))->setSelected(InductorScreen::Pfc);
  fix(1).setValue(1);
  field("ind_gapsize", 1).setFixed(true);
  int layouts = 0;
  QObject::connect(&screen, &InductorScreen::layoutChanged, [&] { ++layouts; });

  f.set("line_input_pfc", "no");
  ASSERT_TRUE(screen.calculate(false));
  EXPECT_FALSE(screen.tabVisible(QStringLiteral("output_tabstrip"), InductorScreen::Pfc));
  EXPECT_EQ(screen.currentTab(), InductorScreen::Resonant);
  EXPECT_GE(layouts, 1);
  for (const char* name : {"ind_inductance", "ind_peakignitioncurrent", "ind_runningcurrent", "ind_al",
                           "ind_numberofturns", "ind_primarydiameter", "ind_peakfluxdensity"})
    EXPECT_TRUE(field(name, 1).isItEmpty()) << name;
  EXPECT_TRUE(fix(1).isChecked());
  EXPECT_TRUE(field("ind_gapsize", 1).isFixed());
  EXPECT_FALSE(field("ind_al", 0).isItEmpty());

  f.set("line_input_pfc", "yes");
  ASSERT_TRUE(screen.calculate(true));
  EXPECT_TRUE(screen.tabVisible(QStringLiteral("output_tabstrip"), InductorScreen::Pfc));
  EXPECT_FALSE(field("ind_al", 1).isItEmpty());
}

TEST_F(InductorScreenTest, AFailureOnTheResonantTabLeavesThePfcTabUntouched) {
  f.set("LValue", 500.0);  // half a henry: no core takes it
  field("ind_inductance", 1).setValue(Value(9.0));
  EXPECT_FALSE(screen.calculate(true));
  EXPECT_TRUE(f.messenger.saw(QStringLiteral("No Solution Found")));
  EXPECT_DOUBLE_EQ(field("ind_inductance", 1).getValue().toDouble(), 9.0);
  EXPECT_EQ(f.loads.count(QStringLiteral("InductorLPFC")), 0u);
  EXPECT_TRUE(field("ind_al", 0).isItEmpty());
}

TEST_F(InductorScreenTest, FixTrueFreesCoreAndGapBeforeDesigning) {
  fix(0).setValue(1);
  field("ind_gapsize", 0).setFixed(true);
  field("ind_gapsize", 0).setValue(Value(2.9));
  EXPECT_EQ(screen.coreBoxColour(0), kCoreFixedColour);
  ASSERT_TRUE(screen.calculate(true));
  EXPECT_FALSE(fix(0).isChecked());
  EXPECT_FALSE(field("ind_gapsize", 0).isFixed());
  EXPECT_EQ(screen.coreBoxColour(0), kCoreFreeColour);
}

TEST_F(InductorScreenTest, AFixedCoreAndGapAreKeptByTheCalculateButton) {
  ASSERT_TRUE(screen.calculate(true));
  const QString big = core(0).items().last();
  core(0).setListIndex(core(0).items().size() - 1);
  fix(0).setValue(1);
  field("ind_gapsize", 0).setFixed(true);
  field("ind_gapsize", 0).setValue(Value(1.5));
  screen.calculateClicked();
  EXPECT_EQ(core(0).text(), big);
  EXPECT_DOUBLE_EQ(field("ind_gapsize", 0).getValue().toDouble(), 1.5);
  EXPECT_FALSE(field("ind_al", 0).isItEmpty());
}

// The user-data editor reloads the core lists after every save. The
// inputs, each tab's fixed core and gap stay as the user left them, however
// often the list changes under them, and the next design winds on the fixed
// core; the outputs of the last design go, as the table they came from has
// changed. A fixed core deleted from the table is freed, and the user told.
TEST_F(InductorScreenTest, AReloadOfTheCoreListKeepsTheInputsAndTheFixedCores) {
  f.useCopyOfTheDatabase();
  ASSERT_TRUE(screen.calculate(true));
  const int last = static_cast<int>(core(0).items().size()) - 1;  // the largest former: the fixed gap fits
  const QString fixed[2] = {core(0).items().at(last), core(1).items().at(4)};
  const char* const inputs[] = {"ind_inductance", "ind_peakignitioncurrent", "ind_runningcurrent"};
  double typed[2][3];
  for (int t = 0; t < 2; ++t) {
    core(t).setListIndex(t == 0 ? last : 4);
    fix(t).setValue(1);
    for (int i = 0; i < 3; ++i) typed[t][i] = field(inputs[i], t).getValue().toDouble();
  }
  field("ind_gapsize", 0).setFixed(true);
  field("ind_gapsize", 0).setValue(Value(0.5));
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    f.addUserCore(QString("User core %1").arg(save), 1.0 / save);
    screen.reloadCores();
    ASSERT_EQ(core(0).items().first(), QString("User core %1").arg(save));
    for (int t = 0; t < 2; ++t) {
      EXPECT_TRUE(fix(t).isChecked());
      EXPECT_EQ(core(t).text(), fixed[t]);
      EXPECT_EQ(screen.coreBoxColour(t), kCoreFixedColour);
      for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(field(inputs[i], t).getValue().toDouble(), typed[t][i]) << inputs[i];
      EXPECT_TRUE(field("ind_al", t).isItEmpty());
    }
    EXPECT_TRUE(field("ind_gapsize", 0).isFixed());
    EXPECT_DOUBLE_EQ(field("ind_gapsize", 0).getValue().toDouble(), 0.5);
  }
  f.messenger.clear();
  ASSERT_TRUE(screen.designInductor(0)) << f.messenger.texts().join(" | ").toStdString();
  EXPECT_EQ(core(0).text(), fixed[0]);
  EXPECT_FALSE(field("ind_al", 0).isItEmpty());

  f.deleteCore(fixed[1]);
  screen.reloadCores();
  EXPECT_FALSE(fix(1).isChecked());
  EXPECT_EQ(core(1).text(), core(1).items().at(1));
  EXPECT_TRUE(f.messenger.saw(QString("The fixed core %1 is no longer in the core table").arg(fixed[1])));
  EXPECT_TRUE(fix(0).isChecked());
}

// Saving a user core in the user-data editor reloads the lists under the
// designs: a tab whose core's row is in the table as it was keeps its core
// and its design (they went, and the core box jumped to the table's first
// core); a tab whose core was edited keeps the core in its box and loses the
// figures wound on its old row; a tab whose core is gone loses both.
TEST_F(InductorScreenTest, SavingAUserCoreKeepsTheDesignsOnTheOtherCores) {
  f.useCopyOfTheDatabase();
  struct Case {
    const char* what;
    enum { AddCore, EditResonantCore, DeletePfcCore } change;
    bool resonantKept, pfcKept;
  } cases[] = {
      {"a new user core", Case::AddCore, true, true},
      {"the resonant choke's core edited", Case::EditResonantCore, false, true},
      {"the PFC choke's core deleted", Case::DeletePfcCore, true, false},
  };
  const char* const outputs[] = {"ind_al", "ind_numberofturns", "ind_primarydiameter", "ind_peakfluxdensity",
                                 "ind_gapsize"};
  int saved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(screen.calculate(true)) << f.messenger.texts().join(" | ").toStdString();
    QString designedOn[2];
    QStringList shown[2];
    for (int t = 0; t < 2; ++t) {
      designedOn[t] = core(t).text();
      for (const char* o : outputs) shown[t] << field(o, t).getValue().toTextOrEmpty();
      ASSERT_FALSE(field("ind_al", t).isItEmpty());
    }
    switch (c.change) {
      case Case::AddCore: f.addUserCore(QString("User core %1").arg(++saved), 500); break;
      case Case::EditResonantCore:
        f.db.exec(SqlStatement(R"(UPDATE "INDUCTOR:Core Types" SET "Ae Value" = "Ae Value" * 2 WHERE "Core Size" = ?)",
                               {designedOn[0]}));
        break;
      case Case::DeletePfcCore: f.deleteCore(designedOn[1]); break;
    }
    screen.reloadCores();
    const bool kept[2] = {c.resonantKept, c.pfcKept};
    for (int t = 0; t < 2; ++t) {
      SCOPED_TRACE(t);
      QStringList now;
      for (const char* o : outputs) now << field(o, t).getValue().toTextOrEmpty();
      if (kept[t]) {
        EXPECT_EQ(core(t).text(), designedOn[t]);
        EXPECT_EQ(now, shown[t]);
      } else {
        EXPECT_TRUE(field("ind_al", t).isItEmpty());
        EXPECT_TRUE(field("ind_numberofturns", t).isItEmpty());
        if (c.change == Case::EditResonantCore) {
          EXPECT_EQ(core(t).text(), designedOn[t]);
        }
      }
    }
    // The bill takes both chokes' windings: a PFC choke whose core went
    // has none to give.
    EXPECT_EQ(screen.holdsTheBillsWindings(), c.resonantKept && c.pfcKept);
  }
}

// Inside a read snapshot (the self-test's) the cores it answers are taken
// once; a core saved meanwhile ends it and is in the next list.
TEST_F(InductorScreenTest, ACoreSavedInsideAReadSnapshotIsInTheNextList) {
  f.useCopyOfTheDatabase();
  ReadSnapshot snapshot(f.db);
  ASSERT_TRUE(snapshot.active());
  screen.reloadCores();
  const QStringList cores = core(0).items();
  screen.reloadCores();
  EXPECT_EQ(core(0).items(), cores);
  f.addUserCore(QStringLiteral("User core"), 0.5);
  EXPECT_FALSE(snapshot.active());
  screen.reloadCores();
  EXPECT_EQ(core(0).items(), QStringList{QStringLiteral("User core")} + cores);
}

TEST_F(InductorScreenTest, ZeroLampVoltageIsAnErrorNotAnInfiniteCurrent) {
  f.set("running_lamp_voltage", 0.0);
  EXPECT_FALSE(screen.calculate(true));
  EXPECT_TRUE(f.messenger.saw(QStringLiteral("Inductor Calculation error")));
  EXPECT_TRUE(field("ind_runningcurrent", 0).isItEmpty());
}

// A user core an older version stored with text in a figure is left out of
// the lists and the designs, told of once, instead of failing every design.
TEST_F(InductorScreenTest, ACoreWhoseFiguresAreNoNumbersIsLeftOutAndToldOfOnce) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ORV.db"));
  ASSERT_TRUE(QFile::copy(test::FixtureDb::shippedDbPath(), path));
  QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  Database db;
  ASSERT_TRUE(db.open(path));
  // The smallest winding area: the automatic search would take it first.
  ASSERT_EQ(db.exec(SqlStatement(R"(INSERT INTO "INDUCTOR:Core Types" VALUES
      ('MyCore EF20', 'abc', 31.0, 1.5, 1.0, -1.0, 8, 1, 1))")), 1);
  screen.services().database = &db;
  screen.load();
  EXPECT_FALSE(core(0).items().contains(QStringLiteral("MyCore EF20")));
  ASSERT_TRUE(screen.calculate(true)) << f.messenger.texts().join(QLatin1Char('|')).toStdString();
  ASSERT_EQ(f.messenger.shown().size(), 1u) << f.messenger.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(f.messenger.shown()[0].text.contains(
      QStringLiteral("'MyCore EF20' : Le Value must be a number greater than 0, not \"abc\"")));
  f.messenger.clear();
  ASSERT_TRUE(screen.calculate(true));
  EXPECT_TRUE(f.messenger.shown().empty());
  // A fixed core that was left out is named in the failure.
  fix(0).setValue(1);
  core(0).setText(QStringLiteral("MyCore EF20"));
  EXPECT_FALSE(screen.designInductor(0));
  EXPECT_TRUE(f.messenger.saw(
      QStringLiteral("Inductor Calculation error¬The fixed core 'MyCore EF20' is not in the core table (or was left out)")));
}

// Inputs that are no positive quantity are refused by name before any core is tried.
TEST_F(InductorScreenTest, AnInductanceOrCurrentThatIsNotPositiveIsNamed) {
  f.set("LValue", -2.5);
  EXPECT_FALSE(screen.calculate(true));
  EXPECT_TRUE(f.messenger.saw(QStringLiteral("Inductor Calculation error¬¬")));
  EXPECT_TRUE(f.messenger.saw(QStringLiteral(" : must be greater than 0 (it is -2.5 mH)")))
      << f.messenger.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(field("ind_al", 0).isItEmpty());
}

TEST_F(InductorScreenTest, MissingSourceStopsTheDesign) {
  f.clear("LValue");
  f.messenger.rule(QStringLiteral(""), msg::No);
  EXPECT_FALSE(screen.calculate(true));
  EXPECT_TRUE(field("ind_al", 0).isItEmpty());
}

// The PFC choke is held below 0.3 T up to the highest trip of the switch's
// current limit, whose RS the bill sizes from the advanced screen's peak
// (3.8 A: RS 0.11 Ohm, up to 5.05 A). A peak typed on the tab that is
// higher winds for the limit of its own RS (4.2 A: 0.1 Ohm, 5.56 A); one
// that is lower does not take the limit below the bill's.
TEST_F(InductorScreenTest, ThePfcChokeIsHeldBelowSaturationAtItsCurrentLimit) {
  const auto cores = readCoreTable(f.db);
  ASSERT_TRUE(cores);
  const auto designedFor = [&](double peak, double limitPeak) {
    InductorInputs in;
    in.inductanceMh = Value(1.2);
    in.peakCurrent = Value(peak);
    in.runningCurrent = field("ind_runningcurrent", 1).getValue();
    in.limitCurrent = Value(ic::pfcLimitCurrent(limitPeak).v());
    // Its gap clear of the core's limit, as the PFC tab winds it.
    in.clearOfGapLimit = true;
    return designInductor(in, *cores);
  };
  ASSERT_TRUE(screen.calculate(true)) << f.messenger.texts().join(QLatin1Char('|')).toStdString();
  screen.form().tabStrip(QStringLiteral("output_tabstrip"))->setSelected(InductorScreen::Pfc);
  struct Case {
    double typedPeak;
    double limitPeak;  // the peak whose RS sets the limit
  } cases[] = {{3.8, 3.8}, {2.0, 3.8}, {4.2, 4.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typedPeak);
    field("ind_peakignitioncurrent", 1).setValue(Value(c.typedPeak));
    screen.calculateClicked();
    const InductorResult r = designedFor(c.typedPeak, c.limitPeak);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(core(1).text(), (*cores)[static_cast<size_t>(r.coreRow)].name);
    EXPECT_DOUBLE_EQ(field("ind_numberofturns", 1).getValue().toDouble(), r.turns);
    EXPECT_DOUBLE_EQ(field("ind_gapsize", 1).getValue().toDouble(), r.gapMm);
    EXPECT_DOUBLE_EQ(field("ind_peakfluxdensity", 1).getValue().toDouble(), r.fluxMt);
    EXPECT_LT(r.fluxT, 0.3);
    // At the peak alone the same winding would show less.
    const double ae = (*cores)[static_cast<size_t>(r.coreRow)].ae.toDouble() * 1e-6;
    EXPECT_GT(r.fluxT, 1.25 * r.turns * r.al * c.typedPeak / ae);
  }
  EXPECT_NEAR(ic::pfcLimitCurrent(3.8).v(), 5.0505, 1e-4);
  EXPECT_NEAR(ic::pfcLimitCurrent(4.2).v(), 5.5556, 1e-4);
}

// The resonant choke carries more in the start-up than at the ignition
// point (the lamp's voltage still rises while its resistance falls after
// the strike). It is wound for the start-up simulation's peak (2.56 A for
// the 1.6 A ignition, where the choke wound for 1.6 A reaches 318 mT), which
// the tab shows with the flux there; a peak typed above it is wound for
// instead. A start-up that cannot be simulated stops
// the design and says why, as a designer without the simulation says that.
TEST_F(InductorScreenTest, TheResonantChokeIsWoundForItsStartupPeak) {
  const auto cores = readCoreTable(f.db);
  ASSERT_TRUE(cores);
  struct Case {
    const char* what;
    double typedPeak, startupPeak;
    double woundFor;  // A
  } cases[] = {
      {"the start-up above the ignition", 1.6, 2.56, 2.56},
      {"a typed peak above the start-up", 2.8, 2.56, 2.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(screen.calculate(true)) << f.messenger.texts().join(QLatin1Char('|')).toStdString();
    f.startupPeak = {c.startupPeak, {}};
    field("ind_peakignitioncurrent", 0).setValue(Value(c.typedPeak));
    ASSERT_TRUE(screen.designInductor(0)) << f.messenger.texts().join(QLatin1Char('|')).toStdString();
    const int row = findCore(*cores, core(0).text());
    ASSERT_GE(row, 0);
    const double ae = (*cores)[static_cast<size_t>(row)].ae.toDouble() * 1e-6;
    // The field shows the flux from the untruncated AL, to its whole mT; the
    // AL field is cut to a whole nH.
    const double al = field("ind_al", 0).getValue().toDouble();
    const double flux = field("ind_numberofturns", 0).getValue().toDouble() * al * 1e-9 * c.woundFor / ae;
    const double shown = field("ind_peakfluxdensity", 0).getValue().toDouble();
    EXPECT_LT(shown, 300);
    EXPECT_LE(flux * 1000, shown + 1);
    EXPECT_GE(flux * 1000 * (al + 1) / al, shown);
    EXPECT_DOUBLE_EQ(screen.form().field(QStringLiteral("ind_startuppeakcurrent"))->getValue().toDouble(), c.woundFor);
  }

  f.messenger.clear();
  f.startupPeak = {std::nullopt, QStringLiteral("the lamp never strikes")};
  EXPECT_FALSE(screen.calculate(true));
  EXPECT_TRUE(f.messenger.saw(QStringLiteral("Inductor Calculation error¬The resonant choke's current in the start-up "
                                             "could not be found : the lamp never strikes")));
  EXPECT_TRUE(field("ind_al", 0).isItEmpty());
  EXPECT_TRUE(screen.form().field(QStringLiteral("ind_startuppeakcurrent"))->isItEmpty());

  f.messenger.clear();
  screen.services().startupPeak = nullptr;
  EXPECT_FALSE(screen.calculate(true));
  EXPECT_TRUE(f.messenger.saw(QStringLiteral("The start-up simulation the resonant choke is wound for")));
}

TEST_F(InductorScreenTest, CaptionNamesTheTab) {
  TabStripModel* strip = screen.form().tabStrip(QStringLiteral("output_tabstrip"));
  strip->setSelected(1);
  screen.tabClicked();
  EXPECT_EQ(screen.form().caption(), QStringLiteral("Orvane Inductor Designer (PFC Inductor)"));
}

class RecordingPrinter : public PrintService {
 public:
  PrintCanvas& printer() override { return canvas; }
  void setGraphicsModes() override { log << QStringLiteral("modes"); }
  void printFormCaption(FormModel&, bool details) override { log << QStringLiteral("caption %1").arg(details); }
  void printFrame(FormModel& form, const QString& container, double x, double y) override {
    log << QStringLiteral("%1 tab %2 at %3,%4").arg(container).arg(form.tabStrip(container)->selected()).arg(x).arg(y);
  }
  void printFormInfo(FormModel&, bool, double, double, const std::vector<FrameOffset>&) override {
    log << QStringLiteral("info");
  }
  void endDoc() override { log << QStringLiteral("end"); }
  RecordingCanvas canvas;
  QStringList log;
};

TEST_F(InductorScreenTest, PrintsEachTabAndReturnsToTheOneShown) {
  screen.reInitialise();  // with the PFC tab
  TabStripModel* strip = screen.form().tabStrip(QStringLiteral("output_tabstrip"));
  strip->setSelected(1);
  RecordingPrinter printer;
  screen.printScreen(printer);
  EXPECT_EQ(printer.log, (QStringList{"modes", "caption 1", "output_tabstrip tab 0 at 500,2500",
                                      "output_tabstrip tab 1 at 500,6000", "end"}));
  EXPECT_EQ(strip->selected(), 1);
}

TEST_F(InductorScreenTest, PortCallsThatNobodyFilledSaySo) {
  screen.editUserDataClicked();
  screen.showDatasheetClicked();
  EXPECT_EQ(f.messenger.count(QStringLiteral("not yet available")), 2);
  int drawn = -1;
  screen.hooks().showDatasheet = [&drawn](int d) { drawn = d; };
  screen.showDatasheetClicked();
  EXPECT_EQ(drawn, 0);
}

TEST_F(InductorScreenTest, AUserCloseHidesTheWindow) {
  screen.reInitialise();
  EXPECT_TRUE(screen.queryUnload(true));
  EXPECT_FALSE(screen.form().isVisible());
}

}  // namespace
}  // namespace orv::magnetics
