// The self-test over every design the catalogue offers, as the developer
// tools start it (its run over the shipped catalogue, which ends with
// "Finished test OK", is the catalogue walk's): a broken rule stops it at
// the first design that needs the rule, naming the design and what it said;
// Cancel stops it. The user's options and selection survive.
#include <gtest/gtest.h>

#include <QFile>

#include "catalogue/offered_designs.h"
#include "components/calculator/component_calculator.h"
#include "components/debug_utils.h"
#include "components/progress_screen.h"
#include "core/db/database.h"
#include "core/services/standard_paths.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;

namespace {

struct SelfTestRun : test::RunningApp {
  SelfTestRun() : RunningApp({{"display_graph_op_after_calculate", "1"}, {"display_bom", "1"}}) {}
  bool start() { return app->startup() == AppModel::StartupResult::Running; }
  QString selected(int kind) { return app->selection().currentItemText(kind); }
};

}  // namespace

// One rule broken in the working database: the first design stops the run
// with its name and the calculation's own message, and nothing after it is
// calculated.
TEST(SelfTest, ABrokenRuleStopsAtTheFirstDesignThatNeedsIt) {
  SelfTestRun a;
  ASSERT_TRUE(a.start());
  ASSERT_GT(a.app->database().exec(SqlStatement(
                "UPDATE \"CC:Calculations\" SET \"Function\" = 'component_NoSuchMember' WHERE \"Calculate\" = 'RT'")),
            0);
  a.messenger.clear();
  const SelfTestResult r = a.screens().simple().testAllCalculations();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.designs, 1);
  EXPECT_TRUE(r.design.startsWith("QL4020 / ")) << r.design.toStdString();
  EXPECT_FALSE(r.firstMessage.isEmpty());
  ASSERT_EQ(a.messenger.shown().size(), 1u) << a.messenger.texts().join("\n").toStdString();
  EXPECT_EQ(a.messenger.shown()[0].text,
            QString("Failed calculation!¬¬%1¬¬%2").arg(r.design, r.firstMessage) +
                (r.missing.isEmpty() ? QString() : "¬" + r.missing.join("¬")));
  std::printf("%s: %s\n", qPrintable(r.design), qPrintable(r.firstMessage));
}

// The run keeps the wait box open with its Cancel; Cancel stops it after the
// design being calculated, says "Operation Cancelled" and nothing else, and
// the user's options and selection come back as after a whole run.
TEST(SelfTest, CancelInTheWaitBoxStopsTheRun) {
  SelfTestRun a;
  ASSERT_TRUE(a.start());
  const QString ic = a.selected(KindTarget), lamp = a.selected(KindLamp);
  WaitModel wait(&a.clock, &a.messenger);
  SelfTestParts& parts = a.screens().simple().selfTestParts();
  parts.wait = &wait;
  int designs = 0;
  bool cancelOffered = true;
  parts.yield = [&] {
    cancelOffered = cancelOffered && wait.isOpen() && wait.cancelVisible();
    if (++designs == 3) wait.cancel();
  };
  a.messenger.clear();
  const SelfTestResult r = a.screens().simple().testAllCalculations();
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.designs, 3);
  EXPECT_EQ(designs, 3);
  EXPECT_TRUE(cancelOffered);
  EXPECT_FALSE(wait.isOpen());
  EXPECT_EQ(a.messenger.texts(), QStringList{"Operation Cancelled"});
  EXPECT_EQ(a.app->options().value("display_bom"), 1);
  EXPECT_EQ(a.selected(KindTarget), ic);
  EXPECT_EQ(a.selected(KindLamp), lamp);
}

// The run calculates every design's full bill of materials, which shows the
// progress window; under the wait box it stays hidden instead of coming and
// going at every design, and shows again for the next calculation.
TEST(SelfTest, TheProgressWindowStaysHiddenThroughTheRun) {
  SelfTestRun a;
  ASSERT_TRUE(a.start());
  FormModel& progress = a.screens().progress().form();
  int shows = 0;
  QObject::connect(&progress, &FormModel::showRequested, [&] { ++shows; });
  SelfTestParts& parts = a.screens().simple().selfTestParts();
  parts.onlyIc = QStringLiteral("QL4070");
  int designs = 0;
  parts.calculated = [&](const catalogue::OfferedDesign&) {
    ++designs;
    EXPECT_FALSE(progress.isVisible());
  };
  const SelfTestResult r = a.screens().simple().testAllCalculations();
  EXPECT_TRUE(r.ok) << r.design.toStdString() << ": " << r.firstMessage.toStdString();
  EXPECT_EQ(designs, 6);
  EXPECT_EQ(shows, 0);
  EXPECT_FALSE(a.screens().progress().isQuiet());

  a.designBallast();
  EXPECT_EQ(shows, 1);
}

// The run holds the busy pointer throughout, started from "Start Check" or
// on its own: the searches of the designs under it do not set it again
// each (with the real windows every change is a round trip to the
// display), and it is given back once, at the end. A design calculated on
// its own still shows it while it runs.
TEST(SelfTest, TheBusyPointerIsSetOnceForTheWholeRun) {
  SelfTestRun a;
  ASSERT_TRUE(a.start());
  std::vector<bool> pointer;
  a.screens().busyPointer = [&](bool busy) { pointer.push_back(busy); };
  WaitModel wait(&a.clock, &a.messenger);
  SelfTestParts& parts = a.screens().simple().selfTestParts();
  parts.wait = &wait;
  int designs = 0;
  parts.yield = [&] {
    if (++designs % 3 == 0) wait.cancel();
  };
  a.screens().debugUtils().testSelected(components::DebugUtils::CheckAllCalculations);
  a.screens().debugUtils().startCheck();
  EXPECT_EQ(designs, 3);
  EXPECT_EQ(pointer, (std::vector<bool>{true, false}));

  pointer.clear();
  a.screens().simple().testAllCalculations();
  EXPECT_EQ(designs, 6);
  EXPECT_EQ(pointer, (std::vector<bool>{true, false}));

  pointer.clear();
  a.designBallast();
  EXPECT_EQ(pointer, (std::vector<bool>{true, false}));
}
