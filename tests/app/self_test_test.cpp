// The self-test over every design the catalogue offers, as the developer
// tools start it (its run over the shipped catalogue, which ends with
// "Finished test OK", is the catalogue walk's): a broken rule stops it at
// the first design that needs the rule, naming the design and what it said;
// Cancel stops it. The user's options, history, design and windows survive.
#include <gtest/gtest.h>

#include <QFile>
#include <string_view>

#include "catalogue/offered_designs.h"
#include "components/calculator/component_calculator.h"
#include "components/debug_utils.h"
#include "components/progress_screen.h"
#include "core/db/database.h"
#include "core/forms/form_registry.h"
#include "core/services/standard_paths.h"
#include "frame/command_keys.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;

namespace {

struct SelfTestRun : test::RunningApp {
  SelfTestRun() : RunningApp({{"display_graph_op_after_calculate", "1"}, {"display_bom", "1"}}) {}
  bool start() { return app->startup() == AppModel::StartupResult::Running; }
  QString selected(int kind) { return app->selection().currentItemText(kind); }
};

// Everything the user can see or reach of the design: every window's model
// with each control as it stands (value with its kind, Fix box, units,
// entries, place, caption), whether it is open and out of date, the
// history, the bill of materials the calculation holds and its variables.
QStringList whatTheUserHas(test::RunningApp& a) {
  QStringList out;
  for (FormModel* f : a.app->forms().forms()) {
    out << QString("%1 open=%2 title=%3").arg(f->name()).arg(f->isVisible()).arg(f->title());
    for (Control* c : f->controls()) {
      const TwipsRect& g = c->geometry();
      QString line = QString("  %1(%2) shown=%3 enabled=%4 caption=%5 at=%6,%7,%8,%9")
                         .arg(c->name())
                         .arg(c->index())
                         .arg(c->isVisible())
                         .arg(c->isEnabled())
                         .arg(c->caption())
                         .arg(g.left)
                         .arg(g.top)
                         .arg(g.width)
                         .arg(g.height);
      if (auto* v = qobject_cast<ValueField*>(c))
        line += QString(" value=%1 kind=%2 fixed=%3 style=%4 units=%5 box=%6 shows=%7")
                    .arg(v->rawValue().toTextOrEmpty())
                    .arg(static_cast<int>(v->rawValue().kind()))
                    .arg(v->isFixed())
                    .arg(v->style())
                    .arg(v->baseUnits(), v->displayText(), v->unitsText());
      if (auto* l = qobject_cast<ComboModel*>(c))
        line += QString(" entries=%1 chosen=%2").arg(l->items().join(";")).arg(l->listIndex());
      if (auto* b = qobject_cast<CheckModel*>(c)) line += QString(" ticked=%1").arg(b->value());
      if (auto* t = qobject_cast<TabStripModel*>(c)) line += QString(" tab=%1").arg(t->selected());
      out << line;
    }
  }
  const CalculationHistory& h = a.screens().history();
  out << QString("history current=%1 counter=%2").arg(h.currentCalculation()).arg(h.calculationCounter());
  for (const CalculationRecord& r : h.records()) out << "  " + r.caption + " " + r.description;
  const components::ComponentCalculator& calculator = a.screens().componentCalculator();
  for (const components::BOMLine& l : calculator.bomList().lines())
    out << QString("bill %1 %2 %3 %4 %5 %6").arg(l.qty).arg(l.type, l.value, l.rating, l.tolerance, l.reference);
  for (const components::ComponentVariable& v : calculator.store().variables())
    out << QString("variable %1 = %2 %3").arg(v.variablename, v.value.toTextOrEmpty(), v.valueunit);
  out << QString("PFC tab=%1").arg(a.screens().inductor().tabVisible("output_tabstrip", magnetics::InductorScreen::Pfc));
  out << QString("shared %1 %2")
             .arg(a.app->designValues().nominalInputVoltage)
             .arg(a.app->designValues().transformerRatioFactor);
  return out;
}

// The first line that differs, with its neighbours, for the report.
std::string firstDifference(const QStringList& before, const QStringList& after) {
  for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
    if (before.value(i) != after.value(i))
      return QString("line %1:\n  before: %2\n  after:  %3").arg(i).arg(before.value(i), after.value(i)).toStdString();
  return {};
}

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

// The run keeps the wait box open with its Cancel; Cancel stops it where it
// is pressed (while the designs are calculated, after the design it was
// pressed in; while their start-ups are handed over to the workers, before
// any design is calculated), says "Operation Cancelled" and nothing else,
// and the user's options and selection come back as after a whole run.
TEST(SelfTest, CancelInTheWaitBoxStopsTheRun) {
  const struct {
    const char* where;
    bool whileHandingOver;
    int designs;
  } cases[] = {{"while the designs are calculated", false, 3}, {"while the start-ups are handed over", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    SelfTestRun a;
    ASSERT_TRUE(a.start());
    const QString ic = a.selected(KindTarget), lamp = a.selected(KindLamp);
    WaitModel wait(&a.clock, &a.messenger);
    SelfTestParts& parts = a.screens().simple().selfTestParts();
    parts.wait = &wait;
    int designs = 0, handedOver = 0;
    bool cancelOffered = true;
    parts.yield = [&] {
      cancelOffered = cancelOffered && wait.isOpen() && wait.cancelVisible();
      if (++designs == 3 && !c.whileHandingOver) wait.cancel();
    };
    if (c.whileHandingOver)
      parts.prefetchStartup = [&] {
        if (++handedOver == 3) wait.cancel();
      };
    a.messenger.clear();
    const SelfTestResult r = a.screens().simple().testAllCalculations();
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.designs, c.designs);
    EXPECT_EQ(designs, c.designs);
    EXPECT_EQ(handedOver, c.whileHandingOver ? 3 : 0);
    EXPECT_TRUE(cancelOffered);
    EXPECT_FALSE(wait.isOpen());
    EXPECT_EQ(a.messenger.texts(), QStringList{"Operation Cancelled"});
    EXPECT_EQ(a.app->options().value("display_bom"), 1);
    EXPECT_EQ(a.selected(KindTarget), ic);
    EXPECT_EQ(a.selected(KindLamp), lamp);
  }
}

// Where processors are to spare, the run first hands every design's start-up
// to worker threads and then calculates the designs while they simulate.
// Each design is wound for the same start-up peak as a design calculated
// with no run handed over, to the bit.
namespace {

struct WoundChoke {
  QString design, peak, turns, gap;
  bool operator==(const WoundChoke&) const = default;
};

// runsKept: the runs the store kept when the first design was calculated,
// and at the end.
std::vector<WoundChoke> woundChokes(bool handOver, int* handedOver, std::size_t (*runsKept)[2]) {
  SelfTestRun a;
  EXPECT_TRUE(a.start());
  SelfTestParts& parts = a.screens().simple().selfTestParts();
  parts.onlyIc = QStringLiteral("QL4030");
  parts.prefetchStartup = {};
  if (handOver)
    parts.prefetchStartup = [&a, handedOver] {
      ++*handedOver;
      a.screens().prefetchStartupChokePeak();
    };
  std::vector<WoundChoke> out;
  parts.calculated = [&](const catalogue::OfferedDesign& d) {
    if (out.empty()) (*runsKept)[0] = a.screens().startupPeaks().size();
    const FormModel& f = a.screens().inductor().form();
    const auto text = [&f](const char* name, int index) {
      return f.field(QString::fromLatin1(name), index)->rawValue().toTextOrEmpty();
    };
    out.push_back({d.name(), text("ind_startuppeakcurrent", -1), text("ind_numberofturns", 0),
                   text("ind_gapsize", 0)});
  };
  const SelfTestResult r = a.screens().simple().testAllCalculations();
  EXPECT_TRUE(r.ok) << r.design.toStdString() << ": " << r.firstMessage.toStdString();
  (*runsKept)[1] = a.screens().startupPeaks().size();
  return out;
}

}  // namespace

TEST(SelfTest, DesignsWhoseStartupsWentToWorkersAreWoundAsWithout) {
  int handedOver = 0;
  std::size_t runsAlone[2] = {}, runsAhead[2] = {};
  const std::vector<WoundChoke> alone = woundChokes(false, &handedOver, &runsAlone);
  EXPECT_EQ(handedOver, 0);
  const std::vector<WoundChoke> ahead = woundChokes(true, &handedOver, &runsAhead);
  // Every design's run was handed over before the first design, and each is
  // the one its design then asks for: no design needed a run of its own.
  EXPECT_EQ(runsAhead[0], runsAlone[1]);
  EXPECT_EQ(runsAhead[1], runsAlone[1]);
  EXPECT_GT(runsAlone[1], 100u);
  ASSERT_EQ(alone.size(), 644u);
  EXPECT_EQ(handedOver, 644) << "every design with a resonant choke, once";
  ASSERT_EQ(ahead.size(), alone.size());
  int wound = 0;
  for (size_t i = 0; i < alone.size(); ++i) {
    SCOPED_TRACE(alone[i].design.toStdString());
    EXPECT_EQ(ahead[i], alone[i]) << ahead[i].peak.toStdString() << " against " << alone[i].peak.toStdString();
    wound += !alone[i].peak.isEmpty();
  }
  EXPECT_EQ(wound, 644);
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

// The run selects and calculates thousands of designs through the user's
// windows. Afterwards the user finds everything as before: the history
// (its records, the one shown and the numbering: the next calculation is
// the third), the design shown (the earlier of two, stepped back to, with
// an input typed since), every window's values and layout, the windows
// open (the advanced screen, not the main window; the bill, the diagram and
// the graph) and which of them say they are out of date, the bill of
// materials and the variables the calculation holds. Each IC's run ends on
// designs of another kind: halogen (no advanced screen, no chokes) and
// 24 V DC (a transformer, no PFC stage).
TEST(SelfTest, TheUsersHistoryDesignAndWindowsAreAsBefore) {
  for (const char* ic : {"QL4070", "QL4020"}) {
    SCOPED_TRACE(ic);
    test::RunningApp a({{"display_graph_op_after_calculate", "1"}, {"display_bom", "1"}, {"display_schematic", "1"}});
    ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
    a.designBallast();
    ASSERT_TRUE(a.app->catalogue().find(-1, KindLamp, "T5 35W", false));
    a.designBallast();
    a.screens().simple().showAdvancedScreen();
    ControlBarModel& bar = a.screens().advanced().controlBar();
    bar.executeCommand(cmd::Previous);
    a.field("preheat_time")->setValue(Value(1.5));
    ASSERT_EQ(a.screens().advanced().form().caption(), "Operating Points & Tank Components (Calculation 1)");
    ASSERT_TRUE(a.screens().billOfMaterials().form().isOutOfDate());
    const QStringList before = whatTheUserHas(a);

    a.screens().simple().selfTestParts().onlyIc = QString::fromLatin1(ic);
    // Each design's sweeps were kept when it was handed over, and its
    // calculation takes them (QL4070's designs here sweep nothing: no
    // operating point is searched for them); the run lets go of them when
    // it ends.
    int sweepsTaken = 0;
    a.screens().simple().selfTestParts().calculated = [&](const catalogue::OfferedDesign&) {
      sweepsTaken = a.screens().search().sweepsTakenFromKept();
    };
    a.messenger.clear();
    const SelfTestResult r = a.screens().simple().testAllCalculations();
    ASSERT_TRUE(r.ok) << r.design.toStdString() << ": " << r.firstMessage.toStdString();
    ASSERT_GT(r.designs, 1);
    EXPECT_EQ(a.messenger.texts(), QStringList{"Finished test OK"});
    if (std::string_view(ic) == "QL4020") {
      EXPECT_GE(sweepsTaken, r.designs);
    }
    EXPECT_EQ(a.screens().search().keptSweepCount(), 0u);
    const QStringList after = whatTheUserHas(a);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before) << firstDifference(before, after);

    bar.executeCommand(cmd::Next);
    EXPECT_EQ(a.screens().advanced().form().caption(), "Operating Points & Tank Components (Calculation 2)");
    EXPECT_EQ(a.screens().simple().controlBar().getInfo(KindLamp), "T5 35W");
    a.screens().search().calculate(false);
    EXPECT_EQ(a.screens().advanced().form().caption(), "Operating Points & Tank Components (Calculation 3)");
  }
}
