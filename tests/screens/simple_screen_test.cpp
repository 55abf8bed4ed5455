/*
 * Drives the simple screen against fake designers, a fake calculator and fake window services. The
 * chain tests install steps that write their names to a shared list, then compare that list with
 * the order expected, the step at which the chain stopped and the message shown. The other tests
 * check the menus, the toolbar, the browser calls, the switch to the advanced screen and the
 * picture files on disk.
 */
#include <gtest/gtest.h>

#include "qstring_print.h"

#include <QFile>

#include "core/forms/form_registry.h"
#include "core/wait_model.h"
#include "fake_ports.h"
#include "scripted_messenger.h"
#include "screens/advanced_form.h"
#include "components/calculator_screen.h"
#include "screens/simple_screen.h"
#include "frame/web_links.h"
#include "fake_window_services.h"

using namespace orv;

namespace {

// The fakes and the form context are declared before the screen because its initialiser takes
// their addresses; they also outlive it on destruction. The installed steps capture this object's
// address, so it must stay where it was built.
struct Main {
  test::ScriptedMessenger messenger;
  FormContext ctx;
  WebLinks links;
  test::FakeWindowServices services;
  test::FakeDesigners designers;
  test::FakeCalculator calculator;
  std::unique_ptr<FormModel> advanced = createAdvancedForm(&ctx);
  SimpleScreen screen{&ctx, &services, &messenger};
  QStringList steps;  // what ran, in order

  Main() {
    services.messages = &messenger;
    services.links = &links;
    screen.setPorts(&designers, &calculator);
    screen.setAdvancedForm(advanced.get());
    // With these answers the tests still expect the transformer step to run when its designer is
    // there; when the designer is absent, the "no" lets the chain pass over it without a message.
    advanced->field("allow_inductor")->setValue(Value("yes"), true);
    advanced->field("allow_transformer")->setValue(Value("no"), true);
  }
  // Every step present; `failing` names the one that returns false.
  void fillAll(const QString& failing = {}) {
    // The name is logged before the result is given, so a failing step still appears in the list.
    // `failing` is captured by value because the hooks outlive this call; left empty, it matches
    // no step.
    auto step = [this, failing](const QString& name) {
      steps << name;
      return name != failing;
    };
    // This hook returns nothing, so "settings" cannot be made to fail.
    screen.hooks().enforceSettings = [this] { steps << "settings"; };
    // The steps also check the arguments the chain passes: not from the advanced screen here, then
    // fix set for both designers, inputs loaded on reset, and a full bill of materials at the end.
    screen.hooks().calculateOperatingPoints = [step](bool fromAdvanced) {
      EXPECT_FALSE(fromAdvanced);
      return step("operating points");
    };
    designers.onCalculateInductors = [step](bool fix) {
      EXPECT_TRUE(fix);
      return step("inductor");
    };
    designers.onCalculateTransformer = [step](bool fix) {
      EXPECT_TRUE(fix);
      return step("transformer");
    };
    calculator.onReset = [step](bool loadOpPoints) {
      EXPECT_TRUE(loadOpPoints);
      return step("calculator reset");
    };
    calculator.onCalculateComponents = [step](CalculatorPort::ComponentRun run) {
      EXPECT_TRUE(run.fullBom);
      EXPECT_FALSE(run.setupOnly);
      return step("components");
    };
  }
};

const QStringList kAllSteps = {"settings", "operating points", "inductor", "transformer", "calculator reset",
                               "components"};

}  // namespace

// Starts at 1 because the settings step has no result. With failing = 2 the inductor fails and
// mid(0, 3) expects settings, operating points and inductor. The last round, 6, is past the end of
// the list: no step fails and all six must run.
TEST(CalculateChain, StopsAtTheFirstFailingStep) {
  for (int failing = 1; failing <= kAllSteps.size(); ++failing) {
    Main m;
    const QString name = failing < kAllSteps.size() ? kAllSteps[failing] : QString();
    m.fillAll(name);
    const bool ok = m.screen.calculateSimple();
    EXPECT_EQ(ok, name.isEmpty()) << name.toStdString();
    EXPECT_EQ(m.steps, kAllSteps.mid(0, name.isEmpty() ? kAllSteps.size() : failing + 1)) << name.toStdString();
    EXPECT_TRUE(m.messenger.shown().empty());  // each step reports its own failure
  }
}

// The inductor designer's start-up loads the calculator's inputs from the
// design before the chain's own reset: the chain loads them again only when
// that load failed or anything was asked of the calculator after it.
TEST(CalculateChain, LoadsTheCalculatorsInputsOnceWhereTheDesignersLoadedThem) {
  // inInductor is what the fake inductor designer asks of the calculator while it runs, and
  // resetAgain says whether the chain must then do its own reset.
  struct Case {
    const char* what;
    std::function<void(CalculatorPort&)> inInductor;
    QStringList inductorSteps;  // what the inductor step ran
    bool resetAgain;
  };
  // What counts is the last request before the chain's reset. A second load is harmless, but
  // reset(false) loads nothing, and a calculation after the load means the inputs have to be
  // loaded again.
  const Case cases[] = {
      {"nothing loaded", [](CalculatorPort&) {}, {}, true},
      {"loaded", [](CalculatorPort& c) { c.reset(true); }, {"calculator reset"}, false},
      {"loaded twice", [](CalculatorPort& c) { c.reset(true), c.reset(true); },
       {"calculator reset", "calculator reset"}, false},
      {"kept its inputs", [](CalculatorPort& c) { c.reset(false); }, {"calculator reset"}, true},
      {"calculated after the load", [](CalculatorPort& c) { c.reset(true), c.calculateComponents({.fullBom = true}); },
       {"calculator reset", "components"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Main m;
    m.fillAll();
    // Replaces the step from fillAll, which expects its argument to be true, because one case
    // calls reset(false). The comma expression logs the name and then returns true.
    m.calculator.onReset = [&m](bool) { return m.steps << "calculator reset", true; };
    m.designers.onCalculateInductors = [&m, &c](bool) {
      // Logged before the calculator is touched, so the calculator's own entries follow "inductor"
      // in the list.
      m.steps << "inductor";
      c.inInductor(m.calculator);
      return true;
    };
    ASSERT_TRUE(m.screen.calculateSimple());
    QStringList want = {"settings", "operating points", "inductor"};
    want << c.inductorSteps << "transformer";
    if (c.resetAgain) want << "calculator reset";
    want << "components";
    EXPECT_EQ(m.steps, want);
  }

  // A load that failed is tried again, and the chain stops where it fails.
  Main m;
  m.fillAll();
  m.calculator.onReset = [&m](bool) { return m.steps << "calculator reset", false; };
  // The designer ignores the failed load and reports success, so the chain goes on to the
  // transformer and stops only when its own reset fails. That is why the reset appears twice
  // below.
  m.designers.onCalculateInductors = [&m](bool) {
    m.steps << "inductor";
    m.calculator.reset(true);
    return true;
  };
  EXPECT_FALSE(m.screen.calculateSimple());
  EXPECT_EQ(m.steps, (QStringList{"settings", "operating points", "inductor", "calculator reset", "transformer",
                                  "calculator reset"}));
  EXPECT_EQ(m.screen.lastStop(), SimpleScreen::Step::CalculatorReset);

  // A load before the operating points is an earlier design's.
  Main before;
  before.fillAll();
  before.calculator.reset(true);
  // Drops the entry of the early reset, so the list below holds only what the chain ran. A reset
  // among those steps shows that the early load was not counted.
  before.steps.clear();
  ASSERT_TRUE(before.screen.calculateSimple());
  EXPECT_EQ(before.steps, kAllSteps);
}

TEST(CalculateChain, MissingSubsystemsStopHonestly) {
  Main m;
  m.fillAll();
  // A null hook stands for a subsystem that is absent. Settings and operating points stay in
  // place, so the chain gets as far as the inductor, which this design needs.
  m.designers.onCalculateInductors = nullptr;
  m.designers.onCalculateTransformer = nullptr;
  m.calculator.onReset = nullptr;
  m.calculator.onCalculateComponents = nullptr;
  EXPECT_FALSE(m.screen.calculateSimple());
  EXPECT_EQ(m.steps, (QStringList{"settings", "operating points"}));
  EXPECT_EQ(m.screen.lastStop(), SimpleScreen::Step::Inductor);
  ASSERT_EQ(m.messenger.shown().size(), 1u);
  EXPECT_TRUE(m.messenger.saw("The inductor designer is not yet available"));

  // A design without an inductor or transformer needs neither designer.
  m.steps.clear();
  m.messenger.clear();
  // Now neither part is needed, so the chain passes both absent designers and the calculator is
  // the first thing it lacks.
  m.advanced->field("allow_inductor")->setValue(Value("no"), true);
  EXPECT_FALSE(m.screen.calculateSimple());
  EXPECT_EQ(m.screen.lastStop(), SimpleScreen::Step::CalculatorReset);
  EXPECT_TRUE(m.messenger.saw("The component calculator is not yet available"));

  // An IC without an operating-point calculation is not said to have had one.
  m.messenger.clear();
  // A name returned here changes the wording of the stop message but not where the chain stops;
  // the null string further down brings back the usual wording.
  m.screen.hooks().icWithoutOperatingPoints = [] { return QString("QL4070"); };
  EXPECT_FALSE(m.screen.calculateSimple());
  ASSERT_EQ(m.messenger.shown().size(), 1u);
  EXPECT_EQ(m.messenger.shown()[0].text,
            "The QL4070 has no operating-point calculation, so no operating points and no resonant L and C were "
            "calculated for it.¬¬The component calculator is not yet available, so the design stops here.");
  m.screen.hooks().icWithoutOperatingPoints = [] { return QString(); };
  m.messenger.clear();
  EXPECT_FALSE(m.screen.calculateSimple());
  EXPECT_TRUE(m.messenger.saw("The operating points and the resonant L and C have been calculated"));

  // Without the operating-point calculation nothing after it runs.
  Main none;
  EXPECT_FALSE(none.screen.calculateSimple());
  EXPECT_EQ(none.screen.lastStop(), SimpleScreen::Step::OperatingPoints);
  EXPECT_TRUE(none.messenger.saw("operating-point calculation is not yet available"));
}

TEST(CalculateChain, DesignButtonAndFileMenuRunIt) {
  Main m;
  // Failing at the second step keeps each run to two entries, so four entries show that the button
  // and the menu item each started the chain once.
  m.fillAll("operating points");
  m.screen.mainButtonClick(SimpleScreen::kDesignBallastButton);
  m.screen.fileMenuClicked(SimpleScreen::DesignBallast);
  EXPECT_EQ(m.steps, (QStringList{"settings", "operating points", "settings", "operating points"}));
}

TEST(SimpleScreen, LoadBuildsToolbarAndMenus) {
  Main m;
  bool bomReset = false;
  m.calculator.onResetBomList = [&] { bomReset = true; };
  m.links.setLinks({{"Lamps", "https://lamps.example.org/"}});
  m.screen.load();
  EXPECT_TRUE(bomReset);
  const auto& bar = m.screen.controlBar();
  // The button for the screen already in view stays visible but cannot be pressed.
  EXPECT_FALSE(bar.button("c_simple")->enabled);
  EXPECT_TRUE(bar.button("c_simple")->visible);
  EXPECT_FALSE(bar.button("c_print")->enabled);
  EXPECT_EQ(bar.button("c_previous"), nullptr);
  // The advanced-display entry is the first View item, index 2.
  ASSERT_NE(m.screen.viewMenu().item(2), nullptr);
  EXPECT_EQ(m.screen.viewMenu().item(2)->tag, "c_advanced");
  // The menu tag carries the command and the link's address in one string, joined by "*".
  EXPECT_EQ(m.screen.webLinksMenu().item(2)->tag, "c_web*https://lamps.example.org/");
  EXPECT_EQ(m.screen.fileMenu().count(), 12);
  // The ampersand is part of the stored caption, where it marks the shortcut letter.
  EXPECT_EQ(m.screen.fileMenu().item(5)->caption, "Design &Ballast");
  EXPECT_EQ(m.screen.form().caption(), "QL Orvane");
  EXPECT_EQ(m.screen.mainButton(1)->toolTip(), "Select Line Input");
}

TEST(SimpleScreen, MainButtonsOpenTheBrowserOnTheCurrentItem) {
  Main m;
  std::vector<std::tuple<int, QString, int>> opened;
  m.services.onStartBrowser = [&](int kind, const QString& caption, int id) { opened.emplace_back(kind, caption, id); };
  // Gives slot 1 the current item id 12. A click on button 1 must pass that id to the browser,
  // while the lamp slot has no choice yet and must pass -1.
  m.screen.controlBar().setInfo(1, 12, "230VAC");
  m.screen.mainButtonClick(1);
  m.screen.fileMenuClicked(SimpleScreen::SelectLamp);  // no lamp chosen yet
  m.screen.mainButtonClick(7);                         // no such button
  // Two calls from three actions: button 7 must be ignored without opening anything.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], std::make_tuple(1, QString("Select Line Input"), 12));
  EXPECT_EQ(opened[1], std::make_tuple(2, QString("Select Lamp"), -1));
}

TEST(SimpleScreen, AdvancedCommandSwitchesScreensAndSavesThePosition) {
  Main m;
  QStringList saved;
  // This replacement does the hiding itself as well as noting the name, so the visibility check
  // below also depends on the hook being called.
  m.screen.windowOps().savePosition = [&](FormModel& f, const QString&) {
    saved << f.name();
    f.hide();
  };
  m.screen.load();
  // Shown first, so that being hidden afterwards proves the switch.
  m.screen.form().show();
  m.screen.viewMenu().trigger(2);  // "&Advanced Display" reaches the same handler as the button
  EXPECT_FALSE(m.screen.form().isVisible());
  EXPECT_TRUE(m.advanced->isVisible());
  EXPECT_EQ(saved, (QStringList{"Simple"}));
}

TEST(SimpleScreen, QuitRunsTheShutdownRoad) {
  Main m;
  int quits = 0;
  // Only counts the request, so the test process keeps running.
  m.services.onQuit = [&] { ++quits; };
  m.screen.fileMenuClicked(SimpleScreen::QuitItem);
  EXPECT_EQ(quits, 1);
  m.screen.fileMenuClicked(SimpleScreen::ConfigureItem);
  EXPECT_TRUE(m.messenger.saw("options window is not yet available"));
}

TEST(SimpleScreen, EveryToolbarAndButtonPictureIsShipped) {
  // ORV_SOURCE_DIR is fixed at compile time, so the pictures are looked for in the source tree,
  // whatever folder the test runs in.
  const QString icons = QStringLiteral(ORV_SOURCE_DIR "/data/graphics/icons/");
  for (const auto& f : toolbarIconFiles()) {
    EXPECT_TRUE(QFile::exists(icons + f.on)) << f.on;
    EXPECT_TRUE(QFile::exists(icons + f.off)) << f.off;
  }
  const QString buttons = QStringLiteral(ORV_SOURCE_DIR "/data/") + kButtonPictureFolder + "/";
  Main m;
  for (int i = 0; i < SimpleScreen::kMainButtons; ++i) {
    // A button's tag is the base name of its pictures: the tag alone, the tag with "Click" and the
    // tag with "Over", each as an .svg file. Renaming a tag therefore means renaming three files.
    const QString key = m.screen.mainButton(i)->tag();
    for (const char* state : {"", "Click", "Over"}) EXPECT_TRUE(QFile::exists(buttons + key + state + ".svg")) << key.toStdString() << state;
  }
  for (const char* key : {"ButtonInputDisabled", "ButtonConfigDisabled", "Arrow"})
    EXPECT_TRUE(QFile::exists(buttons + key + ".svg")) << key;
  // The component calculator's image buttons.
  FormContext ctx;
  test::FakeWindowServices services;
  CalculatorScreen calc(&ctx, &services);
  for (int i = 0; i < CalculatorScreen::kButtons; ++i) {
    const QString key = calc.button(i)->tag();
    for (const char* state : {"", "Click", "Over"})
      EXPECT_TRUE(QFile::exists(buttons + key + state + ".svg")) << key.toStdString() << state;
  }
}

TEST(CalculateChain, DoesNotStartWhileAnotherOperationRuns) {
  Main m;
  m.fillAll();
  BusyState busy;
  m.screen.setBusyState(&busy);
  {
    // The guard keeps the state busy until the inner block ends. The refused call must leave the
    // list empty, so not even the settings step may run.
    BusyGuard printing(busy);
    EXPECT_FALSE(m.screen.calculateSimple());
  }
  EXPECT_TRUE(m.steps.isEmpty());
  EXPECT_TRUE(m.screen.calculateSimple());
  // The chain must also give the busy state back when it finishes, or later operations would be
  // refused.
  EXPECT_FALSE(busy.isBusy());
}
